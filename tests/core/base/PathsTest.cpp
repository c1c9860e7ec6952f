/*
 * These tests check the path helpers in two groups. Splitting, joining, changing extensions and
 * judging names work on the text alone. Case-blind lookup and the same-file test need real files,
 * so those cases create them in a temporary folder of their own. Expected values depend on the
 * platform only where Windows reserves names or characters that other systems allow.
 */
#include "core/base/Error.h"
#include "core/base/Paths.h"

#include "common/TestSupport.h"

#include <filesystem>

using namespace zev;

TEST(Paths, Parts)
{
    EXPECT_EQ(DirectoryPart("/games/d2/descent2.hog"), "/games/d2/");
    EXPECT_EQ(DirectoryPart("descent2.hog"), "");
    EXPECT_EQ(FileNamePart("/games/d2/descent2.hog"), "descent2.hog");
    EXPECT_EQ(ExtensionUpper("/a.b/descent2.hog"), ".HOG");
    // Only a dot in the last part of the path counts, so the one in "a.b" gives no extension;
    // ChangeExtension below follows the same rule and appends ".msn" instead of cutting at that
    // dot.
    EXPECT_EQ(ExtensionUpper("/a.b/noext"), "");
    EXPECT_TRUE(HasExtension("x/MyPatch.Zev", ".ZEV"));
    EXPECT_EQ(ChangeExtension("/a.b/mission.hog", ".msn"), "/a.b/mission.msn");
    EXPECT_EQ(ChangeExtension("/a.b/mission", ".msn"), "/a.b/mission.msn");
    EXPECT_EQ(JoinPath("/x", "y"), "/x/y");
    EXPECT_EQ(JoinPath("/x/", "y"), "/x/y");
}

TEST(Paths, FindsFilesWithoutRegardToCase)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("DESCENT2.S22"), {1});
    test::WriteBytes(dir.File("groupa.pig"), {1});
    // The result carries the name as it is stored in the folder, not as it was asked for, so it
    // also opens on a case-sensitive file system.
    EXPECT_EQ(FindFileNoCase(dir.Path(), "descent2.s22"), dir.File("DESCENT2.S22"));
    EXPECT_EQ(FindFileNoCase(dir.Path(), "GROUPA.PIG"), dir.File("groupa.pig"));
    EXPECT_EQ(FindFileNoCase(dir.Path(), "groupa.pig"), dir.File("groupa.pig"));
    EXPECT_FALSE(FindFileNoCase(dir.Path(), "hoard.ham").has_value());
    EXPECT_FALSE(FindFileNoCase(dir.File("nodir"), "x").has_value());
    // Where FindFileNoCase comes back empty, ResolveNoCase gives the folder joined with the name
    // as asked, so the caller still has a path.
    EXPECT_EQ(ResolveNoCase(dir.Path(), "hoard.ham"), dir.File("hoard.ham"));
}

TEST(Paths, PlainFileNames)
{
#ifdef _WIN32
    constexpr bool Windows = true;
#else
    constexpr bool Windows = false;
#endif
    const struct {
        const char* Name;
        bool Plain;
    } cases[] = {
        {"level01.rdl", true}, {"a", true},        {"", false},         {".", false},
        {"..", false},         {"../x", false},    {"a/b", false},      {"a\\b", false},
        {"..x", true},         {"x..", !Windows},  {"/etc/passwd", false},
        // DEL is a control character, "~" (a backup's mark) an ordinary one
        {"a\x7f", false},     {"\x7f", false},   {"~", true},         {"a~", true},
        // the last control character and the first ordinary one
        {"a\x1f", false},     {"a b", true},      {"\x1f", false},
        {"\x7e\x80", true},
        // on Windows a device name, whatever its case and extension, is no file of the folder
        {"CON", !Windows},     {"nul.txt", !Windows}, {"aux", !Windows}, {"COM1.txt", !Windows},
        {"lpt9", !Windows},    {"con .log", !Windows}, {"com0", true},  {"COM10", true},
        {"CONSOLE", true},     {"nul2", true},     {"a:b", !Windows},   {"x ", !Windows},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.Name), c.Plain) << '"' << c.Name << '"';
    // The explicit length keeps the NUL inside the string; built from the bare literal it would
    // end there and test only "a", which is a plain name.
    EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
    EXPECT_THROW(CheckPlainFileName("../evil", "m.hog"), FormatError);
    EXPECT_NO_THROW(CheckPlainFileName(std::string(255, 'n'), "m.hog"));
    // The device check gives the same answers on every platform; only IsPlainFileName above limits
    // its effect to Windows.
    for (const char* device : {"CON", "prn", "Aux.x", "NUL", "COM1", "com9.a.b", "LPT1", "CONIN$", "conout$"})
        EXPECT_TRUE(IsWindowsDeviceName(device)) << device;
    for (const char* name : {"CONS", "COM", "LPT0", "NULL", "ACON", ""})
        EXPECT_FALSE(IsWindowsDeviceName(name)) << name;
}

TEST(Paths, SameFileSeesThroughOtherSpellingsAndLinks)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("descent2.hog"), {1});
    test::WriteBytes(dir.File("other.hog"), {1});
#ifdef _WIN32
    // Symbolic links need a privilege there; a hard link is another name all the same.
    std::filesystem::create_hard_link(dir.File("descent2.hog"), dir.File("link.hog"));
#else
    std::filesystem::create_symlink(dir.File("descent2.hog"), dir.File("link.hog"));
#endif
    // The folder must exist, because POSIX systems resolve "sub/.." by really entering "sub".
    std::filesystem::create_directories(dir.File("sub"));
    const std::string main = dir.File("descent2.hog");
    EXPECT_TRUE(SameFile(main, main));
    EXPECT_TRUE(SameFile(main, dir.Path() + "/./descent2.hog"));
    EXPECT_TRUE(SameFile(main, dir.File("sub") + "/../descent2.hog"));
    EXPECT_TRUE(SameFile(main, dir.File("link.hog")));
    EXPECT_FALSE(SameFile(main, dir.File("other.hog")));
    EXPECT_FALSE(SameFile(main, dir.File("missing.hog")));
    EXPECT_FALSE(SameFile(main, ""));
    // Two equal texts are not enough: a path that names no file is not the same file as anything,
    // itself included.
    EXPECT_FALSE(SameFile("", ""));
}
