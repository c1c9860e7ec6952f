/*
 * Builds the editor's main window, finds and loads the game's main files at start-up, and at the
 * end asks about unsaved changes and stores the settings. The constructor fixes the order: widgets
 * and status lines first, then the settings, then the files, whose paths come from the settings or
 * from the folder of a main file already known. ShowMainFileStatus ties the loaded flags, the
 * status texts and the enabled commands together, so a change of state goes through it. Move and
 * resize events keep NormalPlace current, and the destructor writes it out with the other
 * settings.
 */
#include "editor/shell/MainWindow.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/shell/ResourceClipboard.h"
#include "core/sounds/SoundRebuild.h"
#include "editor/documents/DocumentCommands.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/EditorStyle.h"
#include "editor/platform/ElidedLabel.h"
#include "editor/platform/Help.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"
#include "editor/platform/Icons.h"
#include "editor/shell/SplashScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zev::editor {

namespace {

// The 800 by 600 fallback keeps the size arithmetic of the callers valid when there is no primary
// screen.
QRect AvailableScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

} // namespace

MainWindow::MainWindow(StartupOptions options, QWidget* parent) : QMainWindow(parent), Options(std::move(options))
{
    UseEditorStyle();
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("ZEV2"));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);

    if (Options.ShowSplash) {
        Splash = new SplashScreen;
        // Showing a splash screen before the event loop runs paints it already.
        Splash->show();
        // It steps aside for the first question of start-up (an unreadable zev2.ini is the earliest).
        SetBeforePromptHook([this] { CloseSplash(); });
    }

    MdiArea = new QMdiArea;
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    SetHelpContext(this, HelpContents);
    BuildHistories();
    BuildCommands();
    ShowUndoState();
    InstallDocumentWindows();
    // This creates the six labels that the layout loop below puts above the document area, so it
    // has to run before that loop.
    BuildStatusLines();
    ConnectDocumentCommands(*this);
    BuildWindowMenu();
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QLabel* line : {hogStatus, pigStatus, paletteStatus, soundStatus, hoardStatus, hamStatus})
        layout->addWidget(line);
    // The stretch factor of 1 gives the document area all spare height, while the status lines
    // keep their own.
    layout->addWidget(MdiArea, 1);
    setCentralWidget(central);

    // The settings are read before the window is shown, so it appears in its remembered place, and
    // before the files are loaded, since their paths are in Config.
    ReadSettings();
    // The window the start-up questions are about is there behind them.
    if (Options.ShowWindow) {
        show();
        if (Splash)
            Splash->raise();
    }
    RunGuarded([this] { LoadStartupFiles(); });

    RebuildRecentMenu();
    // The timer starts after the files are loaded, so the splash stays about half a second longer
    // once the event loop runs, unless a prompt has closed it earlier.
    splashTimer = new QTimer(this);
    splashTimer->setObjectName(QStringLiteral("splashTimer"));
    splashTimer->setSingleShot(true);
    splashTimer->setInterval(500);
    connect(splashTimer, &QTimer::timeout, this, [this] {
        splashTimer->stop();
        CloseSplash();
    });
    splashTimer->start();

    // The documents wait for the event loop, so they open when the constructor is done. The list
    // is copied because the lambda runs after the locals here are gone.
    if (!Options.Documents.isEmpty()) {
        const QStringList docs = Options.Documents;
        QTimer::singleShot(0, this, [this, docs] { RunGuarded([&] { OpenDocuments(docs); }); });
    }
}

MainWindow::~MainWindow()
{
    // The hook captures this window, so it must not outlive it.
    if (Splash)
        SetBeforePromptHook({});
    // The document area outlives this object's members while Qt deletes the children.
    MdiArea->disconnect(this);
    // So do the histories, which report each document's going.
    UndoGroup->disconnect(this);
    if (Splash)
        delete Splash.data();
    ClearResourceClipboard();
    // An exception that leaves a destructor ends the program, hence the guard. The QMainWindow
    // base is still whole here, so WriteSettings can ask for its state and position.
    RunGuarded([this] { WriteSettings(); });
}

// ---- Settings -------------------------------------------------------------------------------

