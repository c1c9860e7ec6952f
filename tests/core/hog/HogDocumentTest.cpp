/*
 * Exercises the load, edit and save cycle of a HogDocument on files in a temporary directory. A
 * typical test writes an archive, sometimes with a mission file of the same base name, points the
 * document at it with SetFileName, loads it, and compares what a save leaves on disk. The archive
 * and its mission are saved in separate steps, archive first, because the mission's path is
 * derived from the archive's name. Refused and failed saves are checked for what they must leave
 * untouched, on disk and in the document.
 */
#include "core/base/Error.h"
#include "core/base/SafeFileWriter.h"
#include "core/hog/HogDocument.h"
#include "core/hog/HogEditing.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using test::Bytes;
using test::Cat;

// The same number sets the note's length and MakeHmp's second argument, so a song's length
// identifies it later: the paste test knows its 9-second copy from the 1-second original.
Bytes Hmp(std::int32_t seconds)
{
    return test::MakeHmp({{0, test::HmpNoteLasting(seconds)}}, seconds);
}

// Keeps the archive's order, so comparing the result checks each entry's position as well as its
// name.
std::vector<std::string> Names(const HogDocument& doc)
{
    std::vector<std::string> names;
    for (const auto& e : doc.Archive.Entries)
        names.push_back(e->Name);
    return names;
}

class HogDocumentTest : public testing::Test {
protected:
    test::TempDir Dir;
    // Returns the full path, so a file can be created and handed to SetFileName or
    // AddOrReplaceHogEntry in one expression.
    std::string Write(const std::string& name, const Bytes& data)
    {
        test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
};

TEST_F(HogDocumentTest, LoadReadsTheArchiveAndReconcilesItsMission)
{
    const std::string hog = Write("m.hog", test::MakeHog({{"LEVEL01.RDL", {1}}, {"level02.rdl", {2}}, {"x.txt", {3}}}));
    // Lists the two levels in the opposite order to the archive, which shows below whose order
    // Mission.Levels ends up with.
    Write("m.msn", test::ToBytes("name = Mine\r\nlevel02.rdl\r\nLEVEL01.RDL\r\n"));
    HogDocument doc;
    doc.SetFileName(hog);
    // Set before loading so that the false expected afterwards proves the load cleared the flag; a
    // fresh document might have been unmodified anyway.
    doc.MarkModified();
    ASSERT_TRUE(LoadHogDocument(doc));
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"LEVEL01.RDL", "level02.rdl", "x.txt"}));
    // Only lower-case ".rdl" entries are added back; the capitals were an exact match.
    EXPECT_EQ(doc.Mission.Levels, (std::vector<std::string>{"level02.rdl", "LEVEL01.RDL"}));
    EXPECT_FALSE(doc.Mission.MissionModified);
    EXPECT_EQ(doc.Mission.MissionName, "Mine");
    EXPECT_EQ(doc.MissionTarget(), Dir.File("m.msn"));
}

TEST_F(HogDocumentTest, LoadRefusesWhatIsNoHogAndLeavesTheDocumentEmpty)
{
    HogDocument doc;
    // A HOG begins with the letters DHF, so the third byte already rules this file out. The load
    // reports that by returning false, not by throwing.
    doc.SetFileName(Write("x.hog", test::ToBytes("DHX")));
    EXPECT_FALSE(LoadHogDocument(doc));
    EXPECT_EQ(doc.EntryCount(), 0u);
}

TEST_F(HogDocumentTest, SavingUnderANewNameIsByteIdenticalAndMovesTheDocument)
{
    const Bytes original = test::MakeHog({{"a.rdl", {1, 2, 3}}, {"song.hmp", Hmp(4)}, {"TEXT", {9}}});
    HogDocument doc;
    doc.SetFileName(Write("a.hog", original));
    ASSERT_TRUE(LoadHogDocument(doc));
    doc.MarkModified();
    SaveHogDocument(Dir.File("b.hog"), doc);
    EXPECT_EQ(test::ReadBytes(Dir.File("b.hog")), original);
    // Saving under another name also re-points the document, so the next save with doc.FileName()
    // goes to b.hog and a.hog is left behind.
    EXPECT_EQ(doc.FileName(), Dir.File("b.hog"));
    EXPECT_FALSE(doc.Modified());
    // Saving over its own file works from the old file.
    SaveHogDocument(doc.FileName(), doc);
    EXPECT_EQ(test::ReadBytes(Dir.File("b.hog")), original);
}

