// Each edit of an archive done, undone and done again: undone, the archive (its entries' bytes, its
// songs, the mission) is as before; redone, as after; and after a save in between, undo still brings
// back the bytes the file held.
#include "core/hog/HogArchiveEdit.h"
#include "core/hog/HogDocument.h"
#include "core/hog/HogRenaming.h"
#include "core/music/SongLength.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

#include <functional>

namespace zev {
namespace {

using test::Bytes;
using test::Cat;

// A song of one note and an end-of-track event. The events are the same whatever `seconds` is, so
// the length claimed and the length played can be made to disagree.
Bytes Hmp(std::int32_t seconds)
{
    return test::MakeHmp({{0, Cat({{0x80, 0x90, 0x3C, 0x40}, {0x80, 0xFF, 0x2F, 0x00}})}}, seconds);
}

// Everything an edit may change, as one comparable text.
std::string Fingerprint(const HogDocument& doc)
{
    // One line per entry: name, stored name, size, R if a replacement file is set, then the data,
    // as in "brief.txb|brief.txb|4||" and four bytes. Songs and the mission follow. NameZ is read
    // up to its first zero, so bytes after that are not compared.
    std::string out;
    for (const auto& e : doc.Archive.Entries) {
        // Fetches the bytes from wherever the entry has them now, so the source file must still
        // match the entries when this is called.
        const Bytes data = HogEntryData(*e, doc.Archive.Songs, doc.SourcePath());
        out += e->Name + "|" + std::string(e->NameZ.data()) + "|" + std::to_string(e->Size) + "|" +
               (e->RepFile.empty() ? "" : "R") + "|" + std::string(data.begin(), data.end()) + "\n";
    }
    for (const auto& s : doc.Archive.Songs)
        out += "song " + s->Name + "|" + std::string(s->NameZ.data()) + "|" + std::to_string(s->Size) + "|" +
               std::to_string(s->LengthSeconds) + "\n";
    out += "mission " + doc.Mission.MissionName + (doc.Mission.MissionModified ? " changed" : "") + ":";
    for (const auto& l : doc.Mission.Levels)
        out += " " + l;
    for (const auto& l : doc.Mission.SecretLines)
        out += " secret " + l;
    return out;
}

// Shares a scratch folder, a document loaded from it and the bytes first written there. A test
// calls Open before it relies on the entries of the archive; edits then work directly on Doc, so
// they must not outlive its contents.
class HogArchiveEditTest : public testing::Test {
public:
    test::TempDir Dir;
    HogDocument Doc;
    Bytes Original;

