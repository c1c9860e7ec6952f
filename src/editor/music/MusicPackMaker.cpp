/*
 * Turns the songs of an archive into a music pack and puts it into that archive or into an add-on
 * file. All questions (format, target, add-on path, sound font) are settled before the long work
 * starts. A worker thread then makes the pack in memory while a local event loop keeps the window
 * alive and polls shared flags. After the join the calling thread handles failure first, then
 * cancel, then the writing, so a stopped run leaves the archive untouched.
 */
#include "editor/music/MusicPackMaker.h"

#include "editor/platform/HogEditCommand.h"

#include "addons/DxaArchive.h"
#include "addons/MusicPack.h"
#include "addons/MusicPackTarget.h"
#include "audio/SongSynth.h"
#include "editor/music/MusicPackDialog.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace zev::editor {

bool MakeMusicPackOf(DocumentHost& host, HogArchive& archive, const std::string& sourceFile, const QString& archiveName,
                     QWidget* parent, const HistoryTarget& history, std::function<std::string()> historyPath)
{
    addons::PackSource source = addons::PackSourceOf(archive, sourceFile);
    if (source.Songs.empty()) {
        Prompts().Information(QStringLiteral("There are no songs to pack."));
        return false;
    }
    MusicPackDialog choice(archiveName, parent);
    if (choice.exec() != QDialog::Accepted)
        return false;
    const addons::SongFormat format = choice.Format();
    QString addonPath;
    if (choice.Destination() == MusicPackDialog::Target::Addon) {
        FileDialog dialog(QStringLiteral("Make music pack"), QStringLiteral("Add-on archives (*.dxa)|*.dxa"), QStringLiteral("dxa"),
                          QStringLiteral("musicPackDlg"));
        dialog.InitialDir = host.StartFolder(FolderKind::Songs);
        dialog.FileName = QStringLiteral("music.dxa");
        const auto chosen = Prompts().SaveFile(dialog);
        if (!chosen)
            return false;
        addonPath = WithDefaultExtension(*chosen, QStringLiteral("dxa"));
        host.RememberFolder(FolderKind::Songs, addonPath);
    }
    const std::string font = audio::SongSoundFont(host.SoundFont());
    if (font.empty())
        return false; // said once already

    // The songs are rendered on a worker; this window keeps being served and only reads what the
    // worker has done. Nothing is put anywhere until the whole pack is made.
    struct PackRun {
        std::atomic<std::size_t> Done{0};
        std::atomic<bool> Cancel{false};
        std::atomic<bool> Finished{false};
        // Result and Failure are not atomic: the worker writes them and the calling thread reads
        // them only after join(), which orders the two accesses. The atomics above are what both
        // threads may touch during the run.
        addons::MusicPackResult Result;
        std::exception_ptr Failure;
    };
    auto run = std::make_shared<PackRun>();
    // Counted here because the vector is moved into the worker below and its size could not be
    // relied on afterwards.
    const std::size_t total = source.Songs.size();
    QProgressDialog progress(QStringLiteral("Rendering and encoding %1 songs...").arg(total), QStringLiteral("&Cancel"), 0,
                             static_cast<int>(total), parent);
    progress.setObjectName(QStringLiteral("musicPackProgress"));
    progress.setWindowTitle(QStringLiteral("Make music pack"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With auto close and auto reset on, reaching the maximum would reset and hide the box by
    // itself; here the last song's count leaves it open until close() is called.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    std::thread worker([run, songs = std::move(source.Songs), format, font] {
        try {
            run->Result = addons::MakeMusicPack(
                songs, format, font,
                [&run](std::size_t done, std::size_t) {
                    run->Done = done;
                    return !run->Cancel.load();
                },
                0, [&run] { return !run->Cancel.load(); });
        } catch (...) {
            // An exception leaving a thread's function ends the program, so it is carried across
            // as a pointer and rethrown on the calling thread after the join.
            run->Failure = std::current_exception();
        }
        // Set last, on success and failure alike; the polling loop has no other way to end, even
        // after a cancel.
        run->Finished = true;
    });
    QEventLoop wait;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        progress.setValue(static_cast<int>(run->Done.load()));
        if (progress.wasCanceled())
            run->Cancel = true;
        if (run->Finished)
            wait.quit();
    });
    poll.start();
    wait.exec();
    worker.join();
    // Closing the box counts as its Cancel: asked first.
    const bool cancelled = run->Result.Cancelled || progress.wasCanceled();
    progress.close();
    if (run->Failure)
        std::rethrow_exception(run->Failure);
    if (cancelled)
        return false;
    addons::MusicPack& pack = run->Result.Pack;
    // The count is taken before the pack is moved from in either branch; both messages need it.
    const std::size_t made = pack.Songs.size();
    const QString formatName = format == addons::SongFormat::Ogg ? QStringLiteral("Ogg Vorbis") : QStringLiteral("FLAC");
    // The path is filled only on the add-on route, so an empty one means the archive was chosen.
    if (addonPath.isEmpty()) {
        addons::MusicPackChanges changes = addons::PlanMusicPack(archive, sourceFile, std::move(pack), source.Listed, format);
        HogArchiveEdit edit(archive);
        for (const std::string& name : changes.Remove)
            for (std::size_t i = 0; i < archive.Entries.size(); ++i)
                if (archive.Entries[i]->Name == name) {
                    edit.Delete(i);
                    break;
                }
        for (auto& [name, data] : changes.Put)
            edit.PutData(name, std::move(data));
        PushHogEdit(history, QStringLiteral("Make music pack"), std::move(edit), std::move(historyPath));
        Prompts().Information(QStringLiteral("%1 songs as %2 and dxx-r.sng put into %3.\rSave the HOG file to keep them.")
                                  .arg(made)
                                  .arg(formatName, archiveName));
    } else {
        {
            Hourglass hourglass;
            addons::WriteDxa(ToStd(addonPath), addons::MusicPackMembers(std::move(pack), source.Listed, format));
        }
        Prompts().Information(QStringLiteral("%1 songs as %2 and dxx-r.sng written to %3.").arg(made).arg(formatName, addonPath));
        // The add-on was written but the archive is unchanged, and true would make the caller mark
        // it changed.
        return false;
    }
    return true;
}

} // namespace zev::editor
