/*
 * Looks a file name up in the places a mission draws on and reads what was found. Find tries the
 * mission's archive, the main one and then the game folder, and returns a FoundFile. Read, Head
 * and Size take that result back and branch on its InHog pointer, which is null for a loose file.
 * The archives are borrowed, so they must outlive both the MissionSources and the results it hands
 * out.
 */
#include "core/mission/MissionSources.h"

#include "core/base/Paths.h"
#include "core/hog/HogEditing.h"

namespace zev {

namespace {

enum class WhichHog { Main, Mission };

std::optional<FoundFile> FindInArchive(const std::string& path, const HogArchive* archive, std::string_view name,
                                       WhichHog which)
{
    if (!archive)
        return std::nullopt;
    const HogEntry* e = archive->Entries.Find(name);
    // An exact match is preferred: where two entries differ only in case, the one spelt as asked
    // for wins.
    if (!e)
        e = archive->Entries.FindNoCase(name);
    if (!e)
        return std::nullopt;
    FoundFile f;
    f.File = path;
    f.Entry = e->Name;
    f.InHog = e;
    f.Archive = archive;
    f.InMissionHog = which == WhichHog::Mission;
    return f;
}

} // namespace

std::string FoundFile::Name() const { return InHog ? Entry : FileNamePart(File); }

MissionSources::MissionSources(std::string missionHogPath, const HogArchive* missionHog, std::string mainHogPath,
                               const HogArchive* mainHog, std::string gameDir)
    : MissionHog(std::move(missionHogPath)), Mission(missionHog), MainHog(std::move(mainHogPath)), Main(mainHog),
      Game(std::move(gameDir))
{
}

std::optional<FoundFile> MissionSources::FindInMission(std::string_view name) const
{
    return FindInArchive(MissionHog, Mission, name, WhichHog::Mission);
}

std::optional<FoundFile> MissionSources::Find(std::string_view name) const
{
    if (auto f = FindInMission(name))
        return f;
    if (auto f = FindInArchive(MainHog, Main, name, WhichHog::Main))
        return f;
    // Without a game folder, or for a name that is not a plain file name, the search ends with the
    // archives.
    if (Game.empty() || !IsPlainFileName(name))
        return std::nullopt;
    auto path = FindFileNoCase(Game, name);
    if (!path || !IsRegularFile(*path))
        return std::nullopt;
    FoundFile f;
    f.File = *path;
    return f;
}

Bytes MissionSources::Read(const FoundFile& file) const
{
    if (file.InHog)
        return HogEntryData(*file.InHog, file.Archive->Songs, file.File);
    return ReadWholeFile(file.File);
}

Bytes MissionSources::Head(const FoundFile& file, std::size_t maxBytes) const
{
    if (file.InHog)
        return HogEntryHead(*file.InHog, file.Archive->Songs, file.File, maxBytes);
    return ReadFileHead(file.File, maxBytes);
}

std::uint64_t MissionSources::Size(const FoundFile& file) const
{
    if (file.InHog)
        return file.InHog->Size;
    // A loose file whose size cannot be had counts as 0 bytes.
    return RegularFileSize(file.File).value_or(0);
}

} // namespace zev
