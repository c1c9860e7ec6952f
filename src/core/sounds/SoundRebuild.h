#pragma once
// Writing the main sound pair anew with every change, as two new sound files that become the pair.
#include "core/sounds/SoundFile.h"

#include <string>

namespace zev {

inline constexpr const char* SoundRebuildProgressText = "Saving main sound file";

// Writes the 11 kHz file (target22's partner name) and the 22 kHz file as scratch files, then puts
// both in place as one unit; progress is set every tenth sound. A failure leaves both files and both
// lists as they were. Throws Error when the two target names would be the same file, and
// FormatError when the lists do not agree.
void RebuildMainSounds(MainSounds& sounds, const std::string& target22, const SoundProgress& progress = {});

// "Main sound file: <path> (version 1.x)", the status line after loading or rebuilding.
std::string MainSoundStatusText(const std::string& path);

} // namespace zev
