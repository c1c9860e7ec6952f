// The Tools and Help menus: Options, the help's contents and About.
#include "editor/shell/MainWindow.h"

#include "editor/platform/Help.h"
#include "editor/platform/Prompts.h"
#include "editor/shell/AboutBox.h"
#include "editor/shell/OptionsDialog.h"

namespace zev::editor {

void MainWindow::ShowOptions()
{
    OptionsDialog form(Config.NoPogCompression, Config.KeepBackups, this);
    form.SetUndoMemory(Config.UndoMemoryMb);
    if (form.exec() == QDialog::Accepted) {
        Config.UndoMemoryMb = form.UndoMemory();
        Config.NoPogCompression = form.NoPogCompression();
        Config.KeepBackups = form.KeepBackups();
    }
}

void MainWindow::ShowHelpContents() { Prompts().Help(HelpContents); }

void MainWindow::ShowAbout()
{
    AboutBox box(this);
    box.exec();
}

} // namespace zev::editor
