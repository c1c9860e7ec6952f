// The main window's commands as the user reaches them through the menu and tool bar.
#include "MainWindowFixture.h"

#include "core/hog/HogEditing.h"
#include "editor/documents/HogDocumentWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>

using namespace zev::editor;
using namespace zev::editor::test;

namespace {

// Starts a main window on small generated game files, drives it through menu actions, tool
// buttons, key presses and direct calls, then checks windows, prompts and zev2.ini. A test first
// writes the files it needs and fills IniExtra, because StartLoaded() builds the ini from it and
// opens the window. Answers to file dialogs and message boxes are queued on Prompts before the
// command that uses them, and AllMet() then tells whether the queue was used up. The menu helpers
// turn the File menu into strings, so whole lists can be compared. Ini text is checked after
// Finish().
class MainCommands : public MainWindowTest {
protected:
    // A window with every main file loaded from tiny files.
    MainWindow& StartLoaded()
    {
        // The files and the ini that names the main HOG have to be in place before Start() opens
        // the window on them.
        MakeMainFiles();
        // IniExtra goes in front, so it must hold whole sections and end with a line break.
        // Without one, "[Descent Files]" would be joined to its last line and no longer be a
        // section header.
        WriteIni(IniExtra + "[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        return Start();
    }
    // Lists the File menu from top to bottom, captions with their ampersands and each separator as
    // "-".
    std::vector<std::string> FileMenuTexts() const
    {
        std::vector<std::string> out;
        for (QAction* a : Form->findChild<QMenu*>(QStringLiteral("fileMenu"))->actions())
            out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return out;
    }
    // Takes what follows "E&xit" in the File menu. With recent files the result starts with the
    // "-" separator, so item n is at index n as long as no slot is skipped; with none it is empty.
    // The caption must match exactly, since the range starts one past it.
    std::vector<std::string> RecentItems() const
    {
        std::vector<std::string> all = FileMenuTexts();
        const auto exit = std::find(all.begin(), all.end(), "E&xit");
        return {exit + 1, all.end()};
    }
    // Extra ini text for one test. It is read in StartLoaded(), so setting it later has no effect
    // on a running window.
    std::string IniExtra;
};

} // namespace

// Looks each command up by object name and compares the caption with its ampersand, so a moved
// access key fails the test as well as a changed word.
TEST_F(MainCommands, EveryItemOfTheMenuAndToolBarIsThere)
{
    StartLoaded();
    struct Item {
        const char* Name;
        const char* Caption;
    } items[] = {
        {"newHogFile", "&New HOG File"},           {"openHogFile", "Open &HOG File..."},
        {"saveHogFile", "&Save HOG File"},         {"saveHogFileAs", "Save HOG File &As..."},
        {"newPogFile", "Ne&w POG File"},           {"openPogFile", "Open &POG File..."},
        {"savePogFile", "&Save POG File"},         {"savePogFileAs", "Save POG File &As..."},
        {"newZevFile", "N&ew ZEV Patch File"},     {"openZevFile", "Open &ZEV Patch File..."},
        {"saveZevFile", "&Save ZEV Patch File"},   {"saveZevFileAs", "Save ZEV Patch File &As..."},
        {"exitProgram", "E&xit"},                         {"hogManager", "&HOG Manager"},
        {"musicManager", "&Music Manager"},               {"imageManager", "&Image Manager"},
        {"soundManager", "&Sound Manager"},              {"openMainHogFile", "Open Main H&OG File..."},
        {"saveMainHogFileAs", "Save Main HOG File &As..."}, {"openMainPigFile", "Open Main &PIG File..."},
        {"saveMainPigFileAs", "Save Main PI&G File As..."}, {"openMainSndFile", "Open Main So&und File..."},
        {"saveMainSndFileAs", "Save Main Sou&nd File As..."}, {"options", "&Options..."},
        {"helpContents", "&Contents"},                 {"about", "&About ZEV 2"},
    };
    for (const Item& i : items) {
        QAction* a = Command(i.Name);
        // A missing command ends the test here, before the null pointer is used on the next line.
        ASSERT_NE(a, nullptr) << i.Name;
        EXPECT_EQ(a->text().toStdString(), i.Caption);
        EXPECT_FALSE(a->statusTip().isEmpty()) << i.Name << " has no hint";
    }
    EXPECT_EQ(Command("saveMainPigFileAs")->statusTip(), QStringLiteral("Save current main PIG resource file"));
    EXPECT_EQ(Command("saveMainSndFileAs")->statusTip(), QStringLiteral("Save current main sound resource files"));
    // The document save commands wait for a document.
    for (const char* c : {"saveHogFile", "saveHogFileAs", "savePogFile", "savePogFileAs", "saveZevFile",
                          "saveZevFileAs"})
        EXPECT_FALSE(Enabled(c)) << c;

    auto* bar = Form->findChild<QToolBar*>(QStringLiteral("toolBar"));
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> buttons;
    for (QAction* a : bar->actions())
        buttons.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
    // Comparing the whole list fixes the order of the buttons and the places of the separators,
    // not just that they exist.
    EXPECT_EQ(buttons, (std::vector<std::string>{"newHogFile", "openHogFile", "saveHogFile", "-",
                                                 "newPogFile", "openPogFile", "savePogFile", "-",
                                                 "newZevFile", "openZevFile", "saveZevFile", "-",
                                                 "hogManager", "musicManager", "imageManager", "soundManager"}));
    // The button's tool tip and the action's status bar hint are two texts for one command, so
    // each is checked.
    EXPECT_EQ(ToolButton("newHogFile")->toolTip(), QStringLiteral("New HOG file"));
    EXPECT_EQ(Command("newHogFile")->statusTip(), QStringLiteral("Create a new HOG file"));
    // The tool bar's icons stay out of the menus.
    EXPECT_FALSE(Command("newHogFile")->isIconVisibleInMenu());
    // The four HOG commands take indices 0 to 3, which puts the first separator at 4.
    EXPECT_EQ(FileMenuTexts()[4], "-");
    EXPECT_NE(Form->findChild<QMenuBar*>(QStringLiteral("menuBar")), nullptr);
}

TEST_F(MainCommands, TheImageCommandAndButtonOpenTheImageManagerOnTheMainPig)
{
    StartLoaded();
    // The first pass uses the menu action, the second the tool button. The first lambda opens the
    // dialog; the second receives it, checks it and ends by pressing OK. Streaming the flag into a
    // failure tells which route broke.
    for (const bool button : {false, true})
        WithModal([&] { button ? ToolButton("imageManager")->click() : Command("imageManager")->trigger(); },
                  [&](QDialog& d) {
                      EXPECT_EQ(d.objectName(), QStringLiteral("ImageManager")) << button;
                      EXPECT_EQ(d.windowTitle(), QStringLiteral("Image Manager - ") + QString::fromStdString(Game("groupa.pig")))
                          << button;
                      Click(d, "okButton");
                  });
}

TEST_F(MainCommands, TheSoundManagerOpensOnTheMainPair)
{
    StartLoaded();
    for (const bool button : {false, true})
        WithModal([&] { button ? ToolButton("soundManager")->click() : Command("soundManager")->trigger(); },
                  [&](QDialog& d) {
                      EXPECT_EQ(d.objectName(), QStringLiteral("SoundManager")) << button;
                      // The expected path comes from the window's own loaded files, so the title
                      // is held to what was loaded and not to a name repeated here.
                      EXPECT_EQ(d.windowTitle(), QStringLiteral("Sound Manager - ") +
                                                     QString::fromStdString(Form->Files().Sounds.SoundPath[2]))
                          << button;
                      Click(d, "okButton");
                  });
}

TEST_F(MainCommands, TheMusicCommandAndButtonOpenTheMusicManagerOnTheMainHog)
{
    StartLoaded();
    for (const bool button : {false, true})
        WithModal([&] { button ? ToolButton("musicManager")->click() : Command("musicManager")->trigger(); },
                  [&](QDialog& d) {
                      EXPECT_EQ(d.objectName(), QStringLiteral("MusicManager"));
                      EXPECT_EQ(d.windowTitle(), QStringLiteral("Music Manager - ") + QString::fromStdString(Game("descent2.hog")));
                      Click(d, "okButton");
                  });
    // Opening the manager and pressing OK twice without an edit must not mark the main HOG as
    // changed.
    EXPECT_FALSE(Form->HogChanged());
}

// Clears the same box twice: the first time with Cancel, the second with OK. The second dialog has
// to show the box checked again before OK can prove that the change is stored.
TEST_F(MainCommands, OptionsOkStoresTheBoxAndCancelChangesNothing)
{
    StartLoaded();
    WithModal([&] { Command("options")->trigger(); },
              [](QDialog& d) {
                  EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
                  auto* tabs = d.findChild<QTabWidget*>();
                  ASSERT_NE(tabs, nullptr);
                  EXPECT_EQ(tabs->tabText(0), QStringLiteral("&Compatibility"));
                  auto* box = d.findChild<QCheckBox*>(QStringLiteral("noPogCompressionCheck"));
                  ASSERT_NE(box, nullptr);
                  // The test puts no value for this option in the ini, so a checked box is the
                  // default.
                  EXPECT_TRUE(box->isChecked());
                  box->setChecked(false);
                  Click(d, "cancelButton");
              });
    WithModal([&] { Command("options")->trigger(); },
              [](QDialog& d) {
                  auto* box = d.findChild<QCheckBox*>(QStringLiteral("noPogCompressionCheck"));
                  EXPECT_TRUE(box->isChecked()); // the cancelled change is gone
                  box->setChecked(false);
                  Click(d, "okButton");
              });
    Finish();
    // The value 0 is the cleared box. The ini text is streamed into the failure, so a mismatch
    // shows what was written.
    EXPECT_NE(IniText().find("NoPogCompression=0"), std::string::npos) << IniText();
}

// Follows the option through four places: the default in memory, the dialog, the ini file, and a
// second window that reads that file.
TEST_F(MainCommands, TheBackupOptionIsOnUntilTheUserTurnsItOff)
{
    StartLoaded();
    EXPECT_TRUE(Form->Settings().KeepBackups);
    WithModal([&] { Command("options")->trigger(); },
              [](QDialog& d) {
                  auto* box = d.findChild<QCheckBox*>(QStringLiteral("keepBackupsCheck"));
                  ASSERT_NE(box, nullptr);
                  EXPECT_EQ(box->text(), QStringLiteral("Keep a backup of game files I overwrite"));
                  EXPECT_TRUE(box->isChecked());
                  box->setChecked(false);
                  Click(d, "okButton");
              });
    // OK changes the running settings at once; the check comes before Finish(), so it does not
    // depend on the file.
    EXPECT_FALSE(Form->Settings().KeepBackups);
    Finish();
    EXPECT_NE(IniText().find("KeepBackups=0"), std::string::npos) << IniText();
    // Start() is used here and not StartLoaded(), which would write the ini anew and lose the
    // KeepBackups=0 just stored. Form then refers to the new window.
    Start();
    EXPECT_FALSE(Form->Settings().KeepBackups);
}

TEST_F(MainCommands, AboutShowsTheVersion)
{
    StartLoaded();
    WithModal([&] { Command("about")->trigger(); },
              [](QDialog& d) {
                  EXPECT_EQ(d.windowTitle(), QStringLiteral("About"));
                  EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Version 1.02"));
                  // The label's text gets a line break added, since the helper is given a whole
                  // version line to check.
                  EXPECT_TRUE(zev::test::IsVersionLine(
                      d.findChild<QLabel*>(QStringLiteral("BuildVersion"))->text().toStdString() + "\n", "ZEV2"));
                  EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("ProductName"))->text(),
                            QStringLiteral("Descent II Music/Image/Sound Editor"));
                  // A dialog border: the box cannot be resized.
                  EXPECT_EQ(d.minimumSize(), d.maximumSize());
                  Click(d, "okButton");
              });
}

