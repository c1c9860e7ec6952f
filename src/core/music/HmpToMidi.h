#pragma once
// HMP to MIDI: one MIDI track per HMP chunk, division 120 and a tempo of 1 000 000 microseconds per
// quarter note, so a MIDI tick is the HMP's 1/120 second and every delta carries over unchanged.
// Also the velocity scaling of an HMP song, which walks HMP data by the same rules.
#include "core/music/HmpFile.h"
#include "core/music/MidiTiming.h"
#include "core/music/Music.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zev {

// The MIDI file for `song`; the first track starts with `text` as a Text meta event and the tempo.
Bytes HmpToMidiBytes(std::string_view text, const HmpFile& song);
void WriteHmpAsMidi(const std::string& path, std::string_view text, const HmpFile& song);
// ReadMidiTiming of that file, found without making it (every HMP song of an archive being opened is
// timed): the same figures, and a FormatError wherever making or walking the file would give one.
MidiTiming HmpToMidiTiming(const HmpFile& song);

// Copies the channel event at the reader's position to `out` with its status byte written out (a
// running-status event grows by one byte) and moves past it. `runningStatus` is the last channel
// status copied, kept across the whole conversion. An unrecognised byte is reported
// ("Unrecognized MIDI event!") and stepped over; nothing is copied.
void CopyChannelEvent(ByteReader& source, std::vector<std::uint8_t>& out, std::uint8_t& runningStatus);

// Writes a music entry as a MIDI file: an HMP entry converted with the text "ZEV 1.02", a MIDI entry
// as stored. `archivePath` is read when the entry holds no replacement.
void SaveMusicAsMidi(const Music& music, const std::string& path, const std::string& archivePath);
Bytes MusicAsMidiBytes(const Music& music, const std::string& archivePath);

// A copy of `song` whose Note On/Off velocities are scaled by `percentage` (limited to 127). Chunks
// are as long as what is written (running status written out grows them).
HmpFile AdjustHmpVolume(const HmpFile& song, int percentage);
// The entry's HMP song scaled; none for a MIDI entry.
std::unique_ptr<HmpFile> MakeVolumeAdjustedSong(const Music& music, int percentage, const std::string& archivePath);

} // namespace zev
