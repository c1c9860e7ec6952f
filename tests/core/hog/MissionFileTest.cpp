/*
 * Checks how the text of a mission file is parsed, reconciled with an archive's entries and
 * written back. Text goes straight through ParseMissionText, or from disk through ReadMissionFile,
 * which also takes the entry list and may change the level order to fit it. MissionText and
 * WriteMissionFile go the other way. Tests that touch the disk use a temporary folder; they pass a
 * HOG path only so that the mission file beside it can be found, and no HOG is created.
 * MissionModified links the two directions: reading sets it when the levels differ from those
 * listed, and writing clears it.
 */
#include "core/hog/MissionFile.h"
#include "core/base/FileIo.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// Entries are made one by one because the elements of an initializer list are const and a
// unique_ptr cannot be moved out of them. The two numbers are the same for each entry, as these
// tests depend on names alone.
HogEntryList Entries(std::initializer_list<const char*> names)
{
    HogEntryList list;
    for (const char* n : names)
        list.push_back(std::make_unique<HogEntry>(n, 1, 0));
    return list;
}

TEST(MissionText, LinesAreClassified)
{
    // Each row gives the whole expected state, not just the field its line is about, so a line
    // that lands in two places fails as well. "untitled" and "normal" are what a mission has when
    // no line sets them.
    struct Case {
        const char* Line;
        std::string Name, Type;
        int NumLevels, NumSecrets;
        std::vector<std::string> Levels, Secrets, Comments;
    };
    // The game reads a line into 255 characters: one of 256 loses its last, one of 255 keeps all.
    const std::string line255 = ";" + std::string(254, 'a'), line256 = ";" + std::string(254, 'a') + "b";
    // A key counts only at the start of the line: "  name = Indented" is neither key, comment nor
    // level, so it is kept with its blanks as a secret line. A count that is not a number gives 0
    // and no error.
    const Case cases[] = {
        {line255.c_str(), "untitled", "normal", 0, 0, {}, {}, {std::string(254, 'a')}},
        {line256.c_str(), "untitled", "normal", 0, 0, {}, {}, {std::string(254, 'a')}},
        {"name = My Mission   ; a comment", "My Mission", "normal", 0, 0, {}, {}, {}},
        {"name=Tight", "Tight", "normal", 0, 0, {}, {}, {}},
        {"NAME   Loud", "Loud", "normal", 0, 0, {}, {}, {}},
        {"  name = Indented", "untitled", "normal", 0, 0, {}, {"  name = Indented"}, {}},
        {"type = anarchy", "untitled", "anarchy", 0, 0, {}, {}, {}},
        {"num_levels = 3", "untitled", "normal", 3, 0, {}, {}, {}},
        {"num_levels = three", "untitled", "normal", 0, 0, {}, {}, {}},
        {"Num_Secrets=2", "untitled", "normal", 0, 2, {}, {}, {}},
        {"LEVEL01.RDL", "untitled", "normal", 0, 0, {"LEVEL01.RDL"}, {}, {}},
        {"secret.rdl,1 ; where", "untitled", "normal", 0, 0, {}, {"secret.rdl,1"}, {}},
        {"  ;  spaced comment", "untitled", "normal", 0, 0, {}, {}, {"  spaced comment"}},
        {";", "untitled", "normal", 0, 0, {}, {}, {""}},
        {"", "untitled", "normal", 0, 0, {}, {}, {}},
        {"   ; only a comment after blanks", "untitled", "normal", 0, 0, {}, {}, {" only a comment after blanks"}},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters, or the two long lines would fill the failure message.
        SCOPED_TRACE(std::string(c.Line).substr(0, 60));
        MissionFile m;
        // The line end does not count towards the 255 characters: line255 keeps its 254 letters
        // with "\r\n" behind it.
        ParseMissionText(std::string(c.Line) + "\r\n", m);
        EXPECT_EQ(m.MissionName, c.Name);
        EXPECT_EQ(m.MissionType, c.Type);
        EXPECT_EQ(m.NumLevelsValue, c.NumLevels);
        EXPECT_EQ(m.NumSecrets, c.NumSecrets);
        EXPECT_EQ(m.Levels, c.Levels);
        EXPECT_EQ(m.SecretLines, c.Secrets);
        EXPECT_EQ(m.Comments, c.Comments);
    }
}

