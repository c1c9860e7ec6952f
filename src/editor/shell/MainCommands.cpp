// The main window's commands, each defined once: its menu item, its tool button, its keys and the
// rule that enables it. The handlers live with their topic: MainFileCommands.cpp (the main files),
// MainDocumentCommands.cpp (documents, the recent list, Exit), MainManagerCommands.cpp (the four
// managers), WindowMenu.cpp (the Window menu) and MainHelpCommands.cpp (Options, help, About).
#include "editor/shell/MainWindow.h"

#include "editor/platform/CommandGuard.h"
#include "editor/platform/Icons.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoGroup>

namespace zev::editor {

namespace {

// The button half of a command. Left at its defaults it means no button: BuildCommands looks at
// Tip first and reads Icon and GroupEnd only when there is one.
struct ToolButtonSpec {
    ToolIconId Icon = ToolIconId::NewHog;
    const char* Tip = nullptr; // its short hint; nullptr: not on the tool bar
    bool GroupEnd = false;     // a gap after it
};

// One row of CommandTable. Rows are filled by position, so a field put in the middle would shift
// the values after it, while one added at the end with a default leaves the rows as they are. The
// exitProgram row stops after Enabled and so has no separator, button or keys.
struct CommandSpec {
    // Also the key under which Command finds the action, so no two rows may share it: the later
    // would take the earlier one's place.
    const char* Name;    // the action's object name
    // Both the key and the caption of the menu. The first row that names a menu creates it, so the
    // order of the rows is the order on the menu bar.
    const char* Menu;    // "File", "Resources", "Tools", "Window" or "Help"; nullptr: keys only
    const char* Caption;
    const char* Hint;    // the long text of the hint
    void (*Run)(MainWindow&); // nullptr: connected by the documents (their Save and Save As)
    EnabledWhen Enabled;
    // Has no effect in a "Window" row or one without a menu, as BuildCommands adds neither to a
    // menu.
    bool SeparatorAfter = false;
    ToolButtonSpec Tool = {};
    QKeySequence::StandardKey StandardKey = QKeySequence::UnknownKey;
    const char* Keys = nullptr; // further keys, "Ctrl+F4|Ctrl+W"
};

// Turns a member function into a plain function whose address fits CommandSpec::Run. The handler
// is a template argument because such a pointer can carry no data: &Call<&MainWindow::Undo> is a
// function that does main.Undo().
template <void (MainWindow::*Handler)()>
void Call(MainWindow& main)
{
    (main.*Handler)();
}

// The same for OpenMainFile, which wants an argument: the kind is fixed at compile time, so
// &OpenMain<'P'> runs main.OpenMainFile('P').
template <MainFileKind Kind>
void OpenMain(MainWindow& main)
{
    main.OpenMainFile(Kind);
}

constexpr auto Always = EnabledWhen::Always;
constexpr auto CanUndo = EnabledWhen::CanUndo;
constexpr auto CanRedo = EnabledWhen::CanRedo;
constexpr auto HogLoaded = EnabledWhen::MainHogLoaded;
constexpr auto PigLoaded = EnabledWhen::MainPigLoaded;
constexpr auto SoundsLoaded = EnabledWhen::MainSoundsLoaded;
constexpr auto HamLoaded = EnabledWhen::MainHamLoaded;
constexpr auto ItsDocument = EnabledWhen::DocumentOfItsKindActive;
constexpr auto AnyDocument = EnabledWhen::AnyDocumentOpen;

// Menus in order, and the tool bar left to right. Only one kind's save items are enabled at a
// time, so each may carry the same key.
const CommandSpec CommandTable[] = {
    {"newHogFile", "File", "&New HOG File", "Create a new HOG file", &Call<&MainWindow::NewHogDocument>, Always, false,
     {ToolIconId::NewHog, "New HOG file"}},
    {"openHogFile", "File", "Open &HOG File...", "Open an existing HOG file", &Call<&MainWindow::OpenHogDocument>,
     Always, false, {ToolIconId::OpenHog, "Open HOG file"}},
    {"saveHogFile", "File", "&Save HOG File", "Save the current HOG file", nullptr, ItsDocument, false,
     {ToolIconId::SaveHog, "Save HOG file", true}, QKeySequence::Save},
    {"saveHogFileAs", "File", "Save HOG File &As...", "Save the current HOG file under another name", nullptr,
     ItsDocument, true, {}, QKeySequence::UnknownKey, "Ctrl+Shift+S"},
    {"newPogFile", "File", "Ne&w POG File", "Create a new POG file", &Call<&MainWindow::NewPogDocument>, Always, false,
     {ToolIconId::NewPog, "New POG file"}},
    {"openPogFile", "File", "Open &POG File...", "Open an existing POG file", &Call<&MainWindow::OpenPogDocument>,
     Always, false, {ToolIconId::OpenPog, "Open POG file"}},
    {"savePogFile", "File", "&Save POG File", "Save the current POG file", nullptr, ItsDocument, false,
     {ToolIconId::SavePog, "Save POG file", true}, QKeySequence::Save},
    {"savePogFileAs", "File", "Save POG File &As...", "Save the current POG file under another name", nullptr,
     ItsDocument, true, {}, QKeySequence::UnknownKey, "Ctrl+Shift+S"},
    {"newZevFile", "File", "N&ew ZEV Patch File", "Create a new ZEV patch file", &Call<&MainWindow::NewZevDocument>,
     Always, false, {ToolIconId::NewZev, "New ZEV patch file"}},
    {"openZevFile", "File", "Open &ZEV Patch File...", "Open an existing ZEV patch file",
     &Call<&MainWindow::OpenZevDocument>, Always, false, {ToolIconId::OpenZev, "Open ZEV patch file"}},
    {"saveZevFile", "File", "&Save ZEV Patch File", "Save the current ZEV patch file", nullptr, ItsDocument, false,
     {ToolIconId::SaveZev, "Save ZEV patch file", true}, QKeySequence::Save},
    {"saveZevFileAs", "File", "Save ZEV Patch File &As...", "Save the current ZEV patch file under another name",
     nullptr, ItsDocument, true, {}, QKeySequence::UnknownKey, "Ctrl+Shift+S"},
    {"exitProgram", "File", "E&xit", "Exit ZEV 2", &Call<&MainWindow::ExitProgram>, Always},
    {"openAnyFile", nullptr, "Open...", "Open a HOG, POG or ZEV patch file", &Call<&MainWindow::OpenAnyDocument>,
     Always, false, {}, QKeySequence::Open},

    // Their captions name the step ("&Undo Replace rock021"): ShowUndoState.
    {"undo", "Edit", "&Undo", "Undo the last change", &Call<&MainWindow::Undo>, CanUndo, false, {},
     QKeySequence::UnknownKey, "Ctrl+Z"},
    {"redo", "Edit", "&Redo", "Redo the change last undone", &Call<&MainWindow::Redo>, CanRedo, true, {},
     QKeySequence::UnknownKey, "Ctrl+Shift+Z|Ctrl+Y"},
    {"undoHistory", "Edit", "Undo &History", "Show the changes that can be undone and redone",
     &Call<&MainWindow::ShowUndoHistory>, Always, true},
    {"find", "Edit", "&Find...", "Find a bitmap, sound or HOG entry by its name or description",
     &Call<&MainWindow::FindResource>, Always, false, {}, QKeySequence::Find},

    {"hogManager", "Resources", "&HOG Manager", "Manage HOG Resources", &Call<&MainWindow::OpenHogManager>, HogLoaded,
     false, {ToolIconId::HogManager, "HOG Manager"}},
    {"musicManager", "Resources", "&Music Manager", "Manage Music", &Call<&MainWindow::OpenMusicManager>, HogLoaded,
     false, {ToolIconId::MusicManager, "Music Manager"}},
    {"imageManager", "Resources", "&Image Manager", "Manage images", &Call<&MainWindow::OpenImageManager>, PigLoaded,
     false, {ToolIconId::ImageManager, "Image Manager"}},
    {"soundManager", "Resources", "&Sound Manager", "Manage sounds", &Call<&MainWindow::OpenSoundManager>,
     SoundsLoaded, false, {ToolIconId::SoundManager, "Sound Manager"}},
    {"gameTables", "Resources", "Game &Tables", "Show and edit the game's tables: robots, weapons, textures ...",
     &Call<&MainWindow::OpenGameTables>, HamLoaded, true},
    {"openMainHogFile", "Resources", "Open Main H&OG File...", "Open another main HOG resource file", &OpenMain<'H'>,
     Always},
    {"saveMainHogFileAs", "Resources", "Save Main HOG File &As...", "Save current main HOG resource file",
     &Call<&MainWindow::SaveMainHogAs>, HogLoaded, true},
    {"openMainPigFile", "Resources", "Open Main &PIG File...", "Open another main PIG resource file", &OpenMain<'P'>,
     Always},
    {"saveMainPigFileAs", "Resources", "Save Main PI&G File As...", "Save current main PIG resource file",
     &Call<&MainWindow::SaveMainPigAs>, PigLoaded, true},
    {"openMainSndFile", "Resources", "Open Main So&und File...", "Open another main sound resource file",
     &OpenMain<'S'>, Always},
    {"saveMainSndFileAs", "Resources", "Save Main Sou&nd File As...", "Save current main sound resource files",
     &Call<&MainWindow::SaveMainSoundsAs>, SoundsLoaded, true},
    {"openMainHamFile", "Resources", "Op&en Main HAM File...", "Open another main HAM file (the game's tables)",
     &Call<&MainWindow::OpenMainHam>, Always},
    {"saveMainHamFileAs", "Resources", "Sa&ve Main HAM File As...", "Save current main HAM file",
     &Call<&MainWindow::SaveMainHamAs>, HamLoaded},

    {"checkMission", "Tools", "&Check mission...", "Check the active HOG document's mission as the game loads it",
     &Call<&MainWindow::CheckMission>, AnyDocument},
    {"missionChanges", "Tools", "&What this mission changes...",
     "What the active HOG document's mission changes against the game", &Call<&MainWindow::ShowMissionChanges>,
     AnyDocument, true},
    {"options", "Tools", "&Options...", "Change the options of ZEV 2", &Call<&MainWindow::ShowOptions>, Always},

    {"cascadeDocuments", "Window", "&Cascade", "Arrange the documents one over the other",
     &Call<&MainWindow::CascadeDocuments>, AnyDocument},
    {"tileDocuments", "Window", "&Tile", "Arrange the documents side by side", &Call<&MainWindow::TileDocuments>,
     AnyDocument},
    {"closeDocument", "Window", "Cl&ose", "Close the active document", &Call<&MainWindow::CloseActiveDocument>,
     AnyDocument, false, {}, QKeySequence::UnknownKey, "Ctrl+F4|Ctrl+W"},
    {"closeAllDocuments", "Window", "Close &All", "Close every document", &Call<&MainWindow::CloseAllDocuments>,
     AnyDocument},

    {"helpContents", "Help", "&Contents", "Show the contents of the help", &Call<&MainWindow::ShowHelpContents>,
     Always},
    {"about", "Help", "&About ZEV 2", "Show the version of ZEV 2", &Call<&MainWindow::ShowAbout>, Always},
};

// "File" becomes "&File": the first letter is the menu's Alt key, so the menu names have to start
// with different letters to be told apart.
QString MenuCaption(const std::string& menu) { return QLatin1Char('&') + QString::fromStdString(menu); }

// The keys of a row in order, first the standard ones, then those of Keys; the first is the one Qt
// shows beside the menu item. closeDocument gives Ctrl+F4 and Ctrl+W, saveHogFile whatever the
// platform binds to Save, and a row with neither an empty list.
QList<QKeySequence> KeysOf(const CommandSpec& c)
{
    QList<QKeySequence> keys;
    if (c.StandardKey != QKeySequence::UnknownKey)
        keys += QKeySequence::keyBindings(c.StandardKey);
    if (c.Keys)
        for (const QString& k : QString::fromLatin1(c.Keys).split(QLatin1Char('|')))
            keys += QKeySequence(k);
    return keys;
}

} // namespace

// Goes through CommandTable once, makes an action from each row and enters it in the lookup, the
// rules, the tool bar and the menus as the row asks. Good for one call per window: a second would
// add another tool bar and a second set of actions with the same keys, which Qt treats as
// ambiguous.
void MainWindow::BuildCommands()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    QToolBar* tools = addToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("toolBar"));
    tools->setMovable(false);
    tools->setIconSize(QSize(24, 24));

    // The menus made so far, by name; needed only in this function, as the menu bar owns them.
    std::map<std::string, QMenu*> menus;
    for (const CommandSpec& c : CommandTable) {
        // Owned by the window, so the raw pointers in Commands, EnabledRules and WindowItems hold
        // as long as it does.
        auto* a = new QAction(QString::fromLatin1(c.Caption), this);
        a->setObjectName(QString::fromLatin1(c.Name));
        a->setStatusTip(QString::fromLatin1(c.Hint));
        a->setShortcuts(KeysOf(c));
        // Without a handler the action does nothing when triggered until something else is
        // connected to it. Run is copied into the lambda, which needs no reference to the row.
        if (c.Run)
            ConnectCommand(a, [this, run = c.Run] { run(*this); });
        Commands[a->objectName()] = a;
        EnabledRules.emplace_back(a, c.Enabled);
        if (c.Tool.Tip) {
            a->setIcon(ToolIcon(c.Tool.Icon));
            a->setIconVisibleInMenu(false);
            a->setIconText(QString::fromLatin1(c.Tool.Tip));
            a->setToolTip(QString::fromLatin1(c.Tool.Tip));
            tools->addAction(a);
            if (c.Tool.GroupEnd)
                tools->addSeparator();
        }
        // Must come before the menu lookup, which would build a std::string from the null pointer.
        if (!c.Menu) {
            addAction(a); // its keys work anywhere in the window
            continue;
        }
        if (std::string(c.Menu) == "Window") {
            // The Window menu is made anew each time it opens, with the open documents below these;
            // the keys work while it is closed.
            WindowItems.append(a);
            addAction(a);
        }
        // A reference to the slot in the map: the first use of a name puts in a null, and the
        // assignment below fills it for later rows. newHogFile makes the File menu, openHogFile
        // finds it.
        QMenu*& menu = menus[c.Menu];
        if (!menu) {
            menu = bar->addMenu(MenuCaption(c.Menu));
            menu->setObjectName(QString::fromLatin1(c.Menu).toLower() + QStringLiteral("Menu"));
        }
        // For "Window" only the empty menu is made here; its actions wait in WindowItems.
        if (std::string(c.Menu) != "Window") {
            menu->addAction(a);
            if (c.SeparatorAfter)
                menu->addSeparator();
        }
    }
    FileMenu = menus["File"];
    WindowMenu = menus["Window"];
    // Comes last, when the list of rules is complete: Qt creates actions enabled, and this greys
    // out those whose condition does not hold yet.
    ApplyEnabledRules();
}