void MainWindow::ReadSettings()
{
    // A path given in the start-up options wins over the user's standard configuration folder.
    IniFilePath = Options.IniPath;
    if (IniFilePath.isEmpty())
        IniFilePath = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/zev2.ini");
    const QRect screen = AvailableScreen();
    try {
        Config = UserSettings::Load(ToStd(IniFilePath), screen.width(), screen.height());
    } catch (const zev::Error& e) {
        // An unreadable settings file must not keep the editor from starting; defaults serve.
        Config = UserSettings::FromIni(IniFile{}, screen.width(), screen.height());
        Prompts().ErrorBox(QString::fromUtf8(e.what()));
    }
    // Stored bounds count from the corner of the available screen area, not of the whole screen.
    // With a 40-pixel panel at the top, a stored Top of 10 puts the window at y = 50, and
    // WriteSettings subtracts the same 40 again.
    const WindowBounds b = ClampWindowBounds(Config.Bounds, screen.width(), screen.height());
    move(screen.left() + b.Left, screen.top() + b.Top);
    resize(b.Width, b.Height);
    // The normal place is noted before the window is maximised, so a session that stays maximised
    // still saves the place to return to.
    NormalPlace = QRect(pos(), size());
    if (Config.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::WriteSettings()
{
    Config.Maximized = isMaximized();
    // A maximised window remembers the place it returns to.
    RememberNormalPlace();
    const QRect normal = NormalPlace;
    const QRect screen = AvailableScreen();
    Config.Bounds = {normal.left() - screen.left(), normal.top() - screen.top(), normal.width(), normal.height()};
    // On a first run the settings folder may not exist yet.
    QDir().mkpath(QFileInfo(IniFilePath).absolutePath());
    Config.Save(ToStd(IniFilePath));
}

// Both the splash timer and the prompt hook come here. Whichever is second finds no splash and
// returns.
void MainWindow::CloseSplash()
{
    if (!Splash)
        return;
    SetBeforePromptHook({});
    Splash->close();
    delete Splash.data();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Each showing may bring a new frame, so the fit is allowed once more. The queued fit covers a
    // frame that is already known; FitOnceFramed covers one that comes later.
    FrameFitted = false;
    QTimer::singleShot(0, this, [this] { FitFrameOnScreen(); });
}

void MainWindow::FitOnceFramed()
{
    // A window manager frames the window some time after it is shown, and only then is the
    // frame's size known: a window as large as the screen would lose its status bar below it.
    if (FrameFitted || !isVisible() || frameGeometry() == geometry())
        return;
    // The flag is set before the fit is queued, because the fit's own resize and move send events
    // that lead back here. Without it they would queue one fit after another.
    FrameFitted = true;
    QTimer::singleShot(0, this, [this] { FitFrameOnScreen(); });
}

// Shrinks and moves a normal window until its frame lies within the available area. For an area of
// 1920 by 1040 at 0,0 and a client area of the same size with frame margins of 2 by 30, the client
// area becomes 1918 by 1010, the frame exactly 1920 by 1040, and the position is clamped to 0,0.
void MainWindow::FitFrameOnScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QRect frame = frameGeometry();
    if (avail.contains(frame))
        return;
    const QSize margins = frame.size() - size();
    // The minimum size is applied last and wins, so the frame can still be larger than the screen.
    const QSize fitted = size().boundedTo(avail.size() - margins).expandedTo(minimumSize());
    resize(fitted);
    const QRect now(frame.topLeft(), fitted + margins);
    QPoint to = now.topLeft();
    // QRect::right() is left + width - 1, hence the + 1. std::clamp needs its lower bound not to
    // exceed the upper one, so std::max covers a frame wider than the area, which then starts at
    // the left edge.
    to.setX(std::clamp(to.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - now.width())));
    to.setY(std::clamp(to.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - now.height())));
    move(to);
}

void MainWindow::RememberNormalPlace()
{
    // pos() includes the frame and size() does not, which matches the move and resize in
    // ReadSettings. A maximised, minimised or full-screen window is skipped, so the last normal
    // place survives.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        NormalPlace = QRect(pos(), size());
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    RememberNormalPlace();
    FitOnceFramed();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    RememberNormalPlace();
    FitOnceFramed();
}

// Until a save folder has been chosen, saving starts in the game folder.
QString MainWindow::SaveDir() const { return Config.SaveDir.empty() ? GameFolder : FromStd(Config.SaveDir); }