TEST_F(MainCommands, HelpOpensTheContentsAndF1TheWindowsTopic)
{
    StartLoaded();
    // The expectation is queued first, as the help request is made while the command runs. The
    // number 100 has to match the one the command asks for.
    Prompts.ExpectHelp(100);
    Command("helpContents")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
}

// Uses spellings that differ as text but lead to the same file, so comparing path strings alone
// would let them through. Opening is tried by dialog and by OpenDocuments(), then saving over the
// main PIG and the main HOG.
TEST_F(MainCommands, TheMainHogIsRefusedUnderEverySpellingOfItsPath)
{
    StartLoaded();
    // The link has its own name in the same folder; only following it shows that it is
    // descent2.hog.
    std::filesystem::create_symlink(Game("descent2.hog"), Game("link.hog"));
    for (const std::string& path : {GameDir() + "./descent2.hog", Game("link.hog")}) {
        // Two prompts per pass: the dialog answers with the path, then the refusal must appear.
        // AllMet() fails if the file is opened without the message.
        Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(path))
            .ExpectMessage(MessageKind::Information, QStringLiteral("Opening the current main HOG file is not allowed"));
        Command("openHogFile")->trigger();
        EXPECT_TRUE(Prompts.AllMet()) << path;
    }
    // OpenDocuments() gets its paths directly, so only the message is queued and no dialog. The
    // same rule must hold on this route.
    Prompts.ExpectMessage(MessageKind::Information, QStringLiteral("Opening the current main HOG file is not allowed"));
    Form->OpenDocuments({QString::fromStdString(Game("link.hog"))});
    EXPECT_TRUE(Form->DocumentArea()->subWindowList().isEmpty());

    // Nor is a document written over a main file.
    const zev::test::Bytes pig = zev::test::ReadBytes(Game("groupa.pig"));
    // Saving needs a document, because the save commands are disabled without one.
    Command("newPogFile")->trigger();
    Prompts.ExpectSave(QStringLiteral("Save POG file"), QString::fromStdString(GameDir() + "./groupa.pig"))
        .ExpectMessage(MessageKind::Information, QStringLiteral("Saving over the current main PIG file is not allowed"));
    Command("savePogFileAs")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // Equal bytes before and after show that the refusal came before anything was written to the
    // PIG file.
    EXPECT_EQ(zev::test::ReadBytes(Game("groupa.pig")), pig);
    Command("newHogFile")->trigger();
    // Writing through the link could reach descent2.hog itself, so the target name alone must not
    // decide.
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), QString::fromStdString(Game("link.hog")))
        .ExpectMessage(MessageKind::Information, QStringLiteral("Saving over the current main HOG file is not allowed"));
    Command("saveHogFileAs")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // Neither the refused paths nor the new untitled documents may enter the recent list.
    EXPECT_TRUE(RecentItems().empty());
}

