/*
 * Builds small PIG, POG and hoard files byte by byte, mostly in a temporary folder, and checks
 * what loading, parsing, rebuilding and saving make of them, down to offsets, error texts and
 * decoded pixels. FilesTest supplies the folder and a loader for a main PIG; PogTest adds a loaded
 * PIG, because POG entries take their names from its records. Records hold either replaced bytes
 * in Data or an offset into the file behind Source(), and many checks turn on when one gives way
 * to the other. Write failures are injected through a static switch that has to be put back to 0.
 * The last test needs real game data.
 */
#include "ImageFixtures.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/SafeFileWriter.h"
#include "core/images/HoardHam.h"
#include "core/images/PigFile.h"
#include "core/images/PigRebuild.h"
#include "core/images/PogFile.h"
#include "core/images/GamePaletteData.h"
#include "core/base/Recognisers.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zev {
namespace {

// The palette the pictures of these tests are on.
const GamePaletteData Pal{FallbackPalette()};

using test::FixtureBitmap;
using test::Pattern;

// Two compressed bitmaps with a raw one between them, so that block sizes differ from width times
// height except for the middle one (3 x 2, 6 bytes). The second is frame 64 of the same name as
// the first, which makes name and frame both matter when a record is identified. Tests address
// these records by position, so their order must stay.
std::vector<FixtureBitmap> ThreeBitmaps()
{
    return {
        {"door01", 0, 64, 64, Bytes(64 * 64, 7), true},
        {"door01", 64, 3, 2, Pattern(3, 2, 1), false},
        {"rock", 0, 8, 4, Pattern(8, 4, 2), true},
    };
}

// Decodes the bitmaps in list order, from Data where a record has been replaced and otherwise
// through src. Comparing two results therefore shows whether pixels survived a rebuild, even
// though offsets and sources changed.
std::vector<Bytes> AllPixels(const TextureList& list, const BitmapSource& src)
{
    std::vector<Bytes> out;
    for (const auto& t : list)
        out.push_back(DecodeToRaw(src, *t, Pal));
    return out;
}

class FilesTest : public ::testing::Test {
protected:
    // The switch is static and not part of the fixture, so a test that stops at a failed ASSERT
    // after setting it would otherwise pass the failure on to later tests.
    void TearDown() override { SafeFileWriter::FailAtWrite(0); }
    test::TempDir Dir;