    // Returns the full path, so a file can be written and handed to an edit in one expression. A
    // file of the same name is overwritten.
    std::string Write(const std::string& name, const Bytes& data)
    {
        test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
    void Open()
    {
        // The mission below lists level02 before level01, the reverse of the archive. An undo that
        // rebuilt the level list from the entries, not from what it was, would therefore show in
        // the fingerprint.
        Original = test::MakeHog({{"level01.rl2", {1, 1, 1}},
                                  {"level01.pog", {2, 2}},
                                  {"level01.hxm", {3}},
                                  {"level02.rl2", {4, 4}},
                                  {"game01.hmp", Cat({Hmp(5), Bytes(400, 0)})}, // with the game's trailer
                                  {"brief.txb", {6, 6, 6, 6}}});
        Write("m.hog", Original);
        Write("m.mn2", test::ToBytes("name = Mine\r\nlevel02.rl2\r\nlevel01.rl2\r\nnum_secrets = 1\r\nlevel02.rl2,1\r\n"));
        Doc.SetFileName(Dir.File("m.hog"));
        // A failed ASSERT only leaves this method, not the test that called it.
        ASSERT_TRUE(LoadHogDocument(Doc));
    }
    // Looks the name up afresh on each call, because adding, deleting and moving entries shifts
    // the indices.
    std::size_t Index(const std::string& name) const
    {
        return IndexOfEntry(Doc.Archive.Entries, Doc.Archive.Entries.Find(name));
    }
};

TEST_F(HogArchiveEditTest, EveryEditUndoesToBeforeAndRedoesToAfter)
{
    struct Case {
        const char* What;
        std::function<void(HogArchiveEditTest&, HogArchiveEdit&)> Edit;
        const char* Expect; // a piece of the fingerprint after the edit
    };
    // The song's length is timed from its events, so the replacement shows in its entry: its size, marked R.
    static const std::string ReplacedSongLine = "game01.hmp|game01.hmp|" + std::to_string(Hmp(9).size()) + "|R|";
    // Each Expect is a plain pointer that must stay valid while the cases run, which is why the
    // built song line above is a named string. Several pieces show side effects on the mission:
    // deleting level01.rl2 also takes it out of the level list, and renaming it keeps its place
    // there. The data put under "level01.HXM" must land in the entry spelt in lower case, not in a
    // new one.
    const std::vector<Case> cases = {
        {"add a level", [](auto& t, auto& e) { e.AddOrReplace(t.Write("level03.rl2", {7}), 1); }, "level01.rl2 level03.rl2"},
        {"replace an entry", [](auto& t, auto& e) { e.AddOrReplace(t.Write("brief.txb", {8, 8}), 2); },
         "brief.txb|brief.txb|2|R|\x08\x08"},
        {"replace a song", [](auto& t, auto& e) { e.AddOrReplace(t.Write("game01.hmp", Hmp(9)), Hmp(9).size()); },
         ReplacedSongLine.c_str()},
        {"delete a level", [](auto& t, auto& e) { e.Delete(t.Index("level01.rl2")); }, "Mine: level02.rl2 secret"},
        {"delete a song", [](auto& t, auto& e) { e.Delete(t.Index("game01.hmp")); }, "\nmission"},
        {"edit a text", [](auto& t, auto& e) { e.ReplaceData(t.Index("brief.txb"), {5}); }, "brief.txb|brief.txb|1|R|\x05"},
        {"put new data", [](auto&, auto& e) { e.PutData("level01.HXM", {9, 9}); }, "level01.hxm|level01.hxm|2|R|"},
        {"rename a level", [](auto& t, auto& e) { RenameHogEntry(e, t.Index("level01.rl2"), "mine.rl2"); },
         "level02.rl2 mine.rl2 secret"},
        {"rename a song", [](auto& t, auto& e) { RenameHogEntry(e, t.Index("game01.hmp"), "game02.hmp"); },
         "song game02.hmp|game02.hmp"},
        {"move up", [](auto&, auto& e) { MoveHogEntries(e, {1, 3}, -1); }, "level01.pog|"},
        {"mission details",
         [](auto& t, auto& e) {
             // Starts from a copy so that the fields not set here, such as the secret levels, stay
             // as they are. The modified flag is what puts " changed" into the expected text.
             MissionFile m = t.Doc.Mission;
             m.MissionName = "Other";
             m.Levels = {"level01.rl2", "level02.rl2"};
             m.MissionModified = true;
             e.SetMission(std::move(m));
         },
         "mission Other changed: level01.rl2 level02.rl2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from a fresh document and freshly written files, so no edit sees what
        // an earlier one left. The edit object is made only after loading, since it works on this
        // very archive and mission.
        Doc = HogDocument();
        Open();
        const std::string before = Fingerprint(Doc);
        HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
        c.Edit(*this, edit);
        ASSERT_FALSE(edit.Empty());
        const std::string after = Fingerprint(Doc);
        // An edit that did nothing would pass the undo and redo checks below, so the change itself
        // is checked first.
        EXPECT_NE(after, before);
        EXPECT_NE(after.find(c.Expect), std::string::npos) << after;
        edit.Undo();
        EXPECT_EQ(Fingerprint(Doc), before);
        // The name index is right again too.
        for (const auto& entry : Doc.Archive.Entries)
            EXPECT_EQ(Doc.Archive.Entries.Find(entry->Name), entry.get());
        edit.Redo();
        EXPECT_EQ(Fingerprint(Doc), after);
        // A second undo after the redo shows that neither direction uses up the data the other one
        // needs.
        edit.Undo();
        EXPECT_EQ(Fingerprint(Doc), before);
        EXPECT_GT(edit.MemoryCost(), 0u);
    }
}

// A song put in by a step has the length every other path gives it (timed from its events), not the
// figure its header claims.
TEST_F(HogArchiveEditTest, AReplacedSongIsTimedAsEveryOtherSong)
{
    const Bytes claimsAnHour = Hmp(3600);
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    edit.AddOrReplace(Write("game01.hmp", claimsAnHour), claimsAnHour.size());
    const Music* song = Doc.Archive.Songs.Find("game01.hmp");
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->LengthSeconds, SongSeconds(HmpFile::FromBytes(claimsAnHour, "game01.hmp")));
    // The header claims 3600 seconds, so a length below that cannot have been taken from it.
    EXPECT_LT(song->LengthSeconds, 3600u);
}

TEST_F(HogArchiveEditTest, PastedSongsLandAsPasteHogSongsPutsThemAndUndo)
{
    Open();
    const std::string before = Fingerprint(Doc);
    // Makes one song whose name is already in the archive and one with a new name, to cover both
    // replacing and adding. It is a function because each paste consumes its copies and the test
    // needs two equal sets.
    auto copies = [this] {
        SongCopies c;
        c.push_back(Music::CreateCopy(*Doc.Archive.Songs.Find("game01.hmp"), Doc.SourcePath()));
        auto other = Music::CreateCopy(*Doc.Archive.Songs.Find("game01.hmp"), Doc.SourcePath());
        other->Name = "game02.hmp";
        // Cleared first because copy_n writes no terminator; the zeros left after the ten
        // characters end the name.
        other->NameZ = {};
        std::copy_n(other->Name.begin(), other->Name.size(), other->NameZ.begin());
        c.push_back(std::move(other));
        return c;
    };
    // A second document loaded from the same file takes the songs through PasteHogSongs, and its
    // fingerprint is the yardstick for the edit.
    HogDocument expected;
    expected.SetFileName(Doc.FileName());
    ASSERT_TRUE(LoadHogDocument(expected));
    PasteHogSongs(expected, copies());

    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    for (auto& copy : copies())
        edit.PasteSong(std::move(copy));
    const std::string after = Fingerprint(Doc);
    EXPECT_EQ(after, Fingerprint(expected));
    edit.Undo();
    EXPECT_EQ(Fingerprint(Doc), before);
    edit.Redo();
    EXPECT_EQ(Fingerprint(Doc), after);
}

TEST_F(HogArchiveEditTest, RevertIsAStepBackToTheReplacement)
{
    Open();
    // A second reading of the file serves as the saved state to revert to.
    const HogArchive saved = ReadHogArchive(Doc.SourcePath());
    // Done directly, outside the edit, so the edit's undo must stop at the one byte {1} and not go
    // on to the four bytes in the file.
    ReplaceHogEntryData(*Doc.Archive.Entries[Index("brief.txb")], {1});
    const std::string replaced = Fingerprint(Doc);
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    // This entry was never replaced, so Revert reports false and must record no step.
    EXPECT_FALSE(edit.Revert(Index("level02.rl2"), saved.Entries)); // nothing to revert
    EXPECT_TRUE(edit.Empty());
    ASSERT_TRUE(edit.Revert(Index("brief.txb"), saved.Entries));
    // With no replacement file set, the entry takes its data from the archive again.
    EXPECT_TRUE(Doc.Archive.Entries[Index("brief.txb")]->RepFile.empty());
    edit.Undo();
    EXPECT_EQ(Fingerprint(Doc), replaced);
}

TEST_F(HogArchiveEditTest, AfterASaveUndoStillBringsBackTheBytesTheFileHeld)
{
    // Saved over its own file, the deleted entry's place in it is gone; undone and saved again, the
    // file is the one first read, byte for byte.
    for (const char* name : {"level01.pog", "brief.txb", "game01.hmp"}) {
        SCOPED_TRACE(name);
        Doc = HogDocument();
        Open();
        HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
        edit.Delete(Index(name));
        // Must come before the save: the deleted entry's bytes may still lie only in the file that
        // is about to be overwritten, and the undo needs them.
        edit.TakeInHeldData(Doc.SourcePath());
        SaveHogDocument(Doc.FileName(), Doc);
        // Shows that the deletion really reached the disk; otherwise the final comparison would
        // prove nothing.
        EXPECT_NE(test::ReadBytes(Doc.FileName()), Original);
        edit.Undo();
        // The second save rewrites the same file, so whatever the edit still has there must be
        // taken in again first.
        edit.TakeInHeldData(Doc.SourcePath());
        SaveHogDocument(Doc.FileName(), Doc);
        // A match of the whole file also covers the entry's old place in the order and, for the
        // song, the 400 zero bytes after its data.
        EXPECT_EQ(test::ReadBytes(Doc.FileName()), Original);
    }
}

TEST_F(HogArchiveEditTest, AfterASaveAnUndoneMissionStepIsAChangeOfTheMission)
{
    Open();
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    MissionFile m = Doc.Mission;
    m.MissionName = "Other";
    m.MissionModified = true;
    edit.SetMission(std::move(m));
    edit.TakeInHeldData(Doc.SourcePath());
    // The mission file on disk now says "Other".
    SaveMissionOfDocument(Doc);
    edit.Undo();
    EXPECT_EQ(Doc.Mission.MissionName, "Mine");
    // The name brought back differs from the one just saved, so the mission has to count as
    // modified or the difference from the file would go unnoticed.
    EXPECT_TRUE(Doc.Mission.MissionModified);
    // The undone mission must still point to its own file, so that a later save goes there.
    EXPECT_EQ(Doc.Mission.MsnFileName, Dir.File("m.mn2"));
}

} // namespace
} // namespace zev
