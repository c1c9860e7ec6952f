#pragma once
// Start-up scenarios over temporary folders: a configuration folder with zev2.ini, a program
// folder with zev2.dat, and game folders with main files (tiny ones made here, or copies of the
// demo files under the game's names). The main window runs with scripted prompts.
#include "editor/platform/ScriptedPrompts.h"
#include "editor/shell/MainWindow.h"

#include "common/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>


namespace zev::editor::test {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // Writes zev2.ini (text in INI form; "\n" line ends).
    void WriteIni(const std::string& text);
    std::string IniText() const;
    std::string IniPath() const { return Dir.File("config/zev2.ini"); }
    std::string Game(const std::string& name) const { return Dir.File("game/" + name); }
    std::string GameDir() const { return Dir.File("game/"); }

    // Tiny valid main files: an empty HOG, a PIG and a sound pair without entries, a hoard file
    // of the right size. Names as given (so tests can vary the letter case).
    void MakeHog(const std::string& path);
    void MakePig(const std::string& path);
    void MakeSnd(const std::string& path);
    void MakeHoard(const std::string& path);
    // descent2.hog, groupa.pig, descent2.s22 and descent2.s11 in the game folder.
    void MakeMainFiles();
    // Copies of the demo files as descent2.hog, groupa.pig, descent2.s11, descent2.s22 in `dir`;
    // false when the demo files are absent.
    bool CopyDemoFiles(const std::string& dir);

    // Creates the main window (start-up runs now, answering from `Prompts`).
    // `show`: the window appears before the start-up dialogs, as the program starts it.
    MainWindow& Start(bool splash = false, bool show = false);
    // Closes and destroys the main window, so zev2.ini is written.
    void Finish();

    QString Status(const char* name) const;
    bool Enabled(const char* command) const;
    QAction* Command(const char* name) const;
    // The tool bar's button of a command, as the user clicks it.
    QToolButton* ToolButton(const char* command) const;

    zev::test::TempDir Dir;
    ScriptedPrompts Prompts;
    std::unique_ptr<ScopedPrompts> Guard;
    std::unique_ptr<MainWindow> Form;
};

// Runs `act` on the modal dialog that `open` shows, once it is up.
void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& act);
// Clicks the button named `button` of `dialog`.
void Click(QDialog& dialog, const char* button);

} // namespace zev::editor::test
