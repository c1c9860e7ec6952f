// Start-up as the user meets it: which dialogs and messages appear, what the status lines say,
// which commands are usable, where the window is.
#include "MainWindowFixture.h"

#include "core/images/ImageFixtures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QTimer>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <filesystem>

using namespace zev::editor;
using namespace zev::editor::test;

namespace {

// The available geometry leaves out areas such as task bars, so it can be smaller than the screen
// and need not begin at 0,0. Bounds are therefore compared with its corner and size, not with
// fixed numbers.
QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Command object names grouped by the main file they depend on. Each group is expected to be
// usable exactly when its file is loaded, so a new command that needs a main file belongs in the
// matching list.
const char* const HogCommands[] = {"hogManager", "musicManager", "saveMainHogFileAs"};
const char* const PigCommands[] = {"imageManager", "saveMainPigFileAs"};
const char* const SndCommands[] = {"soundManager", "saveMainSndFileAs"};

// With no main file to be found, each is asked for; the user cancels each dialog.
void ExpectEveryMainFileAskedForAndCancelled(ScriptedPrompts& prompts)
{
    // Each std::nullopt stands for a cancelled dialog, and each cancel is followed by its own
    // message. Dialogs and messages therefore alternate: the dialogs are prompts 0, 2 and 4 and
    // the messages 1, 3 and 5. The tests that index Shown() rely on this order.
    prompts.ExpectOpen(QStringLiteral("Open main HOG file"), std::nullopt)
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main HOG file not loaded!"))
        .ExpectOpen(QStringLiteral("Open main PIG file"), std::nullopt)
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main PIG file not loaded!"))
        .ExpectOpen(QStringLiteral("Open main sound file"), std::nullopt)
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main sound file not loaded!"));
}

} // namespace