TEST(MissionFile, ReadReconcilesWithTheArchive)
{
    test::TempDir dir;
    // The count of 3 agrees with the three lines, so it is the names alone that make the mission
    // modified.
    test::WriteBytes(dir.File("m.msn"), test::ToBytes("name = M\r\nnum_levels = 3\r\nb.rdl\r\nLEVEL01.RDL\r\ngone.rdl\r\n"));
    // Only b.rdl is listed exactly as the archive spells it, so it stays first. level01.rdl and
    // c.rdl follow in archive order; C.RDL and x.txt are not taken in.
    const auto entries = Entries({"level01.rdl", "b.rdl", "c.rdl", "C.RDL", "x.txt"});
    const MissionFile m = ReadMissionFile(dir.File("m.hog"), entries);
    EXPECT_EQ(m.MsnFileName, dir.File("m.msn")); // found without regard to case
    EXPECT_EQ(m.MissionName, "M");
    // Capitals and missing levels go; archive levels in lower case come in at the end.
    EXPECT_EQ(m.Levels, (std::vector<std::string>{"b.rdl", "level01.rdl", "c.rdl"}));
    EXPECT_TRUE(m.MissionModified);
}

TEST(MissionFile, MatchingLevelsInAnotherOrderStayUnmodified)
{
    test::TempDir dir;
    // Neither the missing num_levels line nor the bare line feeds matter: both levels are read,
    // and their order in the file is kept over that of the archive.
    test::WriteBytes(dir.File("m.MSN"), test::ToBytes("c.rdl\nb.rdl\n"));
    const MissionFile m = ReadMissionFile(dir.File("m.hog"), Entries({"b.rdl", "c.rdl"}));
    EXPECT_EQ(m.Levels, (std::vector<std::string>{"c.rdl", "b.rdl"}));
    EXPECT_FALSE(m.MissionModified);
    // With no mission file beside other.hog the defaults stand, and b.rdl comes from the archive
    // alone, which counts as a modification.
    const MissionFile none = ReadMissionFile(dir.File("other.hog"), Entries({"b.rdl"}));
    EXPECT_TRUE(none.MsnFileName.empty());
    EXPECT_EQ(none.MissionName, "untitled");
    EXPECT_TRUE(none.MissionModified);
}

TEST(MissionFile, SecretLevelsStayOutOfTheLevelOrder)
{
    test::TempDir dir;
    // The secret line has blanks and capitals around the name, yet it still accounts for
    // levels1.rdl. Lines of the level list are matched by exact case instead.
    test::WriteBytes(dir.File("m.msn"),
                     test::ToBytes("name = M\r\nnum_levels = 1\r\nlevel01.rdl\r\nnum_secrets = 1\r\n LEVELS1.RDL , 1\r\n"));
    const auto entries = Entries({"level01.rdl", "levels1.rdl"});
    const MissionFile m = ReadMissionFile(dir.File("m.hog"), entries);
    EXPECT_EQ(m.Levels, (std::vector<std::string>{"level01.rdl"}));
    EXPECT_FALSE(m.MissionModified);

    // Without a secret count the line would not be written back, so the level joins the order.
    test::WriteBytes(dir.File("m.msn"), test::ToBytes("level01.rdl\r\nlevels1.rdl,1\r\n"));
    const MissionFile uncounted = ReadMissionFile(dir.File("m.hog"), entries);
    EXPECT_EQ(uncounted.Levels, (std::vector<std::string>{"level01.rdl", "levels1.rdl"}));
    EXPECT_TRUE(uncounted.MissionModified);
}

TEST(MissionFile, WritesLinesAndDropsSecretsWithoutCount)
{
    test::TempDir dir;
    MissionFile m;
    m.MissionName = "Sample";
    m.MissionType = "anarchy";
    m.Levels = {"a.rdl", "b.rdl"};
    // NumSecrets is still 0 here, so the first text below must leave this line out although it is
    // held.
    m.SecretLines = {"s.rdl,1"};
    m.Comments = {" made here"};
    m.MissionModified = true;
    // The 2 is counted from Levels; NumLevelsValue is not set in this test.
    EXPECT_EQ(MissionText(m), "name = Sample\r\ntype = anarchy\r\nnum_levels = 2\r\na.rdl\r\nb.rdl\r\n; made here\r\n");
    m.NumSecrets = 1;
    EXPECT_EQ(MissionText(m),
              "name = Sample\r\ntype = anarchy\r\nnum_levels = 2\r\na.rdl\r\nb.rdl\r\nnum_secrets = 1\r\ns.rdl,1\r\n; made here\r\n");
    // No MSN name yet: beside the HOG, with ".msn".
    WriteMissionFile(m, dir.File("mine.hog"));
    EXPECT_EQ(m.MsnFileName, dir.File("mine.msn"));
    EXPECT_FALSE(m.MissionModified);
    // s.rdl is not among the entries, yet its secret line comes back: secret lines are not dropped
    // for want of an archive entry.
    const MissionFile back = ReadMissionFile(dir.File("mine.hog"), Entries({"a.rdl", "b.rdl"}));
    EXPECT_EQ(back.Levels, m.Levels);
    EXPECT_EQ(back.SecretLines, m.SecretLines);
    EXPECT_EQ(back.Comments, m.Comments);
    EXPECT_EQ(back.NumSecrets, 1);
}

