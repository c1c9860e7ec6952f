#include "core/hog/HogDocument.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"

#include <algorithm>

namespace zev {

std::string HogDocument::MissionTarget() const
{
    // The damaged archive's mission file is left as it is; the rescued one goes beside its new file.
    if (ReadOnly())
        return {};
    if (!Mission.MsnFileName.empty())
        return Mission.MsnFileName;
    return IsUntitled() ? std::string() : NewMissionFileName(Mission, FileName());
}

bool HogDocument::MissionNeedsSaving() const
{
    return Mission.MissionModified || (Mission.MsnFileName.empty() && Mission.Levels != SavedLevels);
}

namespace {

void TakeArchive(HogDocument& doc, HogArchive archive)
{
    MissionFile mission = ReadMissionFile(doc.FileName(), archive.Entries);
    // Without a mission file the levels simply come from the archive: nothing to ask about on
    // closing until the user changes them.
    if (mission.MsnFileName.empty())
        mission.MissionModified = false;
    doc.SavedLevels = mission.Levels;
    doc.Archive = std::move(archive);
    doc.Mission = std::move(mission);
    doc.ReadOnlyFile.clear();
    doc.ClearModified();
}

} // namespace

bool LoadHogDocument(HogDocument& doc)
{
    if (!IsHogFile(doc.FileName()))
        return false;
    TakeArchive(doc, ReadHogArchive(doc.FileName()));
    return true;
}

void LoadReadableHogDocument(HogDocument& doc, HogArchive readable)
{
    TakeArchive(doc, std::move(readable));
    doc.ReadOnlyFile = doc.FileName();
    // Its levels may be fewer than the mission file lists: the mission is written anew beside the
    // file the entries are saved as, never over the damaged archive's own.
    if (!doc.Mission.MsnFileName.empty()) {
        doc.Mission.MsnFileName.clear();
        doc.Mission.MissionModified = true;
    }
}

void SaveHogDocument(const std::string& target, HogDocument& doc)
{
    // Writing the rescued entries over the damaged file would lose whatever lies past the fault.
    if (doc.ReadOnly() && SameFile(target, doc.ReadOnlyFile))
        ThrowIo(FileNamePart(target), "it is damaged and was opened read-only; save the HOG file under another name");
    WriteHogArchive(target, doc.SourcePath(), doc.Archive);
    doc.MarkSaved(target);
    doc.ReadOnlyFile.clear();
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