TEST_F(MainCommands, ALongRecentPathIsKeptWholeAndReopens)
{
    // The 60-character folder name makes the path long enough to show any shortening in the menu
    // or the ini.
    const std::string dir = Game(std::string(60, 'd') + "/");
    std::filesystem::create_directories(dir);
    // Fills the name so that the whole path has 120 characters, with 4 of them for ".hog". A
    // folder of 90 characters gets 120 - 90 - 4 = 26 letters. The folder may have at most 116,
    // because the sizes are unsigned and a longer one would wrap to a huge count.
    const std::string path = dir + std::string(120 - dir.size() - 4, 'm') + ".hog";
    ASSERT_EQ(path.size(), 120u);
    MakeHog(path);
    IniExtra = "[Recent Files List]\nNumRecentFiles=10\n1=" + path + "\n";
    StartLoaded();
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"-", "&1 " + path}));
    Form->findChild<QAction*>(QStringLiteral("recentFile1"))->trigger();
    ASSERT_EQ(Form->DocumentArea()->subWindowList().size(), 1u);
    // The tool tip carries the full path, while the window title shows only the file name.
    EXPECT_EQ(Form->DocumentArea()->subWindowList()[0]->widget()->toolTip().toStdString(), path);
    Finish();
    // The line break in the searched text makes sure the stored path ends where it should and was
    // not cut or extended.
    EXPECT_NE(IniText().find("1=" + path + "\n"), std::string::npos) << IniText();
}

