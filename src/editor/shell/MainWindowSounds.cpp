// The main window's Sound Manager: the main sound pair, with the hoard sounds when they are loaded.
#include "editor/shell/MainWindow.h"

#include "editor/platform/Hourglass.h"
#include "editor/platform/QtText.h"
#include "editor/sounds/SoundManager.h"

namespace zev::editor {

void MainWindow::OpenSoundManager()
{
    SoundManagerFiles set;
    for (std::size_t k = 1; k <= 2; ++k) {
        set.Sounds.List[k] = &MainFiles.Sounds.SoundList[k];
        set.Sounds.Source[k] = MainFiles.Sounds.Source(k);
        set.Paths[k] = FromStd(MainFiles.Sounds.SoundPath[k]);
    }
    if (MainFiles.HoardLoaded && MainFiles.Hoard)
        set.Hoard = &*MainFiles.Hoard;
    std::unique_ptr<SoundManager> manager;
    {
        Hourglass wait;
        manager = std::make_unique<SoundManager>(*this, std::move(set), [this] { MarkSoundsChanged(); }, this);
    }
    manager->exec();
}

} // namespace zev::editor
