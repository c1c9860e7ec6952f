#include "core/sounds/SoundRebuild.h"

#include "core/base/Error.h"

#include <filesystem>

namespace zev {

namespace {
bool SameFile(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}
} // namespace

void RebuildMainSounds(TMainSounds& sounds, const std::string& target22, const TSoundProgress& progress)
{
    const std::string target11 = SoundPartnerPath(target22);
    // A name ending in "11" would write both rates into one file and lose the 11 kHz sounds.
    if (SameFile(target11, target22))
        throw Error("cannot save the sound pair as " + target22 +
                    ": the 11 kHz file would have the same name; choose a name that does not end in \"11\"");
    const std::array<std::string, 3> targets = {std::string(), target11, target22};
    for (std::size_t k = 1; k <= 2; ++k) {
        const std::int64_t start =
            SaveSoundFile(sounds.SoundList[k], sounds.Source(k), targets[k], progress);
        sounds.SoundDataStart[k] = start;
        sounds.SoundPath[k] = targets[k];
    }
    sounds.SoundsChanged = false;
    sounds.PairLoaded = true;
}

std::string MainSoundStatusText(const std::string& path) { return "Main sound file: " + path + " (version 1.x)"; }

} // namespace zev
