/*
 * Turns a parsed MIDI song into the bytes of an HMP file, and uses that to save songs and to
 * export or replace music entries. MidiToHmpBytes fixes the time scale for the whole song once,
 * then passes the delta of every event it keeps through ConvertDelta, with a DeltaState that
 * starts afresh for each track. The header is first written as zeros and patched after the chunks,
 * because its lengths and channel table are known only then. ReplaceMusicFromFile converts in
 * either direction, so that an entry keeps its own kind.
 */
#include "core/music/MidiToHmp.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiEvents.h"
#include "core/music/SongLength.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zev {

MidiToHmpTiming ComputeMidiToHmpTiming(const MidiFile& song)
{
    MidiToHmpTiming t;
    t.MapTime = song.ComputeMapTime();
    t.Seconds = song.SecondsOfMapTime(t.MapTime);
    // Seconds become units of 1/120 second, so 2.5 seconds give 300. This total is the scale
    // against which ConvertDelta places each event.
    t.HmpLength = static_cast<std::int64_t>(std::nearbyint(t.Seconds * 120.0));
    return t;
}

// Places the event at its share of the song's length and returns the distance from what was
// already written. With MapTime 1000 and HmpLength 100, events at map times 333, 666 and 1000 land
// on 33, 67 and 100, giving deltas 33, 34 and 33. Rounding each step by itself would give 99 and
// let tracks drift apart.
std::uint32_t ConvertDelta(const MidiFile& song, const MidiToHmpTiming& timing, DeltaState& state,
                           std::uint32_t midiDelta)
{
    state.SourceTicks += midiDelta;
    if (midiDelta == 0 && state.SourceTicks == state.TicksWritten)
        return 0;
    state.TicksWritten = state.SourceTicks;
    // Guards the division below for a song without any playing time.
    if (timing.MapTime <= 0)
        return 0;
    const std::int64_t map = song.MapTimeOfTick(state.SourceTicks);
    const auto hmpTime = static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(map) / static_cast<double>(timing.MapTime) * static_cast<double>(timing.HmpLength)));
    // Time never runs backwards, even where rounding of the tempo records would make it.
    const std::int64_t result = std::max<std::int64_t>(0, hmpTime - state.HmpWritten);
    state.HmpWritten += result;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(result, 0xFFFFFFFF));
}

Bytes MidiToHmpBytes(const MidiFile& song, const std::string& name)
{
    if (song.Division == 0)
        ThrowFormat(name, "a MIDI division of 0 ticks per quarter note cannot be converted to HMP");
    if (song.Division & 0x8000)
        ThrowFormat(name, "a MIDI division in SMPTE form cannot be converted to HMP");
    const MidiToHmpTiming timing = ComputeMidiToHmpTiming(song);

    ByteWriter w;
    w.Buffer.reserve(HmpHeaderSize + song.TotalLength * 2 + HmpTrailerSize);
    // The header bytes must exist before the signature is copied over them and before the patches
    // further down.
    w.Fill(0, HmpHeaderSize);
    std::memcpy(w.Buffer.data(), "HMIMIDIP", 8);
    // Counts the header and the chunks but not the trailer, so the finished file is longer than
    // the length its header gives.
    std::uint32_t fileLength = HmpHeaderSize;
    std::int32_t channelTable[16] = {};
    std::uint8_t running = 0;

    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < song.Tracks.size(); ++i) {
        const auto& track = song.Tracks[i];
        out.clear();
        int channel = -1;
        DeltaState state;
        std::uint32_t carried = 0; // ticks of skipped unrecognised bytes
        ByteReader r(track.Data, (name.empty() ? std::string() : name + ": ") + "track " + std::to_string(i));
        while (!r.AtEnd()) {
            // Ticks of unrecognised bytes are added to the next event: deltas of 5 and 3 before
            // such bytes and then 2 before a note give the note a delta of 10.
            const std::uint32_t delta = carried + ReadMidiNumber(r);
            carried = 0;
            if (r.AtEnd())
                r.Fail("event missing after its delta time at the end of the track data");
            const std::size_t at = r.Position();
            const TrackEvent e = ReadTrackEvent(r, running);
            switch (e.Kind) {
            case EventKind::Meta:
                if (e.IsEndOfTrack()) {
                    WriteHmpNumber(ConvertDelta(song, timing, state, delta), out);
                    out.push_back(0xFF);
                    out.push_back(0x2F);
                    out.push_back(0x00);
                } else {
                    // The event is dropped but its time is not. The clock moves on, and the next
                    // event written gets a delta that covers the gap.
                    state.SourceTicks += delta;
                }
                break;
            case EventKind::SysEx:
                state.SourceTicks += delta;
                break;
            case EventKind::Unrecognised:
                ReportMessage(MsgKind::Information, "Unrecognized MIDI event!");
                carried = delta;
                break;
            case EventKind::Channel:
                WriteHmpNumber(ConvertDelta(song, timing, state, delta), out);
                // An event that relied on running status gets its status byte written out, so each
                // channel event in the HMP chunk carries its own. Otherwise the status is already
                // among the bytes copied below.
                if (!e.OwnStatus)
                    out.push_back(e.Status);
                else if (e.Status >= 0x90 && e.Status <= 0x9F && channel < 0) {
                    // The first note-on with its own status byte decides the chunk's channel;
                    // later ones do not change it. A track without one is written with channel 0
                    // and leaves the table alone.
                    channel = e.Status & 0x0F;
                    channelTable[channel] = 9;
                }
                out.insert(out.end(), track.Data.begin() + static_cast<std::ptrdiff_t>(at),
                           track.Data.begin() + static_cast<std::ptrdiff_t>(at + e.Size));
                break;
            }
        }
        // The 12 bytes are the chunk's own three words: track number, length and channel. The
        // length therefore includes them.
        const auto chunkLength = static_cast<std::uint32_t>(12 + out.size());
        w.S32(track.Number);
        w.U32(chunkLength);
        w.S32(channel < 0 ? 0 : channel);
        w.Bytes(out);
        fileLength += chunkLength;
    }
    w.Fill(0, HmpTrailerSize);

    // IsHmpFile reads this same word and refuses a file that is shorter than it says.
    w.PatchU32(32, fileLength);
    // The count written is the count of chunks written (a song read with more than 64 tracks keeps 64).
    w.PatchU32(48, static_cast<std::uint32_t>(song.Tracks.size()));
    w.PatchU32(52, 120);
    w.PatchU32(56, 120);
    // One word for each of the 16 channels, so channel 3 is at offset 64 + 12 = 76.
    for (std::size_t c = 0; c < 16; ++c)
        w.PatchU32(64 + 4 * c, static_cast<std::uint32_t>(channelTable[c]));
    // The playing time in the header (which the engine does not read) is the song's length as this
    // program finds it everywhere else: that of the HMP just made.
    const std::uint64_t seconds = SongSeconds(HmpFile::FromBytes(w.Buffer, name));
    // Patched last, because the seconds come from reading back the buffer with its chunks and
    // other header fields in place. The cap keeps the value within a signed 32-bit word.
    w.PatchU32(60, static_cast<std::uint32_t>(std::min<std::uint64_t>(seconds, 2147483647)));
    return std::move(w.Buffer);
}