// The rescued entries of a damaged archive are never written over it: only another name takes them,
// and the document is then that file, whole and writable.
TEST_F(HogDocumentTest, AReadOnlyDocumentIsSavedOnlyUnderAnotherName)
{
    Bytes damaged = test::MakeHog({{"a.rdl", {1, 2, 3}}, {"b.txt", test::ToBytes("hello")}, {"c.rdl", Bytes(100, 4)}});
    // The last entry, c.rdl, loses 10 of its 100 bytes, so it is the one that cannot be read
    // whole; a.rdl and b.txt lie before the cut and survive.
    damaged.resize(damaged.size() - 10);
    const std::string path = Write("cut.hog", damaged);
    const Bytes mission = test::ToBytes("name = Cut\r\nnum_levels = 2\r\na.rdl\r\nc.rdl\r\n");
    Write("cut.msn", mission);
    HogDocument doc;
    doc.SetFileName(path);
    HogReading readable = ReadReadableHogEntries(path);
    // A fault and a usable archive come back together: the text says what was wrong, while Archive
    // holds the entries that could still be read.
    ASSERT_FALSE(readable.Fault.empty());
    LoadReadableHogDocument(doc, std::move(readable.Archive));
    EXPECT_TRUE(doc.ReadOnly());
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"a.rdl", "b.txt"}));
    // The mission file also names c.rdl, but a level whose entry was lost is dropped from the list
    // when the mission is reconciled with the archive.
    EXPECT_EQ(doc.Mission.Levels, (std::vector<std::string>{"a.rdl"}));
    EXPECT_EQ(doc.Mission.MissionName, "Cut");
    // Nowhere to write the mission until the entries have a file of their own.
    EXPECT_EQ(doc.MissionTarget(), "");

    doc.MarkModified();
    EXPECT_THROW(SaveHogDocument(path, doc), IoError);
    // The same file under another spelling. The refusal has to recognise the file itself, since
    // comparing the path strings would let this save overwrite the damaged archive.
    EXPECT_THROW(SaveHogDocument(Dir.File("./cut.hog"), doc), IoError);
    EXPECT_EQ(test::ReadBytes(path), damaged);
    EXPECT_TRUE(doc.Modified());

    SaveHogDocument(Dir.File("rescued.hog"), doc);
    EXPECT_FALSE(doc.ReadOnly());
    // The level list went from two names to one and now belongs to a new base name, so rescued.msn
    // has to be written although cut.msn exists.
    ASSERT_TRUE(doc.MissionNeedsSaving());
    EXPECT_EQ(doc.MissionTarget(), Dir.File("rescued.msn"));
    SaveMissionOfDocument(doc);
    // The mission goes to the new target alone; the file beside the damaged archive keeps its
    // bytes, including the line for the lost c.rdl.
    EXPECT_EQ(test::ReadBytes(Dir.File("cut.msn")), mission);
    const Bytes written = test::ReadBytes(Dir.File("rescued.msn"));
    EXPECT_NE(std::string(written.begin(), written.end()).find("name = Cut"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(Dir.File("rescued.hog")), test::MakeHog({{"a.rdl", {1, 2, 3}}, {"b.txt", test::ToBytes("hello")}}));
    // The rescued file is the document now, and may be saved over.
    SaveHogDocument(doc.FileName(), doc);
    EXPECT_EQ(test::ReadBytes(path), damaged);
}

TEST_F(HogDocumentTest, AFailedSaveChangesNothing)
{
    HogDocument doc;
    const std::string level = Write("new.rdl", {7, 7});
    AddOrReplaceHogEntry(doc.Archive, level, &doc.Mission.Levels);
    doc.MarkModified();
    // Makes the second write fail, so the save breaks off after output has begun rather than when
    // the file is opened.
    SafeFileWriter::FailAtWrite(2);
    EXPECT_THROW(SaveHogDocument(Dir.File("n.hog"), doc), IoError);
    // The setting is static and outlives this test, so it must be cleared here or a later save in
    // the same process could fail too.
    SafeFileWriter::FailAtWrite(0);
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_TRUE(doc.Modified());
    // The entry still points at its source file on disk, so a repeated save can fetch the data
    // again. Had the failed save consumed it, the level would be lost.
    EXPECT_EQ(doc.Archive.Entries[0]->RepFile, level);
    EXPECT_FALSE(IsRegularFile(Dir.File("n.hog")));
}

TEST_F(HogDocumentTest, ANewMissionIsWrittenBesideTheArchiveOnceItHasAFile)
{
    HogDocument doc;
    EXPECT_FALSE(doc.MissionNeedsSaving());
    AddOrReplaceHogEntry(doc.Archive, Write("LEVEL01.RDL", {1}), &doc.Mission.Levels);
    EXPECT_FALSE(doc.Mission.MissionModified); // adding a level is no mission change
    EXPECT_TRUE(doc.MissionNeedsSaving());     // but the level list has no file yet
    EXPECT_EQ(doc.MissionTarget(), "");
    // With no archive name there is no path to derive a mission name from, so this throws instead
    // of picking one.
    EXPECT_THROW(SaveMissionOfDocument(doc), IoError);

    SaveHogDocument(Dir.File("mine.hog"), doc);
    EXPECT_EQ(doc.MissionTarget(), Dir.File("mine.msn"));
    SaveMissionOfDocument(doc);
    // The file was added as LEVEL01.RDL, but adding puts the name into the level list in lower
    // case, and that is the spelling written here.
    EXPECT_EQ(test::ReadBytes(Dir.File("mine.msn")),
              test::ToBytes("name = untitled\r\ntype = normal\r\nnum_levels = 1\r\nlevel01.rdl\r\n"));
    EXPECT_FALSE(doc.MissionNeedsSaving());

    HogDocument again;
    again.SetFileName(Dir.File("mine.hog"));
    ASSERT_TRUE(LoadHogDocument(again));
    EXPECT_EQ(again.Mission.Levels, (std::vector<std::string>{"level01.rdl"}));
    EXPECT_FALSE(again.MissionNeedsSaving());
}

