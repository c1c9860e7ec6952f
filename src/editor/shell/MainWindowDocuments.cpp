// The main window's side of the POG and ZEV patch documents (their factories, and the main PIG
// list POG documents name their bitmaps after) and the HOG Manager on the main HOG.
#include "editor/shell/MainWindow.h"

#include "editor/hog/HogManager.h"
#include "editor/documents/PogDocumentWindow.h"
#include "editor/documents/PatchDocumentWindow.h"
#include "editor/platform/Hourglass.h"

namespace zev::editor {

void MainWindow::InstallDocumentWindows()
{
    SetDocumentFactory(PogKind, [](MainWindow& main, const QString& path) { return new PogDocumentWindow(main, path); });
    SetDocumentFactory(ZevKind, [](MainWindow& main, const QString& path) { return new PatchDocumentWindow(main, path); });
}

const TextureList* MainWindow::MainPigList() const
{
    return MainFiles.PigLoaded ? &MainFiles.Pig.PigList : nullptr;
}

void MainWindow::OpenHogManager()
{
    std::unique_ptr<HogManager> manager;
    {
        Hourglass wait;
        manager = std::make_unique<HogManager>(*this, Config.MainHog, QString::fromStdString(Config.MainHog),
                                                MainFiles.Hog, [this] { MarkHogChanged(); }, false, nullptr, this);
    }
    manager->exec();
}

} // namespace zev::editor
