/*
 * Gathers what a mission check needs and runs the rule functions over it in a fixed order. The
 * public entry points differ only in where the mission's text and archive come from; each hands
 * them to Run, which finds the main game files, fills one MissionCheckState and passes it through
 * the text, level, sound, song and briefing checks. That state collects the findings and caches
 * parsed PIG files. The text check has to come first, because it fills the list of levels that the
 * loop after it walks.
 */
#include "core/mission/MissionCheck.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/mission/MissionRules.h"

namespace zev {

namespace {

// The order of the names is the order of preference: the full game's file is tried before the
// demo's. A folder that happens to carry the name is passed over, and an empty result means
// nothing was found.
std::string FirstFound(const std::string& dir, std::initializer_list<const char*> names)
{
    if (dir.empty())
        return {};
    for (const char* n : names) {
        auto path = FindFileNoCase(dir, n);
        if (path && IsRegularFile(*path))
            return *path;
    }
    return {};
}

// A null missionHog means there is no archive beside the mission; that becomes a finding and the
// other checks still run.
MissionFindings Run(const MissionCheckInput& input, std::string_view text, const std::string& hogPath,
                    const HogArchive* missionHog, const MissionCheckProgress& progress)
{
    const MainGameFiles main = FindMainGameFiles(input.GameDir);
    // Declared before the state because the sources are given a pointer to it, so it is destroyed
    // after them.
    std::optional<HogArchive> mainHog;
    if (!main.Hog.empty())
        mainHog = ReadHogArchive(main.Hog);

    MissionCheckState state(input, MissionSources(hogPath, missionHog, main.Hog, mainHog ? &*mainHog : nullptr,
                                                  input.GameDir));
    state.Main = main;
    state.Kind = MissionKindOf(input.MissionPath);
    if (!missionHog)
        state.Add(FindingSeverity::Error, "the mission has no HOG file beside it (" + FileNamePart(hogPath) + ")",
                  input.MissionPath);
    // A table file that cannot be read costs only a note. HamPath is set last, so it stays unset
    // when loading or counting throws.
    if (!main.Ham.empty()) {
        try {
            state.MainTables = LoadTableFile(main.Ham, SoundDataLoad::LeftInFile); // its tables, not its sounds
            state.Ham = HamCountsOf(*state.MainTables);
            state.HamPath = main.Ham;
        } catch (const Error& e) {
            state.Add(FindingSeverity::Note, std::string("the main table file could not be read: ") + e.what(), main.Ham);
        }
    }
    if (input.GameDir.empty())
        state.Add(FindingSeverity::Note, "no game folder given: palettes, PIG files and the main HOG were not looked for",
                  input.MissionPath);

    CheckMissionText(state, text);
    for (std::size_t i = 0; i < state.Levels.size(); ++i) {
        CheckLevel(state, state.Levels[i]);
        // Stopping returns the findings gathered so far and leaves out the sound, song and
        // briefing checks, even when the stop comes after the last level.
        if (progress && !progress(i + 1, state.Levels.size()))
            return std::move(state.Findings);
    }
    CheckMissionSounds(state);
    CheckSongLists(state);
    CheckBriefings(state);
    return std::move(state.Findings);
}

std::string_view TextOf(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::string HogBeside(const MissionCheckInput& input)
{
    // A path given by the caller wins, whether or not the file exists. Otherwise "foo.mn2" leads
    // to "foo.hog" in the same folder, whatever its letter case on disk.
    if (!input.HogPath.empty())
        return input.HogPath;
    const std::string wanted = ChangeExtension(input.MissionPath, ".hog");
    return ResolveNoCase(DirectoryPart(wanted), FileNamePart(wanted));
}

} // namespace

MissionCheckState::MissionCheckState(const MissionCheckInput& input, MissionSources sources)
    : Input(input), Sources(std::move(sources))
{
}

void MissionCheckState::Add(FindingSeverity severity, std::string rule, std::string file, std::string entry,
                            std::optional<std::uint64_t> offset, int line)
{
    Findings.push_back({severity, std::move(rule), std::move(file), std::move(entry), offset, line});
}

void MissionCheckState::Add(FindingSeverity severity, std::string rule, const FoundFile& where,
                            std::optional<std::uint64_t> offset)
{
    Add(severity, std::move(rule), where.File, where.Entry, offset);
}

std::shared_ptr<const PigContents> MissionCheckState::Pig(const FoundFile& file)
{
    const std::string key = file.File + ":" + file.Entry;
    if (auto it = Pigs.find(key); it != Pigs.end())
        return it->second;
    std::shared_ptr<const PigContents> pig;
    try {
        if (file.InHog)
            pig = std::make_shared<const PigContents>(ParsePigHeaders(Sources.Read(file), file.Entry));
        else
            pig = std::make_shared<const PigContents>(ReadPigFile(file.File));
    } catch (const Error& e) {
        Add(FindingSeverity::Error, std::string("the game cannot read this PIG file: ") + e.what(), file);
    }
    // A failed read is stored too, as null. Later calls for the same file get that null from the
    // cache, so the error is reported once; callers must test the pointer.
    Pigs[key] = pig;
    return pig;
}

MainGameFiles FindMainGameFiles(const std::string& gameDir)
{
    MainGameFiles f;
    f.Hog = FirstFound(gameDir, {"descent2.hog", "d2demo.hog"});
    f.Ham = FirstFound(gameDir, {"descent2.ham", "d2demo.ham"});
    f.Sounds11 = FirstFound(gameDir, {"descent2.s11"});
    f.Sounds22 = FirstFound(gameDir, {"descent2.s22"});
    // A file with the right name but without a HOG's leading bytes counts as missing, so Run does
    // not try to parse it.
    if (!f.Hog.empty() && !IsHogBytes(ReadFileHead(f.Hog, 3), RegularFileSize(f.Hog).value_or(0)))
        f.Hog.clear();
    return f;
}

MissionFindings CheckMission(const MissionCheckInput& input, const MissionCheckProgress& progress)
{
    const std::string hogPath = HogBeside(input);
    const Bytes text = ReadWholeFile(input.MissionPath);
    std::optional<HogArchive> hog;
    if (IsRegularFile(hogPath))
        hog = ReadHogArchive(hogPath);
    return Run(input, TextOf(text), hogPath, hog ? &*hog : nullptr, progress);
}

MissionFindings CheckMission(const MissionCheckInput& input, const HogArchive& missionHog,
                             const MissionCheckProgress& progress)
{
    const Bytes text = ReadWholeFile(input.MissionPath);
    return Run(input, TextOf(text), HogBeside(input), &missionHog, progress);
}

MissionFindings CheckMissionText(const MissionCheckInput& input, std::string_view missionText,
                                 const HogArchive& missionHog, const MissionCheckProgress& progress)
{
    return Run(input, missionText, HogBeside(input), &missionHog, progress);
}

} // namespace zev
