#pragma once
// The game's main files as the main window holds them: what is loaded, with which version label.
// The paths themselves are the "Descent Files" settings (TSettings), as each loader stores the
// path it loaded there.
#include <QString>

namespace zev::editor {

struct TMainFiles {
    bool HogLoaded = false;
    bool PigLoaded = false;
    bool SoundsLoaded = false;
    bool HoardLoaded = false;
    QString HogVersion = QStringLiteral("1.x");
    QString PigVersion = QStringLiteral("1.x");
    QString SoundVersion = QStringLiteral("1.x");
    QString HoardVersion = QStringLiteral("1.2");
};

} // namespace zev::editor
