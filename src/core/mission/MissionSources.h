#pragma once
// Where the game finds a file while it plays a mission: the mission's HOG first, then the main HOG,
// then the loose files of the game folder; each without regard to case.
#include "core/base/FileIo.h"
#include "core/hog/HogArchive.h"

#include <optional>
#include <string>
#include <string_view>

namespace zev {

struct FoundFile {
    std::string File;  // the HOG holding it, or the loose file itself
    std::string Entry; // the entry's name as stored; empty for a loose file
    const HogEntry* InHog = nullptr;
    const HogArchive* Archive = nullptr;
    bool InMissionHog = false;

    // The name as found: the entry's, or the loose file's.
    std::string Name() const;
};

class MissionSources {
public:
    // Any of the three may be missing (null archive, empty folder).
    MissionSources(std::string missionHogPath, const HogArchive* missionHog, std::string mainHogPath,
                   const HogArchive* mainHog, std::string gameDir);

    std::optional<FoundFile> Find(std::string_view name) const;
    // In the mission's HOG only.
    std::optional<FoundFile> FindInMission(std::string_view name) const;
    Bytes Read(const FoundFile& file) const;
    // Its first `maxBytes` bytes, reading no more.
    Bytes Head(const FoundFile& file, std::size_t maxBytes) const;
    std::uint64_t Size(const FoundFile& file) const;

    const std::string& MissionHogPath() const { return MissionHog; }
    const HogArchive* MissionArchive() const { return Mission; }
    const std::string& GameDir() const { return Game; }

private:
    std::string MissionHog;
    const HogArchive* Mission;
    std::string MainHog;
    const HogArchive* Main;
    std::string Game;
};

} // namespace zev
