// Renaming and reordering entries: a level takes its mission and its own POG and HXM along, a name
// that cannot be one is refused with the reason, and each is a step that undoes.
#include "core/hog/HogRenaming.h"

#include "core/base/Error.h"
#include "core/hog/HogDocument.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

std::vector<std::string> Names(const HogArchive& archive)
{
    std::vector<std::string> names;
    for (const auto& e : archive.Entries)
        names.push_back(e->Name);
    return names;
}

// Gives each test a loaded Descent 2 archive of six entries with its mission file. The mission
// lists level02 before level01, the reverse of the archive, so a test can tell which of the two
// orders an operation changed. LEVEL01.POG is in capitals beside a lower-case level, so companions
// have to be found regardless of case.
class HogRenamingTest : public testing::Test {
protected:
    test::TempDir Dir;
    HogDocument Doc;

    void SetUp() override
    {
        test::WriteBytes(Dir.File("m.hog"), test::MakeHog({{"level01.rl2", {1}},
                                                           {"LEVEL01.POG", {2}},
                                                           {"level01.hxm", {3}},
                                                           {"level02.rl2", {4}},
                                                           {"secret.rl2", {5}},
                                                           {"notes.txt", {6}}}));
        test::WriteBytes(Dir.File("m.mn2"), test::ToBytes("name = Mine\r\nlevel02.rl2\r\nlevel01.rl2\r\n"
                                                          "num_secrets = 1\r\nsecret.rl2,2\r\n"));
        Doc.SetFileName(Dir.File("m.hog"));
        ASSERT_TRUE(LoadHogDocument(Doc));
    }
    // Finds the entry by name at the moment of the call, since positions shift as entries move.
    // Find is given the stored spelling; FindNoCase is the lookup that ignores case.
    std::size_t Index(const std::string& name) const
    {
        return IndexOfEntry(Doc.Archive.Entries, Doc.Archive.Entries.Find(name));
    }
};

TEST_F(HogRenamingTest, ALevelTakesItsPogHxmAndPlaceInTheMissionAlong)
{
    // The edit covers the archive and the mission together, so a single Undo takes back the
    // renamed entries, the level list and the modified flag.
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    // The companions get the new base name but keep their own extension as spelled, so LEVEL01.POG
    // becomes canyon.POG.
    RenameHogEntry(edit, Index("level01.rl2"), "canyon.rl2");
    EXPECT_EQ(Names(Doc.Archive), (std::vector<std::string>{"canyon.rl2", "canyon.POG", "canyon.hxm", "level02.rl2",
                                                            "secret.rl2", "notes.txt"}));
    // The level keeps its second place in the mission; removing and appending it would look the
    // same here, which is why the next test renames the first level.
    EXPECT_EQ(Doc.Mission.Levels, (std::vector<std::string>{"level02.rl2", "canyon.rl2"}));
    EXPECT_TRUE(Doc.Mission.MissionModified);
    // The data stays with its entry, and the stored name is the new one.
    EXPECT_EQ(Doc.Archive.Entries[1]->Size, 1u);
    // NameZ is a second, NUL-terminated copy of the name and has to change together with Name.
    EXPECT_STREQ(Doc.Archive.Entries[1]->NameZ.data(), "canyon.POG");
    // The lookup by name must follow the rename as well, or the entry would be in the list but not
    // found under its new name.
    EXPECT_EQ(Doc.Archive.Entries.FindNoCase("CANYON.pog"), Doc.Archive.Entries[1].get());

    edit.Undo();
    EXPECT_EQ(Names(Doc.Archive), (std::vector<std::string>{"level01.rl2", "LEVEL01.POG", "level01.hxm", "level02.rl2",
                                                            "secret.rl2", "notes.txt"}));
    EXPECT_EQ(Doc.Mission.Levels, (std::vector<std::string>{"level02.rl2", "level01.rl2"}));
    // The mission was unmodified before the rename, so undoing has to restore that flag and not
    // just the names.
    EXPECT_FALSE(Doc.Mission.MissionModified);
    EXPECT_EQ(Doc.Archive.Entries.Find("level01.hxm"), Doc.Archive.Entries[2].get());
}

