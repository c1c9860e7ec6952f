// The main window's menu, tool bar and the commands that do not touch the main files: documents,
// the recent-document list, options, help and About.
#include "editor/shell/MainWindow.h"

#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/images/ImageManager.h"
#include "editor/music/MusicManager.h"
#include "editor/tables/GameTablesWindow.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"
#include "editor/shell/AboutBox.h"
#include "editor/platform/Icons.h"
#include "editor/shell/OptionsDialog.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

namespace zev::editor {

namespace {

struct CommandSpec {
    const char* Menu;    // nullptr: a separator in the menu of the row before
    const char* Name;
    const char* Caption;
    const char* Hint;    // the long text of the hint
    void (MainWindow::*Handler)();
    bool Enabled;
};

// The menu `menuBar`, in order.
const CommandSpec MenuItems[] = {
    {"File", "newHogFile", "&New HOG File", "Create a new HOG file", &MainWindow::NewHogDocument, true},
    {"File", "openHogFile", "Open &HOG File...", "Open an existing HOG file", &MainWindow::OpenHogDocument, true},
    {"File", "saveHogFile", "&Save HOG File", "Save the current HOG file", nullptr, false},
    {"File", "saveHogFileAs", "Save HOG File &As...", "Save the current HOG file under another name", nullptr, false},
    {nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"File", "newPogFile", "Ne&w POG File", "Create a new POG file", &MainWindow::NewPogDocument, true},
    {"File", "openPogFile", "Open &POG File...", "Open an existing POG file", &MainWindow::OpenPogDocument, true},
    {"File", "savePogFile", "&Save POG File", "Save the current POG file", nullptr, false},
    {"File", "savePogFileAs", "Save POG File &As...", "Save the current POG file under another name", nullptr, false},
    {nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"File", "newZevFile", "N&ew ZEV Patch File", "Create a new ZEV patch file", &MainWindow::NewZevDocument, true},
    {"File", "openZevFile", "Open &ZEV Patch File...", "Open an existing ZEV patch file", &MainWindow::OpenZevDocument,
     true},
    {"File", "saveZevFile", "&Save ZEV Patch File", "Save the current ZEV patch file", nullptr, false},
    {"File", "saveZevFileAs", "Save ZEV Patch File &As...", "Save the current ZEV patch file under another name",
     nullptr, false},
    {nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"File", "exitProgram", "E&xit", "Exit ZEV 2", &MainWindow::ExitProgram, true},
    {"Resources", "hogManager", "&HOG Manager", "Manage HOG Resources", &MainWindow::OpenHogManager, false},
    {"Resources", "musicManager", "&Music Manager", "Manage Music", &MainWindow::OpenMusicManager, false},
    {"Resources", "imageManager", "&Image Manager", "Manage images", &MainWindow::OpenImageManager, false},
    {"Resources", "soundManager", "&Sound Manager", "Manage sounds", &MainWindow::OpenSoundManager, false},
    {"Resources", "gameTables", "Game &Tables", "Show and edit the game's tables: robots, weapons, textures ...",
     &MainWindow::OpenGameTables, false},
    {nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"Resources", "openMainHogFile", "Open Main H&OG File...", "Open another main HOG resource file",
     &MainWindow::OpenMainHog, true},
    {"Resources", "saveMainHogFileAs", "Save Main HOG File &As...", "Save current main HOG resource file",
     &MainWindow::SaveMainHogAs, false},
    {nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"Resources", "openMainPigFile", "Open Main &PIG File...", "Open another main PIG resource file",
     &MainWindow::OpenMainPig, true},
    {"Resources", "saveMainPigFileAs", "Save Main PI&G File As...", "Save current main PIG resource file",
     &MainWindow::SaveMainPigAs, false},
    {nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"Resources", "openMainSndFile", "Open Main So&und File...", "Open another main sound resource file",
     &MainWindow::OpenMainSounds, true},
    {"Resources", "saveMainSndFileAs", "Save Main Sou&nd File As...", "Save current main sound resource files",
     &MainWindow::SaveMainSoundsAs, false},
    {nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {"Resources", "openMainHamFile", "Open Main H&AM File...", "Open another main HAM file (the game's tables)",
     &MainWindow::OpenMainHam, true},
    {"Resources", "saveMainHamFileAs", "Save Main HA&M File As...", "Save current main HAM file",
     &MainWindow::SaveMainHamAs, false},
    {"Tools", "options", "&Options...", "Change the options of ZEV 2", &MainWindow::ShowOptions, true},
    {"Help", "helpContents", "&Contents", "Show the contents of the help", &MainWindow::ShowHelpContents, true},
    {"Help", "about", "&About ZEV 2", "Show the version of ZEV 2", &MainWindow::ShowAbout, true},
};

struct ButtonSpec {
    const char* Name;
    const char* Hint; // short|long
    ToolIconId Icon;
    void (MainWindow::*Handler)();
    bool Enabled;
    bool GroupEnd;
};

// The tool bar `toolBar`, left to right.
const ButtonSpec Buttons[] = {
    {"newHogTool", "New HOG file|Create a new HOG file", ToolIconId::NewHog, &MainWindow::NewHogDocument, true, false},
    {"openHogTool", "Open HOG file|Open an existing HOG file", ToolIconId::OpenHog, &MainWindow::OpenHogDocument,
     true, false},
    {"saveHogTool", "Save HOG file|Save the current HOG file", ToolIconId::SaveHog, nullptr, false, true},
    {"newPogTool", "New POG file|Create a new POG file", ToolIconId::NewPog, &MainWindow::NewPogDocument, true, false},
    {"openPogTool", "Open POG file|Open an existing POG file", ToolIconId::OpenPog, &MainWindow::OpenPogDocument,
     true, false},
    {"savePogTool", "Save POG file|Save the current POG file", ToolIconId::SavePog, nullptr, false, true},
    {"newZevTool", "New ZEV patch file|Create a new ZEV patch file", ToolIconId::NewZev, &MainWindow::NewZevDocument,
     true, false},
    {"openZevTool", "Open ZEV patch file|Open an existing ZEV patch file", ToolIconId::OpenZev,
     &MainWindow::OpenZevDocument, true, false},
    {"saveZevTool", "Save ZEV patch file|Save the current ZEV patch file", ToolIconId::SaveZev, nullptr, false, true},
    {"hogManagerTool", "HOG Manager|Manage HOG Resources", ToolIconId::HogManager, &MainWindow::OpenHogManager, false, false},
    {"musicManagerTool", "Music Manager|Manage Music", ToolIconId::MusicManager, &MainWindow::OpenMusicManager, false, false},
    {"imageManagerTool", "Image Manager|Manage images", ToolIconId::ImageManager, &MainWindow::OpenImageManager, false, false},
    {"soundManagerTool", "Sound Manager|Manage sounds", ToolIconId::SoundManager, &MainWindow::OpenSoundManager, false, false},
};

const char* MenuCaption(const char* menu)
{
    const std::string m = menu;
    return m == "File" ? "&File" : m == "Resources" ? "&Resources" : m == "Tools" ? "&Tools" : "&Help";
}

} // namespace

void MainWindow::BuildCommands()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    std::map<std::string, QMenu*> menus;
    QMenu* last = nullptr;
    for (const CommandSpec& c : MenuItems) {
        if (!c.Menu) {
            last->addSeparator();
            continue;
        }
        QMenu*& menu = menus[c.Menu];
        if (!menu) {
            menu = bar->addMenu(QString::fromLatin1(MenuCaption(c.Menu)));
            menu->setObjectName(QString::fromLatin1(c.Menu).toLower() + QStringLiteral("Menu"));
        }
        last = menu;
        auto* a = menu->addAction(QString::fromLatin1(c.Caption));
        a->setObjectName(QString::fromLatin1(c.Name));
        a->setStatusTip(QString::fromLatin1(c.Hint));
        a->setEnabled(c.Enabled);
        if (c.Handler)
            ConnectCommand(a, [this, h = c.Handler] { (this->*h)(); });
        Commands[a->objectName()] = a;
    }
    FileMenu = menus["File"];