    // The file name is fixed, so a second call in one test overwrites the first file. The gap puts
    // filler bytes before each block, which makes stored offsets differ from tightly packed ones.
    // The load is checked with EXPECT because ASSERT can't be used in a function that returns a
    // value.
    MainPig LoadPig(const std::vector<FixtureBitmap>& bitmaps, std::uint32_t gap = 0, std::int32_t version = 1)
    {
        std::string path = Dir.File("groupa.pig");
        test::WriteBytes(path, test::MakeBitmapFile("PPIG", version, bitmaps, {}, gap));
        MainPig pig;
        EXPECT_TRUE(LoadMainPig(pig, path));
        return pig;
    }
};

TEST_F(FilesTest, LoadMainPigTakesThePaletteOfItsName)
{
    MainPig pig = LoadPig(ThreeBitmaps());
    ASSERT_EQ(pig.PigList.size(), 3u);
    // The data starts after the 12 bytes of signature, version and count and three 18-byte
    // headers, at 66. Record offsets count from there, not from the start of the file.
    EXPECT_EQ(pig.PigDataStart, 12u + 3 * 18u);
    EXPECT_EQ(pig.VersionLabel, "1.x");
    EXPECT_EQ(pig.GameDir, Dir.Path() + "/");
    std::string asked;
    Rgb6Table pal{};
    // One component at the 6-bit maximum is enough to recognise the palette later: 63 becomes 63 *
    // 4 = 252 in the 8-bit table. The callback must be asked for the bare file name, without the
    // folder.
    pal[0] = 63;
    MainPig again;
    ASSERT_TRUE(LoadMainPig(again, pig.PigPath, [&](const std::string& name) -> std::optional<Bytes> {
        asked = name;
        return Bytes(pal.begin(), pal.end());
    }));
    EXPECT_EQ(asked, "groupa.pig");
    EXPECT_EQ(again.Palette.RgbTable()[0], 252);
    // No entry: the palette stays.
    ASSERT_TRUE(LoadMainPig(again, pig.PigPath, [](const std::string&) { return std::optional<Bytes>(); }));
    EXPECT_EQ(again.Palette.RgbTable()[0], 252);
}

// Header faults must be found while parsing, whereas a missing data block only shows when its
// pixels are wanted. The offsets in the first two messages are where the data ends: 12 with no
// header at all, and 35 when 5 bytes of the second header are left.
TEST_F(FilesTest, MalformedPigFiles)
{
    struct Case {
        const char* What;
        Bytes File;
        const char* Message;
    } cases[] = {
        {"count but no headers", {'P', 'P', 'I', 'G', 2, 0, 0, 0, 1, 0, 0, 0},
         "t.pig: bitmap header 1 lies beyond the end of the file (offset 12)"},
        {"cut inside the second header",
         [] {
             Bytes b = test::MakeBitmapFile("PPIG", 2, {{"a", 0, 1, 1, {1}}, {"b", 0, 1, 1, {2}}});
             // Keeps the 12-byte start, the whole first header of 18 bytes and 5 bytes of the
             // second, 35 in all, so header 1 must pass and header 2 must be the one named.
             b.resize(12 + 18 + 5);
             b[8] = 2;
             return b;
         }(),
         "t.pig: bitmap header 2 lies beyond the end of the file (offset 35)"},
        {"negative count", {'P', 'P', 'I', 'G', 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         "t.pig: negative bitmap count -1 (offset 8)"},
        {"version only", {'P', 'P', 'I', 'G', 2, 0, 0, 0}, "t.pig: PIG header"},
    };
    for (const auto& c : cases) {
        try {
            ParsePigHeaders(c.File, "t.pig");
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            // Only the start of the message is compared, as long as the expected text, so that a
            // case such as "version only" can leave the rest of the wording open.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Message).size()), c.Message) << c.What;
        }
    }
    // A data block beyond the end of the file is an error when it is read, with the offset.
    Bytes b = test::MakeBitmapFile("PPIG", 2, {{"a", 0, 4, 4, Pattern(4, 4, 0)}});
    // The raw 4 x 4 block needs 16 bytes and now has 15. The header is untouched, so parsing
    // succeeds and the decoder has to notice.
    b.resize(b.size() - 1);
    auto mem = std::make_shared<Bytes>(b);
    PigContents pig = ParsePigHeaders(*mem, "t.pig");
    BitmapSource src = BitmapSource::InMemory(mem, pig.DataStart, "t.pig");
    EXPECT_THROW(DecodeToRaw(src, *pig.Bitmaps[0], Pal), FormatError);
}

TEST_F(FilesTest, UnreadableBitmapsAreThoseWhoseBlockPassesTheEnd)
{
    // door01 (compressed), its frame (raw 3 x 2), rock (compressed): the file cut at each place.
    const Bytes whole = test::MakeBitmapFile("PPIG", 2, ThreeBitmaps());
    const std::size_t dataStart = 12 + 3 * 18;
    MainPig full = LoadPig(ThreeBitmaps());
    // With no gaps, the offset at which one block starts is the length of everything before it, so
    // the next record's offset serves as the end of the current block. The frame's end is the
    // door's end plus 6.
    const std::size_t doorEnd = static_cast<std::size_t>(full.PigList[1]->Offset);
    const std::size_t frameEnd = static_cast<std::size_t>(full.PigList[2]->Offset);
    const struct {
        const char* What;
        std::size_t Size;
        std::vector<std::string> Unreadable;
    } cases[] = {
        {"whole", whole.size(), {}},
        {"last byte gone", whole.size() - 1, {"rock"}},
        {"rock's size field cut", dataStart + frameEnd + 2, {"rock"}},
        {"frame cut", dataStart + frameEnd - 1, {"door01#64", "rock"}},
        {"data gone", dataStart, {"door01", "door01#64", "rock"}},
        {"door ends the file", dataStart + doorEnd, {"door01#64", "rock"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string path = Dir.File("cut.pig");
        test::WriteBytes(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.Size)));
        MainPig pig;
        ASSERT_TRUE(LoadMainPig(pig, path));
        std::vector<std::string> names;
        // Frame 0 is written as the plain name and others with "#" and the number, so that door01
        // and its frame 64 can be told apart in the expected lists.
        for (const Texture* t : UnreadableBitmaps(pig.PigList, pig.Source()))
            names.push_back(t->frame ? t->Name + "#" + std::to_string(t->frame) : t->Name);
        EXPECT_EQ(names, c.Unreadable);
        // A replaced record is whole, whatever the file holds.
        for (auto& t : pig.PigList)
            t->Data = Bytes(8 * 64 * 64, 0);
        EXPECT_TRUE(UnreadableBitmaps(pig.PigList, pig.Source()).empty());
    }
}

// Rebuilding writes blocks one after another without gaps and changes the records only once the
// new file is in place. Both halves are checked: first a write that fails, after which memory and
// disk must be as before, then a rebuild over the very file that the unchanged blocks are read
// from.
TEST_F(FilesTest, RebuildPacksAndMovesRecordsOnlyAfterCommit)
{
    MainPig pig = LoadPig(ThreeBitmaps(), 5, 7); // gaps between blocks, another version
    auto before = AllPixels(pig.PigList, pig.Source());
    // Replace the middle one in memory.
    Bytes replacement = Pattern(3, 2, 9);
    pig.PigList[1]->Data = replacement;
    // Data was set directly on the record, so the flag is set by hand too. It must survive the
    // failed rebuild and be cleared by the one that succeeds.
    pig.PigChanged = true;
    before[1] = replacement;

    // A failing write leaves everything as it was.
    SafeFileWriter::FailAtWrite(2);
    std::string out = Dir.File("new.pig");
    EXPECT_THROW(RebuildMainPig(pig, out), IoError);
    SafeFileWriter::FailAtWrite(0);
    EXPECT_TRUE(pig.PigList[1]->Data);
    // The old offset of the third block: a gap of 5, the first block of 516 compressed bytes, a
    // gap of 5, the raw 6 bytes and a last gap of 5, 537 in all. A packed offset would be 522, so
    // this value shows that the records weren't moved early.
    EXPECT_EQ(pig.PigList[2]->Offset, static_cast<std::int32_t>(5 + 516 + 5 + 6 + 5));
    EXPECT_TRUE(pig.PigChanged);
    EXPECT_FALSE(std::filesystem::exists(out));

    std::vector<std::size_t> progress;
    RebuildMainPig(pig, pig.PigPath, [&](std::size_t i) { progress.push_back(i); });
    // Progress is reported for indexes 0, 10, 20 and so on, so three records give the single call
    // with 0.
    EXPECT_EQ(progress, std::vector<std::size_t>{0});
    EXPECT_FALSE(pig.PigChanged);
    Bytes file = test::ReadBytes(pig.PigPath);
    // The file was loaded with version 7; a rebuild writes version 2 whatever was read.
    EXPECT_EQ(file[4], 2); // version 2
    PigContents back = ParsePigHeaders(file, "groupa.pig");
    ASSERT_EQ(back.Bitmaps.size(), 3u);
    // Running total of the block sizes. Each offset has to equal it, both in the file and in
    // memory, which proves that the gaps are gone and that the two agree.
    std::int32_t expect = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Bitmaps[i]->Offset, expect);
        EXPECT_EQ(pig.PigList[i]->Offset, expect);
        // Once the file holds the replacement, the memory copy is given up and the record is read
        // through its new offset. The pixel comparison at the end then really tests the file.
        EXPECT_FALSE(pig.PigList[i]->Data);
        EXPECT_EQ(back.Bitmaps[i]->HeaderBytes(), pig.PigList[i]->HeaderBytes());
        expect += static_cast<std::int32_t>(pig.PigList[i]->DataSize);
    }
    EXPECT_EQ(file.size(), pig.PigDataStart + static_cast<std::size_t>(expect));
    EXPECT_EQ(AllPixels(pig.PigList, pig.Source()), before);
}