TEST_F(HogRenamingTest, TheMissionFollowsEachKindOfRename)
{
    struct Case {
        const char* From;
        const char* To;
        std::vector<std::string> Levels;
        std::vector<std::string> Secrets;
    };
    // The secret level shows that only the name part of its line is replaced: secret.rl2,2 becomes
    // hidden.rl2,2. A name that stops being a level leaves the list, and one that becomes a level
    // is appended.
    const std::vector<Case> cases = {
        {"secret.rl2", "hidden.rl2", {"level02.rl2", "level01.rl2"}, {"hidden.rl2,2"}},
        {"level02.rl2", "old.txt", {"level01.rl2"}, {"secret.rl2,2"}},        // no longer a level
        {"notes.txt", "level09.rl2", {"level02.rl2", "level01.rl2", "level09.rl2"}, {"secret.rl2,2"}},
        {"level02.rl2", "LEVEL02.RL2", {"level02.rl2", "LEVEL02.RL2"}, {"secret.rl2,2"}}, // the case alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
        HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
        const std::vector<std::string> before = Names(Doc.Archive);
        RenameHogEntry(edit, Index(c.From), c.To);
        // A change of case alone keeps the level at the front of the list, where it stood, rather
        // than moving it to the end as a newly added level would be.
        if (std::string(c.To) == "LEVEL02.RL2")
            EXPECT_EQ(Doc.Mission.Levels, (std::vector<std::string>{"LEVEL02.RL2", "level01.rl2"}));
        else
            EXPECT_EQ(Doc.Mission.Levels, c.Levels);
        EXPECT_EQ(Doc.Mission.SecretLines, c.Secrets);
        // Returns the shared document to the fixture's state, which the next case in the loop
        // starts from.
        edit.Undo();
        EXPECT_EQ(Names(Doc.Archive), before);
        EXPECT_EQ(Doc.Mission.SecretLines, (std::vector<std::string>{"secret.rl2,2"}));
    }
}

TEST_F(HogRenamingTest, ANameThatCannotBeOneIsRefusedWithTheReason)
{
    struct Case {
        const char* From;
        const char* To;
        const char* Reason;
    };
    // Names are compared without regard to case, so LEVEL02.rl2 collides with level02.rl2. The
    // longest name that fits has 12 characters, as a HOG entry's name field is 13 bytes including
    // the final NUL; thirteen1.txt has 9 + 4 = 13.
    const std::vector<Case> cases = {
        {"notes.txt", "", "needs a name"},
        {"notes.txt", "a/b.txt", "not a plain file name"},
        {"notes.txt", "two words.txt", "not a plain file name"},
        {"notes.txt", "thirteen1.txt", "has 13 characters"},
        {"notes.txt", "LEVEL02.rl2", "already has an entry named level02.rl2"},
        // Its HXM would become level02.hxm, but its POG would clash with one already there.
        {"level01.rl2", "secret.rl2", "already has an entry named secret.rl2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To);
        // HogRenameRefusal only asks and changes nothing: it returns the reason as text, or an
        // empty string when the rename may go ahead.
        EXPECT_NE(HogRenameRefusal(Doc.Archive, Index(c.From), c.To).find(c.Reason), std::string::npos)
            << HogRenameRefusal(Doc.Archive, Index(c.From), c.To);
        HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
        EXPECT_THROW(RenameHogEntry(edit, Index(c.From), c.To), FormatError);
        // The check comes before any change, so a refused rename records no step and no companion
        // is left half renamed.
        EXPECT_TRUE(edit.Empty());
    }
    // A companion that would clash is named in the reason.
    test::WriteBytes(Dir.File("x.pog"), {1});
    // The name x.rl2 is itself free, but LEVEL01.POG would have to become x.POG and meet the x.pog
    // added here, so the whole rename is refused.
    HogArchiveEdit add(Doc.Archive, &Doc.Mission);
    add.AddOrReplace(Dir.File("x.pog"), 1);
    EXPECT_NE(HogRenameRefusal(Doc.Archive, Index("level01.rl2"), "x.rl2").find("LEVEL01.POG is renamed with its level"),
              std::string::npos);
    // Renaming an entry to its own name in other letters is no clash.
    EXPECT_EQ(HogRenameRefusal(Doc.Archive, Index("notes.txt"), "NOTES.TXT"), "");
}

TEST_F(HogRenamingTest, ASongEntryTakesItsSong)
{
    test::WriteBytes(Dir.File("game01.hmp"),
                     test::MakeHmp({{0, test::Cat({{0x80, 0x90, 0x3C, 0x40}, {0x80, 0xFF, 0x2F, 0x00}})}}, 4));
    // Adding and renaming use separate edits, so undoing the rename below leaves the added song in
    // the archive under its first name.
    HogArchiveEdit add(Doc.Archive, &Doc.Mission);
    add.AddOrReplace(Dir.File("game01.hmp"), test::ReadBytes(Dir.File("game01.hmp")).size());
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    RenameHogEntry(edit, Index("game01.hmp"), "game05.hmp");
    const Music* song = FindSongOfEntry(*Doc.Archive.Entries.Find("game05.hmp"), Doc.Archive.Songs);
    ASSERT_NE(song, nullptr);
    // A song is held apart from its entry and has its own copy of the name. If it kept the old
    // one, the entry would no longer be matched with its song.
    EXPECT_STREQ(song->NameZ.data(), "game05.hmp");
    // The rename touches the name alone; the song still has its replacement data from the added
    // file, not yet written to any archive.
    EXPECT_TRUE(song->HasReplacement());
    edit.Undo();
    EXPECT_NE(Doc.Archive.Songs.Find("game01.hmp"), nullptr);
    EXPECT_EQ(Doc.Archive.Songs.Find("game05.hmp"), nullptr);
}

TEST_F(HogRenamingTest, EntriesMoveOnePlaceAndStopAtTheEnds)
{
    struct Case {
        std::vector<std::size_t> Indexes;
        int By;
        std::vector<std::size_t> Moved;
        const char* Order; // first letters of the entries afterwards
    };
    // l(evel01.rl2) L(EVEL01.POG) h(xm) 2 (level02) s(ecret) n(otes)
    const std::vector<Case> cases = {
        {{1, 2}, -1, {0, 1}, "Lhl2sn"},
        {{0, 1}, -1, {0, 1}, "lLh2sn"},     // stopped at the start
        {{0, 2}, -1, {0, 1}, "lhL2sn"},     // the first stays, the other moves past the gap
        {{5}, +1, {5}, "lLh2sn"},           // already last
        {{0, 3}, +1, {1, 4}, "Llhs2n"},
        {{4, 5}, +1, {4, 5}, "lLh2sn"},
    };
    // Reduces the archive to one character an entry. The first letter alone would not do, since
    // level01.rl2, level01.hxm and level02.rl2 share it; LEVEL01.POG differs by its capital.
    auto order = [this] {
        std::string out;
        for (const auto& e : Doc.Archive.Entries)
            out += e->Name == "level02.rl2" ? '2' : e->Name == "level01.hxm" ? 'h' : e->Name[0];
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Order);
        HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
        // The returned indexes say where the moved entries now stand. For {0, 2} and -1, entry 0
        // cannot go further and stays, while h goes from 2 to 1, giving {0, 1}.
        EXPECT_EQ(MoveHogEntries(edit, c.Indexes, c.By), c.Moved);
        EXPECT_EQ(order(), c.Order);
        // A move that changes nothing must not record a step, or the user would have an undo with
        // no visible effect.
        EXPECT_EQ(edit.Empty(), order() == "lLh2sn");
        edit.Undo();
        EXPECT_EQ(order(), "lLh2sn");
        // Reordering is no change of the level order, which the mission file decides.
        EXPECT_EQ(Doc.Mission.Levels, (std::vector<std::string>{"level02.rl2", "level01.rl2"}));
    }
}