    QToolBar* tools = addToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("toolBar"));
    tools->setMovable(false);
    tools->setIconSize(QSize(24, 24));
    for (const ButtonSpec& b : Buttons) {
        const QString hint = QString::fromLatin1(b.Hint);
        auto* a = tools->addAction(ToolIcon(b.Icon), hint.section(QLatin1Char('|'), 0, 0));
        a->setObjectName(QString::fromLatin1(b.Name));
        a->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        a->setStatusTip(hint.section(QLatin1Char('|'), 1));
        a->setEnabled(b.Enabled);
        if (b.Handler)
            ConnectCommand(a, [this, h = b.Handler] { (this->*h)(); });
        Commands[a->objectName()] = a;
        if (b.GroupEnd)
            tools->addSeparator();
    }
}

QAction* MainWindow::Command(const QString& name) const
{
    const auto it = Commands.find(name);
    return it == Commands.end() ? nullptr : it->second;
}

// ---- Documents -------------------------------------------------------------------------------

void MainWindow::SetDocumentFactory(char kind, DocumentFactory factory)
{
    Factories[kind] = std::move(factory);
}

void MainWindow::OpenDocument(char kind, const QString& path)
{
    if (!path.isEmpty()) {
        for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
            auto* doc = qobject_cast<DocumentWindow*>(sub->widget());
            if (doc && doc->DocumentKind() == kind && SameFile(ToStd(doc->DocumentPath()), ToStd(path))) {
                MdiArea->setActiveSubWindow(sub);
                return;
            }
        }
    }
    const auto factory = Factories.find(kind);
    if (factory == Factories.end()) {
        // Without its window the document is at least remembered.
        if (!path.isEmpty())
            AddRecentFile(path);
        return;
    }
    DocumentWindow* window = nullptr;
    {
        Hourglass wait;
        window = factory->second(*this, path);
    }
    if (!window)
        return;
    QMdiSubWindow* sub = MdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    MdiArea->setActiveSubWindow(sub);
}

