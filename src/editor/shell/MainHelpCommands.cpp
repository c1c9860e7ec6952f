// The Tools and Help menus: Options, the help's contents and About.
#include "editor/shell/MainWindow.h"

#include "editor/platform/Help.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"
#include "editor/shell/AboutBox.h"
#include "editor/shell/OptionsDialog.h"

namespace zev::editor {

void MainWindow::ShowOptions()
{
    // The dialog starts from the current settings, and Config is written only after it is
    // accepted, so cancelling changes nothing.
    OptionsDialog form(Config.NoPogCompression, Config.KeepBackups, this);
    form.SetUndoMemory(Config.UndoMemoryMb);
    QStringList palettes;
    // The choices come from the main HOG's entries, so the list stays empty while no HOG is
    // loaded. The name must be longer than 4 characters: "groupa.256" is offered, a bare ".256" is
    // not.
    if (MainFiles.HogLoaded)
        for (const auto& e : MainFiles.Hog.Entries)
            if (e->Name.size() > 4 && EqualsNoCase(RightStr(e->Name, 4), ".256"))
                palettes << FromStd(e->Name);
    form.SetPalettes(palettes, FromStd(Config.PaletteEntry), FromStd(Config.PaletteFile));
    if (form.exec() == QDialog::Accepted) {
        Config.UndoMemoryMb = form.UndoMemory();
        Config.NoPogCompression = form.NoPogCompression();
        Config.KeepBackups = form.KeepBackups();
        const std::string entry = ToStd(form.ChosenPaletteEntry());
        const std::string file = ToStd(form.ChosenPaletteFile());
        // The palette is applied again only when the entry or the file really differs. Both
        // settings are stored first, because ApplyPaletteChoice gets no arguments.
        if (entry != Config.PaletteEntry || file != Config.PaletteFile) {
            Config.PaletteEntry = entry;
            Config.PaletteFile = file;
            ApplyPaletteChoice();
        }
    }
}

void MainWindow::ShowHelpContents() { Prompts().Help(HelpContents); }

void MainWindow::ShowAbout()
{
    AboutBox box(this);
    box.exec();
}

} // namespace zev::editor