// Sets the actions from the window's present state and remembers nothing, so it can be called as
// often as needed. It has to be called after a change to what it reads: the loaded flags, the undo
// group or the open documents.
void MainWindow::ApplyEnabledRules()
{
    // A missing area counts as no document, so the function also works before there is one.
    const bool anyDocument = MdiArea && !MdiArea->subWindowList().isEmpty();
    for (const auto& [action, rule] : EnabledRules) {
        // There is no default: a value added to EnabledWhen needs a case of its own, or its
        // actions keep the state they have.
        switch (rule) {
        case EnabledWhen::Always:
            action->setEnabled(true);
            break;
        case EnabledWhen::CanUndo:
            // Disabled as well when there is no group or the group has no active stack.
            action->setEnabled(UndoGroup && UndoGroup->canUndo());
            break;
        case EnabledWhen::CanRedo:
            action->setEnabled(UndoGroup && UndoGroup->canRedo());
            break;
        case EnabledWhen::MainHogLoaded:
            action->setEnabled(MainFiles.HogLoaded);
            break;
        case EnabledWhen::MainPigLoaded:
            action->setEnabled(MainFiles.PigLoaded);
            break;
        case EnabledWhen::MainSoundsLoaded:
            action->setEnabled(MainFiles.SoundsLoaded);
            break;
        case EnabledWhen::MainHamLoaded:
            action->setEnabled(MainFiles.TablesLoaded);
            break;
        case EnabledWhen::AnyDocumentOpen:
            action->setEnabled(anyDocument);
            break;
        // Left untouched, so a call here does not overwrite the state a save item has been given.
        case EnabledWhen::DocumentOfItsKindActive:
            break;
        }
    }
}

// Looks an action up by the Name of its row, with upper and lower case as written there. Null for
// an unknown name, which the caller has to test for.
QAction* MainWindow::Command(const QString& name) const
{
    const auto it = Commands.find(name);
    return it == Commands.end() ? nullptr : it->second;
}

} // namespace zev::editor