bool MainWindow::RefuseMainFile(const QString& path)
{
    // Any spelling of the path counts ("./", a link, another letter case): a document opened on a
    // main file and saved would change that file under the editor.
    const QString main = MainFileAt(path);
    if (main.isEmpty())
        return false;
    Prompts().Information(QStringLiteral("Opening the current ") + main + QStringLiteral(" is not allowed"));
    return true;
}

void MainWindow::OpenHogDocument(const QString& path)
{
    if (!RefuseMainFile(path))
        OpenDocument(HogKind, path);
}

void MainWindow::OpenPogDocument(const QString& path)
{
    if (!RefuseMainFile(path))
        OpenDocument(PogKind, path);
}

void MainWindow::OpenZevDocument(const QString& path)
{
    if (!RefuseMainFile(path))
        OpenDocument(ZevKind, path);
}

bool MainWindow::RecogniseAs(const QString& path, bool (*recognise)(const std::string&), const QString& kind,
                            bool namePath)
{
    // The recogniser's own diagnostic ("IsPogFile: fSig") becomes the detail of one plain box.
    RecordingMessages diagnostics;
    bool accepted = false;
    {
        ScopedMessages capture(diagnostics);
        accepted = recognise(ToStd(path));
    }
    if (accepted)
        return true;
    const QString name = namePath ? path : FromStd(FileNamePart(ToStd(path)));
    QString text = QFileInfo::exists(path) ? name + QStringLiteral(" is not a ") + kind + QStringLiteral(" file.")
                                           : name + QStringLiteral(" does not exist.");
    for (const std::string& d : diagnostics.Texts())
        text += QStringLiteral("\r\r") + FromStd(d);
    Prompts().Error(text);
    return false;
}

void MainWindow::OpenDocuments(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path)) {
            Prompts().Error(path + QStringLiteral(" does not exist."));
            continue;
        }
        // The contents decide, not the name: the first bytes pick the recogniser that may speak.
        QFile f(path);
        QByteArray head;
        if (f.open(QIODevice::ReadOnly))
            head = f.read(4);
        switch (SniffFileKind(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                        static_cast<std::size_t>(head.size())))) {
        case FileKind::Hog:
            if (RecogniseAs(path, &IsHogFile, QStringLiteral("HOG"), true))
                OpenHogDocument(path);
            break;
        case FileKind::Pog:
            if (RecogniseAs(path, &IsPogFile, QStringLiteral("POG"), true))
                OpenPogDocument(path);
            break;
        case FileKind::Patch:
            if (RecogniseAs(path, &IsZevFile, QStringLiteral("ZEV patch"), true))
                OpenZevDocument(path);
            break;
        default:
            Prompts().Error(path + QStringLiteral(" is not a HOG, POG or ZEV patch file"));
            break;
        }
    }
}

void MainWindow::NewHogDocument() { OpenDocument(HogKind, {}); }
void MainWindow::NewPogDocument() { OpenDocument(PogKind, {}); }
void MainWindow::NewZevDocument() { OpenDocument(ZevKind, {}); }

void MainWindow::OpenHogDocument()
{
    const auto path = Prompts().OpenFile(
        {QStringLiteral("Open HOG file"), QStringLiteral("HOG files (*.hog)|*.hog"), {}, QStringLiteral("openHogDlg")});
    if (path && RecogniseAs(*path, &IsHogFile, QStringLiteral("HOG")))
        OpenHogDocument(*path);
}

void MainWindow::OpenPogDocument()
{
    const auto path = Prompts().OpenFile(
        {QStringLiteral("Open POG file"), QStringLiteral("POG files (*.pog)|*.pog"), {}, QStringLiteral("openPogDlg")});
    if (path && RecogniseAs(*path, &IsPogFile, QStringLiteral("POG")))
        OpenPogDocument(*path);
}

