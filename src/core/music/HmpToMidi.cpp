/*
 * Turns HMP songs into MIDI bytes, works out the timing of that result without building it, and
 * rescales note velocities within HMP data. The three walks follow one pattern: read a delta, read
 * one event through ReadTrackEvent, and add the delta of an unrecognised byte to the next one.
 * HmpToMidiTiming has to accept, refuse and count what HmpToMidiBytes would write, so a change to
 * one walk belongs in the other. The running status starts at zero once per song and passes from
 * chunk to chunk.
 */
#include "core/music/HmpToMidi.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/music/MidiEvents.h"

#include <algorithm>
#include <utility>

namespace zev {

namespace {

void Append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Copies a meta or system-exclusive event whole; the length is rewritten in the MIDI coding, which is
// the same byte for lengths below 128.
void CopyWholeEvent(const TrackEvent& e, std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    // `data` must be the bytes the event was read from, as the positions in `e` index into it.
    out.push_back(data[e.Start]);
    if (e.Kind == EventKind::Meta)
        out.push_back(e.MetaType);
    // The length is encoded afresh from its value, so a padded 80 05 in the source comes out as 05
    // and the copy can be shorter than the original.
    WriteEventLength(e.BodyLength, out);
    Append(out, data.subspan(e.BodyStart, e.BodyLength));
}

std::string ChunkName(std::size_t i) { return "HMP track chunk " + std::to_string(i); }

void ReportUnrecognised() { ReportMessage(MsgKind::Information, "Unrecognized MIDI event!"); }

} // namespace

void CopyChannelEvent(ByteReader& source, std::vector<std::uint8_t>& out, std::uint8_t& runningStatus)
{
    const std::size_t start = source.Position();
    const TrackEvent e = ReadTrackEvent(source, runningStatus);
    if (e.Kind != EventKind::Channel) {
        // Meta and system-exclusive events never reach here from our walkers; anything else is noise.
        ReportUnrecognised();
        // Leaving `out` untouched is how HmpToMidiBytes learns that nothing was copied.
        return;
    }
    auto all = source.All();
    // The source bytes of a running-status event hold data only: with 90h in force, 3C 40 comes
    // out as 90 3C 40.
    if (!e.OwnStatus)
        out.push_back(e.Status); // running status: the target grows by one byte
    Append(out, all.subspan(start, e.Size));
}

Bytes HmpToMidiBytes(std::string_view text, const HmpFile& song)
{
    ByteWriter w;
    w.Buffer.reserve(song.TotalLength * 2);
    const std::size_t chunks = song.Tracks.size();
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MThd"), 4));
    w.U32BE(6);
    w.U16BE(1);
    // The count written is the number of MTrk chunks: at least the one holding text and tempo.
    w.U16BE(static_cast<std::uint16_t>(std::max<std::size_t>(chunks, 1)));
    w.U16BE(120);

    std::vector<std::uint8_t> track;
    // Lives outside the loop, so a chunk that opens with a data byte takes the last channel status
    // of the chunk before it.
    std::uint8_t running = 0;
    // A song without chunks still makes one pass, to write the track with text, tempo and end.
    const std::size_t loops = std::max<std::size_t>(chunks, 1);
    for (std::size_t i = 0; i < loops; ++i) {
        track.clear();
        if (i == 0) {
            // Text past 255 bytes is cut. From 128 on the length takes two bytes: 200 is written
            // as 81 48.
            const std::size_t n = std::min<std::size_t>(text.size(), 255);
            track.push_back(0x00);
            track.push_back(0xFF);
            track.push_back(0x01);
            WriteEventLength(static_cast<std::uint32_t>(n), track);
            track.insert(track.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
            // Delta 0, then a Set Tempo event of three bytes: 0F 42 40 is 1 000 000.
            const std::uint8_t tempo[] = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};
            Append(track, tempo);
        }
        if (chunks == 0) {
            // There is no chunk data that could bring an end-of-track event, so one is written
            // here.
            const std::uint8_t end[] = {0x00, 0xFF, 0x2F, 0x00};
            Append(track, end);
        } else {
            const auto& data = song.Tracks[i].Data;
            ByteReader r(data, ChunkName(i));
            std::uint32_t carried = 0; // delta of skipped bytes, added to the next event's
            while (!r.AtEnd()) {
                // The value stays and only its coding changes: 128 is 00 81 in HMP data and 81 00
                // in the MIDI track.
                const std::uint32_t delta = carried + ReadHmpNumber(r);
                // The delta goes out before the event is known to be copied; this is where to cut
                // the track back to.
                const std::size_t mark = track.size();
                WriteMidiNumber(delta, track);
                if (r.AtEnd())
                    r.Fail("event missing after its delta time at the end of the track data");
                // Only looked at, not consumed: both branches read the event again from its first
                // byte.
                const std::uint8_t first = r.All()[r.Position()];
                if (first == 0xFF || first == 0xF0 || first == 0xF7) {
                    CopyWholeEvent(ReadTrackEvent(r, running), data, track);
                    carried = 0;
                } else {
                    const std::size_t before = track.size();
                    CopyChannelEvent(r, track, running);
                    carried = 0;
                    if (track.size() == before) {
                        // Nothing copied: take the delta back so no delta stands without its event.
                        track.resize(mark);
                        // With delta 10 before a stray F4 and delta 5 before the note after it,
                        // the note is written with delta 15 and keeps its absolute tick.
                        carried = delta;
                    }
                }
            }
        }
        w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MTrk"), 4));
        // The chunk header needs the final size, which is why the track is built in its own buffer
        // first.
        w.U32BE(static_cast<std::uint32_t>(track.size()));
        w.Bytes(track);
    }
    return std::move(w.Buffer);
}

MidiTiming HmpToMidiTiming(const HmpFile& song)
{
    // A MIDI number of five bytes, which HmpToMidiBytes writes for these, is one no MIDI reader takes.
    constexpr std::uint32_t MidiNumberLimit = 1u << 28;
    MidiTiming t;
    t.Format = 1;
    const std::size_t chunks = song.Tracks.size();
    t.Tracks = static_cast<std::uint16_t>(std::max<std::size_t>(chunks, 1));
    t.Division = 120;
    // Matches the tempo event that HmpToMidiBytes puts at the start of the first track.
    std::vector<MidiTempoChange> tempi{{0, 1000000}};
    std::uint8_t running = 0;
    // The count is cut to 16 bits just as in the written header, and the walk stops at that count.
    for (std::size_t i = 0; i < chunks && i < static_cast<std::size_t>(t.Tracks); ++i) {
        const auto& data = song.Tracks[i].Data;
        ByteReader r(data, ChunkName(i));
        std::uint64_t tick = 0;
        bool ended = false; // by an end-of-track event: the rest is converted, never walked
        std::uint32_t carried = 0;
        while (!r.AtEnd()) {
            const std::uint32_t delta = carried + ReadHmpNumber(r);
            if (r.AtEnd())
                r.Fail("event missing after its delta time at the end of the track data");
            const std::uint8_t first = r.All()[r.Position()];
            const TrackEvent e = ReadTrackEvent(r, running);
            carried = 0;
            const bool whole = first == 0xFF || first == 0xF0 || first == 0xF7;
            if (!whole && e.Kind != EventKind::Channel) {
                ReportUnrecognised();
                carried = delta;
                continue;
            }
            // Reading goes on after the end-of-track event because HmpToMidiBytes converts those
            // bytes too, and a malformed one must fail here as well. Their ticks and tempos do not
            // count.
            if (ended)
                continue;
            // `delta` includes what was carried over, since that sum is the number the file would
            // hold. The largest one accepted is 268 435 455, four groups of 7 bits.
            if (delta >= MidiNumberLimit || (whole && e.BodyLength >= MidiNumberLimit))
                r.FailAt("a number too large for a MIDI file", e.Start);
            tick += delta;
            if (e.Kind == EventKind::Meta && e.MetaType == 0x2F) {
                ended = true;
            } else if (e.Kind == EventKind::Meta && e.MetaType == 0x51 && e.BodyLength == 3) {
                const std::uint8_t* b = data.data() + e.BodyStart;
                const std::uint32_t tempo = (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 8) | b[2];
                // A tempo of zero is left out of the list, though its event still moves the tick.
                if (tempo > 0)
                    tempi.push_back({tick, tempo});
            }
        }
        // The song ends with its longest track.
        t.EndTick = std::max(t.EndTick, tick);
    }
    // The tempi stand in chunk order here, so a later chunk may have added one with an earlier
    // tick.
    SetMidiLength(t, std::move(tempi), {});
    return t;
}

// The conversion is complete before WriteWholeFile is called, so a song that fails to convert
// leaves the file at `path` untouched.
void WriteHmpAsMidi(const std::string& path, std::string_view text, const HmpFile& song)
{
    WriteWholeFile(path, HmpToMidiBytes(text, song));
}

Bytes MusicAsMidiBytes(const Music& music, const std::string& archivePath)
{
    if (music.IsMidiEntry())
        return music.LoadMidi(archivePath).ToBytes();
    return HmpToMidiBytes("ZEV 1.02", music.LoadHmp(archivePath));
}

void SaveMusicAsMidi(const Music& music, const std::string& path, const std::string& archivePath)
{
    WriteWholeFile(path, MusicAsMidiBytes(music, archivePath));
}

HmpFile AdjustHmpVolume(const HmpFile& song, int percentage)
{
    HmpFile out = HmpFile::CreateEmpty();
    out.Header = song.Header;
    // Counted anew from the header size plus the length of each rebuilt chunk.
    out.TotalLength = HmpHeaderSize;
    std::uint8_t running = 0;
    for (std::size_t i = 0; i < song.Tracks.size(); ++i) {
        const auto& src = song.Tracks[i];
        HmpFile::Track t;
        t.Number = src.Number;
        t.Channel = src.Channel;
        t.Data.reserve(src.Data.size());
        ByteReader r(src.Data, ChunkName(i));
        std::uint32_t carried = 0;
        while (!r.AtEnd()) {
            const std::uint32_t delta = carried + ReadHmpNumber(r);
            carried = 0;
            const std::size_t mark = t.Data.size();
            WriteHmpNumber(delta, t.Data);
            const std::size_t at = r.Position();
            if (r.AtEnd())
                r.Fail("event missing after its delta time at the end of the track data");
            // Tested before the event is read. Without an earlier status the same byte is
            // unrecognised and gets that message instead.
            if (r.All()[r.Position()] < 0x80 && running != 0)
                ReportMessage(MsgKind::Information, "Running status in HMP file! (strange...?)");
            const TrackEvent e = ReadTrackEvent(r, running);
            switch (e.Kind) {
            case EventKind::Meta:
            case EventKind::SysEx:
                CopyWholeEvent(e, src.Data, t.Data);
                break;
            case EventKind::Unrecognised:
                ReportUnrecognised();
                // Takes back the delta written above; `carried` hands it to the next event, as in
                // HmpToMidiBytes.
                t.Data.resize(mark);
                carried = delta;
                break;
            case EventKind::Channel:
                if (!e.OwnStatus)
                    t.Data.push_back(e.Status);
                Append(t.Data, std::span<const std::uint8_t>(src.Data).subspan(at, e.Size));
                // Channel statuses start at 80h, so this picks Note Off (80h-8Fh) and Note On
                // (90h-9Fh). Both end in their velocity, which is therefore the last byte just
                // appended.
                if (e.Status <= 0x9F) {
                    std::uint8_t& velocity = t.Data.back();
                    // Division drops the fraction: 45 at 50 percent gives 22. 100 at 150 percent
                    // gives 150, which the clamp lowers to 127, and a negative percentage ends at
                    // 0.
                    const long scaled = static_cast<long>(velocity) * percentage / 100;
                    velocity = static_cast<std::uint8_t>(std::clamp(scaled, 0L, 127L));
                }
                break;
            }
        }
        // A chunk's length counts 12 bytes more than its data.
        t.Length = static_cast<std::uint32_t>(t.Data.size() + 12);
        out.TotalLength += t.Length;
        out.Tracks.push_back(std::move(t));
    }
    if (out.TotalLength != song.TotalLength) {
        // Keep the header's file length truthful when written-out running status grew the song.
        const std::int64_t grown = static_cast<std::int64_t>(out.TotalLength) - static_cast<std::int64_t>(song.TotalLength);
        // The difference is applied, not the new total, so a header figure that was off from the
        // total stays off by as much: header 1000 and total 990 growing to 993 gives 1003. It is
        // signed because dropped bytes can also shrink the song.
        const auto length = static_cast<std::uint32_t>(static_cast<std::int64_t>(song.HeaderFileLength()) + grown);
        // Stored least significant byte first, in header bytes 32 to 35.
        for (int b = 0; b < 4; ++b)
            out.Header[32 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(length >> (8 * b));
    }
    return out;
}

std::unique_ptr<HmpFile> MakeVolumeAdjustedSong(const Music& music, int percentage, const std::string& archivePath)
{
    if (music.IsMidiEntry())
        return nullptr;
    return std::make_unique<HmpFile>(AdjustHmpVolume(music.LoadHmp(archivePath), percentage));
}

} // namespace zev