TEST_F(MainWindowTest, WithoutSettingsTheWindowFillsTheScreenAndAsksForEveryMainFile)
{
    // The script has to be complete before Start(), because the prompts come up while the window
    // is starting.
    ExpectEveryMainFileAskedForAndCancelled(Prompts);
    MainWindow& form = Start();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(form.pos(), Screen().topLeft());
    EXPECT_EQ(form.size(), Screen().size());

    EXPECT_EQ(Status("hogStatus"), QStringLiteral("Main HOG file: (not loaded)"));
    EXPECT_EQ(Status("pigStatus"), QStringLiteral("Main PIG file: (not loaded)"));
    EXPECT_EQ(Status("soundStatus"), QStringLiteral("Main sound file: (not loaded)"));
    // No dialog is scripted for the hoard file: when it is absent, its status line is the one
    // place that tells the user.
    EXPECT_EQ(Status("hoardStatus"), QStringLiteral("Hoard HAM file: (not loaded)"));
    for (const char* c : HogCommands)
        EXPECT_FALSE(Enabled(c)) << c;
    for (const char* c : PigCommands)
        EXPECT_FALSE(Enabled(c)) << c;
    for (const char* c : SndCommands)
        EXPECT_FALSE(Enabled(c)) << c;
    // What needs no main file works.
    for (const char* c : {"newHogFile", "openHogFile", "openMainHogFile", "openMainPigFile", "openMainSndFile",
                          "options", "helpContents", "about", "exitProgram"})
        EXPECT_TRUE(Enabled(c)) << c;
    // The open dialogs are the ones the user knows.
    const auto& shown = Prompts.Shown();
    // The checks below index up to 4, so a shorter list must end the test here instead of reading
    // past its end.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0].Dialog.Filter, QStringLiteral("HOG files (*.hog)|*.hog"));
    EXPECT_EQ(shown[2].Dialog.Filter, QStringLiteral("PIG files (*.pig)|*.pig"));
    EXPECT_EQ(shown[4].Dialog.Filter, QStringLiteral("Sound files (*.s22)|*.s22"));
    EXPECT_EQ(shown[0].Dialog.Name, QStringLiteral("openMainHogDlg"));
    EXPECT_EQ(shown[2].Dialog.Name, QStringLiteral("openMainPigDlg"));
    EXPECT_EQ(shown[4].Dialog.Name, QStringLiteral("openMainSndDlg"));

    // The settings are read after Finish(), which ends the run and leaves the defaults written
    // out. Maximized=0 is expected even though the window covers the whole available screen:
    // filling it by size is not the maximised state.
    Finish();
    const std::string ini = IniText();
    for (const char* line : {"Animate=1", "NoPogCompression=1", "NumRecentFiles=10", "Maximized=0"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(MainWindowTest, FindsEveryMainFileBesideTheHogInAnyLetterCase)
{
    // The names mix upper and lower case on purpose. On a case-sensitive file system a search for
    // one fixed spelling would miss them, and the status lines must show each name as it is spelt
    // on disk.
    MakeHog(Game("Descent2.HOG"));
    MakePig(Game("GROUPA.PIG"));
    MakeSnd(Game("DESCENT2.S22"));
    MakeSnd(Game("DESCENT2.S11"));
    MakeHoard(Game("Hoard.Ham"));
    // Only the HOG is named in the settings. The PIG, both sound files and the hoard file have to
    // be found through its folder.
    WriteIni("[Descent Files]\nMainHOG=" + Game("Descent2.HOG") + "\n");
    Start();
    EXPECT_TRUE(Prompts.Shown().empty());
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + Game("Descent2.HOG") + " (version 1.x)");
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Game("GROUPA.PIG") + " (version 1.x)");
    EXPECT_EQ(Status("soundStatus").toStdString(), "Main sound file: " + Game("DESCENT2.S22") + " (version 1.x)");
    EXPECT_EQ(Status("hoardStatus").toStdString(), "Hoard HAM file: " + Game("Hoard.Ham") + " (version 1.2)");
    for (const char* c : HogCommands)
        EXPECT_TRUE(Enabled(c)) << c;
    for (const char* c : PigCommands)
        EXPECT_TRUE(Enabled(c)) << c;
    for (const char* c : SndCommands)
        EXPECT_TRUE(Enabled(c)) << c;
    // The settings name no game folder, just the HOG's full path, so the folder has to come from
    // there.
    EXPECT_EQ(Form->GameDir().toStdString(), GameDir());
    // A letter that names no main file changes no line and no command.
    Form->ShowMainFileStatus('X', false);
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + Game("Descent2.HOG") + " (version 1.x)");
    EXPECT_EQ(Status("hoardStatus").toStdString(), "Hoard HAM file: " + Game("Hoard.Ham") + " (version 1.2)");
    for (const char* c : HogCommands)
        EXPECT_TRUE(Enabled(c)) << c;

    // Paths that were found, not configured, are saved as well. The S11 file goes under MainSND1
    // and the S22 file under MainSND2, although the status line names just the S22.
    Finish();
    const std::string ini = IniText();
    for (const std::string& line : {"MainHOG=" + Game("Descent2.HOG"), "MainPIG=" + Game("GROUPA.PIG"),
                                   "MainSND1=" + Game("DESCENT2.S11"), "MainSND2=" + Game("DESCENT2.S22"),
                                   "HoardHAM=" + Game("Hoard.Ham")})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(MainWindowTest, WithBothPathsEmptyTheChosenHogsFolderIsSearched)
{
    // The trailing slash matters, as file names are appended to this string directly. The folder
    // is a separate one, so nothing in it can be found before the user picks the HOG.
    const std::string other = Dir.File("elsewhere/");
    std::filesystem::create_directories(other);
    MakeHog(other + "descent2.hog");
    MakePig(other + "groupa.pig");
    MakeSnd(other + "descent2.s22");
    MakeSnd(other + "descent2.s11");
    // One dialog is the whole script. The PIG and the sound files must then load from the chosen
    // HOG's folder without a question of their own.
    Prompts.ExpectOpen(QStringLiteral("Open main HOG file"), QString::fromStdString(other + "descent2.hog"));
    Start();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + other + "groupa.pig (version 1.x)");
    EXPECT_EQ(Status("soundStatus").toStdString(), "Main sound file: " + other + "descent2.s22 (version 1.x)");
    // No hoard file there: nothing is said.
    EXPECT_EQ(Status("hoardStatus"), QStringLiteral("Hoard HAM file: (not loaded)"));
}

