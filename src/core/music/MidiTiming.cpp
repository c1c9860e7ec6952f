/*
 * Works out how long a MIDI file plays. ReadMidiTiming checks the header and gives each MTrk chunk
 * to WalkTrack, which adds up delta times and appends tempo changes to one list shared by the
 * whole song. A tempo change in one track governs the others too, so SetMidiLength can run only
 * after the last track, when the full list and the latest end tick are known. EndFrame then turns
 * the seconds into a frame position.
 */
#include "core/music/MidiTiming.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/Recognisers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zev {

namespace {

// Each byte gives seven bits, highest first, and a set top bit says another byte follows: 0x81
// 0x48 gives (1 << 7) | 0x48 = 200. Four bytes reach at most 0x0FFFFFFF, so the value cannot
// overflow.
std::uint32_t VarLen(ByteReader& r)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t b = r.U8();
        value = (value << 7) | (b & 0x7Fu);
        if ((b & 0x80) == 0)
            return value;
    }
    r.FailAt("variable-length number longer than four bytes", r.Position() - 4);
}

// Returns the tick at which the track ends; appends its tempo changes.
std::uint64_t WalkTrack(ByteReader& r, std::vector<MidiTempoChange>& tempi)
{
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!r.AtEnd()) {
        tick += VarLen(r);
        // The byte is only looked at, because under running status it is already the first data
        // byte: in 90 3C 40 00 3E 40 the second note starts at 3E, with status 90 still in force.
        std::uint8_t status = r.PeekU8();
        if (status < 0x80) {
            if (running == 0)
                r.Fail("data byte without a status");
            status = running;
        } else {
            r.U8();
        }
        if (status < 0xF0) {
            running = status;
            const std::uint8_t kind = status & 0xF0;
            // After a status taken from running status the first data byte is still unread.
            r.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2);
        } else if (status == 0xF0 || status == 0xF7) {
            // System exclusive and meta events cancel running status, so the next channel event
            // must bring its own status byte.
            running = 0;
            r.Skip(VarLen(r));
        } else if (status == 0xFF) {
            running = 0;
            const std::uint8_t type = r.U8();
            const std::uint32_t length = VarLen(r);
            auto data = r.Bytes(length);
            // The track ends here even if its chunk holds more bytes; those are not walked.
            if (type == 0x2F)
                return tick;
            if (type == 0x51 && length == 3) {
                const std::uint32_t tempo = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
                // A tempo of 0 is dropped, so the tempo before it stays in force.
                if (tempo > 0)
                    tempi.push_back({tick, tempo});
            }
        } else {
            r.FailAt("system message inside a track", r.Position() - 1);
        }
    }
    return tick;
}

} // namespace

void SetMidiLength(MidiTiming& timing, std::vector<MidiTempoChange> tempi, const std::string& name)
{
    if ((timing.Division & 0x8000) != 0) {
        // SMPTE: frames per second (negative high byte; 29 stands for 29.97) times ticks per frame.
        const int fps = 256 - (timing.Division >> 8);
        const int ticksPerFrame = timing.Division & 0xFF;
        // For 0xE728 the high byte 231 gives 256 - 231 = 25 frames, the low byte 40 ticks, so 1000
        // ticks a second. Tempo changes play no part in this form.
        const double rate = (fps == 29 ? 29.97 : fps) * ticksPerFrame;
        if (rate <= 0)
            ThrowFormat(name, "MIDI division of 0", 12);
        timing.LengthSeconds = static_cast<double>(timing.EndTick) / rate;
        timing.LengthMs = static_cast<std::int64_t>(timing.LengthSeconds * 1000.0 + 0.5);
        return;
    }

    // Changes come in track by track, so they need sorting by tick. A stable sort lets the last
    // one met win among those on the same tick, since the earlier ones then cover 0 ticks.
    std::stable_sort(tempi.begin(), tempi.end(),
                     [](const MidiTempoChange& a, const MidiTempoChange& b) { return a.Tick < b.Tick; });
    double micros = 0;
    std::uint64_t at = 0;
    std::uint32_t tempo = 500000;
    for (const MidiTempoChange& c : tempi) {
        if (c.Tick >= timing.EndTick)
            break;
        micros += static_cast<double>(c.Tick - at) * tempo;
        at = c.Tick;
        tempo = c.MicrosPerQuarter;
    }
    // The sum is in microseconds times Division, divided once at the end. With Division 480, end
    // tick 960 and a change from 500000 to 250000 at tick 480, it is 360000000, which gives 0.75
    // seconds. Division must not be 0 here.
    micros += static_cast<double>(timing.EndTick - at) * tempo;
    timing.LengthSeconds = micros / timing.Division / 1e6;
    timing.LengthMs = static_cast<std::int64_t>(timing.LengthSeconds * 1000.0 + 0.5);
}

MidiTiming ReadMidiTiming(std::span<const std::uint8_t> file, const std::string& name)
{
    ByteReader r(file, name);
    r.Require(14, "MIDI header");
    if (!HasSignature(FileKind::Midi, file))
        ThrowFormat(name, "not a MIDI file", 0);
    r.Skip(4);
    const std::uint32_t headerLength = r.U32BE();
    if (headerLength < 6)
        ThrowFormat(name, "MIDI header shorter than 6 bytes", 4);
    MidiTiming t;
    t.Format = r.U16BE();
    t.Tracks = r.U16BE();
    t.Division = r.U16BE();
    // A longer header is allowed; its extra bytes are passed over so that the first chunk is read
    // from the right place.
    r.Skip(headerLength - 6);
    if (t.Division == 0)
        ThrowFormat(name, "MIDI division of 0", 12);

    std::vector<MidiTempoChange> tempi;
    int tracksSeen = 0;
    while (r.Remaining() >= 8 && tracksSeen < t.Tracks) {
        const std::size_t chunkAt = r.Position();
        const std::string id = r.FixedString(4);
        const std::uint32_t length = r.U32BE();
        if (length > r.Remaining())
            r.FailAt("the \"" + id + "\" chunk runs past the end of the file", chunkAt);
        ByteReader chunk(r.Bytes(length), name, chunkAt + 8);
        // Chunks of other kinds are already consumed by now and do not count towards the header's
        // number of tracks.
        if (id != "MTrk")
            continue;
        ++tracksSeen;
        const std::uint64_t end = WalkTrack(chunk, tempi);
        // Tracks play side by side from tick 0, so the song ends with its longest track, not with
        // the sum of them.
        t.EndTick = std::max(t.EndTick, end);
    }

    SetMidiLength(t, std::move(tempi), name);
    return t;
}

std::uint64_t MidiTiming::EndFrame(int rate) const
{
    // Adding 0.5 before the cut rounds to the nearest frame: 0.75 seconds at 11025 is 8268.75 and
    // gives 8269.
    return static_cast<std::uint64_t>(LengthSeconds * rate + 0.5);
}

} // namespace zev