TEST_F(FilesTest, RebuildDataStartAndProgressEveryTenth)
{
    std::vector<FixtureBitmap> many;
    for (int i = 0; i < 100; ++i)
        many.push_back({"b" + std::to_string(i), 0, 1, 1, {static_cast<std::uint8_t>(i)}});
    MainPig pig = LoadPig(many);
    std::vector<std::size_t> progress;
    RebuildMainPig(pig, Dir.File("out.pig"), [&](std::size_t i) { progress.push_back(i); });
    // 12 + 100 * 18 = 1812. The ten progress calls are 0, 10, up to 90; there is no extra call at
    // the end, so a progress bar can't rely on seeing 100.
    EXPECT_EQ(pig.PigDataStart, 1812u);
    EXPECT_EQ(progress.size(), 10u);
    EXPECT_EQ(progress.back(), 90u);
    EXPECT_EQ(pig.PigPath, Dir.File("out.pig"));
}

// Adds a loaded main PIG of three bitmaps, numbered 1 to 3 in POG files. The base SetUp runs
// first, and Pig stays in memory for the whole test because the POG loader is given its record
// list.
class PogTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        Pig = LoadPig(ThreeBitmaps());
    }
    MainPig Pig;

    // Numbers holds one 16-bit value per bitmap, the 1-based position in the main PIG of the
    // bitmap it replaces. It must be as long as bitmaps, or the headers won't start where the
    // parser looks for them.
    std::string WritePog(const std::vector<FixtureBitmap>& bitmaps, const std::vector<std::uint16_t>& numbers)
    {
        std::string path = Dir.File("mine.pog");
        test::WriteBytes(path, test::MakeBitmapFile("DPOG", 1, bitmaps, numbers));
        return path;
    }
};