TEST_F(HogRenamingTest, EntriesDroppedBeforeAnotherStandTogetherThere)
{
    struct Case {
        std::vector<std::size_t> Indexes;
        // An insertion point counted before anything is taken out, so 6, the number of entries,
        // means the end.
        std::size_t Before;
        std::vector<std::size_t> Moved;
        const char* Order;
    };
    // l(evel01.rl2) L(EVEL01.POG) h(xm) 2 (level02) s(ecret) n(otes)
    const std::vector<Case> cases = {
        {{5}, 0, {0}, "nlLh2s"},
        {{0, 4}, 3, {2, 3}, "Lhls2n"},    // together, in the order given, before level02
        {{4, 0}, 6, {4, 5}, "Lh2nsl"},    // to the end
        {{1, 2}, 2, {1, 2}, "lLh2sn"},    // before one of their own: where they are
        {{3}, 4, {3}, "lLh2sn"},          // before the next: no move
    };
    auto order = [this] {
        std::string out;
        for (const auto& e : Doc.Archive.Entries)
            out += e->Name == "level02.rl2" ? '2' : e->Name == "level01.hxm" ? 'h' : e->Name[0];
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Order);
        HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
        // For {0, 4} before 3, taking out l and s leaves L h 2 n; level02 is then at 2, so the
        // pair goes in at 2 and 3. For {4, 0} the result ends in s l, because the order given
        // decides, not the order in the archive.
        EXPECT_EQ(MoveHogEntriesBefore(edit, c.Indexes, c.Before), c.Moved);
        EXPECT_EQ(order(), c.Order);
        EXPECT_EQ(edit.Empty(), order() == "lLh2sn");
        edit.Undo();
        EXPECT_EQ(order(), "lLh2sn");
    }
}

} // namespace
} // namespace zev
