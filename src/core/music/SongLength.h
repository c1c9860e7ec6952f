#pragma once
// A song's length, the one figure that `music info`, rendering and its limit, the Music Manager and
// the headers our conversions write all use: the time of its last event under every tempo change of
// every track, as it plays (MidiTiming), in whole seconds, rounded. An HMP song is timed as the
// MIDI file it converts to; the figure in its header is not used, as it may say anything.
#include "core/music/HmpFile.h"
#include "core/music/MidFile.h"
#include "core/music/MidiTiming.h"

#include <cstdint>

namespace zev {

std::uint64_t SongSeconds(const MidiTiming& timing);
// 0 for a song whose events cannot be walked: it cannot be played or rendered either.
std::uint64_t SongSeconds(const MidiFile& song);
std::uint64_t SongSeconds(const HmpFile& song);

} // namespace zev