// The names and frames stored in the POG ("junk", and "xx" with frame 9) must be ignored in favour
// of those of the PIG records. File number 2 becomes oldIndex 1, since the file counts from 1 and
// the list from 0. Two entries take 2 * (2 + 18) = 40 bytes of tables after the 12-byte start.
TEST_F(PogTest, LoadTakesNamesFromTheMainPig)
{
    PogDocument doc;
    doc.SetFileName(WritePog({{"junk", 0, 4, 4, Pattern(4, 4, 3), true}, {"xx", 9, 2, 2, Pattern(2, 2, 4)}}, {2, 3}));
    ASSERT_TRUE(LoadPogDocument(doc, Pig.PigList));
    ASSERT_EQ(doc.PogBitmaps.size(), 2u);
    EXPECT_EQ(doc.PogDataStart, 12u + 40u);
    EXPECT_EQ(doc.PogBitmaps[0]->Name, "door01");
    EXPECT_EQ(doc.PogBitmaps[0]->frame, 64);
    EXPECT_EQ(doc.PogBitmaps[0]->oldIndex, 1);
    EXPECT_EQ(doc.PogBitmaps[1]->Name, "rock");
    EXPECT_EQ(doc.PogBitmaps[1]->frame, 0);
    EXPECT_EQ(doc.PogBitmaps[1]->Width, 2); // the size is the POG's own
    EXPECT_EQ(DecodeToRaw(doc.Source(), *doc.PogBitmaps[0], Pal), Pattern(4, 4, 3));
}

// The offset in a message is that of the offending number: the numbers begin at 12 and take 2
// bytes each, so the second is at 14. Number 0 is as wrong as one past the count, and an empty PIG
// list gets its own message.
TEST_F(PogTest, LoadErrorsNameTheEntryAndTheCount)
{
    struct Case {
        const char* What;
        std::vector<std::uint16_t> Numbers;
        bool NoPig;
        const char* Message;
    } cases[] = {
        {"number 0", {0}, false, "mine.pog: bitmap 1 replaces main PIG bitmap 0, but the main PIG has bitmaps 1 to 3 (offset 12)"},
        {"beyond the count", {1, 4}, false,
         "mine.pog: bitmap 2 replaces main PIG bitmap 4, but the main PIG has bitmaps 1 to 3 (offset 14)"},
        {"no main PIG", {1}, true,
         "mine.pog: no main PIG file is loaded, and its bitmaps say which main PIG bitmap each replaces"},
    };
    for (const auto& c : cases) {
        std::vector<FixtureBitmap> bitmaps(c.Numbers.size(), FixtureBitmap{"a", 0, 1, 1, {1}});
        PogDocument doc;
        doc.SetFileName(WritePog(bitmaps, c.Numbers));
        TextureList none;
        try {
            LoadPogDocument(doc, c.NoPig ? none : Pig.PigList);
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
        }
        // A refused load must not leave some of the entries behind in the document, not even when
        // the first one was valid, as in the case with numbers 1 and 4.
        EXPECT_TRUE(doc.PogBitmaps.empty()) << c.What;
        EXPECT_EQ(doc.PogDataStart, 0u) << c.What;
    }
}

