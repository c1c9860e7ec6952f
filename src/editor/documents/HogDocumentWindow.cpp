#include "editor/documents/HogDocumentWindow.h"

#include "core/shell/ResourceClipboard.h"
#include "editor/documents/DocumentCommands.h"
#include "core/base/FileIo.h"
#include "editor/hog/HogManager.h"
#include "editor/hog/MissionCheckDialog.h"
#include "editor/music/MusicManager.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"

#include <QToolButton>

#include <optional>

namespace zev::editor {

HogDocumentWindow::HogDocumentWindow(DocumentHost& host, const QString& path, QWidget* parent)
    : DocumentWindow(host, HogKind, QStringLiteral("HOG Resources:"), "numHogRes",
                    {{"hogManagerButton", "HOG Manager|Manage HOG Resources", ToolIconId::HogManager},
                     {"musicManagerButton", "Music Manager|Manage Music", ToolIconId::MusicManager},
                     {"checkMissionButton", "Check mission|Check the mission as the game loads it",
                      ToolIconId::CheckMission}},
                    HelpHogDocument, parent)
{
    setObjectName(QStringLiteral("HogDocumentWindow"));
    Doc.Archive.Entries.reserve(10);
    Doc.Archive.Songs.reserve(10);
    ConnectCommand(Button(0), [this] { OpenHogManager(); });
    ConnectCommand(Button(1), [this] { OpenMusicManager(); });
    ConnectCommand(Button(2), [this] { CheckMission(); });
    if (path.isEmpty()) {
        ShowDocument();
        return;
    }
    Doc.SetFileName(path.toStdString());
    LoadGuarded([this] { return LoadHogDocument(Doc); });
}

void HogDocumentWindow::WriteDocument(const std::string& path)
{
    SaveHogDocument(path, Doc);
    // The mission file belongs to the archive: saving one saves both, so the levels the mission
    // lists are the ones the archive holds.
    if (Doc.MissionNeedsSaving() && !Doc.MissionTarget().empty())
        SaveMissionOfDocument(Doc);
}

QString HogDocumentWindow::ChangedQuestion() const
{
    return QStringLiteral("\r\rHOG resources have changed.\rSave HOG file before closing?");
}

bool HogDocumentWindow::CloseQuery()
{
    bool askMission = true;
    if (Doc.Modified()) {
        const PromptAnswer answer = Prompts().Confirm(DocumentPath() + ChangedQuestion());
        if (answer == PromptAnswer::Cancel)
            return false;
        if (answer == PromptAnswer::No) {
            // The mission's changes go with the archive's.
            Doc.Mission.MissionModified = false;
            askMission = false;
        } else {
            if (IsUntitled())
                SaveDocumentAs(*this);
            else
                RunGuarded([this] { SaveTo(DocumentPath()); });
            if (Doc.Modified())
                return false;
        }
    }
    if (!askMission || !Doc.MissionNeedsSaving() || Doc.MissionTarget().empty())
        return true;
    const QString question = QString::fromStdString(Doc.MissionTarget()) +
                             QStringLiteral("\r\rMission info has changed.\rSave MSN file before closing?");
    switch (Prompts().Confirm(question)) {
    case PromptAnswer::Yes:
        return RunGuarded([this] { SaveMissionOfDocument(Doc); });
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

bool HogDocumentWindow::PasteAllowed() const { return ResourceClipboard().CanPaste(ClipMusic); }

void HogDocumentWindow::PasteResources()
{
    if (ResourceClipboard().ClipKind != ClipMusic)
        return;
    PasteHogSongs(Doc, ResourceClipboard().PasteSongs());
    RefreshCounter();
}

void HogDocumentWindow::OpenHogManager() { OpenHogManagerAt({}); }

void HogDocumentWindow::OpenHogManagerAt(const std::string& entryName)
{
    RunManager([this, entryName] {
        std::unique_ptr<HogManager> manager;
        {
            Hourglass wait;
            manager = std::make_unique<HogManager>(Host(), Doc.SourcePath(), DocumentPath(), Doc.Archive,
                                                    [this] { Doc.MarkModified(); }, HogManagerTarget::Document(&Doc.Mission), this);
        }
        if (!entryName.empty())
            manager->StartAt(entryName);
        manager->exec();
    });
}

std::string HogDocumentWindow::MissionCheckPath() const
{
    const std::string target = Doc.MissionTarget();
    return target.empty() ? NewMissionFileName(Doc.Mission, "untitled.hog") : target;
}

std::string HogDocumentWindow::MissionCheckText() const
{
    if (!Doc.Mission.MsnFileName.empty() && !Doc.Mission.MissionModified && IsRegularFile(Doc.Mission.MsnFileName)) {
        const Bytes bytes = ReadWholeFile(Doc.Mission.MsnFileName);
        return std::string(bytes.begin(), bytes.end());
    }
    return MissionText(Doc.Mission);
}

void HogDocumentWindow::CheckMission()
{
    RunGuarded([this] {
        MissionCheckInput input;
        input.MissionPath = MissionCheckPath();
        input.HogPath = Doc.SourcePath();
        input.GameDir = Host().GameDir().toStdString();
        std::optional<MissionFinding> chosen;
        {
            MissionCheckDialog* shown = nullptr;
            MissionCheckDialog dialog(input, MissionCheckText(), Doc.Archive, [&](const MissionFinding& f) {
                if (f.Entry.empty())
                    return;
                chosen = f;
                // The HOG Manager edits the archive, which the check must not see change: it
                // opens once the check's window has gone.
                shown->accept();
            });
            shown = &dialog;
            dialog.exec();
        }
        if (chosen)
            OpenHogManagerAt(chosen->Entry);
    });
}

void HogDocumentWindow::OpenMusicManager()
{
    RunManager([this] {
        MusicManager manager(Host(), Doc.SourcePath(), DocumentPath(), Doc.Archive, [this] { Doc.MarkModified(); },
                           ManagedFile::Document, this);
        manager.exec();
    });
}

} // namespace zev::editor