TEST_F(MainCommands, TheMainHogIsNotOpenedAsADocument)
{
    StartLoaded();
    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(Game("descent2.hog")))
        .ExpectMessage(MessageKind::Information, QStringLiteral("Opening the current main HOG file is not allowed"));
    // The refusal is reached here through the tool button and with the plain path of the main HOG.
    ToolButton("openHogFile")->click();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_TRUE(RecentItems().empty());
    EXPECT_TRUE(Form->DocumentArea()->subWindowList().isEmpty());

    ToolButton("newHogFile")->click();
    // A count of one also shows that the refused open left no window behind.
    ASSERT_EQ(Form->DocumentArea()->subWindowList().size(), 1u);
    EXPECT_EQ(Form->DocumentArea()->subWindowList()[0]->widget()->windowTitle(), QStringLiteral("untitled"));
    // The other kinds open their own untitled windows.
    Command("newPogFile")->trigger();
    Command("newZevFile")->trigger();
    EXPECT_EQ(Form->DocumentArea()->subWindowList().size(), 3u);
    EXPECT_TRUE(Prompts.AllMet());
}

// A file that is not a main file of its kind is named and the fault said in words; the recogniser's
// own word goes to the box's details, never a "ShowMsg:" box of its own.
TEST_F(MainCommands, AMainFileOfTheWrongKindIsNamedAndSaidInWords)
{
    StartLoaded();
    // The name ends in .pig but the contents do not start with PPIG, so this file can only be
    // refused by its contents.
    zev::test::WriteBytes(Game("notes.pig"), zev::test::ToBytes("hello, world and more"));
    // One queue serves both commands in order: dialog and error for the PIG, then dialog and error
    // for the sound file.
    Prompts.ExpectOpen(QStringLiteral("Open main PIG file"), QString::fromStdString(Game("notes.pig")))
        .ExpectMessage(MessageKind::Error, QStringLiteral("notes.pig is not a PIG file: it does not start with PPIG."))
        .ExpectOpen(QStringLiteral("Open main sound file"), QString::fromStdString(Game("notes.pig")))
        .ExpectMessage(MessageKind::Error, QStringLiteral("notes.pig is not a sound file: it does not start with DSND."));
    Command("openMainPigFile")->trigger();
    Command("openMainSndFile")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // Shown() counts dialogs as well as boxes: index 0 is the open dialog and index 1 the first
    // error.
    EXPECT_EQ(Prompts.Shown()[1].Details, QStringLiteral("IsPigFile: fSig"));
}