TEST_F(PogTest, MalformedFiles)
{
    struct Case {
        const char* What;
        Bytes File;
        const char* Message;
    } cases[] = {
        {"header cut", {'D', 'P', 'O', 'G', 1, 0, 0, 0, 1}, "t.pog: POG header runs past the end of the data"},
        {"negative count", {'D', 'P', 'O', 'G', 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, "t.pog: negative bitmap count -2 (offset 8)"},
        {"tables cut", {'D', 'P', 'O', 'G', 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0},
         "t.pog: the tables of 2 bitmaps run past the end of the file (offset 16)"},
        {"wrong signature", {'D', 'P', 'I', 'G', 1, 0, 0, 0, 0, 0, 0, 0}, "t.pog: not a POG file (no \"DPOG\" at its start) (offset 0)"},
    };
    for (const auto& c : cases) {
        try {
            ParsePog(c.File, "t.pog", Pig.PigList);
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Message).size()), c.Message) << c.What;
        }
    }
    // A block past the end of the file is reported when the document is saved, and nothing changes.
    Bytes b = test::MakeBitmapFile("DPOG", 1, {{"a", 0, 4, 4, Pattern(4, 4, 1)}}, {1});
    // Three of the 16 pixel bytes go. Loading reads only the tables and succeeds; saving has to
    // copy the block and is the first to fail.
    b.resize(b.size() - 3);
    PogDocument doc;
    doc.SetFileName(Dir.File("cut.pog"));
    test::WriteBytes(doc.FileName(), b);
    ASSERT_TRUE(LoadPogDocument(doc, Pig.PigList));
    EXPECT_THROW(SavePogDocument(doc, Dir.File("out.pog"), false), FormatError);
    EXPECT_EQ(doc.FileName(), Dir.File("cut.pog"));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("out.pog")));
}

TEST_F(PogTest, FuzzedFileWithRowsOfNoWidth)
{
    // Found by fuzzing: compressed bitmaps 0 pixels wide, saved uncompressed.
    Bytes file = test::ReadBytes(std::string(ZEV_FIXTURES_DIR) + "/images/zero-width-rows.pog");
    TextureList main;
    // The parser checks entry numbers against the main PIG, so five blank records are supplied to
    // make the numbers in the file acceptable without loading a real one.
    for (int i = 0; i < 5; ++i)
        main.push_back(std::make_unique<Texture>());
    PogDocument doc;
    auto mem = std::make_shared<Bytes>(file);
    std::uint64_t start = 0;
    doc.PogBitmaps = ParsePog(file, "fuzz.pog", main, &start);
    ASSERT_EQ(doc.PogBitmaps.size(), 2u);
    BitmapSource src = BitmapSource::InMemory(mem, start, "fuzz.pog");
    RecordingMessages rec;
    ScopedMessages guard(rec);
    for (auto& t : doc.PogBitmaps) {
        Bytes scratch;
        // The document has no file of its own to read from, so each block is copied into Data
        // before an image is built. The copy is needed because the view returned may point into
        // scratch, which lasts for one turn of the loop.
        auto block = src.Block(*t, scratch);
        t->Data = Bytes(block.begin(), block.end());
    }
    for (bool raw : {false, true}) {
        PogImage image = BuildPogImage(doc, raw);
        EXPECT_EQ(ParsePog(image.File, "again.pog", main).size(), 2u);
    }
}

