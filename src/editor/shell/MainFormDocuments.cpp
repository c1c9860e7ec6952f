// The main window's side of the POG and ZEV patch documents: their factories, and the main PIG
// list POG documents name their bitmaps after.
#include "editor/shell/MainForm.h"

#include "editor/hog/PogForm.h"
#include "editor/hog/ZevForm.h"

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

} // namespace zev::editor