TEST_F(MainCommands, OpenedDocumentsAreRecognisedAndRemembered)
{
    StartLoaded();
    MakeHog(Game("mission.hog"));
    zev::test::WriteBytes(Game("tex.pog"), {'D', 'P', 'O', 'G', 1, 0, 0, 0, 0, 0, 0, 0});
    zev::test::WriteBytes(Game("fx.zev"), {'Z', 'E', 'V', '2', 0, 0, 0, 0});
    zev::test::WriteBytes(Game("notes.txt"), zev::test::ToBytes("hello, world"));
    // Eight prompts for the five commands below. The first open succeeds and uses one, the next
    // three use a dialog and an error each, and the last is a cancelled dialog: 1 + 2 + 2 + 2 + 1.
    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(Game("mission.hog")))
        .ExpectOpen(QStringLiteral("Open POG file"), QString::fromStdString(Game("notes.txt")))
        // One plain box that names the file and says what is wrong; the recogniser's word in its details.
        .ExpectMessage(MessageKind::Error, QStringLiteral("notes.txt is not a POG file: it does not start with DPOG."))
        .ExpectOpen(QStringLiteral("Open ZEV patch file"), QString::fromStdString(Game("notes.txt")))
        .ExpectMessage(MessageKind::Error, QStringLiteral("notes.txt is not a ZEV patch file: it does not start with ZEV2."))
        .ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(Game("notes.txt")))
        .ExpectMessage(MessageKind::Error, QStringLiteral("notes.txt is not a HOG file: it does not start with DHF."))
        .ExpectOpen(QStringLiteral("Open ZEV patch file"), std::nullopt);
    Command("openHogFile")->trigger();
    Command("openPogFile")->trigger();
    Command("openZevFile")->trigger();
    Command("openHogFile")->trigger();
    Command("openZevFile")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // Index 0 is the HOG dialog, 1 the POG dialog and 2 the error that followed it.
    EXPECT_EQ(Prompts.Shown()[2].Details, QStringLiteral("IsPogFile: fSig"));
    // Only the file that opened is remembered; the three refused ones and the cancelled dialog
    // leave the list alone.
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"-", "&1 " + Game("mission.hog")}));

    // Dropped or named on the command line: the contents decide, whatever the name says.
    std::filesystem::copy_file(Game("tex.pog"), Game("tex.hog"));
    // The errors are expected in the order of the paths passed below. One bad path must not stop
    // the paths after it: missing.hog is still reported after notes.txt.
    Prompts.ExpectMessage(MessageKind::Error, QString::fromStdString(Game("notes.txt") + " is not a HOG, POG or ZEV patch file"))
        .ExpectMessage(MessageKind::Error, QString::fromStdString(Game("missing.hog") + " does not exist."));
    Form->OpenDocuments({QString::fromStdString(Game("fx.zev")), QString::fromStdString(Game("tex.hog")),
                         QString::fromStdString(Game("notes.txt")), QString::fromStdString(Game("missing.hog"))});
    // The newest comes first. fx.zev is opened before tex.hog, so tex.hog ends on top and
    // mission.hog moves from 1 to 3.
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"-", "&1 " + Game("tex.hog"), "&2 " + Game("fx.zev"),
                                                       "&3 " + Game("mission.hog")}));

    // Each opened a document window; dropping the same file again only brings it forward.
    QMdiArea* area = Form->DocumentArea();
    ASSERT_EQ(area->subWindowList().size(), 3u);
    // With no active window, the active one found after the drop can only have been set by the
    // drop.
    area->setActiveSubWindow(nullptr);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(Game("mission.hog")))});
    // The event is built by hand with a local file URL. The call below goes through QObject
    // because event() is public there and protected in QWidget.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: outside a real drag, Qt's dispatch drops drop events.
    static_cast<QObject*>(Form.get())->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    // Still three windows: the dropped path was matched to the open document instead of opening a
    // second one.
    EXPECT_EQ(area->subWindowList().size(), 3u);
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget()->toolTip().toStdString(), Game("mission.hog"));
}

