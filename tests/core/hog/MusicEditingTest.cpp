/*
 * Checks the edits made to the songs of a HOG archive, and the list lines and file names shown for
 * them. An archive has a list of entries and a list of songs, and each edit must keep the two in
 * step. An edited song holds its new data in memory while its entry is marked through RepFile,
 * until the archive is written. Edits can also be recorded in an ArchiveChanges log, which undoes
 * and redoes them. The outcome is mostly checked by writing the archive and reading it again or
 * comparing its bytes.
 */
#include "core/base/Messages.h"
#include "core/hog/HogEditing.h"
#include "core/music/HmpToMidi.h"
#include "core/hog/MusicEditing.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

#include <functional>

namespace zev {
namespace {

using test::Bytes;
using test::Cat;

const Bytes HmpEnd = {0x80, 0xFF, 0x2F, 0x00};
// The note lasts as long as the song, so LengthSeconds tells the test songs apart: a song made
// with 33 is read back as 33 seconds long.
Bytes Hmp(std::int32_t seconds, std::uint8_t velocity = 100)
{
    return test::MakeHmp({{0, test::HmpNoteLasting(seconds, velocity)}}, seconds);
}

TEST(MusicEditing, LinesAndProposedNames)
{
    Music m("game01.hmq");
    m.LengthSeconds = 125;
    // 125 seconds are 2 * 60 + 5. The last tab stays even without a mark, so a line has the same
    // four columns with or without the "R".
    EXPECT_EQ(MusicListLine(m, "Level 1"), "Level 1\t2:05\tgame01.hmq\t");
    m.ReplacementHmp = std::make_unique<HmpFile>();
    m.LengthSeconds = 9;
    EXPECT_EQ(MusicListLine(m, ""), "\t0:09\tgame01.hmq\tR");
    EXPECT_EQ(ProposedSongFileName("game01.hmq", ".hmp"), "game01.hmp");
    EXPECT_EQ(ProposedSongFileName("title.mid", ".mid"), "title.mid");
    EXPECT_EQ(ProposedSongFileName("x", ".hmp"), ".hmp");
    // This one takes milliseconds and drops the rest: 61999 is 61 whole seconds, not 62.
    // FormatSongLength takes seconds; neither value turns into hours, so 3600 is "60:00".
    EXPECT_EQ(FormatPlayTime(61999), "1:01");
    EXPECT_EQ(FormatSongLength(3600), "60:00");
}

TEST(MusicEditing, SongsSavedTogetherGetFileNamesOfTheirOwn)
{
    const Music a("briefing.hmp"), b("briefing.hmq"), c("credits.hmp"), d("BRIEFING.hmp"), e("briefing.hmq");
    // The first song gets the short name. For briefing.hmq that name is already taken, so its
    // whole entry name is kept in front of the new extension.
    EXPECT_EQ(ProposedSongFileNames({&a, &b, &c}, ".mid"),
              (std::vector<std::string>{"briefing.mid", "briefing.hmq.mid", "credits.mid"}));
    EXPECT_EQ(ProposedSongFileNames({&b, &a}, ".hmp"), (std::vector<std::string>{"briefing.hmp", "briefing.hmp.hmp"}));
    // Letter case does not make a name different, and an entry name twice still gets two files.
    EXPECT_EQ(ProposedSongFileNames({&a, &d, &b, &e}, ".wav"),
              (std::vector<std::string>{"briefing.wav", "BRIEFING.hmp.wav", "briefing.hmq.wav", "briefing.hmq-2.wav"}));
}

// The text entry between the two songs makes the indexes differ: Songs[1] belongs to Entries[2].
// An edit that mixed up the two lists would show here.
class MusicEditingArchive : public testing::Test {
protected:
    void SetUp() override
    {
        Path = Dir.File("doc.hog");
        // Each song is followed by 400 zero bytes inside its entry, so an entry is longer than the
        // song data proper.
        test::WriteBytes(Path, test::MakeHog({{"game01.hmp", Cat({Hmp(10), Bytes(400, 0)})},
                                              {"a.txt", test::ToBytes("t")},
                                              {"game02.hmq", Cat({Hmp(20), Bytes(400, 0)})}}));
        A = ReadHogArchive(Path);
    }
    test::TempDir Dir;
    std::string Path;
    HogArchive A;
};

TEST_F(MusicEditingArchive, ReplaceMarksTheEntryAndTheSavedArchiveHoldsTheNewSong)
{
    const Bytes song = Hmp(33, 50);
    test::WriteBytes(Dir.File("new.hmp"), song);
    Music& m = *A.Songs[0];
    ASSERT_TRUE(ReplaceSongFromFile(A, m, Dir.File("new.hmp")));
    EXPECT_EQ(m.LengthSeconds, 33u);
    // "dummy" is a mark, not a path: the data is in the song's replacement. The offset goes to 0
    // because the entry no longer refers to bytes in the archive file.
    EXPECT_EQ(A.Entries[0]->RepFile, "dummy");
    EXPECT_EQ(A.Entries[0]->Size, song.size());
    EXPECT_EQ(A.Entries[0]->Offset, 0u);
    EXPECT_EQ(FormatHogListLine(*A.Entries[0]).back(), 'R');
    EXPECT_EQ(HogEntryData(*A.Entries[0], A.Songs, Path), song);

    // Source and target are the same file; the entries that were not replaced are still read from
    // it during the write.
    WriteHogArchive(Path, Path, A);
    const HogArchive back = ReadHogArchive(Path);
    EXPECT_EQ(back.Songs[0]->LengthSeconds, 33u);
    // The written entry has 400 bytes more than the song, as the entries of the fixture do, while
    // Size in memory was that of the song alone.
    EXPECT_EQ(back.Entries[0]->Size, song.size() + 400);
    // Writing also clears the mark in the archive in memory.
    EXPECT_EQ(A.Entries[0]->RepFile, "");

    test::WriteBytes(Dir.File("junk.mid"), test::ToBytes("not music at all"));
    // The messages are recorded for the rest of the test, so the refusal can be read as text. A
    // file that is not music is reported that way, with false as the result and the song left as
    // it was.
    RecordingMessages rec;
    ScopedMessages guard(rec);
    EXPECT_FALSE(ReplaceSongFromFile(A, *A.Songs[1], Dir.File("junk.mid")));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{Dir.File("junk.mid") + " is not a music file"});
    EXPECT_FALSE(A.Songs[1]->HasReplacement());
}

TEST_F(MusicEditingArchive, VolumeAdjustmentBecomesTheReplacement)
{
    Music& m = *A.Songs[1];
    const std::uint32_t oldSize = A.Entries[2]->Size;
    // Done in two steps: the adjusted song is made first, from the data at Path, and then handed
    // over to the archive as the replacement.
    ApplyVolumeAdjustedSong(A, m, MakeVolumeAdjustedSong(m, 50, Path));
    ASSERT_TRUE(m.ReplacementHmp);
    // The fixture's notes have velocity 100, so a volume of 50 gives 50.
    EXPECT_EQ(m.ReplacementHmp->Tracks[0].Data[3], 50);
    EXPECT_EQ(m.DataOffset, 0u);
    EXPECT_EQ(A.Entries[2]->RepFile, "dummy");
    EXPECT_EQ(A.Entries[2]->Size, oldSize);
    // No adjusted song can be made for a MIDI entry; the result is null and must be checked before
    // it is applied.
    Music mid("x.mid");
    EXPECT_EQ(MakeVolumeAdjustedSong(mid, 50, Path), nullptr);
}

TEST_F(MusicEditingArchive, CopyPasteAndDeleteBetweenArchives)
{
    // The copies bring their data along in memory, which is why they can be pasted into an archive
    // that has no file.
    auto clip = CopySongs({A.Songs[0].get(), A.Songs[1].get()}, Path);
    ASSERT_EQ(clip.size(), 2u);
    EXPECT_TRUE(clip[0]->ReplacementHmp);
    EXPECT_EQ(clip[0]->DataOffset, 0u);

    // Into a new archive with an entry of the same name as one copy.
    HogArchive other;
    other.Entries.push_back(std::make_unique<HogEntry>("game01.hmp", 5, 0));
    // A path that does not exist, to show that pasting over the entry replaces its old source with
    // the mark.
    other.Entries[0]->RepFile = "/somewhere";
    other.Songs.push_back(std::make_unique<Music>("game01.hmp"));
    PasteSongs(other, clip);
    // Two entries and not three: game01.hmp was replaced in place and only game02.hmq was added.
    ASSERT_EQ(other.Entries.size(), 2u);
    ASSERT_EQ(other.Songs.size(), 2u);
    EXPECT_EQ(other.Entries[0]->Name, "game01.hmp");
    EXPECT_EQ(other.Entries[0]->RepFile, "dummy");
    EXPECT_EQ(other.Songs[0]->LengthSeconds, 10u);
    // The copies need no archive file: the untitled archive can be written.
    WriteHogArchive(Dir.File("other.hog"), "", other);
    const HogArchive written = ReadHogArchive(Dir.File("other.hog"));
    EXPECT_EQ(written.Songs.size(), 2u);
    EXPECT_EQ(written.Songs[1]->LengthSeconds, 20u);

    DeleteSongs(A, {A.Songs[1].get()});
    EXPECT_EQ(A.Songs.size(), 1u);
    // The entry goes with its song, so a.txt is now the last one.
    ASSERT_EQ(A.Entries.size(), 2u);
    EXPECT_EQ(A.Entries[1]->Name, "a.txt");
}

// Through a change log each edit goes both ways: undone, the archive written is the file as read;
// redone, it is what the edit alone writes.
TEST_F(MusicEditingArchive, EditsThroughTheLogUndoToTheFileAsRead)
{
    test::WriteBytes(Dir.File("new.hmp"), Hmp(33, 50));
    const Bytes original = test::ReadBytes(Path);
    struct Case {
        const char* What;
        std::function<void(HogArchive&, ArchiveChanges&)> Edit;
    };
    // Each edit takes its songs from the archive it is given, because the loop reads the archive
    // anew for each round and pointers kept from outside would be stale. The lambdas return
    // nothing, which ASSERT_TRUE needs.
    const Case cases[] = {
        {"replace", [&](HogArchive& a, ArchiveChanges& c) { ASSERT_TRUE(ReplaceSongFromFile(a, *a.Songs[0], Dir.File("new.hmp"), c)); }},
        {"volume", [&](HogArchive& a, ArchiveChanges& c) { ApplyVolumeAdjustedSong(a, *a.Songs[1], MakeVolumeAdjustedSong(*a.Songs[1], 50, Path), c); }},
        {"delete", [](HogArchive& a, ArchiveChanges& c) { DeleteSongs(a, {a.Songs[0].get()}, c); }},
        {"paste over a song", [&](HogArchive& a, ArchiveChanges& c) { PasteSongs(a, CopySongs({a.Songs[1].get()}, Path), c); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        HogArchive a = ReadHogArchive(Path);
        ArchiveChanges changes;
        k.Edit(a, changes);
        ASSERT_FALSE(changes.empty());
        WriteHogArchive(Dir.File("done.hog"), Path, a);
        a = ReadHogArchive(Path);
        ArchiveChanges again;
        k.Edit(a, again);
        again.Undo();
        // Looked up by name, so in the delete case this also needs the song to be back in the
        // list.
        EXPECT_EQ(a.Songs.Find("game01.hmp")->HasReplacement(), false);
        WriteHogArchive(Dir.File("undone.hog"), Path, a);
        EXPECT_EQ(test::ReadBytes(Dir.File("undone.hog")), original);
        a = ReadHogArchive(Path);
        ArchiveChanges third;
        k.Edit(a, third);
        third.Undo();
        third.Redo();
        WriteHogArchive(Dir.File("redone.hog"), Path, a);
        EXPECT_EQ(test::ReadBytes(Dir.File("redone.hog")), test::ReadBytes(Dir.File("done.hog")));
        // Saved with the edit done, the kept records are read in first; undone, the next save
        // writes the archive as read.
        a = ReadHogArchive(Path);
        ArchiveChanges fourth;
        k.Edit(a, fourth);
        fourth.TakeIn(Path);
        WriteHogArchive(Dir.File("saved.hog"), Path, a);
        fourth.Undo();
        // The source is now saved.hog, since the first save left the entries referring to the file
        // it wrote. Records taken in from Path beforehand no longer need that file.
        WriteHogArchive(Dir.File("saved-undone.hog"), Dir.File("saved.hog"), a);
        EXPECT_EQ(test::ReadBytes(Dir.File("saved-undone.hog")), original);
    }
}

TEST_F(MusicEditingArchive, RevertBringsBackTheSongOnDisk)
{
    test::WriteBytes(Dir.File("new.hmp"), Hmp(33, 50));
    const Bytes original = test::ReadBytes(Path);
    ArchiveChanges replaced;
    ASSERT_TRUE(ReplaceSongFromFile(A, *A.Songs[0], Dir.File("new.hmp"), replaced));
    // Read separately from A, which holds the replacement; this copy supplies the song as it is on
    // disk.
    HogArchive saved = ReadHogArchive(Path);
    ArchiveChanges reverted;
    EXPECT_FALSE(RevertSong(A, *A.Songs[1], saved, reverted)); // not replaced
    ASSERT_TRUE(RevertSong(A, *A.Songs[0], saved, reverted));
    EXPECT_FALSE(A.Songs[0]->HasReplacement());
    EXPECT_EQ(A.Songs[0]->LengthSeconds, 10u);
    EXPECT_TRUE(A.Entries[0]->RepFile.empty());
    WriteHogArchive(Dir.File("reverted.hog"), Path, A);
    EXPECT_EQ(test::ReadBytes(Dir.File("reverted.hog")), original);
    // The revert has a log of its own, so undoing it brings back the 33-second replacement and not
    // the song on disk.
    reverted.Undo();
    EXPECT_EQ(A.Songs[0]->LengthSeconds, 33u);
}

} // namespace
} // namespace zev
