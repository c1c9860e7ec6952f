/*
 * Puts replaced sounds into a mission's HOG as a full pair of sound files built from the game's
 * stock set. UseInMissionHog picks and checks the file, reads it into memory, lets
 * PutSoundsIntoArchive change that copy and then writes it back. PutSoundsIntoArchive finds the
 * stock file, builds the pair, asks with the growth in size and only then stores the two entries,
 * so a No leaves the archive as it was. A wrong choice of file ends in a message and false, while
 * a stock file that fails to load throws.
 */
#include "editor/platform/UseInMissionHog.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/hog/HogArchive.h"
#include "core/hog/MissionSounds.h"
#include "core/sounds/SoundFile.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"

#include <QFileInfo>

namespace zev::editor {

QString FindStockSounds(const DocumentHost& host, const QString& missionHog)
{
    const std::string missionDir = DirectoryPart(missionHog.toStdString());
    std::vector<std::string> dirs;
    if (!host.GameDir().isEmpty())
        dirs.push_back(host.GameDir().toStdString());
    // The order decides which copy wins: the game folder, then the folder above the mission, then
    // the mission's own.
    dirs.push_back(JoinPath(missionDir, ".."));
    dirs.push_back(missionDir);
    for (const std::string& dir : dirs)
        if (auto found = FindFileNoCase(dir, "descent2.s22"))
            return QString::fromStdString(*found);
    return {};
}

bool PutSoundsIntoArchive(DocumentHost& host, const PatchDocument& patch, HogArchive& archive, const QString& archivePath,
                          HogArchiveEdit* edit)
{
    if (patch.PatchSounds[2].empty()) {
        Prompts().Information(QStringLiteral("There are no sounds to put into a mission."));
        return false;
    }
    const QString from = FindStockSounds(host, archivePath);
    if (from.isEmpty()) {
        Prompts().Error(QStringLiteral("The game's descent2.s22 was not found in the game folder, beside the mission or in the "
                                       "folder above it.\rThe mission's sound files are built from it."));
        return false;
    }
    MissionSoundPair pair;
    std::size_t stockCount = 0;
    {
        // The block ends before the question below, so the hourglass is gone by the time the user
        // has to answer.
        Hourglass wait;
        MainSounds stock;
        const SoundLoad load = LoadMainSoundFiles(from.toStdString(), stock);
        if (load.Result != SoundLoadResult::Loaded)
            throw Error(load.Result == SoundLoadResult::NotSoundFile ? from.toStdString() + " is not a sound file" : load.Warning);
        stockCount = stock.SoundList[2].size();
        MissionSoundChanges changes;
        changes.Patch = &patch;
        // An archive without a file yet has no folder of its own, so the stock file's folder is
        // passed on instead.
        const std::string scratch = archivePath.isEmpty() ? from.toStdString() : archivePath.toStdString();
        pair = BuildMissionSoundPair(stock, changes, DirectoryPart(scratch));
    }
    // The pair is the whole stock set again, many times what was changed: the user decides.
    const std::int64_t grown = MissionSoundsGrowth(archive, pair);
    const QString name = archivePath.isEmpty() ? QStringLiteral("the HOG file") : QFileInfo(archivePath).fileName();
    // Whole KiB, rounded towards zero: 2560000 bytes give "add 2500 KiB to", -3000 give "take 2
    // KiB from". The size can shrink when the pair replaces a larger one.
    const QString size = grown >= 0 ? QStringLiteral("add %1 KiB to").arg(grown / 1024) : QStringLiteral("take %1 KiB from").arg(-grown / 1024);
    // The last arg fills %3 and %4 in one pass, so a file name that holds something like %1 is
    // shown as it is, and both %4 get it.
    const QString question = QStringLiteral("descent2.s11 and descent2.s22 hold all %1 sounds of the game with %2 replaced.\r"
                                            "They %3 %4.\r\rPut them into %4?")
                                 .arg(stockCount)
                                 .arg(patch.PatchSounds[2].size())
                                 .arg(size, name);
    if (Prompts().Message(MessageKind::Confirmation, question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // The pair is moved out in either branch, which is why its growth is worked out before.
    if (edit) {
        edit->PutData(MissionSound11Name, std::move(pair.Sounds11));
        edit->PutData(MissionSound22Name, std::move(pair.Sounds22));
    } else {
        PutMissionSounds(archive, std::move(pair));
    }
    return true;
}

bool UseInMissionHog(DocumentHost& host, const PatchDocument& patch)
{
    // PutSoundsIntoArchive tests this too; tested here, the user is not made to choose a file for
    // nothing.
    if (patch.PatchSounds[2].empty()) {
        Prompts().Information(QStringLiteral("There are no sounds to put into a mission."));
        return false;
    }
    FileDialog dialog(QStringLiteral("Use in a mission HOG"), QStringLiteral("HOG files (*.hog)|*.hog"), QStringLiteral("hog"),
                      QStringLiteral("missionHogDlg"));
    dialog.InitialDir = host.StartFolder(FolderKind::Entries);
    dialog.Hint = QStringLiteral("The mission's HOG file, which gets its own descent2.s11 and descent2.s22");
    const std::optional<QString> chosen = Prompts().OpenFile(dialog);
    if (!chosen)
        return false;
    const QString hogPath = *chosen;
    if (const QString main = host.MainFileAt(hogPath); !main.isEmpty()) {
        Prompts().Error(hogPath + QStringLiteral("\ris the ") + main + QStringLiteral(".\rA mission's sounds go into the mission's own HOG file."));
        return false;
    }
    if (host.HoldsOpenDocument(hogPath)) {
        Prompts().Error(hogPath + QStringLiteral("\ris open as a document.\rClose it first, so that its window does not write over the sounds."));
        return false;
    }
    const std::string hog = hogPath.toStdString();
    if (!IsHogFile(hog)) {
        Prompts().Error(hogPath + QStringLiteral(" is not a HOG file."));
        return false;
    }
    HogArchive archive;
    {
        Hourglass wait;
        archive = ReadHogArchive(hog);
    }
    if (!PutSoundsIntoArchive(host, patch, archive, hogPath))
        return false;
    {
        Hourglass wait;
        // The chosen file is written only here; until now only `archive` in memory has changed.
        WriteHogArchive(hog, hog, archive);
    }
    host.RememberFolder(FolderKind::Entries, hogPath);
    return true;
}

} // namespace zev::editor
