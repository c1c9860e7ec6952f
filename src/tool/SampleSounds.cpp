// The sample sound pair and patch file: short generated sounds under real Descent II sound names,
// at least one in every category of the Sound Manager.
#include "core/base/Paths.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"
#include "tool/Commands.h"

#include <cmath>
#include <numbers>

namespace zev::tool {

namespace {

enum class Wave { Sine, Square, Noise, Sweep };

struct SampleSound {
    const char* Name;
    Wave Shape;
    double Hz;
    double Seconds;
};

// Weapons, enemies, voices, effects, doors and others, by their names in the game's tables.
constexpr SampleSound Sounds[] = {
    {"laser01", Wave::Square, 880, 0.30},  {"laser02", Wave::Square, 660, 0.30}, {"fusion", Wave::Sweep, 200, 0.60},
    {"plasma", Wave::Sine, 520, 0.40},     {"vulcan", Wave::Noise, 0, 0.25},     {"robot01", Wave::Sweep, 120, 0.50},
    {"boss01", Wave::Square, 90, 0.80},    {"count05", Wave::Sine, 330, 0.45},  {"cheater", Wave::Sine, 440, 0.50},
    {"explode1", Wave::Noise, 0, 0.70},    {"earthshk", Wave::Noise, 0, 0.90},  {"opdoor02", Wave::Sweep, 300, 0.55},
    {"cldoor02", Wave::Sweep, 260, 0.55},  {"beep02", Wave::Sine, 1000, 0.15},  {"declas4", Wave::Sine, 750, 0.30},
};

// One sound at `rate`, with a short fade in and out so it does not click.
Bytes Generate(const SampleSound& s, int rate, double pitch)
{
    // exactly twice as many samples at 22 kHz as at 11 kHz
    const auto n = static_cast<std::size_t>(s.Seconds * SoundRate11) * static_cast<std::size_t>(rate / SoundRate11);
    Bytes out(n);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = s.Hz * pitch;
        double v = 0;
        switch (s.Shape) {
        case Wave::Sine:
            v = std::sin(2 * std::numbers::pi * hz * t);
            break;
        case Wave::Square:
            v = std::sin(2 * std::numbers::pi * hz * t) >= 0 ? 0.6 : -0.6;
            break;
        case Wave::Noise:
            noise = noise * 1103515245U + 12345U;
            v = static_cast<double>((noise >> 16) & 0xFF) / 127.5 - 1.0;
            break;
        case Wave::Sweep:
            v = std::sin(2 * std::numbers::pi * hz * t * (1 + t));
            break;
        }
        const double fade = std::min({1.0, t * 50, (s.Seconds - t) * 20});
        out[i] = static_cast<std::uint8_t>(std::lround(127.5 + 120 * v * std::max(0.0, fade)));
    }
    return out;
}

void WritePair(const std::string& dir, double pitch)
{
    for (std::size_t k = 1; k <= 2; ++k) {
        SoundRecords list;
        for (const auto& s : Sounds)
            list.push_back(Sound::CreateWithData(s.Name, Generate(s, SoundRateOf(static_cast<int>(k)), pitch)));
        SaveSoundFile(list, {}, JoinPath(dir, k == 1 ? "descent2.s11" : "descent2.s22"));
    }
}

} // namespace

void MakeSampleSounds(const std::string& dir)
{
    WritePair(dir, 1.0);
    // The patch carries two of the sounds at a higher pitch, so applying it is audible.
    PatchDocument doc;
    SoundRecords l11, l22;
    for (const auto& s : {Sounds[0], Sounds[5]}) {
        l11.push_back(Sound::CreateWithData(s.Name, Generate(s, SoundRate11, 1.5)));
        l22.push_back(Sound::CreateWithData(s.Name, Generate(s, SoundRate22, 1.5)));
    }
    PastePatchSounds(doc, l11, l22);
    SavePatchFile(doc, JoinPath(dir, "sample.zev"));
}

} // namespace zev::tool