TEST_F(MainWindowTest, CancellingTheHogDialogGoesOnWithThePig)
{
    MakePig(Game("groupa.pig"));
    // Both configured paths are bad in different ways: the PIG's folder was never created, and the
    // sound path names a file that exists but is a PIG. The first leads straight to a dialog, the
    // second first gives a message about the signature and then a dialog.
    WriteIni("[Descent Files]\nMainPIG=" + Dir.File("nowhere/") + "groupa.pig\nMainSND2=" + Game("groupa.pig") + "\n");
    // MainPig has a folder, so the HOG is looked for there first, then asked for.
    Prompts.ExpectOpen(QStringLiteral("Open main HOG file"), std::nullopt)
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main HOG file not loaded!"))
        .ExpectOpen(QStringLiteral("Open main PIG file"), QString::fromStdString(Game("groupa.pig")))
        .ExpectShowMsg(QStringLiteral("IsSndFile: fSig")) // the PIG named as the sound file
        .ExpectOpen(QStringLiteral("Open main sound file"), std::nullopt)
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main sound file not loaded!"));
    Start();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Status("hogStatus"), QStringLiteral("Main HOG file: (not loaded)"));
    for (const char* c : HogCommands)
        EXPECT_FALSE(Enabled(c)) << c;
    // The PIG loads and its command is usable although the HOG is missing, so the main files do
    // not depend on one another.
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Game("groupa.pig") + " (version 1.x)");
    EXPECT_TRUE(Enabled("imageManager"));
}

TEST_F(MainWindowTest, AChosenFileThatIsRefusedCountsAsCancelled)
{
    MakePig(Game("groupa.pig"));
    // The user picks a PIG as the HOG. It is refused with the same message as a cancel, and its
    // folder is not taken over either: the PIG dialog still follows, although groupa.pig lies
    // right beside the refused file.
    Prompts.ExpectOpen(QStringLiteral("Open main HOG file"), QString::fromStdString(Game("groupa.pig")))
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main HOG file not loaded!"))
        .ExpectOpen(QStringLiteral("Open main PIG file"), std::nullopt)
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main PIG file not loaded!"))
        .ExpectOpen(QStringLiteral("Open main sound file"), std::nullopt)
        .ExpectMessage(MessageKind::Information, QStringLiteral("Main sound file not loaded!"));
    Start();
    EXPECT_TRUE(Prompts.AllMet());
}

