#include "core/hog/MissionFile.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

HogEntryList Entries(std::initializer_list<const char*> names)
{
    HogEntryList list;
    for (const char* n : names)
        list.push_back(std::make_unique<HogEntry>(n, 1, 0));
    return list;
}

TEST(MissionText, LinesAreClassified)
{
    struct Case {
        const char* Line;
        std::string Name, Type;
        int NumLevels, NumSecrets;
        std::vector<std::string> Levels, Secrets, Comments;
    };
    const Case cases[] = {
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
        SCOPED_TRACE(c.Line);
        MissionFile m;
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
    test::WriteBytes(dir.File("m.msn"), test::ToBytes("name = M\r\nnum_levels = 3\r\nb.rdl\r\nLEVEL01.RDL\r\ngone.rdl\r\n"));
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
    test::WriteBytes(dir.File("m.MSN"), test::ToBytes("c.rdl\nb.rdl\n"));
    const MissionFile m = ReadMissionFile(dir.File("m.hog"), Entries({"b.rdl", "c.rdl"}));
    EXPECT_EQ(m.Levels, (std::vector<std::string>{"c.rdl", "b.rdl"}));
    EXPECT_FALSE(m.MissionModified);
    const MissionFile none = ReadMissionFile(dir.File("other.hog"), Entries({"b.rdl"}));
    EXPECT_TRUE(none.MsnFileName.empty());
    EXPECT_EQ(none.MissionName, "untitled");
    EXPECT_TRUE(none.MissionModified);
}

TEST(MissionFile, SecretLevelsStayOutOfTheLevelOrder)
{
    test::TempDir dir;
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
    m.SecretLines = {"s.rdl,1"};
    m.Comments = {" made here"};
    m.MissionModified = true;
    EXPECT_EQ(MissionText(m), "name = Sample\r\ntype = anarchy\r\nnum_levels = 2\r\na.rdl\r\nb.rdl\r\n; made here\r\n");
    m.NumSecrets = 1;
    EXPECT_EQ(MissionText(m),
              "name = Sample\r\ntype = anarchy\r\nnum_levels = 2\r\na.rdl\r\nb.rdl\r\nnum_secrets = 1\r\ns.rdl,1\r\n; made here\r\n");
    // No MSN name yet: beside the HOG, with ".msn".
    WriteMissionFile(m, dir.File("mine.hog"));
    EXPECT_EQ(m.MsnFileName, dir.File("mine.msn"));
    EXPECT_FALSE(m.MissionModified);
    const MissionFile back = ReadMissionFile(dir.File("mine.hog"), Entries({"a.rdl", "b.rdl"}));
    EXPECT_EQ(back.Levels, m.Levels);
    EXPECT_EQ(back.SecretLines, m.SecretLines);
    EXPECT_EQ(back.Comments, m.Comments);
    EXPECT_EQ(back.NumSecrets, 1);
}

} // namespace
} // namespace zev
