/*
 * Returns the first path that is a regular file, from a configured one or a fixed list of system
 * places.
 */
#include "audio/SoundFont.h"

#include "core/base/FileIo.h"

namespace zev::audio {

std::string FindSoundFont(const std::string& configured)
{
    // A configured path that is no file gives an empty result; the list is not tried.
    if (!configured.empty())
        return IsRegularFile(configured) ? configured : std::string();
    for (const char* candidate : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/soundfonts/default.sf2",
                                  "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (IsRegularFile(candidate))
            return candidate;
    return {};
}

} // namespace zev::audio