TEST_F(MainWindowTest, AMissingPartnerOfTheSoundFileIsReported)
{
    MakeHog(Game("descent2.hog"));
    MakePig(Game("groupa.pig"));
    // Only the S22 half of the pair is made. The sound file counts as loaded only with its S11
    // partner beside it.
    MakeSnd(Game("descent2.s22"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    // The warning takes the place of the open dialog: the sound file was found, so the user is
    // told what is missing and not asked to locate it.
    Prompts.ExpectMessage(MessageKind::Warning,
                          QString::fromStdString("Sound file " + Game("descent2.s11") + " missing!"));
    Start();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Status("soundStatus"), QStringLiteral("Main sound file: (not loaded)"));
    EXPECT_FALSE(Enabled("soundManager"));
}

TEST_F(MainWindowTest, WithoutTheDescriptionFileStartUpStops)
{
    std::filesystem::remove(Dir.File("program/zev2.dat"));
    // No text is given for the box here; its wording is checked below, where it must name the
    // file.
    Prompts.ExpectErrorBox(std::nullopt);
    Start();
    EXPECT_TRUE(Prompts.AllMet());
    // Exactly one prompt means that start-up ended at the error. Had it gone on, the dialogs for
    // the main files would have followed, as there are none in the game folder. The assertion also
    // guards the index on the next line.
    ASSERT_EQ(Prompts.Shown().size(), 1u);
    EXPECT_TRUE(Prompts.Shown()[0].Text.contains(QStringLiteral("zev2.dat"))) << Prompts.Shown()[0].Text.toStdString();
    EXPECT_EQ(Status("hogStatus"), QStringLiteral("Main HOG file: (not loaded)"));
}

TEST_F(MainWindowTest, WindowBoundsAreKeptOnTheScreen)
{
    const QRect s = Screen();
    // Left, Top, Width and Height are what zev2.ini says; Expected is where the window must end
    // up, measured from the corner of the available screen. On a screen 1000 wide, the second case
    // asks for left 100 and width 1000 and gets width 900. The first is moved right from -50 to 0
    // with its width kept, and the third is moved up to the top with its height kept.
    struct Case {
        int Left, Top, Width, Height;
        QRect Expected;
    } cases[] = {
        {-50, 10, 300, 200, QRect(0, 10, 300, 200)},
        {100, 0, s.width(), 200, QRect(100, 0, s.width() - 100, 200)},
        {10, s.height() + 5, 300, s.height(), QRect(10, 0, 300, s.height())},
    };
    // With all main files in place no dialog interrupts the three starts.
    MakeMainFiles();
    for (const Case& c : cases) {
        // The settings are written anew for each case because the run before has saved its own
        // bounds over them.
        WriteIni("[Position]\nLeft=" + std::to_string(c.Left) + "\nTop=" + std::to_string(c.Top) +
                 "\nWidth=" + std::to_string(c.Width) + "\nHeight=" + std::to_string(c.Height) +
                 "\n[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        MainWindow& form = Start();
        // Subtracting the screen's corner keeps the comparison valid where the available area does
        // not begin at 0,0.
        EXPECT_EQ(QRect(form.pos() - s.topLeft(), form.size()), c.Expected) << c.Left << "," << c.Top;
        Finish();
    }
    // What is written back is where the window was.
    const std::string ini = IniText();
    // These are the values of the last case. Top is 0 and no longer the screen height plus 5, so
    // the corrected position is saved and not the one that was read.
    EXPECT_NE(ini.find("Left=10"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Top=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Width=300"), std::string::npos) << ini;
}

TEST_F(MainWindowTest, LoadsTheDemoFiles)
{
    ZEV_REQUIRE_REALDATA();
    // The files are copied into the test's own game folder, so the run works on copies. A failed
    // copy ends the test here, before start-up could ask for the missing files.
    ASSERT_TRUE(CopyDemoFiles(GameDir()));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    EXPECT_TRUE(Prompts.Shown().empty());
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + Game("descent2.hog") + " (version 1.x)");
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Game("groupa.pig") + " (version 1.x)");
    EXPECT_EQ(Status("soundStatus").toStdString(), "Main sound file: " + Game("descent2.s22") + " (version 1.x)");
    // The demo has no hoard file, which must leave the line as it is without a prompt.
    EXPECT_EQ(Status("hoardStatus"), QStringLiteral("Hoard HAM file: (not loaded)"));
}

TEST_F(MainWindowTest, TheSplashShowsTheVersionUntilHalfASecondAfterStartUp)
{
    MakeMainFiles();
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    // The argument turns the splash on.
    MainWindow& form = Start(true);
    ASSERT_TRUE(form.SplashShown());
    // The splash is looked up among the application's top-level windows by its object name, and
    // only a visible one counts.
    QWidget* splash = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("SplashScreen") && w->isVisible())
            splash = w;
    ASSERT_NE(splash, nullptr);
    // With this size the middle is at 161 across and 106 down, so the label must start beyond both
    // to be in the lower right.
    EXPECT_EQ(splash->size(), QSize(322, 212));
    auto* version = splash->findChild<QLabel*>(QStringLiteral("versionLabel"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("1.02"));
    EXPECT_GT(version->x(), splash->width() / 2); // lower right
    EXPECT_GT(version->y(), splash->height() / 2);

    auto* timer = form.findChild<QTimer*>(QStringLiteral("splashTimer"));
    ASSERT_NE(timer, nullptr);
    // The timer must already be running when Start() returns, since it is what takes the splash
    // away. Single shot means it fires once.
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);
    // Restarting with 0 replaces the interval of 500, so the timeout comes on the next pass
    // through the events.
    timer->start(0); // the tick, without waiting for it
    // The passes are limited to 100, so a splash that never goes away fails the test instead of
    // hanging it.
    for (int i = 0; i < 100 && form.SplashShown(); ++i)
        QApplication::processEvents();
    // processEvents() called from here does not carry out deleteLater() requests, so they are
    // delivered explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form.SplashShown());
}

TEST_F(MainWindowTest, BeforeTheFirstQuestionTheSplashStepsAsideAndTheWindowIsUp)
{
    bool splashSeen = false;
    bool windowSeen = false;
    bool first = true;
    // The observer runs as each prompt is shown, which is the one moment to see what is on the
    // screen behind it. Only the first prompt is looked at, because the splash must already be
    // gone by then.
    Prompts.SetObserver([&](const ScriptedPrompts::ShownPrompt&) {
        if (!first)
            return;
        first = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The results are gathered with |= because the loop visits every top-level window; a
            // plain assignment would keep just the answer for the last one.
            splashSeen |= w->objectName() == QStringLiteral("SplashScreen") && w->isVisible();
            windowSeen |= w->objectName() == QStringLiteral("MainWindow") && w->isVisible();
        }
    });
    ExpectEveryMainFileAskedForAndCancelled(Prompts);
    MainWindow& form = Start(true, true);
    // The observer refers to local variables while Prompts outlives this function, so it is
    // removed before they go out of scope.
    Prompts.SetObserver({});
    // If no prompt had come up, splashSeen would be false for the wrong reason. This proves that
    // the observer ran.
    EXPECT_FALSE(first);
    EXPECT_FALSE(splashSeen);
    EXPECT_TRUE(windowSeen);
    EXPECT_FALSE(form.SplashShown());
    // The dialogs say what they want.
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Hint, QStringLiteral("Locate DESCENT2.HOG in your Descent II folder"));
    // The indexes step by two because a "not loaded" message follows each cancelled dialog.
    EXPECT_EQ(Prompts.Shown()[2].Dialog.Hint, QStringLiteral("Locate GROUPA.PIG in your Descent II folder"));
    EXPECT_EQ(Prompts.Shown()[4].Dialog.Hint, QStringLiteral("Locate DESCENT2.S22 in your Descent II folder"));
}