TEST_F(HogDocumentTest, DescentTwoLevelsAreLevelsAndTheirMissionIsAnMn2File)
{
    HogDocument doc;
    AddOrReplaceHogEntry(doc.Archive, Write("LEVEL01.RL2", {1}), &doc.Mission.Levels);
    AddOrReplaceHogEntry(doc.Archive, Write("demo.sl2", {1}), &doc.Mission.Levels);
    EXPECT_EQ(doc.Mission.Levels, (std::vector<std::string>{"level01.rl2", "demo.sl2"}));
    EXPECT_EQ(CountLevels(doc.Archive.Entries), 2u);
    SaveHogDocument(Dir.File("mine.hog"), doc);
    // The target's extension follows the kind of level held: .rl2 and .sl2 give mine.mn2, where
    // the .rdl level of the test before gave mine.msn.
    EXPECT_EQ(doc.MissionTarget(), Dir.File("mine.mn2"));
    SaveMissionOfDocument(doc);

    HogDocument again;
    again.SetFileName(Dir.File("mine.hog"));
    ASSERT_TRUE(LoadHogDocument(again));
    EXPECT_EQ(again.Mission.MsnFileName, Dir.File("mine.mn2"));
    EXPECT_EQ(again.Mission.Levels, doc.Mission.Levels);
    // Entry 0 is level01.rl2. Passing the level list lets the deletion take the name out of it as
    // well, leaving demo.sl2.
    DeleteHogEntry(again.Archive, 0, &again.Mission.Levels);
    EXPECT_EQ(again.Mission.Levels, (std::vector<std::string>{"demo.sl2"}));
}

TEST_F(HogDocumentTest, PastedSongsReplaceSameNamedEntriesAtTheEnd)
{
    HogDocument doc;
    doc.SetFileName(Write("d.hog", test::MakeHog({{"song.hmp", Hmp(1)}, {"a.rdl", {1}}, {"other.hmp", Hmp(2)}})));
    ASSERT_TRUE(LoadHogDocument(doc));

    // The clipboard's copies: the song in memory, its size that of its entry.
    auto clip = [] {
        SongCopies list;
        auto song = std::make_unique<Music>("song.hmp");
        song->ReplacementHmp = std::make_unique<HmpFile>(HmpFile::FromBytes(Hmp(9), "clip", 0));
        song->Size = song->ReplacementHmp->TotalLength + 400;
        list.push_back(std::move(song));
        return list;
    };
    PasteHogSongs(doc, clip());
    PasteHogSongs(doc, clip()); // a second paste replaces the first
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"a.rdl", "other.hmp", "song.hmp"}));
    // No file on disk stands behind a pasted song, so its entry carries this placeholder and
    // offset 0; the bytes to save come from the song's ReplacementHmp.
    EXPECT_EQ(doc.Archive.Entries.back()->RepFile, "dummy");
    EXPECT_EQ(doc.Archive.Entries.back()->Offset, 0u);
    // Two songs, not three or four: each paste removed the earlier song.hmp, leaving other.hmp and
    // the latest copy.
    ASSERT_EQ(doc.Archive.Songs.size(), 2u);
    EXPECT_EQ(doc.Archive.Songs.back()->Name, "song.hmp");
    ASSERT_TRUE(doc.Archive.Songs.back()->ReplacementHmp);

    SaveHogDocument(Dir.File("d2.hog"), doc);
    HogDocument back;
    back.SetFileName(Dir.File("d2.hog"));
    ASSERT_TRUE(LoadHogDocument(back));
    EXPECT_EQ(Names(back), (std::vector<std::string>{"a.rdl", "other.hmp", "song.hmp"}));
    // Nine seconds proves that the pasted data reached the file, as the original song.hmp lasted
    // one.
    EXPECT_EQ(back.Archive.Songs.back()->LengthSeconds, 9u);
}

TEST(HogDocumentRealData, D2DemoSavedUnderANewNameIsByteIdentical)
{
    ZEV_REQUIRE_REALDATA();
    test::TempDir dir;
    HogDocument doc;
    doc.SetFileName(test::RealDataFile("D2DEMO.HOG"));
    ASSERT_TRUE(LoadHogDocument(doc));
    SaveHogDocument(dir.File("copy.hog"), doc);
    // Comparing inside EXPECT_TRUE makes a mismatch report a plain false instead of printing bytes
    // from both files.
    EXPECT_TRUE(test::ReadBytes(dir.File("copy.hog")) == test::ReadBytes(test::RealDataFile("D2DEMO.HOG")));
}

} // namespace
} // namespace zev
