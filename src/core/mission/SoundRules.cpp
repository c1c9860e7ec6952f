// A mission's own sounds: the game reads the one of descent2.s11 and descent2.s22 that matches its
// rate, skips one that is not "DSND" version 1 without a word, and plays the sounds by position.
#include "core/base/Error.h"
#include "core/mission/MissionRules.h"
#include "core/sounds/SoundFile.h"

namespace zev {

namespace {

std::optional<SoundDirectory> ReadDirectory(MissionCheckState& state, const FoundFile& file)
{
    const Bytes bytes = state.Sources.Read(file);
    if (bytes.size() < 8 || bytes[4] != 1 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0) {
        state.Add(FindingSeverity::Warning,
                  "not a \"DSND\" sound file of version 1: the game skips it without a word and plays the stock sounds",
                  file, 0);
        return std::nullopt;
    }
    try {
        return ParseSoundDirectory(bytes, bytes.size(), file.Entry);
    } catch (const Error& e) {
        state.Add(FindingSeverity::Warning, std::string("the game cannot use this sound file: ") + e.what(), file);
        return std::nullopt;
    }
}

// The first difference in count or order between two lists, or nothing.
std::optional<std::string> Difference(const SoundDirectory& mine, const SoundDirectory& stock)
{
    const std::size_t n = std::min(mine.Sounds.size(), stock.Sounds.size());
    for (std::size_t i = 0; i < n; ++i)
        if (mine.Sounds[i]->Name != stock.Sounds[i]->Name)
            return "sound " + std::to_string(i) + " is \"" + mine.Sounds[i]->Name + "\" where the stock file has \"" +
                   stock.Sounds[i]->Name + "\": the game plays sounds by position, so the wrong ones play";
    if (mine.Sounds.size() != stock.Sounds.size())
        return std::to_string(mine.Sounds.size()) + " sounds where the stock file has " +
               std::to_string(stock.Sounds.size()) + ": the game plays sounds by position";
    return std::nullopt;
}

// The version of the table file in force while the mission runs: load_mission_ham reads it again with
// the mission's HOG first in the search path, and descent2.ham is looked for before d2demo.ham, so a
// mission's own descent2.ham wins over the main one.
std::optional<int> TableVersionInForce(MissionCheckState& state)
{
    if (const auto own = state.Sources.FindInMission("descent2.ham")) {
        const Bytes bytes = state.Sources.Read(*own);
        if (bytes.size() >= 8 && bytes[0] == 'H' && bytes[1] == 'A' && bytes[2] == 'M' && bytes[3] == '!')
            return static_cast<int>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<unsigned>(bytes[7]) << 24);
    }
    if (state.Ham)
        return state.Ham->Version;
    return std::nullopt;
}

} // namespace

void CheckMissionSounds(MissionCheckState& state)
{
    const auto s11 = state.Sources.FindInMission("descent2.s11");
    const auto s22 = state.Sources.FindInMission("descent2.s22");
    if (!s11 && !s22)
        return;
    if (!s11 || !s22) {
        state.Add(FindingSeverity::Warning,
                  "only one of descent2.s11 and descent2.s22: the game at the other sound rate plays the stock sounds",
                  s11 ? *s11 : *s22);
    }
    if (const std::optional<int> version = TableVersionInForce(state); version && *version < 3)
        state.Add(FindingSeverity::Note,
                  "the game's table file carries its own sounds (version " + std::to_string(*version) +
                      "): it does not read a mission's sound files",
                  s11 ? *s11 : *s22);
    const std::array<std::pair<const std::optional<FoundFile>*, const std::string*>, 2> pairs = {
        {{&s11, &state.Main.Sounds11}, {&s22, &state.Main.Sounds22}}};
    std::optional<SoundDirectory> lists[2];
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto& [file, stockPath] = pairs[k];
        if (!*file)
            continue;
        lists[k] = ReadDirectory(state, **file);
        if (!lists[k] || stockPath->empty())
            continue;
        try {
            const SoundDirectory stock = ReadSoundDirectory(*stockPath);
            if (auto d = Difference(*lists[k], stock))
                state.Add(FindingSeverity::Warning, *d, **file);
        } catch (const Error& e) {
            state.Add(FindingSeverity::Note, std::string("the stock sound file could not be read: ") + e.what(), *stockPath);
        }
    }
    if (lists[0] && lists[1] && state.Main.Sounds11.empty() && state.Main.Sounds22.empty())
        if (auto d = Difference(*lists[0], *lists[1]))
            state.Add(FindingSeverity::Warning, "the two sound files differ: " + *d, *s11);
}

} // namespace zev
