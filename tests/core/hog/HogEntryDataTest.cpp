// What an entry holds now, whole or its first bytes; entries replaced by data held in memory (an
// edited text): shown as replaced, written with the archive, consumed once the new file is in place.
#include "core/base/Error.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(HogMemoryReplacement, ShownReadAndWrittenWithTheArchive)
{
    test::TempDir dir;
    const std::string path = dir.File("a.hog");
    test::WriteBytes(path, test::MakeHog({{"a.txt", {1, 2}}, {"brief.txb", {3, 4, 5}}, {"c.pcx", {6}}}));
    HogArchive archive = ReadHogArchive(path);
    // Entries holds pointers, so this reference stays good through the write below and shows the
    // same entry before and after it.
    HogEntry& brief = *archive.Entries[1];
    ReplaceHogEntryData(brief, {9, 9, 9, 9});
    EXPECT_EQ(brief.Size, 4u);
    EXPECT_EQ(FormatHogListLine(brief), "txb\tbrief.txb\t\t\t\t\t\t4\tR");
    // The path still names the old archive, where the entry holds 3, 4, 5; data held in memory
    // takes precedence over it.
    EXPECT_EQ(HogEntryData(brief, archive.Songs, path), (Bytes{9, 9, 9, 9}));

    const std::string out = dir.File("b.hog");
    // The untouched entries a.txt and c.pcx are copied out of the old file at path, so it must
    // still be readable while out is being written.
    WriteHogArchive(out, path, archive);
    EXPECT_EQ(test::ReadBytes(out), test::MakeHog({{"a.txt", {1, 2}}, {"brief.txb", {9, 9, 9, 9}}, {"c.pcx", {6}}}));
    EXPECT_FALSE(brief.RepData);
    EXPECT_TRUE(brief.RepFile.empty());
    // After the write the entry's data is found in the new file, so reads must be given out and no
    // longer path.
    EXPECT_EQ(HogEntryData(brief, archive.Songs, out), (Bytes{9, 9, 9, 9}));
}

TEST(HogMemoryReplacement, AFailedWriteKeepsTheReplacement)
{
    test::TempDir dir;
    const std::string path = dir.File("a.hog");
    test::WriteBytes(path, test::MakeHog({{"brief.txb", {3}}}));
    HogArchive archive = ReadHogArchive(path);
    ReplaceHogEntryData(*archive.Entries[0], {7, 7});
    // The parent directory does not exist, so the output cannot be created and the replacement
    // must not be counted as written.
    EXPECT_THROW(WriteHogArchive(dir.File("no/such/dir/b.hog"), path, archive), Error);
    ASSERT_TRUE(archive.Entries[0]->RepData);
    EXPECT_EQ(archive.Entries[0]->RepFile, MemoryRepFile);
    EXPECT_EQ(archive.Entries[0]->Offset, 0u);
}

TEST(HogMemoryReplacement, AddingAFileOverItReplacesTheDataHeldInMemory)
{
    test::TempDir dir;
    const std::string path = dir.File("a.hog");
    test::WriteBytes(path, test::MakeHog({{"brief.txb", {3}}}));
    HogArchive archive = ReadHogArchive(path);
    ReplaceHogEntryData(*archive.Entries[0], {7, 7});
    test::WriteBytes(dir.File("brief.txb"), {1, 2, 3});
    AddOrReplaceHogEntry(archive, dir.File("brief.txb"));
    // The newest replacement wins. If the memory data were left in place beside the file name,
    // this would still read 7, 7.
    EXPECT_EQ(HogEntryData(*archive.Entries[0], archive.Songs, path), (Bytes{1, 2, 3}));
}

TEST(HogEntryHead, TheFirstBytesFromEachSource)
{
    test::TempDir dir;
    const std::string path = dir.File("a.hog");
    test::WriteBytes(path, test::MakeHog({{"a.raw", {1, 2, 3, 4, 5}}, {"b.raw", {6, 7}}, {"c.raw", {8, 9, 10}}}));
    HogArchive archive = ReadHogArchive(path);
    test::WriteBytes(dir.File("b.raw"), {11, 12, 13, 14});
    // Sets up the three sources to compare: entry 0 stays in the archive, entry 1 comes from a
    // file on disk and entry 2 from memory.
    AddOrReplaceHogEntry(archive, dir.File("b.raw"));
    ReplaceHogEntryData(*archive.Entries[2], {15, 16, 17});
    EXPECT_EQ(HogEntryHead(*archive.Entries[0], archive.Songs, path, 3), (Bytes{1, 2, 3}));
    // A limit beyond the entry's end yields its five bytes and does not run on into b.raw, which
    // follows it in the archive.
    EXPECT_EQ(HogEntryHead(*archive.Entries[0], archive.Songs, path, 100), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(HogEntryHead(*archive.Entries[1], archive.Songs, path, 2), (Bytes{11, 12}));
    EXPECT_EQ(HogEntryHead(*archive.Entries[2], archive.Songs, path, 2), (Bytes{15, 16}));
}

} // namespace
} // namespace zev