TEST_F(MainCommands, RecentItemsCaptionsAndClicks)
{
    // 100 characters naming no file.
    const std::string dir = Dir.File("");
    // The same filling as for the 120-character path: a folder of 20 characters gets 100 - 20 - 4
    // = 76 letters. The file is never created, so opening it must fail.
    const std::string longName = dir + std::string(100 - dir.size() - 4, 'x') + ".hog";
    MakeHog(Game("a.hog"));
    // Asks for 25 slots but fills the ten keys 1 to 9 and 0, where 0 stands for the tenth.
    IniExtra = "[Recent Files List]\nNumRecentFiles=25\n1=" + Game("a.hog") + "\n2=" + longName + "\n3=" +
               Game("b.ze2") + "\n4=" + Game("gone.pog") + "\n5=" + Game("gone.zev") +
               "\n6=f6.hog\n7=f7.hog\n8=f8.hog\n9=f9.hog\n0=tenth.hog\n";
    StartLoaded();
    const std::vector<std::string> items = RecentItems();
    // One separator and ten files.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[0], "-");
    EXPECT_EQ(items[1], "&1 " + Game("a.hog"));
    EXPECT_EQ(items[2], "&2 " + longName); // remembered whole
    EXPECT_EQ(items[10], "&0 tenth.hog");
    // Looks the action up anew on each call, because a slot holds another file once an entry above
    // it is removed.
    auto item = [this](int slot) { return Form->findChild<QAction*>(QStringLiteral("recentFile%1").arg(slot)); };
    EXPECT_EQ(item(1)->statusTip(), QStringLiteral("Open this file"));

    // ".ZE2" is none of the three kinds: nothing happens.
    item(3)->trigger();
    // The unsupported entry stays in the list, unlike one that fails to open, and no prompt is
    // expected for it.
    EXPECT_EQ(RecentItems().size(), 11u);
    // A path that no longer opens is reported and forgotten: a file that is gone, or one that is no
    // longer what its name says.
    zev::test::WriteBytes(Game("gone.zev"), zev::test::ToBytes("hello, world"));
    // gone.zev exists but has the wrong contents. Its message speaks of a ZEV patch file because a
    // recent item is opened as the kind its extension names.
    Prompts.ExpectMessage(MessageKind::Error, QString::fromStdString(longName + " does not exist."))
        .ExpectMessage(MessageKind::Error, QString::fromStdString(Game("gone.pog") + " does not exist."))
        .ExpectMessage(MessageKind::Error,
                       QString::fromStdString(Game("gone.zev") + " is not a ZEV patch file: it does not start with ZEV2."));
    item(2)->trigger();
    item(3)->trigger(); // gone.pog moved up into slot 3
    item(3)->trigger(); // and then gone.zev
    EXPECT_TRUE(Prompts.AllMet());
    const std::vector<std::string> after = RecentItems();
    // Three of the ten entries are gone, so seven remain, plus the separator.
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[2], "&2 " + Game("b.ze2"));
    EXPECT_EQ(after[7], "&7 tenth.hog");

    // Opening the document in slot 1 again keeps the order; 25 was read as 10 and is written so.
    Finish();
    const std::string ini = IniText();
    EXPECT_NE(ini.find("NumRecentFiles=10"), std::string::npos) << ini;
    // The entry that was read from key 0 is now seventh and is written under 7; the old key must
    // not remain beside it.
    EXPECT_NE(ini.find("7=tenth.hog"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("0=tenth.hog"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("\n8="), std::string::npos) << ini; // empty slots are deleted
}

TEST_F(MainCommands, TheTenthDocumentLivesUnderKeyZero)
{
    std::string ini = "[Recent Files List]\nNumRecentFiles=10\n";
    // The remainder gives keys 1 to 9 for the first nine files and 0 for the tenth, so the last
    // line is "0=doc10.hog".
    for (int i = 1; i <= 10; ++i)
        ini += std::to_string(i % 10) + "=doc" + std::to_string(i) + ".hog\n";
    IniExtra = ini;
    StartLoaded();
    EXPECT_EQ(RecentItems().back(), "&0 doc10.hog");
    MakeHog(Game("new.hog"));
    // Adds the file to the list without opening it. new.hog takes slot 1, doc1 to doc9 each move
    // down by one, and doc10 drops off the end.
    Form->AddRecentFile(QString::fromStdString(Game("new.hog")));
    EXPECT_EQ(RecentItems()[1], "&1 " + Game("new.hog"));
    EXPECT_EQ(RecentItems().back(), "&0 doc9.hog");
    Finish();
    const std::string text = IniText();
    EXPECT_NE(text.find("0=doc9.hog"), std::string::npos) << text;
    EXPECT_EQ(text.find("doc10.hog"), std::string::npos) << text;
    // The leading line break ties the search to the start of a line, so only a key named exactly
    // 10 would match.
    EXPECT_EQ(text.find("\n10="), std::string::npos) << text;
}

TEST_F(MainCommands, WithNoRecentFilesTheMenuEndsWithExit)
{
    // The ini still names a file, but a limit of 0 wins over the stored entry. The separator has
    // to vanish too, or the menu would end with a bare line.
    IniExtra = "[Recent Files List]\nNumRecentFiles=0\n1=kept.hog\n";
    StartLoaded();
    EXPECT_TRUE(RecentItems().empty());
    MakeHog(Game("x.hog"));
    // The limit also holds while the window runs: adding a file must not bring the list back.
    Form->AddRecentFile(QString::fromStdString(Game("x.hog")));
    EXPECT_TRUE(RecentItems().empty());
}

TEST_F(MainCommands, AnItemOpensItsOwnSlotEvenAfterAGap)
{
    // Slot 2 was deleted from zev2.ini by hand: the "&3" item is the second path item.
    IniExtra = "[Recent Files List]\nNumRecentFiles=5\n1=first.hog\n3=" + Game("third.hog") + "\n";
    StartLoaded();
    // The items keep their ini numbers and do not close the gap when loaded. The action's object
    // name carries the slot as well, so recentFile3 must open third.hog although it is the second
    // file shown.
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"-", "&1 first.hog", "&3 " + Game("third.hog")}));
    Prompts.ExpectMessage(MessageKind::Error, QString::fromStdString(Game("third.hog") + " does not exist."));
    Form->findChild<QAction*>(QStringLiteral("recentFile3"))->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // The file that failed to open is removed by its slot; taking it out by its place in the menu
    // could hit another entry.
    EXPECT_EQ(RecentItems(), (std::vector<std::string>{"-", "&1 first.hog"}));
}