void MainWindow::OpenZevDocument()
{
    const auto path =
        Prompts().OpenFile({QStringLiteral("Open ZEV patch file"), QStringLiteral("ZEV patch files (*.zev)|*.zev"), {},
                            QStringLiteral("openZevDlg")});
    if (path && RecogniseAs(*path, &IsZevFile, QStringLiteral("ZEV patch")))
        OpenZevDocument(*path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    RunGuarded([&] { OpenDocuments(paths); });
}

// ---- Recent documents ------------------------------------------------------------------------

void MainWindow::AddRecentFile(const QString& path)
{
    zev::AddRecentFile(Config.Recent, ToStd(path));
    RebuildRecentMenu();
}

void MainWindow::RemoveRecentFile(const QString& path) { zev::RemoveRecentFile(Config.Recent, ToStd(path)); }

void MainWindow::RebuildRecentMenu()
{
    const QList<QAction*> items = FileMenu->actions();
    for (qsizetype i = FixedFileItems; i < items.size(); ++i) {
        FileMenu->removeAction(items[i]);
        items[i]->deleteLater();
    }
    ClearUnusedRecentSlots(Config.Recent);
    const int n = Config.Recent.NumRecentFiles;
    if (n <= 0)
        return;
    bool any = false;
    for (int i = 1; i <= n; ++i)
        any = any || !Config.Recent.Slot(i).empty();
    if (!any)
        return;
    FileMenu->addSeparator()->setObjectName(QStringLiteral("recentSeparator"));
    for (int i = 1; i <= n; ++i) {
        const QString path = FromStd(Config.Recent.Slot(i));
        if (path.isEmpty())
            continue;
        QString shown = path;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* a = FileMenu->addAction(QLatin1Char('&') + QString::number(i % 10) + QLatin1Char(' ') + shown);
        a->setObjectName(QStringLiteral("recentFile%1").arg(i));
        a->setStatusTip(QStringLiteral("Open this file"));
        ConnectCommand(a, [this, i] { OpenRecentFile(i); });
    }
}

void MainWindow::OpenRecentFile(int slot)
{
    // The item knows its slot, so a gap in the list (an empty slot read from zev2.ini) cannot make
    // an item open its neighbour's path.
    const QString path = FromStd(Config.Recent.Slot(slot));
    const std::string ext = UpperCase(RightStr(ToStd(path), 3));
    struct RecentKind {
        const char* Ext;
        bool (*Recognise)(const std::string&);
        const char* Kind;
        void (MainWindow::*Open)(const QString&);
    };
    static const RecentKind kinds[] = {
        {"HOG", &IsHogFile, "HOG", &MainWindow::OpenHogDocument},
        {"ZEV", &IsZevFile, "ZEV patch", &MainWindow::OpenZevDocument},
        {"POG", &IsPogFile, "POG", &MainWindow::OpenPogDocument},
    };
    for (const RecentKind& k : kinds) {
        if (ext != k.Ext)
            continue;
        // The same plain message as any other open; an entry that no longer opens is forgotten.
        if (RecogniseAs(path, k.Recognise, QString::fromLatin1(k.Kind), true)) {
            (this->*k.Open)(path);
        } else {
            RemoveRecentFile(path);
            RebuildRecentMenu();
        }
    }
}

// ---- Managers, tools, help -----------------------------------------------------------------------

void MainWindow::OpenMusicManager()
{
    MusicManager manager(*this, Config.MainHog, FromStd(Config.MainHog), MainFiles.Hog, [this] { MarkHogChanged(); },
                       false, this);
    manager.exec();
}

void MainWindow::OpenImageManager()
{
    MainPig& pig = MainFiles.Pig;
    std::optional<ImageSource> hoard;
    if (MainFiles.HoardLoaded && MainFiles.Hoard && !MainFiles.Hoard->Path.empty())
        hoard = ImageSource{&MainFiles.Hoard->Bitmaps, MainFiles.Hoard->Source()};
    ImageManager form(*this, QString::fromStdString(pig.PigPath), {&pig.PigList, pig.Source()}, hoard, pig.PigList,
                      [this] { MarkPigChanged(); }, false, this);
    form.exec();
}

void MainWindow::OpenGameTables()
{
    if (!MainFiles.Tables)
        return;
    GameTablesSetup setup;
    setup.Title = QStringLiteral("Game Tables - ") + FromStd(FileNamePart(Config.MainHam));
    setup.Pig = MainFiles.PigLoaded ? &MainFiles.Pig : nullptr;
    setup.Changed = [this] { MainFiles.TablesChanged = true; };
    setup.SaveCaption = QStringLiteral("Save Main HAM &As...");
    setup.Save = [this] { RunGuarded([this] { SaveMainHamAs(); }); };
    GameTablesWindow window(*this, *MainFiles.Tables, std::move(setup), this);
    window.exec();
}

void MainWindow::ExitProgram() { close(); }

void MainWindow::ShowOptions()
{
    OptionsDialog form(Config.NoPogCompression, Config.KeepBackups, this);
    if (form.exec() == QDialog::Accepted) {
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