// Runs the same two bitmaps through both modes: a compressed 64 x 64 one still in the file and a
// raw 2 x 3 one replaced in memory. The new file, the records and the pixels read back through
// them must agree.
TEST_F(PogTest, SaveWithAndWithoutCompression)
{
    for (bool noCompression : {false, true}) {
        PogDocument doc;
        doc.SetFileName(WritePog({{"a", 0, 64, 64, Bytes(64 * 64, 9), true}, {"b", 0, 2, 3, Pattern(2, 3, 1)}}, {1, 3}));
        ASSERT_TRUE(LoadPogDocument(doc, Pig.PigList));
        doc.PogBitmaps[1]->Data = Pattern(2, 3, 5);
        std::uint8_t type1Before = doc.PogBitmaps[0]->type1;
        ASSERT_TRUE(type1Before & TypeCompressed);
        // Saved under its own name: the old file is read while the new one is written.
        SavePogDocument(doc, doc.FileName(), noCompression);
        Bytes file = test::ReadBytes(doc.FileName());
        std::uint64_t start = 0;
        TextureList back = ParsePog(file, "mine.pog", Pig.PigList, &start);
        EXPECT_EQ(start, 52u);
        EXPECT_EQ(doc.PogDataStart, 52u);
        // The first header follows 12 bytes and two 2-byte numbers, at 16. The name written there
        // is a generated one, while the record in memory stays door01.
        EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 16 + 7), "new0000");
        // Uncompressed, the first block is 64 * 64 = 4096 bytes, so the file is 52 + 4096 + 6 =
        // 4154 long. Otherwise the length is taken from the size field that opens the compressed
        // block at 52.
        std::uint32_t first = noCompression ? 4096u : GetU32LE(file.data() + 52);
        EXPECT_EQ(doc.PogBitmaps[0]->DataSize, first);
        EXPECT_EQ(doc.PogBitmaps[1]->Offset, static_cast<std::int32_t>(first));
        EXPECT_EQ(back[1]->Offset, static_cast<std::int32_t>(first));
        EXPECT_EQ(file.size(), 52u + first + 6u);
        // A block stored raw must lose both the compressed and the wide-table flag, or readers
        // would take its pixels for a row table. A block kept compressed keeps both as they were.
        EXPECT_EQ(back[0]->type1 & (TypeCompressed | TypeWideTable),
                  noCompression ? 0 : (type1Before & (TypeCompressed | TypeWideTable)));
        EXPECT_EQ(doc.PogBitmaps[0]->type1, back[0]->type1);
        EXPECT_FALSE(doc.PogBitmaps[1]->Data);
        EXPECT_EQ(doc.PogBitmaps[0]->Name, "door01"); // the record keeps its own name
        EXPECT_EQ(DecodeToRaw(doc.Source(), *doc.PogBitmaps[0], Pal), Bytes(64 * 64, 9));
        EXPECT_EQ(DecodeToRaw(doc.Source(), *doc.PogBitmaps[1], Pal), Pattern(2, 3, 5));
    }
}

