#pragma once
// Format-0 MIDI files (one track holding every channel, the most common kind) as the format-1
// songs the game's converter takes: track 0 holds the meta and system-exclusive events (tempo,
// time signature, names), then one track per channel used, in channel order. Every event keeps its
// absolute tick and its bytes, so the notes and the timing are those of the file.
#include "core/music/MidFile.h"

namespace zev {

// `song` split as above when it is format 0 with one track; otherwise it as it is.
MidiFile SplitIntoChannelTracks(const MidiFile& song, const std::string& name = {});

} // namespace zev
