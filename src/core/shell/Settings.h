#pragma once
// The editor's settings as kept in zev2.ini: sections "Position", "Misc", "Recent Files List" and
// "Descent Files", with the defaults used when a key is missing.
#include "core/images/ColourMatcher.h"
#include "core/shell/IniFile.h"
#include "core/shell/RecentFiles.h"
#include "core/sounds/Wav.h"

#include <string>

namespace zev {

struct WindowBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Keeps a window on a screen of W × H: an edge off the screen goes to 0, a size that runs past the
// right or bottom edge is cut to fit.
WindowBounds ClampWindowBounds(WindowBounds b, int screenWidth, int screenHeight);

struct UserSettings {
    // "Position"; Width and Height default to the screen size.
    WindowBounds Bounds;
    bool Maximized = false;
    // "Misc"
    bool Animate = true;
    std::string SaveDir;
    bool NoPogCompression = true;
    std::string SoundFont; // General MIDI soundfont for songs; empty: the system's default
    bool KeepBackups = true; // a game file saved over is first kept as "<name>~"
    int UndoMemoryMb = 256;  // what each undo history may keep before it drops its oldest steps
    // "ImportMatch", "ImportDither": the colour rules the import dialog used last
    MatchOptions ImportMatching;
    // "SoundConversion": how the Sound Manager's Replace converts a WAV file ("classic", "quality")
    SoundConversion WavConversion = SoundConversion::Classic;
    // "Folders": where the export and replace dialogs of each kind of file were last used; empty
    // until they are (the dialogs then start in the game folder).
    std::string PictureFolder, SoundFolder, SongFolder, EntryFolder;
    // "Recent Files List"
    RecentFiles Recent;
    // "Descent Files"
    std::string MainHog, MainPig, MainSnd1, MainSnd2, MainHam, HoardHam;
    // "MainPIGPalette": the main HOG's palette entry the main PIG was shown with ("groupa.256"), for a
    // PIG saved under a name of its own ("groupa-mod.pig" has no "groupa-mod.256").
    std::string MainPigPalette;
    // "PaletteEntry" (a .256 entry of the main HOG) or "PaletteFile" (a .256 file): the palette the
    // user chose in Options for the main PIG, over the one the game would take; both empty: none.
    std::string PaletteEntry, PaletteFile;

    // Reads every key from `ini`, with the screen size for the default window size.
    static UserSettings FromIni(const IniFile& ini, int screenWidth, int screenHeight);
    // Writes every key into `ini` (keeping what else it holds); empty recent slots are deleted.
    void ToIni(IniFile& ini) const;

    static UserSettings Load(const std::string& path, int screenWidth, int screenHeight);
    // Reads the file again so that unknown keys survive, then writes it safely; a file that already
    // holds exactly these bytes is not written again.
    void Save(const std::string& path) const;
};

} // namespace zev
