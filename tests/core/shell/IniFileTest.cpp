/*
 * Checks IniFile as a store for settings that users may also edit by hand. Text comes in through
 * Parse or Load, is changed with Set and Delete, and leaves through Text or Save. Most tests send
 * it round once more and look at what a second reader gets.
 */
#include "core/shell/IniFile.h"

#include "common/TestSupport.h"

using zev::IniFile;

// Values a user's paths really hold; each must come back exactly as written.
TEST(IniFile, ValuesSurviveARoundTripVerbatim)
{
    // Each value would be damaged by a reader that trims, unquotes or looks for comments and
    // sections after the equals sign.
    const std::string values[] = {
        "/home/me/Descent 2/descent2.hog",
        "C:\\GAMES\\DESCENT2\\DESCENT2.HOG",
        "a,b;c=d",
        "  leading and trailing  ",
        "\"quoted\"",
        "Überspiel/Ørsted/日本",
        "",
        "[not a section]",
        "; not a comment",
    };
    zev::test::TempDir dir;
    const auto path = dir.File("zev2.ini");
    IniFile ini;
    int i = 0;
    for (const auto& v : values)
        ini.Set("Descent Files", "Key" + std::to_string(i++), v);
    ini.Save(path);
    const IniFile back = IniFile::Load(path);
    i = 0;
    // The lookup uses lower case where Set used capitals. A missing key would give no value at
    // all, which is not equal to "", so the empty entry must really be present.
    for (const auto& v : values)
        EXPECT_EQ(back.Get("descent files", "key" + std::to_string(i++)), v) << v;
}

TEST(IniFile, SectionsAndKeysIgnoreCaseAndTheFirstDuplicateWins)
{
    const IniFile ini = IniFile::Parse("[Misc]\nAnimate=0\nanimate=1\n[MISC]\nSaveDir=/x\nAnimate=1\n");
    EXPECT_EQ(ini.Get("misc", "ANIMATE"), "0");
    EXPECT_EQ(ini.Get("Misc", "SaveDir"), "/x"); // found in the repeated section
    EXPECT_FALSE(ini.Get("Misc", "Missing").has_value());
    EXPECT_FALSE(ini.Get("Other", "Animate").has_value());
}

TEST(IniFile, ToleratesGarbageAndKeepsWhatItDoesNotKnow)
{
    std::string text = "; comment\n[Position]\nLeft=5\nline without equals\n\x01\x02\xff\xfe\n=novalue\n"
                       "[Unknown]\nKeep=me\r\n";
    // The length is given because the text holds a zero byte, where a plain C string would end.
    text += std::string("bin\0ary=1\n", 10);
    IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.GetInt("Position", "Left", 0), 5);
    ini.SetInt("Position", "Left", 7);
    // Top is new and must go into the existing [Position], not at the end of the text, where it
    // would fall under [Unknown].
    ini.Set("Position", "Top", "9");
    const IniFile back = IniFile::Parse(ini.Text());
    EXPECT_EQ(back.Get("Unknown", "Keep"), "me");
    EXPECT_EQ(back.GetInt("Position", "Left", 0), 7);
    EXPECT_EQ(back.GetInt("Position", "Top", 0), 9);
    EXPECT_NE(ini.Text().find("; comment"), std::string::npos);
    EXPECT_NE(ini.Text().find("line without equals"), std::string::npos);
}

TEST(IniFile, DeleteRemovesEveryCopyOfAKey)
{
    // The first copy of a key wins, so deleting just that one would bring "c" to light.
    IniFile ini = IniFile::Parse("[Recent Files List]\n1=a\n2=b\n1=c\n");
    ini.Delete("recent files list", "1");
    EXPECT_FALSE(ini.Get("Recent Files List", "1").has_value());
    EXPECT_EQ(ini.Get("Recent Files List", "2"), "b");
}

TEST(IniFile, NumbersAndBooleans)
{
    const IniFile ini = IniFile::Parse("[S]\nA=12\nB=x\nC=\nD=0\nE=1\n");
    EXPECT_EQ(ini.GetInt("S", "A", 3), 12);
    EXPECT_EQ(ini.GetInt("S", "B", 3), 0);  // not a number
    EXPECT_EQ(ini.GetInt("S", "C", 3), 3);  // empty: the default
    EXPECT_EQ(ini.GetInt("S", "Z", 3), 3);  // missing: the default
    // The defaults passed here are the opposite of the stored values, so falling back to them
    // would fail.
    EXPECT_FALSE(ini.GetBool("S", "D", true));
    EXPECT_TRUE(ini.GetBool("S", "E", false));
}

TEST(IniFile, ALineBreakCannotSplitAValue)
{
    IniFile ini;
    // Written as it is, this value would open a section of its own when read back. The part after
    // the line break is dropped.
    ini.Set("S", "K", "first\n[Evil]\nX=1");
    const IniFile back = IniFile::Parse(ini.Text());
    EXPECT_EQ(back.Get("S", "K"), "first");
    EXPECT_FALSE(back.Get("Evil", "X").has_value());
}

TEST(IniFile, MissingFileIsEmptyAndDirectoryIsRefused)
{
    // Neither a path with no file nor a directory makes Load throw; both give an empty IniFile.
    zev::test::TempDir dir;
    EXPECT_FALSE(IniFile::Load(dir.File("none.ini")).Get("a", "b").has_value());
    EXPECT_FALSE(IniFile::Load(dir.Path()).Get("a", "b").has_value());
}
