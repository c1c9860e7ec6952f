#pragma once
#include <string>

namespace zev::audio {

// The General MIDI soundfont used for songs: `configured` when it names a file, else the system's
// default-GM.sf2 (where Debian's timgm6mb-soundfont puts it). Empty when none is found.
std::string FindSoundFont(const std::string& configured = {});

} // namespace zev::audio