void SaveMidiAsHmp(const MidiFile& song, const std::string& path)
{
    WriteWholeFile(path, MidiToHmpBytes(song, FileNamePart(path)));
}

// Only a MIDI entry is converted, with the entry's name in the messages. An HMP entry is written
// from its loaded song.
Bytes MusicAsHmpBytes(const Music& music, const std::string& archivePath)
{
    if (music.IsMidiEntry())
        return MidiToHmpBytes(music.LoadMidi(archivePath), music.Name);
    return music.LoadHmp(archivePath).ToBytes();
}

void SaveMusicAsHmp(const Music& music, const std::string& path, const std::string& archivePath)
{
    WriteWholeFile(path, MusicAsHmpBytes(music, archivePath));
}

void ReplaceMusicFromFile(Music& music, const std::string& chosenPath, bool chosenIsMidi)
{
    const std::string name = FileNamePart(chosenPath);
    if (music.IsMidiEntry()) {
        std::unique_ptr<MidiFile> song;
        if (chosenIsMidi) {
            song = std::make_unique<MidiFile>(MidiFile::CreateFromFile(chosenPath));
        } else {
            // There is no direct path from an HMP file to a MidiFile: the song is converted to
            // MIDI bytes in memory and then parsed like any other MIDI data.
            const Bytes midi = HmpToMidiBytes("", HmpFile::CreateFromFile(chosenPath));
            song = std::make_unique<MidiFile>(MidiFile::FromBytes(midi, name));
        }
        music.ReplacementMidi = std::move(song);
        // The values are read through the entry, since the local pointer is empty after the move.
        music.Size = music.ReplacementMidi->TotalLength;
        music.LengthSeconds = music.ReplacementMidi->SongLength;
    } else {
        std::unique_ptr<HmpFile> song;
        if (chosenIsMidi) {
            const Bytes hmp = MidiToHmpBytes(MidiFile::CreateFromFile(chosenPath), name);
            song = std::make_unique<HmpFile>(HmpFile::FromBytes(hmp, name));
        } else {
            song = std::make_unique<HmpFile>(HmpFile::CreateFromFile(chosenPath));
        }
        music.ReplacementHmp = std::move(song);
        music.Size = music.ReplacementHmp->TotalLength;
        music.LengthSeconds = SongSeconds(*music.ReplacementHmp);
    }
    // The data no longer comes from the archive; LoadHmp and LoadMidi look for the replacement
    // before they use the offset.
    music.DataOffset = 0;
}

} // namespace zev
