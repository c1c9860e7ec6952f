// The main window's Sound Manager: the main sound pair, with the hoard sounds when they are loaded.
#include "editor/shell/MainForm.h"

#include "editor/platform/Hourglass.h"
#include "editor/platform/QtText.h"
#include "editor/sounds/SoundForm.h"

namespace zev::editor {

void TMainForm::Sounds1Click()
{
    TSoundFormSet set;
    for (std::size_t k = 1; k <= 2; ++k) {
        set.Sounds.List[k] = &MainFiles.Sounds.SoundList[k];
        set.Sounds.Source[k] = MainFiles.Sounds.Source(k);
        set.Paths[k] = FromStd(MainFiles.Sounds.SoundPath[k]);
    }
    if (MainFiles.HoardLoaded && MainFiles.Hoard)
        set.Hoard = &*MainFiles.Hoard;
    std::unique_ptr<TSoundForm> manager;
    {
        Hourglass wait;
        manager = std::make_unique<TSoundForm>(*this, std::move(set), [this] { MarkSoundsChanged(); }, this);
    }
    manager->exec();
}

} // namespace zev::editor
