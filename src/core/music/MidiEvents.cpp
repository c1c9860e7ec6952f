#include "core/music/MidiEvents.h"

#include "core/base/Error.h"

namespace zev {

std::uint32_t ReadMIDINumber(ByteReader& r)
{
    std::uint32_t value = 0;
    for (;;) {
        if (r.AtEnd())
            r.Fail("variable-length number cut short at the end of the track data");
        const std::uint8_t b = r.U8();
        // Bits beyond 32 are dropped; only broken files have numbers that long.
        value = (value << 7) | (b & 0x7Fu);
        if ((b & 0x80) == 0)
            return value;
    }
}

void WriteMIDINumber(std::uint32_t value, std::vector<std::uint8_t>& out)
{
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value > 0);
    while (n > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

std::uint32_t ReadHMPNumber(ByteReader& r)
{
    std::uint32_t value = 0;
    unsigned shift = 0;
    for (;;) {
        if (r.AtEnd())
            r.Fail("variable-length number cut short at the end of the track data");
        const std::uint8_t b = r.U8();
        if (shift < 32)
            value |= static_cast<std::uint32_t>(b & 0x7Fu) << shift;
        shift += 7;
        if (b & 0x80)
            return value;
    }
}

void WriteHMPNumber(std::uint32_t value, std::vector<std::uint8_t>& out)
{
    do {
        out.push_back(static_cast<std::uint8_t>(value & 0x7F));
        value >>= 7;
    } while (value > 0);
    out.back() = static_cast<std::uint8_t>(out.back() | 0x80);
}

std::size_t MIDIEventLength(std::uint8_t first, std::uint8_t& runningStatus)
{
    if (first < 0x80)
        return (runningStatus >= 0xC0 && runningStatus <= 0xDF) ? 1 : 2;
    if (first >= 0xF0)
        return 0;
    runningStatus = first;
    return (first >= 0xC0 && first <= 0xDF) ? 2 : 3;
}

void WriteEventLength(std::uint32_t length, std::vector<std::uint8_t>& out) { WriteMIDINumber(length, out); }

TrackEvent ReadTrackEvent(ByteReader& r, std::uint8_t& runningStatus)
{
    TrackEvent e;
    e.Start = r.Position();
    if (r.AtEnd())
        r.Fail("event missing after its delta time at the end of the track data");
    const std::uint8_t first = r.PeekU8();
    auto cut = [&]() { r.FailAt("event cut short at the end of the track data", e.Start); };
    if (first == 0xFF || first == 0xF0 || first == 0xF7) {
        r.Skip(1);
        if (first == 0xFF) {
            if (r.AtEnd())
                cut();
            e.Kind = EventKind::Meta;
            e.MetaType = r.U8();
        } else {
            e.Kind = EventKind::SysEx;
        }
        if (r.AtEnd())
            cut();
        e.BodyLength = ReadMIDINumber(r);
        e.BodyStart = r.Position();
        if (e.BodyLength > r.Remaining())
            cut();
        r.Skip(e.BodyLength);
        e.Size = r.Position() - e.Start;
        return e;
    }
    if (first >= 0xF0 || (first < 0x80 && runningStatus == 0)) {
        e.Kind = EventKind::Unrecognised;
        e.Size = 1;
        r.Skip(1);
        return e;
    }
    const std::size_t size = MIDIEventLength(first, runningStatus);
    if (size > r.Remaining())
        cut();
    e.Kind = EventKind::Channel;
    e.Status = runningStatus;
    e.OwnStatus = first >= 0x80;
    e.Size = size;
    r.Skip(size);
    return e;
}

} // namespace zev
