#pragma once
// Small songs built in code for the music and HOG tests.
#include "core/base/FileIo.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zev::test {

// A standard MIDI file from raw track data (format, division as given).
inline Bytes MakeMidi(std::uint16_t format, std::uint16_t division, const std::vector<Bytes>& tracks,
                      std::uint16_t declaredTracks = 0xFFFF)
{
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    auto be16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
    };
    be16(format);
    // 0xFFFF, the default, means the real number of tracks; other values are written as they are,
    // even if they don't match.
    be16(declaredTracks == 0xFFFF ? static_cast<std::uint32_t>(tracks.size()) : declaredTracks);
    be16(division);
    for (const auto& t : tracks) {
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        const auto n = static_cast<std::uint32_t>(t.size());
        // High byte first: a length of 300 is written as 00 00 01 2C.
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<std::uint8_t>(n >> s));
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

// An HMP file from chunk event data: (channel, events) per chunk; header values as the game's files.
struct HmpChunk {
    std::int32_t Channel = 0;
    Bytes Events;
};
inline Bytes MakeHmp(const std::vector<HmpChunk>& chunks, std::int32_t seconds = 3, int declared = -1)
{
    // Header bytes that aren't set below stay 0.
    Bytes b(776, 0);
    const char* sig = "HMIMIDIP";
    for (int i = 0; i < 8; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sig[i]);
    // Overwrites four bytes in place, low byte first, so at + 4 must not pass the end of b.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Length of the whole file: one chunk with 4 event bytes gives 776 + 12 + 4 = 792.
    std::uint32_t length = 776;
    for (const auto& c : chunks)
        length += static_cast<std::uint32_t>(12 + c.Events.size());
    put(32, length);
    // A negative value means the real number of chunks, which leaves 0 free to be declared.
    put(48, static_cast<std::uint32_t>(declared < 0 ? static_cast<int>(chunks.size()) : declared));
    put(52, 120);
    put(56, 120);
    put(60, static_cast<std::uint32_t>(seconds));
    std::uint32_t n = 0;
    for (const auto& c : chunks) {
        std::uint8_t head[12];
        // The chunk's length includes its own 12-byte header, so it is never below 12 here.
        const auto len = static_cast<std::uint32_t>(12 + c.Events.size());
        for (int i = 0; i < 4; ++i) {
            head[i] = static_cast<std::uint8_t>(n >> (8 * i));
            head[4 + i] = static_cast<std::uint8_t>(len >> (8 * i));
            head[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Channel) >> (8 * i));
        }
        b.insert(b.end(), head, head + 12);
        b.insert(b.end(), c.Events.begin(), c.Events.end());
        ++n;
    }
    return b;
}

// Joins the parts in order into a new buffer, so a variable may be both a part and the target.
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An HMP delta time: seven bits a byte, the lowest first, the last byte marked by its top bit.
inline Bytes HmpDelta(std::uint32_t ticks)
{
    Bytes out;
    do {
        out.push_back(static_cast<std::uint8_t>(ticks & 0x7F));
        ticks >>= 7;
    } while (ticks > 0);
    out.back() = static_cast<std::uint8_t>(out.back() | 0x80);
    return out;
}

// Chunk events of one note held for `seconds` (an HMP tick is 1/120 s), so that the song lasts as
// long as its header says.
inline Bytes HmpNoteLasting(std::int32_t seconds, std::uint8_t velocity = 0x40)
{
    return Cat({{0x80, 0x90, 0x3C, velocity}, HmpDelta(static_cast<std::uint32_t>(seconds) * 120), {0xFF, 0x2F, 0x00}});
}

// A HOG archive from (name, data) pairs.
inline Bytes MakeHog(const std::vector<std::pair<std::string, Bytes>>& entries)
{
    Bytes b = {'D', 'H', 'F'};
    for (const auto& [name, data] : entries) {
        // Names are padded with zeros to 13 bytes. A name of 13 or more fills the field and has no
        // terminator.
        Bytes field(13, 0);
        for (std::size_t i = 0; i < name.size() && i < 13; ++i)
            field[i] = static_cast<std::uint8_t>(name[i]);
        b.insert(b.end(), field.begin(), field.end());
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

} // namespace zev::test
