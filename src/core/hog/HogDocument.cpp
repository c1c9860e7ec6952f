#include "core/hog/HogDocument.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"

#include <algorithm>

namespace zev {

std::string HogDocument::MissionTarget() const
{
    if (!Mission.MsnFileName.empty())
        return Mission.MsnFileName;
    return IsUntitled() ? std::string() : NewMissionFileName(Mission, FileName());
}

bool HogDocument::MissionNeedsSaving() const
{
    return Mission.MissionModified || (Mission.MsnFileName.empty() && Mission.Levels != SavedLevels);
}

bool LoadHogDocument(HogDocument& doc)
{
    if (!IsHogFile(doc.FileName()))
        return false;
    HogArchive archive = ReadHogArchive(doc.FileName());
    MissionFile mission = ReadMissionFile(doc.FileName(), archive.Entries);
    // Without a mission file the levels simply come from the archive: nothing to ask about on
    // closing until the user changes them.
    if (mission.MsnFileName.empty())
        mission.MissionModified = false;
    doc.SavedLevels = mission.Levels;
    doc.Archive = std::move(archive);
    doc.Mission = std::move(mission);
    doc.ClearModified();
    return true;
}

void SaveHogDocument(const std::string& target, HogDocument& doc)
{
    WriteHogArchive(target, doc.SourcePath(), doc.Archive);
    doc.MarkSaved(target);
}

void SaveMissionOfDocument(HogDocument& doc)
{
    if (doc.MissionTarget().empty())
        ThrowIo(doc.FileName(), "the mission has no file name: save the HOG file first");
    WriteMissionFile(doc.Mission, doc.FileName());
    doc.SavedLevels = doc.Mission.Levels;
}

void PasteHogSongs(HogDocument& doc, SongCopies copies)
{
    auto& entries = doc.Archive.Entries;
    auto& songs = doc.Archive.Songs;
    for (auto& copy : copies) {
        entries.Remove(entries.Find(copy->Name));
        songs.Remove(songs.Find(copy->Name));
        auto entry = std::make_unique<HogEntry>(std::string_view(copy->NameZ.data()), copy->Size, 0);
        entry->RepFile = std::string(DummyRepFile);
        entries.push_back(std::move(entry));
        songs.push_back(std::move(copy));
    }
    doc.MarkModified();
}

} // namespace zev
