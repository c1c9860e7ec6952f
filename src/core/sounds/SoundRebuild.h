#pragma once
// Writing the main sound pair anew with every change, as two new sound files that become the pair.
#include "core/sounds/SoundFile.h"

#include <string>

namespace zev {

inline constexpr const char* SoundRebuildProgressText = "Saving main sound file";

// The 11 kHz file (target22's partner name) is written and in place before the 22 kHz file starts;
// progress is set every tenth sound. A failure leaves the file in progress untouched and its list
// as it was; SoundsChanged is cleared only when both files are in place. Throws Error when the two
// target names would be the same file.
void RebuildMainSounds(TMainSounds& sounds, const std::string& target22, const TSoundProgress& progress = {});

// "Main sound file: <path> (version 1.x)", the status line after loading or rebuilding.
std::string MainSoundStatusText(const std::string& path);

} // namespace zev
