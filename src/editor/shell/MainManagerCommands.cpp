// The four managers on the main files: the HOG and Music Managers on the main HOG, the Image
// Manager on the main PIG (with the hoard bitmaps when they are loaded), the Sound Manager on the
// main sound pair (with the hoard sounds).
#include "editor/shell/MainWindow.h"

#include "editor/hog/HogManager.h"
#include "editor/images/ImageManager.h"
#include "editor/music/MusicManager.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/QtText.h"
#include "editor/sounds/SoundManager.h"
#include "editor/tables/GameTablesWindow.h"
#include "editor/documents/HogDocumentWindow.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/UndoHistory.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/base/Paths.h"
#include "editor/platform/CommandGuard.h"

namespace zev::editor {

void MainWindow::OpenHogManager() { OpenHogManagerAt({}); }

// An empty name opens the manager without a starting entry, which is how OpenHogManager uses it.
void MainWindow::OpenHogManagerAt(const std::string& name)
{
    std::unique_ptr<HogManager> manager;
    {
        // The inner block ends the hourglass before exec starts the modal loop. The manager is
        // held by a pointer declared outside so that it outlives that block.
        Hourglass wait;
        manager = std::make_unique<HogManager>(*this, Config.MainHog, QString::fromStdString(Config.MainHog),
                                                MainFiles.Hog, [this] { MarkHogChanged(); }, HogManagerTarget::MainHog(), this);
    }
    // The path is read from Config each time the function is called, so a path changed while the
    // manager is open is picked up.
    manager->SetHistory({MainHistory('H'), HistoryLimit()}, [this] { return Config.MainHog; });
    if (!name.empty())
        manager->StartAt(name);
    // This object has to live until exec returns: it makes the main HOG's history the active one
    // for as long as the dialog runs. The other managers below do the same with their own history
    // letter.
    const ActiveHistory active(*Histories(), MainHistory('H'));
    manager->exec();
}

void MainWindow::OpenMusicManager()
{
    MusicManager manager(*this, Config.MainHog, FromStd(Config.MainHog), MainFiles.Hog, [this] { MarkHogChanged(); },
                       ManagedFile::Main, this);
    // The history is the 'H' one that the HOG Manager uses, since both managers edit the same main
    // HOG.
    manager.SetHistory({MainHistory('H'), HistoryLimit()}, [this] { return Config.MainHog; });
    const ActiveHistory active(*Histories(), MainHistory('H'));
    manager.exec();
}

void MainWindow::OpenGameTables()
{
    // The robot copy and the window below dereference Tables, so nothing may go on without it.
    if (!MainFiles.Tables)
        return;
    GameTablesSetup setup;
    setup.Title = QStringLiteral("Game Tables - ") + FromStd(FileNamePart(Config.MainHam));
    // A null pointer tells the window that there is no main PIG to take pictures from.
    // MainFiles.Pig itself is always there, loaded or not, so the flag decides.
    setup.Pig = MainFiles.PigLoaded ? &MainFiles.Pig : nullptr;
    setup.Changed = [this] { MainFiles.TablesChanged = true; };
    setup.History = {MainHistory('T'), HistoryLimit()};
    setup.SaveCaption = QStringLiteral("Save Main HAM &As...");
    setup.Save = [this] { RunGuarded([this] { SaveMainHamAs(); }); };
    // Into the active HOG document (or the first one open): its level's robot file.
    setup.CopyRobot = [this](std::size_t robot) {
        // The active subwindow comes first. If it is no HOG document, the loop takes the first one
        // in the list and leaves the target alone after that. With an image window active and two
        // HOG documents open, the robot goes into the first of the two.
        HogDocumentWindow* target = nullptr;
        if (QMdiSubWindow* active = MdiArea->activeSubWindow())
            target = qobject_cast<HogDocumentWindow*>(active->widget());
        for (QMdiSubWindow* sub : MdiArea->subWindowList())
            if (!target)
                target = qobject_cast<HogDocumentWindow*>(sub->widget());
        if (!target) {
            Prompts().Information(QStringLiteral("Open the HOG file of the mission to copy the robot into."));
            return;
        }
        RunGuarded([&] {
            // A false result means that the document had no level to attach the robot to. Only
            // after a true result is the level's file name asked for and shown.
            if (!target->CopyRobotIntoLevel(*MainFiles.Tables, robot))
                Prompts().Information(QStringLiteral("The HOG file holds no level to copy the robot for."));
            else
                Prompts().Information(QStringLiteral("Robot %1 copied into %2.")
                                          .arg(robot)
                                          .arg(FromStd(target->LevelHxmName())));
        });
    };
    // The setup is moved into the window, so it can't be used after this line. Its callbacks
    // capture this, and the window is a local that ends before the main window does.
    GameTablesWindow window(*this, *MainFiles.Tables, std::move(setup), this);
    const ActiveHistory active(*Histories(), MainHistory('T'));
    window.exec();
}

void MainWindow::OpenImageManager() { OpenImageManagerAt({}); }

void MainWindow::OpenImageManagerAt(const std::string& name)
{
    // The manager and its callbacks work on the main window's own PIG through this reference, not
    // on a copy, so edits show up in MainFiles at once.
    MainPig& pig = MainFiles.Pig;
    std::optional<ImageSource> hoard;
    // The hoard bitmaps join in only when the file is marked loaded, its data is there and it has
    // a path to read from. Otherwise the optional stays empty and the manager shows the main PIG
    // alone.
    if (MainFiles.HoardLoaded && MainFiles.Hoard && !MainFiles.Hoard->Path.empty())
        hoard = ImageSource{&MainFiles.Hoard->Bitmaps, MainFiles.Hoard->Source()};
    ImageManager form(*this, QString::fromStdString(pig.PigPath), {&pig.PigList, pig.Source()}, hoard, pig.PigList,
                      [this] { MarkPigChanged(); }, ManagedFile::Main, this);
    // The source is asked for anew at each call, so the history reads from wherever the PIG's data
    // is at that time.
    form.SetHistory({MainHistory('P'), HistoryLimit()}, [&pig] { return pig.Source(); });
    if (!name.empty())
        form.StartAt(name);
    const ActiveHistory active(*Histories(), MainHistory('P'));
    form.exec();
}

void MainWindow::OpenSoundManager() { OpenSoundManagerAt({}); }

void MainWindow::OpenSoundManagerAt(const std::string& name)
{
    SoundManagerFiles set;
    // The pair is indexed 1 and 2, as in MainSounds; slot 0 is left alone. The set holds pointers
    // to the main lists, so those lists must stay in place while the manager is open.
    for (std::size_t k = 1; k <= 2; ++k) {
        set.Sounds.List[k] = &MainFiles.Sounds.SoundList[k];
        set.Sounds.Source[k] = MainFiles.Sounds.Source(k);
        set.Paths[k] = FromStd(MainFiles.Sounds.SoundPath[k]);
    }
    if (MainFiles.HoardLoaded && MainFiles.Hoard)
        set.Hoard = &*MainFiles.Hoard;
    std::unique_ptr<SoundManager> manager;
    {
        Hourglass wait;
        // The set is moved into the manager, so it has to be complete, hoard included, before this
        // line.
        manager = std::make_unique<SoundManager>(*this, std::move(set), [this] { MarkSoundsChanged(); }, this);
    }
    // The number goes to the same Source call that the loop above makes with 1 and 2.
    manager->SetHistory({MainHistory('S'), HistoryLimit()},
                        [this](int rate) { return MainFiles.Sounds.Source(static_cast<std::size_t>(rate)); });
    if (!name.empty())
        manager->StartAt(name);
    const ActiveHistory active(*Histories(), MainHistory('S'));
    manager->exec();
}

} // namespace zev::editor
