/*
 * Checks patch documents, which hold every sound twice, in lists 1 and 2 that run in parallel.
 * Sounds are pasted into a document, saved, and compared byte for byte with an expected file. A
 * file is an 8-byte start, the headers of list 1 and list 2 at 20 bytes each, and then the samples
 * in the same order. After a save the records no longer hold their samples but point into the
 * file, so a later save under the same name has to read from the very file it replaces.
 */
#include "SoundFixtures.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/Recognisers.h"
#include "core/sounds/PatchFile.h"

using namespace zev;
using namespace zev::test;

namespace {
// Stands in for clipboard content. The second list gets twice as many samples with a value one
// higher, so swapped lists or wrong lengths show up: Add("laser01", 5, 3) gives three bytes of 5
// and six bytes of 6.
struct Clip {
    SoundRecords L11, L22;
    void Add(const std::string& name, std::uint8_t v, std::size_t n)
    {
        L11.push_back(Sound::CreateWithData(name, Bytes(n, v)));
        L22.push_back(Sound::CreateWithData(name, Bytes(2 * n, static_cast<std::uint8_t>(v + 1))));
    }
};
std::vector<std::string> Names(const SoundRecords& l)
{
    std::vector<std::string> n;
    for (const auto& s : l)
        n.push_back(s->Name);
    return n;
}
} // namespace

TEST(PatchFile, NoSoundsIsAnEightByteFile)
{
    TempDir dir;
    PatchDocument doc;
    SavePatchFile(doc, dir.File("empty.zev"));
    // The length of 8 is passed because the text contains zero bytes and would otherwise end after
    // "ZEV2".
    EXPECT_EQ(ReadBytes(dir.File("empty.zev")), ToBytes(std::string("ZEV2\0\0\0\0", 8)));
    EXPECT_EQ(doc.FileName(), dir.File("empty.zev"));
    PatchDocument again;
    again.SetFileName(dir.File("empty.zev"));
    ASSERT_TRUE(IsZevFile(again.FileName()));
    LoadPatchFile(again);
    EXPECT_EQ(again.NumZevRes(), 0u);
    EXPECT_EQ(again.PatchDataStart, 8);
}

TEST(PatchFile, UntitledDocumentSavesFromTheClipboardAndReadsBack)
{
    TempDir dir;
    Clip clip;
    clip.Add("laser01", 5, 3);
    clip.Add("robot01", 7, 2);
    PatchDocument doc;
    PastePatchSounds(doc, clip.L11, clip.L22);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.NumZevRes(), 2u);
    SavePatchFile(doc, dir.File("p.zev"));
    EXPECT_FALSE(doc.Modified());
    // Two sounds in two lists make four headers of 20 bytes, 80 in all, after the first 8 bytes.
    EXPECT_EQ(doc.PatchDataStart, 8 + 80);
    for (std::size_t k = 1; k <= 2; ++k)
        for (const auto& s : doc.PatchSounds[k])
            EXPECT_FALSE(s->HasData());
    // samples of list 1 then list 2, without gaps
    EXPECT_EQ(ReadBytes(dir.File("p.zev")),
              MakePatchFileBytes({{"laser01", Bytes(3, 5)}, {"robot01", Bytes(2, 7)}},
                                 {{"laser01", Bytes(6, 6)}, {"robot01", Bytes(4, 8)}}));
    auto set = doc.SoundLists();
    // The records have let go of their samples, so this reads them from the saved file through the
    // source of list 2.
    EXPECT_EQ(ReadSoundSamples(*doc.PatchSounds[2][1], set.Source[2]), Bytes(4, 8));
}