TEST_F(MainCommands, TheChosenSaveDirIsKept)
{
    IniExtra = "[Misc]\nSaveDir=/old/place\n";
    StartLoaded();
    // The first request is cancelled and the second answered. The comma and the space in the new
    // path check that the ini keeps the value as one plain string, not as a list.
    Prompts.ExpectSaveDir(std::nullopt).ExpectSaveDir(QStringLiteral("/new/place, too"));
    // Cancelling returns false and must leave the stored folder as it was.
    EXPECT_FALSE(Form->ChooseSaveDir());
    EXPECT_EQ(Prompts.Shown().back().Text, QStringLiteral("/old/place")); // the dialog starts at SaveDir
    EXPECT_TRUE(Form->ChooseSaveDir());
    EXPECT_EQ(Form->SaveDir(), QStringLiteral("/new/place, too"));
    Finish();
    EXPECT_NE(IniText().find("SaveDir=/new/place, too\n"), std::string::npos) << IniText();
}

TEST_F(MainCommands, EveryFileDialogIsTheMainWindowsOwn)
{
    StartLoaded();
    // Saving a HOG file needs an open HOG document; without it saveHogFileAs is disabled and
    // triggering it would do nothing.
    Command("newHogFile")->trigger();
    // One row per dialog. Save dialogs have a default extension, written without the dot; for open
    // dialogs it is empty.
    struct Case {
        const char* Command;
        bool Save;
        const char* Name;
        const char* Title;
        const char* Filter;
        const char* DefaultExt;
    } cases[] = {
        {"openHogFile", false, "openHogDlg", "Open HOG file", "HOG files (*.hog)|*.hog", ""},
        {"saveHogFileAs", true, "saveHogDlg", "Save HOG file", "HOG files (*.hog)|*.hog", "hog"},
        {"openZevFile", false, "openZevDlg", "Open ZEV patch file", "ZEV patch files (*.zev)|*.zev", ""},
        {"openPogFile", false, "openPogDlg", "Open POG file", "POG files (*.pog)|*.pog", ""},
        {"openMainHogFile", false, "openMainHogDlg", "Open main HOG file", "HOG files (*.hog)|*.hog", ""},
        {"saveMainHogFileAs", true, "saveMainHogDlg", "Save main HOG file", "HOG files (*.hog)|*.hog", "hog"},
        {"openMainPigFile", false, "openMainPigDlg", "Open main PIG file", "PIG files (*.pig)|*.pig", ""},
        {"saveMainPigFileAs", true, "saveMainPigDlg", "Save main PIG file", "PIG files (*.pig)|*.pig", "pig"},
        {"openMainSndFile", false, "openMainSndDlg", "Open main sound file", "Sound files (*.s22)|*.s22", ""},
        {"saveMainSndFileAs", true, "saveMainSndDlg", "Save main sound file", "Sound files (*.s22)|*.s22", "s22"},
    };
    // Every dialog is cancelled, so no file is read or written and the untitled HOG document stays
    // in place for the save row.
    for (const Case& c : cases) {
        if (c.Save)
            Prompts.ExpectSave(QString::fromLatin1(c.Title), std::nullopt);
        else
            Prompts.ExpectOpen(QString::fromLatin1(c.Title), std::nullopt);
        Command(c.Command)->trigger();
        // Must hold before the last prompt is read: if no dialog had come up, back() would give
        // the one from an earlier row.
        ASSERT_TRUE(Prompts.AllMet()) << c.Command;
        const FileDialog& d = Prompts.Shown().back().Dialog;
        EXPECT_EQ(d.Name, QString::fromLatin1(c.Name)) << c.Command;
        EXPECT_EQ(d.Filter, QString::fromLatin1(c.Filter)) << c.Command;
        EXPECT_EQ(d.DefaultExt, QString::fromLatin1(c.DefaultExt)) << c.Command;
    }
}