TEST_F(PogTest, EmptyDocumentIsTwelveBytesAndFailedSaveKeepsRecords)
{
    PogDocument empty;
    SavePogDocument(empty, Dir.File("empty.pog"), true);
    EXPECT_EQ(test::ReadBytes(Dir.File("empty.pog")), (Bytes{'D', 'P', 'O', 'G', 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(empty.FileName(), Dir.File("empty.pog"));

    PogDocument doc;
    doc.SetFileName(WritePog({{"a", 0, 64, 64, Bytes(64 * 64, 9), true}}, {1}));
    ASSERT_TRUE(LoadPogDocument(doc, Pig.PigList));
    Bytes old = test::ReadBytes(doc.FileName());
    // A copy of the whole record, since the failing save below asks for no compression and would
    // change flags, size and offset if it touched the record before the commit.
    Texture before = *doc.PogBitmaps[0];
    SafeFileWriter::FailAtWrite(1);
    EXPECT_THROW(SavePogDocument(doc, doc.FileName(), true), IoError);
    SafeFileWriter::FailAtWrite(0);
    EXPECT_EQ(test::ReadBytes(doc.FileName()), old);
    EXPECT_EQ(doc.PogBitmaps[0]->HeaderBytes(), before.HeaderBytes());
    EXPECT_FALSE(doc.PogBitmaps[0]->Data);
}

// Lays out a hoard file: frame count and frame size in 6 bytes, a 768-byte palette and the frames;
// then, from a fixed offset, two bitmaps that each have 4 bytes of size and their own palette;
// then, from another fixed offset, sounds with a 4-byte length before the samples. The resize
// calls pad with zeros but also cut, so an oversized part loses its tail while its size fields
// still claim it.
Bytes HoardFile(unsigned frames, unsigned w1, unsigned h1, unsigned w2, unsigned h2, unsigned w3, unsigned h3,
                const std::vector<std::uint32_t>& sounds, std::size_t size = HamFileSize)
{
    ByteWriter w;
    w.U16(static_cast<std::uint16_t>(frames));
    w.U16(static_cast<std::uint16_t>(w1));
    w.U16(static_cast<std::uint16_t>(h1));
    w.Fill(63, 768);
    for (unsigned f = 0; f < frames; ++f)
        w.Fill(static_cast<std::uint8_t>(f), std::size_t{w1} * h1);
    w.Buffer.resize(HoardSecondBitmap, 0);
    for (auto [bw, bh] : {std::pair{w2, h2}, std::pair{w3, h3}}) {
        w.U16(static_cast<std::uint16_t>(bw));
        w.U16(static_cast<std::uint16_t>(bh));
        w.Fill(0, 768);
        w.Fill(255, std::size_t{bw} * bh);
    }
    w.Buffer.resize(HoardSoundDataStart, 0);
    if (sounds.empty()) // one sound fills the rest
        w.U32(static_cast<std::uint32_t>(size - HoardSoundDataStart - 4));
    for (auto n : sounds) {
        w.U32(n);
        w.Fill(128, n);
    }
    w.Buffer.resize(size, 0);
    return w.Buffer;
}

TEST(HoardTest, LayoutNamesAndPlaces)
{
    // Seven length fields and the first six sounds take 28 + 2100 = 2128 bytes. The seventh gets
    // exactly the rest, so the file reaches its required size without padding that could be read
    // as another sound.
    std::uint32_t used = 7 * 4 + 100 + 200 + 300 + 400 + 500 + 600;
    std::uint32_t last = static_cast<std::uint32_t>(HamFileSize - HoardSoundDataStart) - used;
    Bytes file = HoardFile(3, 10, 12, 5, 6, 7, 8, {100, 200, 300, 400, 500, 600, last});
    ASSERT_EQ(file.size(), HamFileSize);
    HoardData h = ParseHoardHam(file, "hoard.ham");
    ASSERT_EQ(h.Bitmaps.size(), 5u);
    EXPECT_EQ(h.Bitmaps[0]->Name, "hoard001");
    EXPECT_EQ(h.Bitmaps[2]->frame, 66);
    // Pixel offsets skip what comes before them. Frames start at 6 + 768 = 774 and are 10 * 12 =
    // 120 bytes apart. The second bitmap starts at 58888 + 4 + 768 = 59660, and the third after
    // its 30 pixels and another 772 bytes.
    EXPECT_EQ(h.Bitmaps[1]->Offset, 774 + 120);
    EXPECT_EQ(h.Bitmaps[3]->Name, "hoard002");
    EXPECT_EQ(h.Bitmaps[3]->Offset, 59660);
    EXPECT_EQ(h.Bitmaps[4]->Name, "hoard003");
    EXPECT_EQ(h.Bitmaps[4]->Offset, 59660 + 30 + 772);
    EXPECT_EQ(h.Bitmaps[4]->Width, 7);
    EXPECT_EQ(h.Bitmaps[0]->type1, TypeTransparent);
    EXPECT_EQ((*h.Bitmaps[0]->Palette)[0], 252);
    std::vector<std::string> names;
    for (const auto& s : h.Sounds)
        names.push_back(s->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"hoard001", "hoard001", "hoard002", "hoard002", "hoard003",
                                               "hoard003", "hoard004"}));
    // Sound offsets count from the start of the sound data and point at the samples, past the
    // length field: 4 for the first, then 4 + 100 + 4 = 108.
    EXPECT_EQ(h.Sounds[0]->Offset, 4);
    EXPECT_EQ(h.Sounds[1]->Offset, 4 + 100 + 4);
    EXPECT_EQ(h.Sounds[6]->Length, static_cast<std::int32_t>(last));

    // No frames: the two single bitmaps are still read from their places.
    HoardData none = ParseHoardHam(HoardFile(0, 0, 0, 5, 6, 7, 8, {}), "hoard.ham");
    ASSERT_EQ(none.Bitmaps.size(), 2u);
    EXPECT_EQ(none.Bitmaps[0]->Name, "hoard002");

    test::TempDir dir;
    test::WriteBytes(dir.File("hoard.ham"), file);
    auto loaded = LoadHoardHam(dir.File("hoard.ham"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Path, dir.File("hoard.ham"));
    EXPECT_EQ(DecodeToRaw(loaded->Source(), *loaded->Bitmaps[4], Pal), Bytes(56, 255));
    Bytes longer = file;
    // The file size is part of the recognition, so a single extra byte makes the loader return
    // nothing. A missing file gives the same empty result, not an exception.
    longer.push_back(0);
    test::WriteBytes(dir.File("long.ham"), longer);
    EXPECT_FALSE(LoadHoardHam(dir.File("long.ham")));
    EXPECT_FALSE(LoadHoardHam(dir.File("missing.ham")));
}

TEST(HoardTest, SizesThatDoNotFitTheirPlaces)
{
    struct Case {
        const char* What;
        Bytes File;
        const char* Message;
    } cases[] = {
        {"animation too big", HoardFile(0, 0, 0, 1, 1, 1, 1, {}),  nullptr},
        {"animation too big", [] { Bytes b = HoardFile(0, 0, 0, 1, 1, 1, 1, {}); b[0] = 15; b[2] = 64; b[4] = 64; return b; }(),
         "hoard.ham: 15 frames of 64 x 64 do not fit before offset 58 888 (offset 0)"},
        {"second bitmap too big", HoardFile(0, 0, 0, 40, 40, 1, 1, {}),
         "hoard.ham: hoard002 of 40 x 40 does not fit before the sounds at offset 60 677 (offset 58 888)"},
        {"third bitmap too big", HoardFile(0, 0, 0, 10, 10, 10, 15, {}),
         "hoard.ham: hoard003 of 10 x 15 does not fit before the sounds at offset 60 677 (offset 59 760)"},
        {"frames of 255 x 255, the largest side", [] { Bytes b = HoardFile(0, 0, 0, 1, 1, 1, 1, {}); b[2] = 255; b[4] = 255; return b; }(),
         nullptr},
        {"wide frames", [] { Bytes b = HoardFile(0, 0, 0, 1, 1, 1, 1, {}); b[3] = 1; b[4] = 1; return b; }(),
         "hoard.ham: hoard001 is 256 x 1; hoard bitmaps are at most 255 x 255 (offset 2)"},
        {"tall frames", [] { Bytes b = HoardFile(0, 0, 0, 1, 1, 1, 1, {}); b[2] = 1; b[5] = 1; return b; }(),
         "hoard.ham: hoard001 is 1 x 256; hoard bitmaps are at most 255 x 255 (offset 2)"},
        {"sound past the end", HoardFile(0, 0, 0, 1, 1, 1, 1, {200000}),
         "hoard.ham: hoard sound hoard001 of 200 000 samples runs past the end of the file (offset 60 677)"},
    };
    for (const auto& c : cases) {
        if (!c.Message) {
            EXPECT_NO_THROW(ParseHoardHam(c.File, "hoard.ham")) << c.What;
            continue;
        }
        try {
            ParseHoardHam(c.File, "hoard.ham");
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
        }
    }
}

} // namespace
} // namespace zev

