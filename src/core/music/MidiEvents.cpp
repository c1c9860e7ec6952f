/*
 * Reads and writes the two number codings and cuts track data into events. A walker alternates
 * between a number for the delta and ReadTrackEvent, which sizes channel events through
 * MidiEventLength. Both work on the caller's running status, which starts at 0 for "none yet" and
 * changes only when a channel status byte is read.
 */
#include "core/music/MidiEvents.h"

#include "core/base/Error.h"

namespace zev {

// The parsers look at the reader's bytes directly and move it once per number or event: these
// walks run over every event of every song, and each reader call checks bounds again.
std::uint32_t ReadMidiNumber(ByteReader& r)
{
    const auto data = r.All();
    std::size_t p = r.Position();
    std::uint32_t value = 0;
    for (;;) {
        if (p >= data.size()) {
            r.Seek(data.size());
            r.Fail("variable-length number cut short at the end of the track data");
        }
        const std::uint8_t b = data[p++];
        // Bits beyond 32 are dropped; only broken files have numbers that long.
        value = (value << 7) | (b & 0x7Fu);
        if ((b & 0x80) == 0)
            break;
    }
    r.Seek(p);
    return value;
}

void WriteMidiNumber(std::uint32_t value, std::vector<std::uint8_t>& out)
{
    // 32 bits fill at most five groups of 7.
    std::uint8_t groups[5];
    int n = 0;
    // Runs at least once, so zero still gives a byte. The groups come out lowest first and are
    // written backwards: 200 gives 48h and 01h, stored as 81 48.
    do {
        groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value > 0);
    while (n > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

std::uint32_t ReadHmpNumber(ByteReader& r)
{
    const auto data = r.All();
    std::size_t p = r.Position();
    std::uint32_t value = 0;
    unsigned shift = 0;
    for (;;) {
        if (p >= data.size()) {
            r.Seek(data.size());
            r.Fail("variable-length number cut short at the end of the track data");
        }
        const std::uint8_t b = data[p++];
        // Shifting a 32-bit value by 32 or more is undefined, so later groups are read but add
        // nothing.
        if (shift < 32)
            value |= static_cast<std::uint32_t>(b & 0x7Fu) << shift;
        shift += 7;
        if (b & 0x80)
            break;
    }
    r.Seek(p);
    return value;
}

void WriteHmpNumber(std::uint32_t value, std::vector<std::uint8_t>& out)
{
    do {
        out.push_back(static_cast<std::uint8_t>(value & 0x7F));
        value >>= 7;
    } while (value > 0);
    // Only the final byte is marked: 200 becomes 48 81.
    out.back() = static_cast<std::uint8_t>(out.back() | 0x80);
}

std::size_t MidiEventLength(std::uint8_t first, std::uint8_t& runningStatus)
{
    // A data byte under running status: the size leaves out the status byte. Statuses C0h-DFh take
    // one data byte, the others two. The caller must have ruled out a running status of 0, as
    // ReadTrackEvent does.
    if (first < 0x80)
        return (runningStatus >= 0xC0 && runningStatus <= 0xDF) ? 1 : 2;
    if (first >= 0xF0)
        return 0;
    runningStatus = first;
    return (first >= 0xC0 && first <= 0xDF) ? 2 : 3;
}

void WriteEventLength(std::uint32_t length, std::vector<std::uint8_t>& out) { WriteMidiNumber(length, out); }

TrackEvent ReadTrackEvent(ByteReader& r, std::uint8_t& runningStatus)
{
    TrackEvent e;
    const auto data = r.All();
    const std::size_t size = data.size();
    std::size_t p = r.Position();
    e.Start = p;
    if (p >= size)
        r.Fail("event missing after its delta time at the end of the track data");
    // The code after each call relies on this not returning.
    auto cut = [&]() { r.FailAt("event cut short at the end of the track data", e.Start); };
    const std::uint8_t first = data[p];
    // These events leave the running status alone, so a channel event after them can still use the
    // earlier one.
    if (first == 0xFF || first == 0xF0 || first == 0xF7) {
        ++p;
        if (first == 0xFF) {
            if (p >= size)
                cut();
            e.Kind = EventKind::Meta;
            e.MetaType = data[p++];
        } else {
            e.Kind = EventKind::SysEx;
        }
        if (p >= size)
            cut();
        // The length is a MIDI number; a cut one is a cut event.
        std::uint32_t length = 0;
        for (;;) {
            if (p >= size)
                cut();
            const std::uint8_t b = data[p++];
            length = (length << 7) | (b & 0x7Fu);
            if ((b & 0x80) == 0)
                break;
        }
        e.BodyLength = length;
        e.BodyStart = p;
        // Compared with the bytes left, not by adding to `p`, so a huge length cannot overflow the
        // sum.
        if (length > size - p)
            cut();
        p += length;
        e.Size = p - e.Start;
        r.Seek(p);
        return e;
    }
    if (first >= 0xF0 || (first < 0x80 && runningStatus == 0)) {
        e.Kind = EventKind::Unrecognised;
        e.Size = 1;
        r.Seek(p + 1);
        return e;
    }
    const std::size_t length = MidiEventLength(first, runningStatus);
    if (length > size - p)
        cut();
    e.Kind = EventKind::Channel;
    // MidiEventLength has already stored a new status here, so this is right with or without an
    // own status byte.
    e.Status = runningStatus;
    e.OwnStatus = first >= 0x80;
    e.Size = length;
    r.Seek(p + length);
    return e;
}

} // namespace zev