namespace {
// Returns a pointer to the settings member, so LastFolder and SetLastFolder share one mapping and
// can't drift apart. Entries, like a value outside the enumeration, ends at EntryFolder.
std::string UserSettings::*FolderOf(FolderKind kind)
{
    switch (kind) {
    case FolderKind::Pictures:
        return &UserSettings::PictureFolder;
    case FolderKind::Sounds:
        return &UserSettings::SoundFolder;
    case FolderKind::Songs:
        return &UserSettings::SongFolder;
    case FolderKind::Entries:
        break;
    }
    return &UserSettings::EntryFolder;
}
} // namespace

QString MainWindow::LastFolder(FolderKind kind) const { return FromStd(Config.*FolderOf(kind)); }

void MainWindow::SetLastFolder(FolderKind kind, const QString& dir) { Config.*FolderOf(kind) = ToStd(dir); }

void MainWindow::SetSaveDir(const QString& dir) { Config.SaveDir = ToStd(dir); }

bool MainWindow::ChooseSaveDir()
{
    // A cancelled choice leaves the old folder in place and returns false, so the caller can give
    // up its save.
    const auto dir = Prompts().ChooseSaveDir(SaveDir());
    if (!dir)
        return false;
    SetSaveDir(*dir);
    return true;
}

// ---- Start-up ---------------------------------------------------------------------------------

void MainWindow::LoadStartupFiles()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < 8)
        Prompts().Information(
            QStringLiteral("The current display driver supports less than 256 colors.\rSome images may not be imported correctly."));

    ProgramFolder = Options.ProgramDir.isEmpty() ? QCoreApplication::applicationDirPath() : Options.ProgramDir;
    // The folder ends in a slash so that file names can be appended directly.
    if (!ProgramFolder.endsWith(QLatin1Char('/')))
        ProgramFolder += QLatin1Char('/');

    ClearResourceClipboard();
    // The File menu's actions are counted before the constructor calls RebuildRecentMenu, so the
    // count covers just the fixed items.
    FixedFileItems = static_cast<int>(FileMenu->actions().size());
    LoadDescriptionData();

    // Main HOG: from the settings, or beside the main PIG.
    QString hog = FromStd(Config.MainHog);
    // The folder search is used only when the settings name no HOG. If it has no folder to look
    // in, the path stays empty and goes to LoadOrAsk like that.
    if (hog.isEmpty() && !DirectoryPart(Config.MainPig).empty())
        hog = FromStd(ResolveNoCase(DirectoryPart(Config.MainPig), "descent2.hog"));
    LoadOrAsk(hog, 'H');

    // The PIG after the HOG: its palette is an entry of the main HOG.
    const std::string hogDir = DirectoryPart(Config.MainHog);
    // hogDir was taken after the HOG was loaded, so it follows the path that Config holds by now.
    // The PIG, sounds, hoard file and tables are all looked for in that folder when the settings
    // don't name them.
    QString pig = FromStd(Config.MainPig);
    if (pig.isEmpty() && !hogDir.empty())
        pig = FromStd(ResolveNoCase(hogDir, "groupa.pig"));
    LoadOrAsk(pig, 'P');

    QString snd = FromStd(Config.MainSnd2);
    if (snd.isEmpty() && !hogDir.empty())
        snd = FromStd(ResolveNoCase(hogDir, "descent2.s22"));
    LoadOrAsk(snd, 'S');

    QString ham = FromStd(Config.HoardHam);
    if (ham.isEmpty() && !hogDir.empty())
        ham = FromStd(ResolveNoCase(hogDir, "hoard.ham"));
    bool hoard = false;
    // The hoard file is optional: it is tried only if it is recognised as a HAM file, and there is
    // no question when it is missing. If loading throws, hoard is still false and the line shows
    // "not loaded".
    if (IsHamFile(ToStd(ham)))
        RunGuarded([&] { hoard = LoadHoardHam(ham); });
    if (!hoard)
        ShowMainFileStatus('V', false);

    // The game's tables: from the settings, or beside the main HOG (the demo's has its own name).
    QString tables = FromStd(Config.MainHam);
    // The first name found wins, because tables is no longer empty on the next turn. With both
    // files in the folder, descent2.ham is taken; a path from the settings skips both.
    for (const char* name : {"descent2.ham", "d2demo.ham"})
        if (tables.isEmpty() && !hogDir.empty() && IsRegularFile(ResolveNoCase(hogDir, name)))
            tables = FromStd(ResolveNoCase(hogDir, name));
    bool tablesLoaded = false;
    if (!tables.isEmpty())
        RunGuarded([&] { tablesLoaded = LoadMainHam(tables); });
    if (!tablesLoaded)
        ShowMainFileStatus('T', false);
}

