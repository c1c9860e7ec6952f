/*
 * Maps the settings to and from an INI file. FromIni fills a fresh UserSettings, putting defaults
 * in place of missing keys and limiting some numbers. ToIni works the other way on an IniFile that
 * may already hold the previous settings, and looks at those old values to decide whether some
 * keys are written. Save therefore parses the file on disk again before it calls ToIni, and
 * compares the resulting text with the old bytes to see whether a write is needed.
 */
#include "core/shell/Settings.h"

#include "core/base/FileIo.h"

#include <algorithm>
#include "core/base/TextFunctions.h"

#include <climits>
#include <cstdint>

namespace zev {

namespace {
constexpr const char* SecPosition = "Position";
constexpr const char* SecMisc = "Misc";
constexpr const char* SecRecent = "Recent Files List";
constexpr const char* SecFiles = "Descent Files";
constexpr const char* SecFolders = "Folders";

// The "Folders" keys and the members they fill.
struct FolderKey {
    // The key and a pointer to the member stand in one row, so reading and writing walk the same
    // table and a further folder needs just one more row.
    const char* Key;
    std::string UserSettings::*Member;
};
constexpr FolderKey FolderKeys[] = {{"Pictures", &UserSettings::PictureFolder},
                                    {"Sounds", &UserSettings::SoundFolder},
                                    {"Songs", &UserSettings::SongFolder},
                                    {"Entries", &UserSettings::EntryFolder}};

// Where long is wider than int, a number out of range becomes the nearest limit; a plain cast
// would keep only its low bits and could turn a large number negative.
int ToInt(long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }
// The tenth slot lives under key "0".
std::string SlotKey(int i) { return std::to_string(i % 10); }
} // namespace

// The position is settled first because the room left for the size depends on it. On a screen 1920
// wide, Left 2000 with Width 800 becomes Left 0 with Width 800, while Left 1500 with Width 800
// keeps its Left and gets Width 420. FromIni does not call this: it stores the bounds as read.
WindowBounds ClampWindowBounds(WindowBounds b, int w, int h)
{
    if (b.Left < 0 || b.Left > w)
        b.Left = 0;
    if (b.Top < 0 || b.Top > h)
        b.Top = 0;
    // Width can be as large as INT_MAX, so the sum is taken in 64 bits; in int it could overflow.
    if (static_cast<std::int64_t>(b.Left) + b.Width > w)
        b.Width = w - b.Left;
    if (static_cast<std::int64_t>(b.Top) + b.Height > h)
        b.Height = h - b.Top;
    return b;
}

UserSettings UserSettings::FromIni(const IniFile& ini, int screenWidth, int screenHeight)
{
    UserSettings s;
    s.Bounds.Left = ToInt(ini.GetInt(SecPosition, "Left", 0));
    s.Bounds.Top = ToInt(ini.GetInt(SecPosition, "Top", 0));
    s.Bounds.Width = ToInt(ini.GetInt(SecPosition, "Width", screenWidth));
    s.Bounds.Height = ToInt(ini.GetInt(SecPosition, "Height", screenHeight));
    s.Maximized = ini.GetBool(SecPosition, "Maximized", false);
    s.Animate = ini.GetBool(SecMisc, "Animate", true);
    s.SaveDir = ini.GetString(SecMisc, "SaveDir");
    s.NoPogCompression = ini.GetBool(SecMisc, "NoPogCompression", true);
    s.SoundFont = ini.GetString(SecMisc, "SoundFont");
    s.KeepBackups = ini.GetBool(SecMisc, "KeepBackups", true);
    // Limited while still a long, before it is narrowed: 0 or a negative number gives 1, and
    // 100000 gives 65536.
    s.UndoMemoryMb = ToInt(std::clamp(ini.GetInt(SecMisc, "UndoMemoryMB", 256), 1L, 65536L));
    // A text that names no known rule falls back to the default rule, so a mistyped value does not
    // make loading fail.
    s.ImportMatching.Match = MatchRuleFromText(ini.GetString(SecMisc, "ImportMatch")).value_or(MatchRule::Nearest);
    s.ImportMatching.Dither = DitherRuleFromText(ini.GetString(SecMisc, "ImportDither")).value_or(DitherRule::None);
    s.WavConversion = SoundConversionNamed(ini.GetString(SecMisc, "SoundConversion")).value_or(SoundConversion::Classic);
    long n = ini.GetInt(SecRecent, "NumRecentFiles", MaxRecentFiles);
    // The limit keeps the loop below within the slots there are. A count of zero or less reads no
    // slot.
    if (n > MaxRecentFiles)
        n = MaxRecentFiles;
    s.Recent.NumRecentFiles = ToInt(n);
    for (int i = 1; i <= s.Recent.NumRecentFiles; ++i)
        s.Recent.Slot(i) = ini.GetString(SecRecent, SlotKey(i));
    s.MainHog = ini.GetString(SecFiles, "MainHOG");
    s.MainPig = ini.GetString(SecFiles, "MainPIG");
    s.MainPigPalette = ini.GetString(SecFiles, "MainPIGPalette");
    s.PaletteEntry = ini.GetString(SecFiles, "PaletteEntry");
    s.PaletteFile = ini.GetString(SecFiles, "PaletteFile");
    s.MainSnd1 = ini.GetString(SecFiles, "MainSND1");
    s.MainSnd2 = ini.GetString(SecFiles, "MainSND2");
    s.MainHam = ini.GetString(SecFiles, "MainHAM");
    s.HoardHam = ini.GetString(SecFiles, "HoardHAM");
    for (const FolderKey& f : FolderKeys)
        s.*f.Member = ini.GetString(SecFolders, f.Key);
    return s;
}

void UserSettings::ToIni(IniFile& ini) const
{
    ini.SetBool(SecPosition, "Maximized", Maximized);
    ini.SetInt(SecPosition, "Left", Bounds.Left);
    ini.SetInt(SecPosition, "Top", Bounds.Top);
    ini.SetInt(SecPosition, "Width", Bounds.Width);
    ini.SetInt(SecPosition, "Height", Bounds.Height);
    ini.SetBool(SecMisc, "Animate", Animate);
    ini.Set(SecMisc, "SaveDir", SaveDir);
    ini.SetBool(SecMisc, "NoPogCompression", NoPogCompression);
    ini.SetBool(SecMisc, "KeepBackups", KeepBackups);
    if (UndoMemoryMb != 256)
        ini.SetInt(SecMisc, "UndoMemoryMB", UndoMemoryMb);
    if (!SoundFont.empty())
        ini.Set(SecMisc, "SoundFont", SoundFont);
    // Written once they differ from the plain rule, so files of programs before them stay as they are.
    if (!(ImportMatching == MatchOptions{}) || !ini.GetString(SecMisc, "ImportMatch").empty()) {
        // Also reached with the plain rule when the file already has an ImportMatch value;
        // otherwise the earlier choice would be read back at the next start.
        ini.Set(SecMisc, "ImportMatch", std::string(TextOf(ImportMatching.Match)));
        ini.Set(SecMisc, "ImportDither", std::string(TextOf(ImportMatching.Dither)));
    }
    // The same scheme as for the import rules: after a return to classic, a stored "quality" is
    // overwritten with "classic", while a file that never had the key does not gain it.
    if (WavConversion != SoundConversion::Classic || !ini.GetString(SecMisc, "SoundConversion").empty())
        ini.Set(SecMisc, "SoundConversion", WavConversion == SoundConversion::Quality ? "quality" : "classic");
    ini.SetInt(SecRecent, "NumRecentFiles", Recent.NumRecentFiles);
    // Runs over all MaxRecentFiles slots and not just the first NumRecentFiles, so the key of a
    // slot that is now empty does not linger in the file.
    for (int i = 1; i <= MaxRecentFiles; ++i) {
        if (!Recent.Slot(i).empty())
            ini.Set(SecRecent, SlotKey(i), Recent.Slot(i));
        else
            ini.Delete(SecRecent, SlotKey(i));
    }
    ini.Set(SecFiles, "MainHOG", MainHog);
    ini.Set(SecFiles, "MainPIG", MainPig);
    if (!MainPigPalette.empty())
        ini.Set(SecFiles, "MainPIGPalette", MainPigPalette);
    // A choice taken back must not come back from the file at the next start.
    for (const auto& [key, value] : {std::pair{"PaletteEntry", &PaletteEntry}, std::pair{"PaletteFile", &PaletteFile}}) {
        if (value->empty())
            ini.Delete(SecFiles, key);
        else
            ini.Set(SecFiles, key, *value);
    }
    ini.Set(SecFiles, "MainSND1", MainSnd1);
    ini.Set(SecFiles, "MainSND2", MainSnd2);
    ini.Set(SecFiles, "MainHAM", MainHam);
    ini.Set(SecFiles, "HoardHAM", HoardHam);
    // Only the folders used so far, so the file of a user who never exported stays as it was.
    for (const FolderKey& f : FolderKeys)
        if (!(this->*f.Member).empty())
            ini.Set(SecFolders, f.Key, this->*f.Member);
}

UserSettings UserSettings::Load(const std::string& path, int screenWidth, int screenHeight)
{
    return FromIni(IniFile::Load(path), screenWidth, screenHeight);
}

// Starts from the file as it is now and not as Load once found it, so keys changed in the meantime
// are kept unless ToIni sets or deletes them.
void UserSettings::Save(const std::string& path) const
{
    const bool exists = IsRegularFile(path);
    const Bytes before = exists ? ReadWholeFile(path) : Bytes{};
    // Only a view into the bytes of `before`, which must stay alive and unchanged until the
    // comparison below.
    const std::string_view old(reinterpret_cast<const char*>(before.data()), before.size());
    IniFile ini = exists ? IniFile::Parse(old) : IniFile{};
    ToIni(ini);
    // The whole text is compared, so a mere difference in formatting between Text() and the file
    // also leads to a write.
    const std::string text = ini.Text();
    // Most sessions end with the settings they began with: the file is left as it is then.
    if (exists && text == old)
        return;
    WriteWholeFile(path, Bytes(text.begin(), text.end()));
}

} // namespace zev
