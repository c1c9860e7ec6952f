// The main window's side of the POG and ZEV patch documents (their factories, and the main PIG
// list POG documents name their bitmaps after) and the HOG Manager on the main HOG.
#include "editor/shell/MainForm.h"

#include "editor/hog/HogResForm.h"
#include "editor/hog/PogForm.h"
#include "editor/hog/ZevForm.h"
#include "editor/platform/Hourglass.h"

namespace zev::editor {

void TMainForm::InstallDocumentWindows()
{
    SetDocumentFactory(PogKind, [](TMainForm& main, const QString& path) { return new TPogForm(main, path); });
    SetDocumentFactory(ZevKind, [](TMainForm& main, const QString& path) { return new TZevForm(main, path); });
}

const TextureList* TMainForm::MainPigList() const
{
    return MainFiles.PigLoaded ? &MainFiles.Pig.PigList : nullptr;
}

void TMainForm::Other1Click()
{
    std::unique_ptr<THogResForm> manager;
    {
        Hourglass wait;
        manager = std::make_unique<THogResForm>(*this, Config.MainHog, QString::fromStdString(Config.MainHog),
                                                MainFiles.Hog, [this] { MarkHogChanged(); }, false, nullptr, this);
    }
    manager->exec();
}

} // namespace zev::editor
