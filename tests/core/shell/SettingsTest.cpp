/*
 * Checks how user settings are read from an INI file, limited to valid values and written back.
 * Saving merges the settings into what the file already holds, so keys the program does not know
 * survive, while a setting that no longer applies has to be deleted or overwritten explicitly.
 * Several choices are written only once they differ from the default. Most tests therefore go
 * through a full round of load, change, save and load again.
 */
#include "core/shell/Settings.h"

#include "common/TestSupport.h"

#include <chrono>
#include <filesystem>

using zev::IniFile;
using zev::UserSettings;

TEST(Settings, DefaultsWithoutAFile)
{
    zev::test::TempDir dir;
    // The file does not exist, which is no error. The two numbers are the screen size, and without
    // stored bounds the window takes all of it.
    const UserSettings s = UserSettings::Load(dir.File("zev2.ini"), 1920, 1080);
    EXPECT_EQ(s.Bounds.Left, 0);
    EXPECT_EQ(s.Bounds.Top, 0);
    EXPECT_EQ(s.Bounds.Width, 1920);
    EXPECT_EQ(s.Bounds.Height, 1080);
    EXPECT_FALSE(s.Maximized);
    EXPECT_TRUE(s.Animate);
    EXPECT_TRUE(s.NoPogCompression);
    EXPECT_EQ(s.SaveDir, "");
    EXPECT_EQ(s.Recent.NumRecentFiles, 10);
    EXPECT_EQ(s.MainHog, "");
}

TEST(Settings, RecentSlotsLimitsAndTheTenthKey)
{
    std::string text = "[Recent Files List]\nNumRecentFiles=25\n";
    // The tenth slot uses the key "0", as 10 % 10 is 0, while slots 1 to 9 use their own number.
    for (int i = 1; i <= 10; ++i)
        text += std::to_string(i % 10) + "=/docs/file" + std::to_string(i) + ".hog\n";
    // A key "10" must be neither read nor written; if it were read, slot 10 would show this path.
    text += "10=/wrong/key.hog\n";
    const UserSettings s = UserSettings::FromIni(IniFile::Parse(text), 800, 600);
    EXPECT_EQ(s.Recent.NumRecentFiles, 10);
    EXPECT_EQ(s.Recent.Slot(1), "/docs/file1.hog");
    EXPECT_EQ(s.Recent.Slot(10), "/docs/file10.hog"); // read from key "0"

    IniFile out;
    s.ToIni(out);
    EXPECT_EQ(out.Get("Recent Files List", "NumRecentFiles"), "10");
    EXPECT_EQ(out.Get("Recent Files List", "0"), "/docs/file10.hog");
    EXPECT_FALSE(out.Get("Recent Files List", "10").has_value());
}

TEST(Settings, SlotsAreReadWholeAndOnlyTheUsedOnes)
{
    const std::string longPath(100, 'p');
    // Three keys are present but only two slots are in use, so the third key is ignored on
    // reading.
    const UserSettings s =
        UserSettings::FromIni(IniFile::Parse("[Recent Files List]\nNumRecentFiles=2\n1=" + longPath + "\n2=b\n3=c\n"), 1, 1);
    EXPECT_EQ(s.Recent.Slot(1), longPath);
    EXPECT_EQ(s.Recent.Slot(2), "b");
    EXPECT_EQ(s.Recent.Slot(3), "");
}

TEST(Settings, WritesBackEveryKeyDeletesEmptySlotsAndKeepsTheRest)
{
    zev::test::TempDir dir;
    const auto path = dir.File("zev2.ini");
    // Holds one key to be deleted, one setting the test never touches and one section of the
    // user's own, to see what a save does to each.
    zev::test::WriteBytes(path, zev::test::ToBytes("[Recent Files List]\n3=/old/three.hog\n[Descent Files]\n"
                                                   "MainHAM=C:\\D2\\DESCENT2.HAM\n[Mine]\nx=y\n"));
    UserSettings s = UserSettings::Load(path, 1024, 768);
    s.Bounds = {10, 20, 300, 400};
    s.Maximized = true;
    s.SaveDir = "/save, here";
    // An empty slot must remove its key from the file. Merely not writing it would leave the old
    // path there, and the next load would bring it back.
    s.Recent.Slot(3).clear();
    s.Recent.Slot(1) = "/a.hog";
    s.MainHog = "/g/descent2.hog";
    s.Save(path);

    const IniFile back = IniFile::Load(path);
    EXPECT_EQ(back.Get("Position", "Left"), "10");
    EXPECT_EQ(back.Get("Position", "Top"), "20");
    EXPECT_EQ(back.Get("Position", "Width"), "300");
    EXPECT_EQ(back.Get("Position", "Height"), "400");
    EXPECT_EQ(back.Get("Position", "Maximized"), "1");
    EXPECT_EQ(back.Get("Misc", "Animate"), "1");
    EXPECT_EQ(back.Get("Misc", "NoPogCompression"), "1");
    EXPECT_EQ(back.Get("Misc", "SaveDir"), "/save, here");
    EXPECT_EQ(back.Get("Recent Files List", "1"), "/a.hog");
    EXPECT_FALSE(back.Get("Recent Files List", "3").has_value());
    EXPECT_EQ(back.Get("Descent Files", "MainHOG"), "/g/descent2.hog");
    EXPECT_EQ(back.Get("Descent Files", "MainHAM"), "C:\\D2\\DESCENT2.HAM"); // carried unchanged
    EXPECT_EQ(back.Get("Mine", "x"), "y");
}