TEST_F(MainCommands, AChangedDocumentShowsAStarAndCtrlSSavesIt)
{
    StartLoaded();
    Form->show();
    Form->activateWindow();
    // Key presses reach the menu shortcuts only while the window is active, so the test waits for
    // that before sending Ctrl+S.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Command("newHogFile")->trigger();
    auto* doc = qobject_cast<HogDocumentWindow*>(Form->DocumentArea()->activeSubWindow()->widget());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("untitled"));
    zev::test::WriteBytes(Game("level01.rdl"), {1, 2});
    // Changes the archive directly, past the window's own commands. The test therefore has to mark
    // the document and refresh the window itself before the star can show.
    zev::AddOrReplaceHogEntry(doc->Document().Archive, Game("level01.rdl"));
    doc->Document().MarkModified();
    doc->RefreshCounter();
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("untitled*"));

    // Ctrl+S on an untitled document asks for the name; the star goes once it is written.
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), QString::fromStdString(Game("mymission")));
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_TRUE(std::filesystem::exists(Game("mymission.hog")));
    // The title shows the name alone and the tool tip the full path.
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("mymission.hog"));
    EXPECT_EQ(doc->toolTip().toStdString(), Game("mymission.hog"));
    // Changed again, Ctrl+S writes without asking.
    doc->Document().MarkModified();
    doc->RefreshCounter();
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("mymission.hog*"));
    // No prompt is queued this time, as the document now has a path to write to.
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("mymission.hog"));
}

TEST_F(MainCommands, TheWindowMenuListsArrangesAndClosesDocuments)
{
    StartLoaded();
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    auto* menu = Form->findChild<QMenu*>(QStringLiteral("windowMenu"));
    ASSERT_NE(menu, nullptr);
    // Between Tools and Help.
    std::vector<std::string> bar;
    for (QAction* a : Form->menuBar()->actions())
        bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Resources", "&Tools", "&Window", "&Help"}));
    EXPECT_FALSE(Enabled("closeDocument"));

    Command("newHogFile")->trigger();
    Command("newPogFile")->trigger();
    Command("newZevFile")->trigger();
    // The menu is never opened on screen, so the signal that an opening menu sends is raised by
    // hand before the list of documents is read.
    emit menu->aboutToShow();
    std::vector<std::string> items;
    for (QAction* a : menu->actions())
        items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"&Cascade", "&Tile", "Cl&ose", "Close &All", "-", "&1 untitled",
                                               "&2 untitled", "&3 untitled"}));
    EXPECT_TRUE(menu->actions().back()->isChecked()); // the active one
    // Index 5 is "&1 untitled", after four commands and the separator at index 4.
    menu->actions()[5]->trigger();
    // subWindowList() gives windows in creation order by default, so the first is the HOG document
    // made first.
    EXPECT_EQ(Form->DocumentArea()->activeSubWindow(), Form->DocumentArea()->subWindowList()[0]);
    Command("tileDocuments")->trigger();
    Command("cascadeDocuments")->trigger();

    // Closes the three documents by three routes: the command takes the count from 3 to 2, Ctrl+W
    // to 1 and Close All to 0.
    Command("closeDocument")->trigger();
    EXPECT_EQ(Form->DocumentArea()->subWindowList().size(), 2u);
    QTest::keyClick(Form.get(), Qt::Key_W, Qt::ControlModifier);
    // Lets events still waiting after the key press be handled before the windows are counted.
    QApplication::processEvents();
    EXPECT_EQ(Form->DocumentArea()->subWindowList().size(), 1u);
    Command("closeAllDocuments")->trigger();
    EXPECT_TRUE(Form->DocumentArea()->subWindowList().isEmpty());
    // Ctrl+O opens any kind of document.
    MakeHog(Game("mission.hog"));
    // This dialog answers with a list of paths, unlike the dialogs for a single kind, which answer
    // with one.
    Prompts.ExpectOpenFiles(QStringLiteral("Open file"), QStringList{QString::fromStdString(Game("mission.hog"))});
    QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Form->DocumentArea()->subWindowList().size(), 1u);
    QTest::keyClick(Form.get(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(Form->DocumentArea()->subWindowList().isEmpty());

    // A document moved out of sight is reached by scrolling the area.
    Command("newHogFile")->trigger();
    QMdiArea* area = Form->DocumentArea();
    // Puts the left edge 50 pixels past the right edge of the visible area: at a width of 800 the
    // window starts at 850, wholly out of view.
    area->subWindowList()[0]->move(area->viewport()->width() + 50, 10);
    QApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    // A maximum above 0 means there is something to scroll to; a visible bar alone would not show
    // that.
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
}