namespace zev {
namespace {

// Runs a rebuild on a full-size PIG and compares it bitmap by bitmap with the original, which is
// held in memory because the rebuild makes pig refer to the new file.
TEST(FilesRealData, RebuiltDemoPigHasTheSameHeadersAndPixels)
{
    ZEV_REQUIRE_REALDATA();
    test::TempDir dir;
    MainPig pig;
    ASSERT_TRUE(LoadMainPig(pig, test::RealDataFile("D2DEMO.PIG")));
    PigContents before = ReadPigFile(pig.PigPath);
    auto oldFile = std::make_shared<Bytes>(ReadWholeFile(pig.PigPath));
    BitmapSource oldSource = BitmapSource::InMemory(oldFile, before.DataStart, "D2DEMO.PIG");
    RebuildMainPig(pig, dir.File("rebuilt.pig"));
    Bytes file = ReadWholeFile(dir.File("rebuilt.pig"));
    EXPECT_EQ(GetS32LE(file.data() + 4), 2);
    auto newFile = std::make_shared<Bytes>(file);
    PigContents after = ParsePigHeaders(*newFile, "rebuilt.pig");
    ASSERT_EQ(after.Bitmaps.size(), 1710u);
    BitmapSource newSource = BitmapSource::InMemory(newFile, after.DataStart, "rebuilt.pig");
    std::int32_t packed = 0;
    for (std::size_t i = 0; i < after.Bitmaps.size(); ++i) {
        // Works on copies: the offsets are zeroed to compare the rest of the headers, while the
        // decoding below still needs the real ones. The block size is taken before that, as it may
        // have to be read at the offset.
        Texture a = *after.Bitmaps[i], b = *before.Bitmaps[i];
        ASSERT_EQ(a.Offset, packed) << i;
        packed += static_cast<std::int32_t>(oldSource.BlockSize(b));
        a.Offset = b.Offset = 0;
        ASSERT_EQ(a.HeaderBytes(), b.HeaderBytes()) << i;
        ASSERT_EQ(DecodeToRaw(newSource, *after.Bitmaps[i], Pal), DecodeToRaw(oldSource, *before.Bitmaps[i], Pal)) << i;
    }
    EXPECT_EQ(file.size(), after.DataStart + static_cast<std::size_t>(packed));
}

} // namespace
} // namespace zev