TEST(Settings, TheImportColourRulesAreKeptOnceChosen)
{
    zev::test::TempDir dir;
    const auto path = dir.File("zev2.ini");
    UserSettings s = UserSettings::Load(path, 1024, 768);
    EXPECT_EQ(s.ImportMatching, zev::MatchOptions{});
    s.Save(path);
    EXPECT_FALSE(IniFile::Load(path).Get("Misc", "ImportMatch").has_value()); // the plain rule writes nothing
    s.ImportMatching = {zev::MatchRule::Perceptual, zev::DitherRule::Ordered};
    s.Save(path);
    EXPECT_EQ(IniFile::Load(path).Get("Misc", "ImportMatch"), "perceptual");
    EXPECT_EQ(IniFile::Load(path).Get("Misc", "ImportDither"), "ordered");
    EXPECT_EQ(UserSettings::Load(path, 1024, 768).ImportMatching, s.ImportMatching);
    // Back to the plain rule: said so, not left at the old choice.
    s.ImportMatching = {};
    // The file still says "perceptual" and "ordered" from the save before. As a save keeps keys it
    // does not write, leaving the default out here would restore the old choice on the next load.
    s.Save(path);
    EXPECT_EQ(UserSettings::Load(path, 1024, 768).ImportMatching, zev::MatchOptions{});
    // A value of no rule reads as the plain one.
    zev::test::WriteBytes(path, zev::test::ToBytes("[Misc]\nImportMatch=closest\nImportDither=noise\n"));
    EXPECT_EQ(UserSettings::Load(path, 1024, 768).ImportMatching, zev::MatchOptions{});
}

TEST(Settings, TheSoundConversionIsKeptOnceChosen)
{
    zev::test::TempDir dir;
    const auto path = dir.File("zev2.ini");
    UserSettings s = UserSettings::Load(path, 1024, 768);
    EXPECT_EQ(s.WavConversion, zev::SoundConversion::Classic);
    s.Save(path);
    EXPECT_FALSE(IniFile::Load(path).Get("Misc", "SoundConversion").has_value()); // the classic one writes nothing
    s.WavConversion = zev::SoundConversion::Quality;
    s.Save(path);
    EXPECT_EQ(IniFile::Load(path).Get("Misc", "SoundConversion"), "quality");
    EXPECT_EQ(UserSettings::Load(path, 1024, 768).WavConversion, zev::SoundConversion::Quality);
    s.WavConversion = zev::SoundConversion::Classic;
    s.Save(path);
    // Unlike in the first save, the default is now written out, because the key already exists and
    // has to be overruled.
    EXPECT_EQ(IniFile::Load(path).Get("Misc", "SoundConversion"), "classic");
    // An unknown word falls back to the default and does not make the load fail.
    zev::test::WriteBytes(path, zev::test::ToBytes("[Misc]\nSoundConversion=best\n"));
    EXPECT_EQ(UserSettings::Load(path, 1024, 768).WavConversion, zev::SoundConversion::Classic);
}

