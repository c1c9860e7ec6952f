/*
 * Checks the records that give images, sounds and songs a group and a description, at three
 * levels: finding a record number for a name, building tables from entries, and reading and
 * writing the binary data file. The lookup tests hand a table straight to the lookup functions.
 * InstallDescriptionData and LoadDescriptionData instead replace shared tables and a shared
 * palette, which the accessors then read. A test that installs tables therefore copies the palette
 * first and ends with RestoreDescriptions, so that later tests start from empty tables and the
 * palette they expect.
 */
#include "core/shell/DescriptionData.h"

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/images/Texture.h"
#include "core/music/Music.h"
#include "core/sounds/Sound.h"

namespace zev {
namespace {

using test::Bytes;

// Tests that install tables leave empty ones with the palette they found.
void RestoreDescriptions(const Rgb6Table& palette)
{
    // Its tables stay as DescriptionData constructs them; only the palette is carried over. The
    // caller has to read DescriptionPalette() before it installs anything, because installing
    // replaces it.
    DescriptionData empty;
    empty.Palette = palette;
    InstallDescriptionData(empty);
}

// The bitmap, sound and song records work with the accessors as they are.
static_assert(NamedResource<Texture> && NamedResource<Sound> && NamedResource<Music>);

DescriptionTable Images(const std::vector<DescriptionEntry>& e) { return DescriptionTable::FromEntries(DescRecordSize, e, "images"); }

// Default, eight prefixes, then whole names.
DescriptionTable EdgeCaseImages(const std::string& thirdPrefix)
{
    // The position in this list is the record number: 0 is the default, 1 to 8 are prefixes and 9
    // to 11 are whole names, so "door01" is record 9 and "rock" is 11. thirdPrefix becomes record
    // 3, behind "door" and "do", so an empty prefix there cannot hide those two.
    return Images({{"", "?", "Unknown"},
                   {"door", "T", "Door"},
                   {"do", "T", "Do-something"},
                   {thirdPrefix, "E", "Third prefix"},
                   {"p4", "", ""}, {"p5", "", ""}, {"p6", "", ""}, {"p7", "", ""}, {"p8", "", ""},
                   {"door01", "T", "Door 1"},
                   {"DOOR02", "T", "Upper-case door"},
                   {"rock", "T", "Rock"}});
}

// A whole name is preferred to any prefix, then the lowest matching prefix record wins, and record
// 0 is the fallback. For "dome" the prefix "door" fails and "do" matches, giving 2. For "door02"
// both match and 1 is returned; the whole name "DOOR02" does not count because case matters.
TEST(DescriptionLookupTest, ImageNamesFollowWholeNamesThenPrefixesInOrder)
{
    const struct {
        const char* Third;
        const char* Name;
        std::int32_t Record;
    } cases[] = {
        {"zz", "door01", 9},   // whole name beats the prefixes that also match
        {"zz", "door02", 1},   // two prefixes match: the lower record wins
        {"zz", "dome", 2},
        {"zz", "rock", 11},    // whole names are not prefixes
        {"zz", "rock01", 0},
        {"zz", "metl01", 0},   // not listed: record 0
        {"zz", "DOOR01", 0},   // case differs: no match, not even the prefix
        {"zz", "Door01", 0},
        {"zz", "DOOR02", 10},
        {"zz", "", 0},
        {"", "metl01", 3},     // an empty prefix matches whatever no whole name and no earlier prefix took
        {"", "door01", 9},
        {"", "dome", 2},
        {"", "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("prefix 3 \"") + c.Third + "\", name \"" + c.Name + "\"");
        // The table is built anew for each case because record 3 differs between them.
        EXPECT_EQ(LookupImageDesc(EdgeCaseImages(c.Third), c.Name), c.Record);
    }
}

TEST(DescriptionLookupTest, ShortImageTableUsesOnlyThePrefixesItHas)
{
    // Records 1 and 2 are prefixes; there is nothing beyond them to read.
    const DescriptionTable t = Images({{"", "?", "Unknown"}, {"ab", "I", "A"}, {"x", "W", "X"}});
    EXPECT_EQ(LookupImageDesc(t, "abc"), 1);
    EXPECT_EQ(LookupImageDesc(t, "xy"), 2);
    EXPECT_EQ(LookupImageDesc(t, "q"), 0);
    // With the default record alone there is no prefix to try, and the answer must still be 0.
    EXPECT_EQ(LookupImageDesc(Images({{"", "?", "Unknown"}}), "q"), 0);
}

// Order decides between duplicates: "laser01" is both record 1 and record 3, and 1 is returned.
// "door01" gives 0 although it begins with the listed name "door".
TEST(DescriptionLookupTest, SoundsAndSongsMatchWholeNamesOnlyFirstRecordWinning)
{
    const DescriptionTable sounds = DescriptionTable::FromEntries(
        DescRecordSize, {{"", "?", "Unknown"}, {"laser01", "W", "Laser"}, {"door", "D", "Door"}, {"laser01", "F", "Later copy"}},
        "sounds");
    const DescriptionTable music = DescriptionTable::FromEntries(
        MusicDescRecordSize, {{"", "?", "Unknown song"}, {"game01.hmp", "L", "Level 1"}, {"descent.hmp", "I", "Title"}},
        "music");
    const struct {
        const DescriptionTable* Table;
        const char* Name;
        std::int32_t Record;
    } cases[] = {
        {&sounds, "laser01", 1}, {&sounds, "door", 2},     {&sounds, "door01", 0}, // no prefixes here
        {&sounds, "LASER01", 0}, {&sounds, "laser0", 0},   {&sounds, "", 0},
        {&music, "game01.hmp", 1}, {&music, "GAME01.HMP", 0}, {&music, "game01.hmq", 0},
        {&music, "descent.hmp", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both functions run on both tables, so neither may count on a record size of its own: the
        // names must be found by the size the table was built with.
        EXPECT_EQ(LookupSoundDesc(*c.Table, c.Name), c.Record);
        EXPECT_EQ(LookupMusicDesc(*c.Table, c.Name), c.Record);
    }
}

TEST(DescriptionLookupTest, InstalledTablesGiveGroupsDescriptionsAndPalette)
{
    DescriptionData data;
    data.Images = EdgeCaseImages("zz");
    data.Sounds = DescriptionTable::FromEntries(DescRecordSize, {{"", "?", "Unknown sound"}, {"count01", "V", "Countdown voice: one"}}, "s");
    data.Music = DescriptionTable::FromEntries(MusicDescRecordSize, {{"", "?", "Unknown song"}, {"game01.hmp", "L", "Level song 1"}}, "m");
    data.Palette[0] = 63;
    data.Palette[5] = 0;
    // Has to come before the install on the next line, which overwrites the shared palette.
    const Rgb6Table saved = DescriptionPalette();
    InstallDescriptionData(data);

    EXPECT_EQ(ImageGroupOf("door01"), "T");
    EXPECT_EQ(ImageDescriptionOf("door01"), "Door 1");
    EXPECT_EQ(ImageDescriptionOf("nothing"), "Unknown");
    EXPECT_EQ(ImageGroupOf("nothing"), "?");
    EXPECT_EQ(ImageGroupOf("p4x"), ""); // a record without a group letter
    EXPECT_EQ(SoundGroupOf("count01"), "V");
    EXPECT_EQ(SoundDescriptionOf("count01"), "Countdown voice: one");
    EXPECT_EQ(SoundGroupOf("COUNT01"), "?");
    EXPECT_EQ(SoundDescriptionOf("nothing"), "Unknown sound");
    EXPECT_EQ(MusicGroupOf("game01.hmp"), "L");
    EXPECT_EQ(MusicDescriptionOf("game02.hmp"), "Unknown song");
    // The installed palette is the one a game palette is made from until the game's own is loaded.
    const GamePaletteData palette(DescriptionPalette());
    // A 6-bit 63 comes out as 252 (63 * 4). It is expected at index 0 of RgbTable but at index 2
    // of ColorTable, so the two tables order the components of a colour differently.
    EXPECT_EQ(palette.RgbTable()[0], 252);
    EXPECT_EQ(palette.RgbTable()[5], 0);
    EXPECT_EQ(palette.ColorTable()[2], 252);

    // Records of the resource types are looked up by their Name.
    struct Named {
        // A Name is all the accessors need from a type; nothing else of Texture, Sound or Music is
        // used.
        std::string Name;
    };
    EXPECT_EQ(ImageDescriptionOf(Named{"door01"}), "Door 1");
    EXPECT_EQ(SoundGroupOf(Named{"count01"}), "V");
    EXPECT_EQ(MusicDescriptionOf(Named{"game01.hmp"}), "Level song 1");
    RestoreDescriptions(saved);
}

TEST(DescriptionTableTest, FieldsTooLongForTheRecordAreRefused)
{
    // Each text limit is one less than its field, which leaves room for a terminator: 9 + 2 + 36
    // bytes make the 47-byte image or sound record, and 13 + 2 + 36 bytes the 51-byte song record.
    const struct {
        std::size_t RecordSize;
        DescriptionEntry Entry;
        const char* Message;
    } cases[] = {
        {DescRecordSize, {"abcdefghi", "T", ""}, "images: record 1: the name \"abcdefghi\" is longer than 8 characters"},
        {DescRecordSize, {"a", "TT", ""}, "images: record 1: the group \"TT\" is longer than 1 characters"},
        {DescRecordSize, {"a", "T", std::string(36, 'x')}, "images: record 1: the description"},
        {MusicDescRecordSize, {"abcdefgh.hmpx", "L", ""}, "longer than 12 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            // The faulty entry follows a valid default, which is why the messages speak of record
            // 1.
            DescriptionTable::FromEntries(c.RecordSize, {{"", "?", ""}, c.Entry}, "images");
            // Reached only if nothing was thrown; without it a wrongly accepted entry would pass
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
    // The longest fields fill their places exactly and come back unchanged.
    const DescriptionEntry longest{"abcdefgh", "T", std::string(35, 'x')};
    EXPECT_EQ(Images({{"", "?", ""}, longest}).Entry(1), longest);
    const DescriptionEntry longSong{"abcdefgh.hmp", "L", std::string(35, 'y')};
    EXPECT_EQ(DescriptionTable::FromEntries(MusicDescRecordSize, {{"", "?", ""}, longSong}, "m").Entry(1), longSong);
}

Bytes Record(std::size_t size, const std::string& name)
{
    // The zero fill ends the name and leaves group and description empty. The name must not be
    // longer than size, since memcpy copies all of it.
    Bytes r(size, 0);
    std::memcpy(r.data(), name.data(), name.size());
    return r;
}

// Image table of n + 1 records, then the rest as given.
Bytes DatFile(std::int32_t images, std::int32_t sounds, std::int32_t music, std::size_t paletteBytes = PaletteBytes)
{
    // Writes seven blocks in file order: image count and records, sound count and records, song
    // count and records, then the palette.
    ByteWriter w;
    w.S32(images);
    // The stored count leaves out record 0, hence <=: a count of 9 is followed by ten records and
    // a count of 0 by one. A count of -1 writes no record at all, which the negative count case
    // uses.
    for (std::int32_t i = 0; i <= images; ++i)
        w.Bytes(Record(DescRecordSize, "i" + std::to_string(i)));
    w.S32(sounds);
    for (std::int32_t i = 0; i <= sounds; ++i)
        w.Bytes(Record(DescRecordSize, "s" + std::to_string(i)));
    w.S32(music);
    for (std::int32_t i = 0; i <= music; ++i)
        w.Bytes(Record(MusicDescRecordSize, "m" + std::to_string(i) + ".hmp"));
    // Values repeat from 0 to 63, so they stay within 6 bits, and the last of 768 bytes is 767 %
    // 64 = 63.
    for (std::size_t i = 0; i < paletteBytes; ++i)
        w.U8(static_cast<std::uint8_t>(i % 64));
    return w.Buffer;
}

TEST(DescriptionFileTest, ReadsTheSevenBlocksAndWritesThemBackUnchanged)
{
    const Bytes file = DatFile(9, 2, 1);
    const DescriptionData data = ParseDescriptionData(file, "zev2.dat");
    EXPECT_EQ(data.Images.Count(), 9);
    EXPECT_EQ(data.Sounds.Count(), 2);
    EXPECT_EQ(data.Music.Count(), 1);
    EXPECT_EQ(data.Images.Name(9), "i9");
    EXPECT_EQ(data.Sounds.Name(2), "s2");
    EXPECT_EQ(data.Music.Name(1), "m1.hmp");
    EXPECT_EQ(data.Palette[767], 767 % 64);
    EXPECT_EQ(SerialiseDescriptionData(data), file);

    // Names that fill their field without a terminator are read to the field's end.
    Bytes full = file;
    // Skips the 4-byte count and record 0 to reach the name of record 1, then fills that field to
    // its last byte. The result has nine characters, one more than FromEntries accepts, so the
    // reader has to stop at the field's end by itself.
    std::memset(full.data() + 4 + DescRecordSize, 'x', DescNameField);
    EXPECT_EQ(ParseDescriptionData(full, "zev2.dat").Images.Name(1), "xxxxxxxxx");

    // Bytes after the palette are not part of the data.
    Bytes longer = file;
    longer.push_back(7);
    EXPECT_EQ(SerialiseDescriptionData(ParseDescriptionData(longer, "zev2.dat")), file);
}

TEST(DescriptionFileTest, ShortOrCorruptFilesNameTheBlockAndOffset)
{
    // With 47-byte and 51-byte records the blocks end at 474, 619 and 725; the 768 palette bytes
    // bring the whole file to 1493.
    const std::size_t imagesEnd = 4 + 10 * DescRecordSize; // 9 image records + record 0
    const std::size_t soundsEnd = imagesEnd + 4 + 3 * DescRecordSize;
    const std::size_t musicEnd = soundsEnd + 4 + 2 * MusicDescRecordSize;
    // Takes its argument by value, so shortening the copy leaves good whole for the next case.
    auto cut = [](Bytes b, std::size_t n) {
        b.resize(n);
        return b;
    };
    const Bytes good = DatFile(9, 2, 1);
    // The offset in a message is where the block begins, not where the file stops: cutting two
    // bytes into the sound count still reports imagesEnd. The records missing case shows that a
    // count of 0 still requires record 0, and the palette case is a single byte short.
    const struct {
        const char* Label;
        Bytes File;
        std::string Message;
    } cases[] = {
        {"empty", {}, "zev2.dat: the file ends inside the image count (offset 0)"},
        {"negative count", DatFile(-1, 2, 1), "zev2.dat: image count -1 is negative (offset 0)"},
        {"records missing", cut(DatFile(0, 0, 0), 4), "zev2.dat: the image records (1 of 47 bytes) pass the end of the file (offset 4)"},
        {"records cut", cut(good, imagesEnd - 1), "zev2.dat: the image records (10 of 47 bytes) pass the end of the file (offset 4)"},
        {"no sound count", cut(good, imagesEnd + 2), "zev2.dat: the file ends inside the sound count (offset " + std::to_string(imagesEnd) + ")"},
        {"sound records cut", cut(good, soundsEnd - 1), "zev2.dat: the sound records (3 of 47 bytes) pass the end of the file (offset " + std::to_string(imagesEnd + 4) + ")"},
        {"music records cut", cut(good, musicEnd - 1), "zev2.dat: the music records (2 of 51 bytes) pass the end of the file (offset " + std::to_string(soundsEnd + 4) + ")"},
        {"palette cut", cut(good, musicEnd + 767), "zev2.dat: the file ends inside the palette (offset " + std::to_string(musicEnd) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        try {
            ParseDescriptionData(c.File, "zev2.dat");
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            // The message has to begin with the expected text, so the file name in front is
            // checked too.
            EXPECT_EQ(std::string(e.what()).find(c.Message), 0u) << e.what();
        }
    }
    // A count near the limit of its type is refused before anything is allocated.
    Bytes huge = good;
    // The count is stored lowest byte first, so these four bytes make 0x7FFFFFFE, or 2 147 483
    // 646. Adding record 0 gives the 2 147 483 647 of the message, the largest 32-bit signed
    // value; times 47 bytes it would no longer fit in 32 bits.
    huge[0] = 0xFE;
    huge[1] = 0xFF;
    huge[2] = 0xFF;
    huge[3] = 0x7F;
    try {
        ParseDescriptionData(huge, "zev2.dat");
        ADD_FAILURE() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "zev2.dat: the image records (2 147 483 647 of 47 bytes) pass the end of the file (offset 4)");
    }
}

TEST(DescriptionFileTest, FoundBesideTheProgramOrReportedWithThePathsLookedFor)
{
    const Rgb6Table saved = DescriptionPalette();
    test::TempDir dir;
    const auto candidates = DescriptionDataCandidates(dir.Path());
    // An ASSERT, because both elements are indexed below. Nothing has been installed yet, so
    // leaving here skips no restore.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], dir.File("zev2.dat"));
    EXPECT_TRUE(candidates[1].ends_with("/zev2/zev2.dat")) << candidates[1];

    // The second candidate may exist on the machine that runs the tests, so what is expected while
    // the folder is empty depends on it.
    const bool installed = IsRegularFile(candidates[1]);
    EXPECT_EQ(LocateDescriptionData(dir.Path()), installed ? candidates[1] : "");
    // Only when neither file exists can loading fail; the error must then name both paths.
    if (!installed) {
        try {
            LoadDescriptionData(dir.Path());
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(candidates[0]), std::string::npos) << m;
            EXPECT_NE(m.find(candidates[1]), std::string::npos) << m;
        }
    }

    test::WriteBytes(dir.File("zev2.dat"), DatFile(9, 0, 0));
    // The file beside the program wins even where the second candidate exists as well.
    EXPECT_EQ(LocateDescriptionData(dir.Path()), candidates[0]);
    LoadDescriptionData(dir.Path());
    // Loading also installs: the shared tables and palette now hold the contents of the file just
    // written.
    EXPECT_EQ(ImageDescTable.Count(), 9);
    EXPECT_EQ(SoundDescTable.Count(), 0);
    EXPECT_EQ(DescriptionPalette()[767], 767 % 64);

    // A directory of that name is not the file.
    test::TempDir other;
    // Existence alone is not enough for a candidate; the search must pass over the directory and
    // go on to the second path.
    std::filesystem::create_directory(other.File("zev2.dat"));
    EXPECT_EQ(LocateDescriptionData(other.Path()), installed ? candidates[1] : "");
    RestoreDescriptions(saved);
}

} // namespace
} // namespace zev