TEST(PatchFile, PasteOfAKnownNameMovesItToTheEnd)
{
    Clip first;
    first.Add("a", 1, 1);
    first.Add("b", 2, 1);
    first.Add("c", 3, 1);
    PatchDocument doc;
    PastePatchSounds(doc, first.L11, first.L22);
    Clip second;
    second.Add("a", 9, 4);
    PastePatchSounds(doc, second.L11, second.L22);
    EXPECT_EQ(Names(doc.PatchSounds[1]), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(Names(doc.PatchSounds[2]), (std::vector<std::string>{"b", "c", "a"}));
    // Twice the 4 samples of the second paste, which shows that the new sound replaced the old one
    // and that it was not just moved.
    EXPECT_EQ(doc.PatchSounds[2][2]->Length, 8);
}

TEST(PatchFile, ResavingUnderItsOwnNameKeepsEverySound)
{
    TempDir dir;
    WriteBytes(dir.File("p.zev"), MakePatchFileBytes({{"a", Bytes(3, 1)}, {"b", Bytes(1, 2)}},
                                                     {{"a", Bytes(6, 3)}, {"b", Bytes(2, 4)}}));
    PatchDocument doc;
    doc.SetFileName(dir.File("p.zev"));
    LoadPatchFile(doc);
    Clip clip;
    // "b" gets new samples in memory, while those of "a" exist only in the file about to be
    // replaced.
    clip.Add("b", 9, 5);
    PastePatchSounds(doc, clip.L11, clip.L22);
    SavePatchFile(doc, doc.FileName());
    EXPECT_EQ(ReadBytes(dir.File("p.zev")), MakePatchFileBytes({{"a", Bytes(3, 1)}, {"b", Bytes(5, 9)}},
                                                               {{"a", Bytes(6, 3)}, {"b", Bytes(10, 10)}}));
}

TEST(PatchFile, AFailedSaveChangesNothing)
{
    TempDir dir;
    const Bytes original = MakePatchFileBytes({{"a", Bytes(3, 1)}}, {{"a", Bytes(6, 3)}});
    WriteBytes(dir.File("p.zev"), original);
    PatchDocument doc;
    doc.SetFileName(dir.File("p.zev"));
    LoadPatchFile(doc);
    Clip clip;
    clip.Add("n", 9, 2);
    PastePatchSounds(doc, clip.L11, clip.L22);
    // Makes the save fail at different points, from the first write to a later one. The file and
    // the document must be as before each time, so that the user can simply try again.
    for (std::uint64_t failAt : {1u, 2u, 4u, 6u}) {
        SafeFileWriter::FailAtWrite(failAt);
        EXPECT_THROW(SavePatchFile(doc, doc.FileName()), IoError) << failAt;
        // The setting is static and would outlast this test, so it is switched off before anything
        // else is written.
        SafeFileWriter::FailAtWrite(0);
        EXPECT_EQ(ReadBytes(dir.File("p.zev")), original);
        EXPECT_TRUE(doc.Modified());
        // Still 8 + 2 x 20 for the one sound in the file, although the document already holds two.
        // Moving it before the save succeeds would make the records point at wrong samples.
        EXPECT_EQ(doc.PatchDataStart, 48);
        ASSERT_TRUE(doc.PatchSounds[1][1]->HasData());
        // In the old file the samples of list 2 follow the 3 bytes of list 1.
        EXPECT_EQ(doc.PatchSounds[2][0]->Offset, 3);
    }
    // No temporary file may be left behind by the failed saves.
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"p.zev"});
    SavePatchFile(doc, doc.FileName());
    EXPECT_EQ(ReadBytes(dir.File("p.zev")),
              MakePatchFileBytes({{"a", Bytes(3, 1)}, {"n", Bytes(2, 9)}}, {{"a", Bytes(6, 3)}, {"n", Bytes(4, 10)}}));
}

TEST(PatchFile, CountsAndBadTables)
{
    TempDir dir;
    RecordingMessages rec;
    ScopedMessages guard(rec);
    // Only the first 8 bytes of a file, with the count stored lowest byte first; -3 becomes FD FF
    // FF FF.
    auto withCount = [](std::int32_t n) {
        Bytes b = ToBytes("ZEV2");
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        return b;
    };
    WriteBytes(dir.File("400.zev"), withCount(400));
    WriteBytes(dir.File("401.zev"), withCount(401));
    // The recogniser accepts up to 400 sounds and does not look for the headers, so these 8 bytes
    // pass here, while parsing refuses the same content below.
    EXPECT_TRUE(IsZevFile(dir.File("400.zev")));
    EXPECT_FALSE(IsZevFile(dir.File("401.zev")));
    // The offset in each message is the place of the bad value: 4 for the count, and 28 for the
    // second header, which starts at 8 + 20. In the last case one of the 9 sample bytes is
    // removed, so the 6 samples starting at 3 no longer fit.
    struct Case {
        const char* What;
        Bytes File;
        const char* Message;
    } cases[] = {
        {"negative count", withCount(-3), "p.zev: negative sound count -3 (offset 4)"},
        {"tables past the end", withCount(400), "p.zev: the headers of 400 sound pairs run past the end of the file (offset 4)"},
        {"samples past the end", [] { Bytes b = MakePatchFileBytes({{"a", Bytes(3, 1)}}, {{"a", Bytes(6, 3)}}); b.pop_back(); return b; }(),
         "p.zev: the 6 samples of sound a run past the end of the file (offset 28)"},
    };
    for (const auto& c : cases) {
        try {
            ParsePatchDirectory(c.File, c.File.size(), "p.zev");
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
        }
    }
}