TEST(Settings, SavesOnlyWhenTheBytesWouldChange)
{
    // The file as a save of these settings writes it; a second save with the same settings must
    // leave it untouched, anything else must write it as before.
    UserSettings s;
    s.MainHog = "/g/descent2.hog";
    IniFile written;
    s.ToIni(written);
    const std::string same = written.Text();
    // Before is the content of the file, and Written tells whether the save may touch it. In "a
    // key missing" the settings are equal, but the save would add the other keys, so the bytes
    // differ and the file is written.
    const struct {
        const char* Name;
        std::string Before; // "" for no file
        bool ChangeSetting;
        bool Written;
    } cases[] = {
        {"unchanged", same, false, false},
        {"a setting changed", same, true, true},
        {"a key missing", "[Descent Files]\nMainHOG=/g/descent2.hog\n", false, true},
        {"one line break more", same + "\n", false, false}, // kept as read: still the same bytes
        {"no file", "", false, true},
    };
    // Two days back, so that a write during the test gives a clearly different time even where the
    // file system stores times coarsely.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    for (const auto& c : cases) {
        zev::test::TempDir dir;
        const auto path = dir.File("zev2.ini");
        std::filesystem::file_time_type stamp{};
        if (!c.Before.empty()) {
            zev::test::WriteBytes(path, zev::test::ToBytes(c.Before));
            std::filesystem::last_write_time(path, old);
            stamp = std::filesystem::last_write_time(path); // as the file system keeps it
        }
        // A copy for each case, so the changed width does not reach the cases after it.
        UserSettings now = s;
        if (c.ChangeSetting)
            now.Bounds.Width = 333;
        now.Save(path);

        // Built the way a save does it, by merging the settings into the parsed old content. The
        // bytes must match whether or not the file was written.
        IniFile expected = c.Before.empty() ? IniFile{} : IniFile::Parse(c.Before);
        now.ToIni(expected);
        EXPECT_EQ(zev::test::ReadBytes(path), zev::test::ToBytes(expected.Text())) << c.Name;
        // Without an earlier file there is no time to compare, so that case counts as touched, and
        // the byte comparison above shows that the file was created.
        const bool touched = c.Before.empty() || std::filesystem::last_write_time(path) != stamp;
        EXPECT_EQ(touched, c.Written) << c.Name;
    }
}

TEST(Settings, WindowBoundsAreClampedToTheScreen)
{
    // On a screen of 1024 x 768, a negative position becomes 0 and one beyond the edge returns to
    // 0, while one exactly on the edge stays and leaves no width. The size is cut to what remains:
    // from left 100, a width of 1024 becomes 1024 - 100 = 924. In the last row left plus width
    // would overflow a 32-bit int, so the limit has to be found by subtracting: 1024 - 10 = 1014.
    const struct {
        zev::WindowBounds In;
        zev::WindowBounds Out;
    } cases[] = {
        {{-50, 10, 400, 300}, {0, 10, 400, 300}},
        {{100, 0, 1024, 768}, {100, 0, 924, 768}},
        {{2000, 900, 100, 100}, {0, 0, 100, 100}},
        {{0, -1, 1024, 768}, {0, 0, 1024, 768}},
        {{1024, 768, 10, 10}, {1024, 768, 0, 0}},
        {{10, 10, 2147483647, 2147483647}, {10, 10, 1014, 758}},
    };
    for (const auto& c : cases) {
        const auto b = zev::ClampWindowBounds(c.In, 1024, 768);
        EXPECT_EQ(b.Left, c.Out.Left);
        EXPECT_EQ(b.Top, c.Out.Top);
        EXPECT_EQ(b.Width, c.Out.Width) << c.In.Left << "," << c.In.Width;
        EXPECT_EQ(b.Height, c.Out.Height);
    }
}

TEST(Settings, FoldersAreKeptOnceUsedAndOnlyThen)
{
    // The value with a space and a comma must come back whole, and the folders not named in the
    // file stay empty.
    UserSettings s = UserSettings::FromIni(IniFile::Parse("[Folders]\nPictures=/pics\nSongs=/my songs, too\n"), 1, 1);
    EXPECT_EQ(s.PictureFolder, "/pics");
    EXPECT_EQ(s.SoundFolder, "");
    EXPECT_EQ(s.SongFolder, "/my songs, too");
    EXPECT_EQ(s.EntryFolder, "");
    s.EntryFolder = "/hog out";
    IniFile out;
    s.ToIni(out);
    EXPECT_EQ(out.Get("Folders", "Pictures"), "/pics");
    EXPECT_EQ(out.Get("Folders", "Entries"), "/hog out");
    EXPECT_FALSE(out.Get("Folders", "Sounds").has_value()); // never used: not written
    IniFile none;
    UserSettings{}.ToIni(none);
    EXPECT_FALSE(none.Get("Folders", "Pictures").has_value());
}