TEST(MissionFile, DescentTwoMissionsAreMn2FilesWithRl2Levels)
{
    struct Case {
        std::vector<std::string> Files; // beside "m.hog"
        const char* Found;              // "" for none
        std::vector<std::string> Levels;
    };
    // The expected levels are the same in each row, even without a file. The one listed name is
    // dropped, so the archive supplies them all and the file found decides only MsnFileName.
    const Case cases[] = {
        {{"m.mn2"}, "m.mn2", {"a.rl2", "d.sl2", "c.rdl"}},
        {{"m.msn"}, "m.msn", {"a.rl2", "d.sl2", "c.rdl"}},
        {{"m.msn", "M.MN2"}, "M.MN2", {"a.rl2", "d.sl2", "c.rdl"}}, // the Descent II file wins
        {{}, "", {"a.rl2", "d.sl2", "c.rdl"}},
    };
    for (const auto& c : cases) {
        // A new folder for each row, so that files of an earlier row cannot be found.
        test::TempDir dir;
        for (const auto& f : c.Files)
            test::WriteBytes(dir.File(f), test::ToBytes("name = M\r\nnum_levels = 1\r\nA.RL2\r\n"));
        SCOPED_TRACE(c.Found);
        // A.RL2 in capitals stays out as .rdl levels in capitals do; the archive's own names come in.
        const MissionFile m = ReadMissionFile(dir.File("m.hog"), Entries({"a.rl2", "x.txt", "d.sl2", "c.rdl", "e.RL2"}));
        EXPECT_EQ(m.MsnFileName, *c.Found ? dir.File(c.Found) : std::string());
        EXPECT_EQ(m.Levels, c.Levels);
    }
}

TEST(MissionFile, EnhancedNameKeysAndDirectivesSurviveInMn2Files)
{
    // The name ends at the semicolon, so "Big ; c" is read as "Big" and the remark is not written
    // back. "ending=e" has no blanks around its sign, to show that directives are kept as they
    // were typed.
    const std::string text = "!name = Big ; c\r\ntype = normal\r\n!ham = big.ham\r\nbriefing = b.txb\r\nending=e\r\n"
                             "num_levels = 1\r\nlevel01.rl2\r\n";
    MissionFile two;
    ParseMissionText(text, two, MissionKind::Descent2);
    EXPECT_EQ(two.MissionName, "Big");
    EXPECT_EQ(two.NameKey, "!name");
    EXPECT_EQ(two.KeyLines, (std::vector<std::string>{"!ham = big.ham", "briefing = b.txb", "ending=e"}));
    EXPECT_EQ(two.Levels, (std::vector<std::string>{"level01.rl2"}));
    EXPECT_TRUE(two.SecretLines.empty());
    EXPECT_EQ(MissionText(two), "!name = Big\r\ntype = normal\r\n!ham = big.ham\r\nbriefing = b.txb\r\nending=e\r\n"
                                "num_levels = 1\r\nlevel01.rl2\r\n");
    // A Descent I file reads as before: only "name" is a name, the rest are secret lines.
    MissionFile one;
    ParseMissionText(text, one);
    EXPECT_EQ(one.MissionName, "untitled");
    EXPECT_EQ(one.NameKey, "name");
    EXPECT_TRUE(one.KeyLines.empty());
    EXPECT_EQ(one.SecretLines.size(), 4u);
    // The kind follows from the extension in either case; the folder plays no part.
    EXPECT_EQ(MissionKindOf("a/B.MN2"), MissionKind::Descent2);
    EXPECT_EQ(MissionKindOf("a/b.msn"), MissionKind::Descent1);
}

TEST(MissionFile, ANewMissionWithDescentTwoLevelsIsAnMn2File)
{
    struct Case {
        std::vector<std::string> Levels;
        const char* Written;
    };
    // One level ending in .rl2 or .sl2, in capitals or not, is enough for an .mn2 file. No levels
    // at all give .msn.
    const Case cases[] = {
        {{"a.rdl"}, "mine.msn"}, {{"a.rdl", "b.RL2"}, "mine.mn2"}, {{"s.sl2"}, "mine.mn2"}, {{}, "mine.msn"}};
    for (const auto& c : cases) {
        test::TempDir dir;
        MissionFile m;
        m.Levels = c.Levels;
        // Asked before the write, while MsnFileName is still empty, so the name proposed must be
        // the one the write then chooses.
        EXPECT_EQ(NewMissionFileName(m, dir.File("mine.hog")), dir.File(c.Written));
        WriteMissionFile(m, dir.File("mine.hog"));
        EXPECT_EQ(m.MsnFileName, dir.File(c.Written));
        EXPECT_TRUE(IsRegularFile(dir.File(c.Written)));
    }
}

} // namespace
} // namespace zev