TEST_F(MainWindowTest, TheStatusBarStaysOnTheScreenAtDefaultMaximisedAndRestoredSizes)
{
    MakeMainFiles();
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    MainWindow& form = Start(false, true);
    auto* bar = form.findChild<QStatusBar*>(QStringLiteral("mainStatusBar"));
    ASSERT_NE(bar, nullptr);
    // Pending events are handled first, so that the layout and any change of size have taken
    // effect before measuring. The bar is converted to global coordinates to compare it with the
    // screen, and frameGeometry() takes in the title bar and borders, which size() leaves out.
    auto onScreen = [&] {
        QApplication::processEvents();
        const QRect r(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        return bar->isVisible() && Screen().contains(r) && Screen().contains(form.frameGeometry());
    };
    EXPECT_TRUE(onScreen()) << "default";
    form.showMaximized();
    EXPECT_TRUE(onScreen()) << "maximised";
    form.showNormal();
    EXPECT_TRUE(onScreen()) << "restored";
    // A window shown again partly off the screen comes back whole.
    form.hide();
    // QRect::right() is left plus width minus 1. On a screen 1000 wide starting at 0 the window is
    // placed at 899, so only 101 of its 1000 columns are on the screen.
    form.setGeometry(Screen().right() - 100, Screen().top(), Screen().width(), Screen().height());
    form.show();
    QTest::qWait(1); // the deferred fit
    EXPECT_TRUE(onScreen()) << "moved off";
}

TEST_F(MainWindowTest, ZevIniIsWrittenBackWithEveryKey)
{
    MakeMainFiles();
    // The input mixes what must survive untouched (a comment, a value with a comma, MainHAM, an
    // unrelated section) with what must change: several keys are absent, and recent file 4 lies
    // beyond NumRecentFiles=3.
    WriteIni("; my notes\n[Position]\nLeft=10\nTop=20\nWidth=300\nHeight=200\n[Misc]\nAnimate=0\nSaveDir=/out, with a comma\n"
             "[Recent Files List]\nNumRecentFiles=3\n1=a.hog\n2=b.pog\n4=ignored.zev\n"
             "[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\nMainHAM=C:\\GAMES\\DESCENT2\\DESCENT2.HAM\n"
             "[Other]\nKept=yes\n");
    Start();
    Finish();
    // The whole text is compared, so order counts too. Missing keys are added at the end of their
    // own section, such as Maximized after Height, and existing lines keep their place. Entry 4 of
    // the recent files is gone. The bounds come back unchanged because they already fit on the
    // screen.
    EXPECT_EQ(IniText(), "; my notes\n[Position]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nMaximized=0\n"
                         "[Misc]\nAnimate=0\nSaveDir=/out, with a comma\nNoPogCompression=1\nKeepBackups=1\n"
                         "[Recent Files List]\nNumRecentFiles=3\n1=a.hog\n2=b.pog\n"
                         "[Descent Files]\nMainHOG=" + Game("descent2.hog") +
                         "\nMainHAM=C:\\GAMES\\DESCENT2\\DESCENT2.HAM\nMainPIG=" + Game("groupa.pig") +
                         "\nMainSND1=" + Game("descent2.s11") + "\nMainSND2=" + Game("descent2.s22") +
                         "\nHoardHAM=\n[Other]\nKept=yes\n"); // no hoard file: no path to keep
}

TEST_F(MainWindowTest, FilesNamedOnTheCommandLineOpenOnceStartUpIsDone)
{
    MakeMainFiles();
    MakeHog(Game("mission.hog"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    // The options are filled in by hand and the window is built directly, not through Start(), so
    // that the check below can fall between construction and the first pass of events.
    StartupOptions options;
    options.IniPath = QString::fromStdString(IniPath());
    options.ProgramDir = QString::fromStdString(Dir.File("program"));
    options.ShowSplash = false;
    options.Documents = {QString::fromStdString(Game("mission.hog"))};
    Form = std::make_unique<MainWindow>(options);
    EXPECT_TRUE(Form->DocumentArea()->subWindowList().isEmpty()); // not before the window runs
    // Opening the documents waits for the event loop. This pass stands in for the running program
    // and must produce exactly one document window.
    QApplication::processEvents();
    ASSERT_EQ(Form->DocumentArea()->subWindowList().size(), 1u);
}

TEST_F(MainWindowTest, LoadsTheSampleGameData)
{
    // The sample files come from the command-line tool run as a separate program, so this also
    // checks that the editor accepts what the tool writes. If the tool fails, its error output is
    // shown and the test ends.
    const auto made = zev::test::RunProgram({ZEV_TOOL_PATH, "sample", GameDir()});
    ASSERT_EQ(made.Status, 0) << made.Err;
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    EXPECT_TRUE(Prompts.Shown().empty());
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + Game("descent2.hog") + " (version 1.x)");
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Game("groupa.pig") + " (version 1.x)");
    EXPECT_EQ(Status("soundStatus").toStdString(), "Main sound file: " + Game("descent2.s22") + " (version 1.x)");
    // Unlike the demo, the sample data has a hoard file, and it is found beside the HOG like the
    // others.
    EXPECT_EQ(Status("hoardStatus").toStdString(), "Hoard HAM file: " + Game("hoard.ham") + " (version 1.2)");
    for (const char* c : {"hogManager", "musicManager", "imageManager", "soundManager", "saveMainHogFileAs", "saveMainPigFileAs",
                          "saveMainSndFileAs"})
        EXPECT_TRUE(Enabled(c)) << c;
}

TEST_F(MainWindowTest, AMainFileThatCannotBeReadEndsOnlyItsOwnStep)
{
    // The first entry's header is cut short.
    zev::test::WriteBytes(Game("descent2.hog"), {'D', 'H', 'F', 'a', 'b', 'c'});
    MakePig(Game("groupa.pig"));
    // The intact files lie in the same folder as the broken HOG. They must still be found through
    // its configured path, although the HOG itself does not load.
    MakeSnd(Game("descent2.s22"));
    MakeSnd(Game("descent2.s11"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    // The error box is the whole script: no dialog asking for another HOG is expected after it.
    Prompts.ExpectErrorBox(std::nullopt);
    Start();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_TRUE(Prompts.Shown()[0].Text.contains(QStringLiteral("descent2.hog"))) << Prompts.Shown()[0].Text.toStdString();
    EXPECT_EQ(Status("hogStatus"), QStringLiteral("Main HOG file: (not loaded)"));
    EXPECT_FALSE(Enabled("hogManager"));
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Game("groupa.pig") + " (version 1.x)");
    EXPECT_EQ(Status("soundStatus").toStdString(), "Main sound file: " + Game("descent2.s22") + " (version 1.x)");
}

TEST_F(MainWindowTest, ADamagedPigIsToldOnceAtLoadWithWhatCanBeRead)
{
    // Three bitmaps of 4 x 4; the file ends inside the second's data (a copy cut short).
    zev::test::Bytes pig = zev::test::MakeBitmapFile(
        "PPIG", 2, {{"pwr01", 0, 4, 4, zev::test::Pattern(4, 4, 1)}, {"key01", 64, 4, 4, zev::test::Pattern(4, 4, 2)},
                    {"door01", 0, 4, 4, zev::test::Pattern(4, 4, 3)}});
    // Each bitmap takes 4 x 4 = 16 bytes. Cutting 16 + 3 = 19 removes all of the third and the
    // last 3 bytes of the second, which leaves 13 of its 16. Only the first stays whole, hence "2
    // of its 3" in the message.
    pig.resize(pig.size() - 16 - 3);
    MakeHog(Game("descent2.hog"));
    zev::test::WriteBytes(Game("groupa.pig"), pig);
    MakeSnd(Game("descent2.s22"));
    MakeSnd(Game("descent2.s11"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Prompts.ExpectMessage(MessageKind::Warning,
                          QStringLiteral("groupa.pig is damaged: 2 of its 3 bitmaps lie past the end of the file "
                                         "(key01 frame 1, door01). The other 1 can be shown and saved; the damaged "
                                         "ones are marked \"damaged\" in the Image Manager."));
    Start();
    EXPECT_TRUE(Prompts.AllMet());
    // One warning covers both damaged bitmaps; there is no prompt for each.
    EXPECT_EQ(Prompts.Shown().size(), 1u);
    // Damage does not make the PIG count as refused: it is loaded, and the Image Manager is usable
    // for the bitmap that remains.
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Game("groupa.pig") + " (version 1.x)");
    EXPECT_TRUE(Enabled("imageManager"));
}

TEST_F(MainWindowTest, AMaximisedWindowStartsMaximisedAndKeepsItsPlace)
{
    MakeMainFiles();
    WriteIni("[Position]\nLeft=30\nTop=40\nWidth=320\nHeight=240\nMaximized=1\n[Descent Files]\nMainHOG=" +
             Game("descent2.hog") + "\n");
    MainWindow& form = Start();
    // Start() was not asked to show the window, so it is shown here before its state is checked.
    form.show();
    EXPECT_TRUE(form.isMaximized());
    Finish();
    const std::string ini = IniText();
    // The saved bounds must be those of the restored window, not the size of the screen it fills
    // while maximised. Otherwise leaving the maximised state in a later run would have no smaller
    // size to go back to.
    for (const char* line : {"Maximized=1", "Left=30", "Top=40", "Width=320", "Height=240"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

// The version and the help need no display: the program answers them before it asks for one.
TEST(EditorCommandLine, VersionAndHelpWithoutADisplay)
{
    // The environment belongs to the whole test process and is inherited by the programs it runs,
    // so both values are remembered and put back.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    // With the xcb platform chosen and DISPLAY unset, creating the GUI application would fail. The
    // two runs can therefore succeed only if the options are answered before that point.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("DISPLAY");
    const auto version = zev::test::RunProgram({ZEV_EDITOR_PATH, "--version"});
    const auto help = zev::test::RunProgram({ZEV_EDITOR_PATH, "--help"});
    // The environment is restored before the checks, so the tests that follow get it back whatever
    // the results are.
    qputenv("QT_QPA_PLATFORM", platform);
    // DISPLAY is set again only if it had a value, so that one that was unset stays unset and does
    // not become empty.
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    EXPECT_EQ(version.Status, 0) << version.Err;
    EXPECT_TRUE(zev::test::IsVersionLine(version.Out, "zev2")) << version.Out;
    EXPECT_EQ(help.Status, 0) << help.Err;
    EXPECT_NE(help.Out.find("[FILE...]"), std::string::npos) << help.Out;
    EXPECT_NE(help.Out.find("--version"), std::string::npos) << help.Out;
}