// ---- Status lines and gauge ------------------------------------------------------------------------

void MainWindow::BuildStatusLines()
{
    auto line = [](const char* name) {
        auto* l = new ElidedLabel;
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(4, 1, 4, 1);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    // All these labels must exist before the first ShowMainFileStatus call below, since each call
    // sets the tool tips of five of them, whichever file it is about.
    hogStatus = line("hogStatus");
    pigStatus = line("pigStatus");
    soundStatus = line("soundStatus");
    hoardStatus = line("hoardStatus");
    hamStatus = line("hamStatus");
    paletteStatus = line("paletteStatus");
    ShowPaletteStatus();
    ShowMainFileStatus('H', false);
    ShowMainFileStatus('P', false);
    ShowMainFileStatus('S', false);
    ShowMainFileStatus('V', false);
    ShowMainFileStatus('T', false);

    mainStatusBar = new QStatusBar;
    mainStatusBar->setObjectName(QStringLiteral("mainStatusBar"));
    mainStatusBar->setSizeGripEnabled(true);
    setStatusBar(mainStatusBar);
    // The meter is a plain child of the status bar, not one of its laid-out items, so
    // StartProgress can place it right behind the message.
    mainMeterBar = new QFrame(mainStatusBar);
    mainMeterBar->setObjectName(QStringLiteral("mainMeterBar"));
    mainMeterBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mainMeterBar->setFixedSize(250, 15);
    mainMeter = new QProgressBar(mainMeterBar);
    mainMeter->setObjectName(QStringLiteral("mainMeter"));
    mainMeter->setTextVisible(false);
    // The bar leaves one pixel for the frame on each side: 250 - 2 = 248 wide and 15 - 2 = 13
    // high.
    mainMeter->setGeometry(1, 1, 248, 13);
    mainMeter->setValue(0);
    mainMeterBar->hide();
}

void MainWindow::ShowPaletteStatus()
{
    paletteStatus->setText(QStringLiteral("Palette: ") + PaletteSource);
    paletteStatus->setToolTip(paletteStatus->text());
}

QString MainWindow::StatusText(const QString& label, const QString& path, const QString& version) const
{
    return label + path + QStringLiteral(" (version ") + version + QLatin1Char(')');
}

// Sets the loaded flag, the line's text and tool tip, and then the enabled commands. The text is
// built here from Config and MainFiles, so a loader has to store the new path and version before
// it calls this with true. An unknown kind changes nothing.
void MainWindow::ShowMainFileStatus(MainFileKind kind, bool loaded)
{
    switch (kind) {
    case 'H':
        MainFiles.HogLoaded = loaded;
        hogStatus->setText(loaded ? StatusText(QStringLiteral("Main HOG file: "), FromStd(Config.MainHog),
                                                  MainFiles.HogVersion)
                                     : QStringLiteral("Main HOG file: (not loaded)"));
        break;
    case 'P':
        MainFiles.PigLoaded = loaded;
        pigStatus->setText(loaded ? StatusText(QStringLiteral("Main PIG file: "), FromStd(Config.MainPig),
                                                  FromStd(MainFiles.Pig.VersionLabel))
                                     : QStringLiteral("Main PIG file: (not loaded)"));
        break;
    case 'S':
        MainFiles.SoundsLoaded = loaded;
        soundStatus->setText(loaded ? FromStd(MainSoundStatusText(Config.MainSnd2))
                                     : QStringLiteral("Main sound file: (not loaded)"));
        break;
    case 'V':
        MainFiles.HoardLoaded = loaded;
        hoardStatus->setText(loaded ? StatusText(QStringLiteral("Hoard HAM file: "), FromStd(Config.HoardHam),
                                                    MainFiles.Hoard ? FromStd(MainFiles.Hoard->VersionLabel)
                                                                    : QStringLiteral("1.2"))
                                       : QStringLiteral("Hoard HAM file: (not loaded)"));
        break;
    case 'T':
        MainFiles.TablesLoaded = loaded;
        hamStatus->setText(loaded && MainFiles.Tables
                               ? StatusText(QStringLiteral("Main HAM file: "), FromStd(Config.MainHam),
                                            QString::number(MainFiles.Tables->Version))
                               : QStringLiteral("Main HAM file: (not loaded)"));
        break;
    default:
        return;
    }
    for (QLabel* line : {hogStatus, pigStatus, soundStatus, hoardStatus, hamStatus})
        line->setToolTip(line->text());
    ApplyEnabledRules();
}

void MainWindow::StartProgress(const QString& text, int max)
{
    // The meter gets its style sheet when it first shows: polishing a style sheet is a cost that a
    // start-up, which never shows the meter, need not pay.
    if (mainMeter->styleSheet().isEmpty())
        mainMeter->setStyleSheet(QStringLiteral("QProgressBar { border: 0; background: palette(button); }"
                                                "QProgressBar::chunk { background: #d00000; }"));
    // A maximum of 0 would make the bar a busy indicator.
    mainMeter->setRange(0, std::max(max, 1));
    mainMeter->setValue(0);
    mainStatusBar->showMessage(text);
    // The message and the meter are painted at once, because a long task may not return to the
    // event loop for a while.
    mainStatusBar->repaint();
    // Places the meter behind the text and centres it vertically. A text 100 pixels wide gives
    // textEnd 106 and x = 114; in a bar 23 pixels high, y is (23 - 15) / 2 = 4.
    const int textEnd = mainStatusBar->fontMetrics().horizontalAdvance(text) + 6;
    mainMeterBar->move(textEnd + 8, (mainStatusBar->height() - mainMeterBar->height()) / 2);
    mainMeterBar->show();
    mainMeterBar->raise();
    mainMeterBar->repaint();
}

// QProgressBar ignores a value outside the range that StartProgress set.
void MainWindow::SetProgress(int position) { mainMeter->setValue(position); }

void MainWindow::EndProgress()
{
    mainMeterBar->hide();
    mainStatusBar->clearMessage();
}

// ---- Closing ---------------------------------------------------------------------------------

bool MainWindow::AskToSave(bool (MainWindow::*changed)() const, const QString& question, void (MainWindow::*save)())
{
    // True means that closing may go on. The check and the save are passed as member pointers, so
    // one routine serves all four main files.
    if (!(this->*changed)())
        return true;
    switch (Prompts().Confirm(question)) {
    case PromptAnswer::Yes:
        // A save that fails has shown its error box and left the flag set.
        RunGuarded([this, save] { (this->*save)(); });
        // The flag is asked again instead of trusting the save: if it was cancelled or failed, the
        // changes are still there and the window stays open.
        return !(this->*changed)();
    case PromptAnswer::No:
        return true;
    // Any answer other than Yes or No counts as a cancel.
    default:
        return false;
    }
}

bool MainWindow::MayClose()
{
    // Open documents are asked first, and the first refusal ends the matter before any question
    // about the main files.
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        if (auto* doc = qobject_cast<DocumentWindow*>(sub->widget()); doc && !doc->MayClose())
            return false;
    }
    bool allow = true;
    // &= does not short-circuit, so all four checks run even after a cancel, and a single false
    // keeps the window open.
    allow &= AskToSave(&MainWindow::HogChanged,
                       QStringLiteral("HOG resources have changed.\rSave main HOG file before closing?"),
                       &MainWindow::SaveMainHogAs);
    allow &= AskToSave(&MainWindow::PigChanged,
                       QStringLiteral("PIG resources have changed.\rSave main PIG file before closing?"),
                       &MainWindow::SaveMainPigAs);
    allow &= AskToSave(&MainWindow::SoundsChanged,
                       QStringLiteral("Sound resources have changed.\rSave main sound files before closing?"),
                       &MainWindow::SaveMainSoundsAs);
    allow &= AskToSave(&MainWindow::TablesChanged,
                       QStringLiteral("Game tables have changed.\rSave main HAM file before closing?"),
                       &MainWindow::SaveMainHamAs);
    return allow;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open. Settings are not written here but in the
    // destructor.
    if (!MayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool MainWindow::event(QEvent* e)
{
    // While the splash is up, it stays in front of the main window.
    if (e->type() == QEvent::WindowActivate && Splash)
        Splash->raise();
    // Restored from maximised, the window comes back whole.
    if (e->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized) && !isMaximized())
        QTimer::singleShot(0, this, [this] { FitFrameOnScreen(); });
    // The checks above only watch. The event still goes to QMainWindow, and the queued fit runs
    // after it has been handled.
    return QMainWindow::event(e);
}

} // namespace zev::editor
