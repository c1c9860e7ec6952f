#pragma once
// The game's main files as the main window holds them: the loaded lists, the files they read
// from, the changed flags and version labels. The paths are also the "Descent Files" settings,
// which the main window keeps in step after every load and rebuild.
#include "core/hog/HogArchive.h"
#include "core/images/HoardHam.h"
#include "core/images/PigFile.h"
#include "core/sounds/SoundFile.h"
#include "core/tables/TableFile.h"

#include <QString>

#include <optional>

namespace zev::editor {

struct MainGameFiles {
    // Main HOG: Entries and Songs.
    HogArchive Hog;
    bool HogLoaded = false;
    bool HogChanged = false;
    QString HogVersion = QStringLiteral("1.x");

    // Main PIG: PigPath, PigList, PigDataStart, PigChanged.
    MainPig Pig;
    bool PigLoaded = false;

    // Main sound pair: SoundPath, SoundList, SoundDataStart [1] and [2], SoundsChanged.
    MainSounds Sounds;
    bool SoundsLoaded = false;

    // Hoard file: its bitmaps (data start 0) and sounds (data start 60677).
    std::optional<HoardData> Hoard;
    bool HoardLoaded = false;

    // Main HAM file: the game's tables (descent2.ham; the demo's d2demo.ham).
    std::optional<TableFile> Tables;
    bool TablesLoaded = false;
    bool TablesChanged = false;
};

} // namespace zev::editor
