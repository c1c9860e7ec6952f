#pragma once
// The editor's frame window. It owns everything global to one run: the settings, the game's main
// files (paths, loaded lists, changed flags), the four status lines, the gauge, the menus and tool
// bar, and the document windows in its multiple-document area.
//
// Constructing it runs the whole start-up (splash, zev2.ini, zev2.dat, main HOG, PIG, sound pair,
// hoard file, each found, recognised, loaded or asked for); destroying it writes zev2.ini.
// Windows that work on the main files get them from here:
//
//   main.Files().Pig.PigList, main.MarkPigChanged(), main.StartProgress("Saving...", n), main.SaveDir()
#include "core/base/FileBackups.h"
#include "core/shell/Settings.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/Prompts.h"
#include "editor/shell/MainFiles.h"
#include "editor/shell/SplashScreen.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QUndoGroup;
class QUndoStack;
class QUndoView;

namespace zev::editor {

class DocumentWindow;
class MainWindow;

// Makes the window of a document of one kind: of the file at `path`, or a new, untitled one when
// `path` is empty. nullptr: nothing opened.
using DocumentFactory = std::function<DocumentWindow*(MainWindow& main, const QString& path)>;

// Which main file a status line is about: 'H' main HOG, 'P' main PIG, 'S' main sound pair, 'V' hoard file.
using MainFileKind = char;

// When a command of the main window can be given. The documents' save commands follow the active
// document (ConnectDocumentCommands); the main window applies the others.
enum class EnabledWhen { Always, CanUndo, CanRedo, MainHogLoaded, MainPigLoaded, MainSoundsLoaded, MainHamLoaded, DocumentOfItsKindActive, AnyDocumentOpen };

struct StartupOptions {
    QString IniPath;    // empty: zev2.ini in the user's configuration folder
    QString ProgramDir; // where zev2.dat is looked for first; empty: the program's folder
    bool ShowSplash = true;
    bool ShowWindow = false; // shown before the start-up dialogs, so none of them stands alone
    QStringList Documents; // opened (by recogniser) once start-up is done
};

class MainWindow : public QMainWindow, public DocumentHost {
    Q_OBJECT
public:
    explicit MainWindow(StartupOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Any other letter leaves every line as it is.
    void ShowMainFileStatus(MainFileKind kind, bool loaded);
    MainGameFiles& Files() { return MainFiles; }
    // Whether a main file holds changes not yet written: the managers mark them, the loaders and
    // rebuilds clear them.
    // A change made through a history counts while the history is away from its clean point.
    bool HogChanged() const { return MainFiles.HogChanged || !HistoryClean('H'); }
    bool PigChanged() const { return MainFiles.Pig.PigChanged || !HistoryClean('P'); }
    bool SoundsChanged() const { return MainFiles.Sounds.SoundsChanged || !HistoryClean('S'); }
    bool TablesChanged() const { return MainFiles.TablesChanged || !HistoryClean('T'); }

    // The undo histories: one per main file ('H', 'P', 'S', 'T' the main HAM) in one group with the
    // documents' own; the Edit menu works on the group's active one.
    QUndoGroup* Histories() const override { return UndoGroup; }
    QUndoStack* MainHistory(MainFileKind kind) const;
    // How much memory each history may keep.
    std::size_t HistoryLimit() const override;
    // Edit menu.
    void Undo();
    void Redo();
    void ShowUndoHistory();
    // Edit > Find: a resource of the main files or the open documents, opened in its manager.
    void FindResource();
    void MarkHogChanged() { MainFiles.HogChanged = true; }
    void MarkPigChanged() { MainFiles.Pig.PigChanged = true; }
    void MarkSoundsChanged() { MainFiles.Sounds.SoundsChanged = true; }

    // The gauge at the bottom, for the rebuilds of the main files.
    void StartProgress(const QString& text, int max);
    void SetProgress(int position);
    void EndProgress();

    // Settings and shared paths.
    UserSettings& Settings() { return Config; }
    const QString& ProgramDir() const { return ProgramFolder; }
    // Folder of the most recently loaded main PIG, sound or hoard file: where save dialogs open.
    QString GameDir() const override { return GameFolder; }
    void SetGameDir(const QString& dir) { GameFolder = dir; }
    // SaveDir, else the game folder: the folder dialog never starts in the process's current folder.
    QString SaveDir() const override;
    void SetSaveDir(const QString& dir) override;
    QString LastFolder(FolderKind kind) const override;
    void SetLastFolder(FolderKind kind, const QString& dir) override;
    bool NoPogCompression() const override { return Config.NoPogCompression; }
    bool Animate() const override { return Config.Animate; }
    void SetAnimate(bool animate) override { Config.Animate = animate; }
    MatchOptions ImportMatching() const override { return Config.ImportMatching; }
    void SetImportMatching(const MatchOptions& options) override { Config.ImportMatching = options; }
    SoundConversion WavConversion() const override { return Config.WavConversion; }
    void SetWavConversion(SoundConversion conversion) override { Config.WavConversion = conversion; }
    // Asks for SaveDir with the "Save selected resources" dialog; false when cancelled.
    bool ChooseSaveDir();
    const QString& IniPath() const { return IniFilePath; }

    // "main HOG file", "main PIG file", "main sound file" or "hoard HAM file" when `path` names
    // that main file in any spelling; empty otherwise.
    QString MainFileAt(const QString& path) const override;

    // Recent documents.
    void AddRecentFile(const QString& path) override; // and rebuilds the menu
    void RemoveRecentFile(const QString& path);
    void RebuildRecentMenu();

    // Documents, by kind letter (HogKind, PogKind, ZevKind). A kind without a factory is
    // recognised and remembered, but opens no window.
    void SetDocumentFactory(char kind, DocumentFactory factory);
    void OpenHogDocument(const QString& path);
    void OpenPogDocument(const QString& path);
    void OpenZevDocument(const QString& path);
    // Opens each file as the document its contents say it is (command line, dropped files).
    void OpenDocuments(const QStringList& paths);
    QMdiArea* DocumentArea() const override { return MdiArea; }

    // A command of the menu, tool bar or keys by its name ("saveMainHogFileAs", "hogManager").
    QAction* Command(const QString& name) const override;

    // The commands, by topic (MainCommands.cpp defines their items, buttons, keys and enabled rules;
    // other windows may call them too).
    // Documents (MainDocumentCommands.cpp): a new one, or one the user picks, of each kind.
    void NewHogDocument();
    void OpenHogDocument();
    void NewPogDocument();
    void OpenPogDocument();
    void NewZevDocument();
    void OpenZevDocument();
    // Ctrl+O: any document, recognised by its contents.
    void OpenAnyDocument();
    void ExitProgram();
    // Main files (MainFileCommands.cpp): another main file of `kind` ('H', 'P', 'S'), asked for,
    // after the question about the changes of the one loaded.
    void OpenMainFile(MainFileKind kind);
    void SaveMainHogAs();
    void SaveMainPigAs();
    void SaveMainSoundsAs();
    // The main HAM file (the game's tables): another one asked for, and written anew after its checks.
    void OpenMainHam();
    void SaveMainHamAs();
    // Managers (MainManagerCommands.cpp), on the main files.
    void OpenHogManager();
    // "Check mission" of the active document when it is a HOG document.
    void CheckMission();
    // "What this mission changes" of the active document when it is a HOG document.
    void ShowMissionChanges();
    void OpenMusicManager();
    void OpenImageManager();
    void OpenSoundManager();
    // The same with the resource named `name` selected (Find), or nothing special when empty.
    void OpenHogManagerAt(const std::string& name);
    void OpenImageManagerAt(const std::string& name);
    void OpenSoundManagerAt(const std::string& name);
    // The Game Tables window on the main HAM file.
    void OpenGameTables();
    // Window (WindowMenu.cpp).
    void CascadeDocuments();
    void TileDocuments();
    void CloseActiveDocument();
    void CloseAllDocuments();
    // Tools and help (MainHelpCommands.cpp).
    void ShowOptions();
    void ShowHelpContents();
    void ShowAbout();

    // Main-file loading, as start-up and the open commands do it.
    void LoadMainHog(const QString& path);
    void LoadMainPig(const QString& path);
    void ReportUnreadableBitmaps();
    // The palette for the PIG `pigPath`: the one chosen in Options, else the main HOG's entry named
    // after the PIG, else (for the PIG loaded before, saved under a name of its own) the entry it was
    // shown with. `source` says where it came from; `entry`, the main HOG's entry taken.
    std::optional<Bytes> FindPigPalette(const std::string& pigPath, QString& source, std::string& entry) const;
    // Takes the palette FindPigPalette gives the main PIG now (the fallback colours without one).
    void ApplyPaletteChoice();
    void ShowPaletteStatus();
    // Asks before files that exist are written over (the names of those that do); true to go on.
    bool ConfirmReplacing(const std::vector<std::string>& paths);
    void LoadMainSoundFiles(const QString& path);
    bool LoadHoardHam(const QString& path);
    // The game's tables ("HAM!" files only); false when the file is none.
    bool LoadMainHam(const QString& path);

    bool SplashShown() const { return Splash != nullptr; }
    // Closes the splash window (at its timer, or before any box or dialog appears).
    void CloseSplash();

    // The document windows of the three kinds (MainDocumentCommands.cpp): their factories.
    void InstallDocumentWindows();
    const TextureList* MainPigList() const override;
    // zev2.dat's palette until the main PIG brings the game's own.
    const GamePaletteData& GamePalette() const override { return MainFiles.Pig.Palette; }
    std::string SoundFont() const override { return Config.SoundFont; }
    const TableFile* MainTables() const override { return MainFiles.Tables ? &*MainFiles.Tables : nullptr; }
    const MainPig* MainPigFile() const override { return MainFiles.PigLoaded ? &MainFiles.Pig : nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildCommands();
    void BuildWindowMenu(); // WindowMenu.cpp
    void RebuildWindowMenu();
    void BuildStatusLines();
    void ReadSettings();
    void WriteSettings();
    void LoadStartupFiles();
    void LoadDescriptionData();
    // Loads the main file of `kind` ('H', 'P', 'S') from `path`, or from the file the user picks.
    void LoadOrAsk(const QString& path, MainFileKind kind);
    bool MayClose();
    void OpenRecentFile(int slot);
    void OpenDocument(char kind, const QString& path);
    // Shows "Opening the current main HOG file is not allowed" (or PIG, sound, hoard) when `path`
    // is one of them.
    bool RefuseMainFile(const QString& path);
    // Runs the recogniser; a refusal is told in one error box ("notes.txt is not a POG file.", or
    // "... does not exist.") whose detail is the recogniser's diagnostic. `namePath`: name the path
    // as given rather than its file name.
    bool RecogniseAs(const QString& path, bool (*recognise)(const std::string&), const QString& kind,
                     bool namePath = false);
    // Asks the question about unsaved main-file changes; false when the caller must not go on.
    bool AskToSave(bool (MainWindow::*changed)() const, const QString& question, void (MainWindow::*save)());
    // Enables each command by its rule, after a main file or the set of documents changed.
    void ApplyEnabledRules();
    QString StatusText(const QString& label, const QString& path, const QString& version) const;
    // Keeps the file a Save Main ... As is about to replace, when the option asks for it.
    void KeepBackupOf(const std::string& target);
    // The Save Main ... As dialog, in the game folder, proposing the file in use: the chosen path with
    // the dialog's default extension, or nothing on Cancel. `options` 0: the save dialog's usual ones.
    std::optional<QString> ChooseMainFileTarget(FileDialog dialog, const std::string& current, unsigned options = 0);

    StartupOptions Options;
    UserSettings Config;
    MainGameFiles MainFiles;
    QString IniFilePath;
    QString ProgramFolder;
    QString GameFolder;
    std::map<char, DocumentFactory> Factories;
    QUndoGroup* UndoGroup = nullptr;
    std::map<MainFileKind, QUndoStack*> MainHistories;
    QPointer<QWidget> HistoryWindow;
    bool HistoryClean(MainFileKind kind) const;
    void BuildHistories();
    // The Undo and Redo items name the step they would take.
    void ShowUndoState();
    FileBackups Backups;

    QMdiArea* MdiArea = nullptr;
    QMenu* FileMenu = nullptr;
    // Guarded: the document area still reports activations while the window is torn down.
    QPointer<QMenu> WindowMenu;
    QList<QPointer<QAction>> WindowItems;
    int FixedFileItems = 0;
    std::map<QString, QAction*> Commands;
    std::vector<std::pair<QAction*, EnabledWhen>> EnabledRules;
    QLabel* hogStatus = nullptr;
    QLabel* pigStatus = nullptr;
    QLabel* soundStatus = nullptr;
    QLabel* hoardStatus = nullptr;
    QLabel* hamStatus = nullptr;
    QLabel* paletteStatus = nullptr;
    QString PaletteSource = QStringLiteral("the fallback colours (no game palette found)");
    QStatusBar* mainStatusBar = nullptr;
    QFrame* mainMeterBar = nullptr;
    QProgressBar* mainMeter = nullptr;
    QPointer<SplashScreen> Splash;
    QTimer* splashTimer = nullptr;
    // Where the window is when neither maximised nor minimised; what zev2.ini remembers.
    QRect NormalPlace;
    void RememberNormalPlace();
    // Keeps the window with its frame inside the screen's free area.
    void FitFrameOnScreen();
    void FitOnceFramed();
    bool FrameFitted = false;
    void showEvent(QShowEvent* event) override;
};

} // namespace zev::editor
