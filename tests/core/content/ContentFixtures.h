#pragma once
// Builders for tiny Deluxe Paint pictures and game fonts, so each test states only what it is about.
#include <cstdint>
#include <string>
#include <vector>

namespace zev::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16BE(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
inline void PutU32BE(Bytes& b, std::uint32_t v)
{
    PutU16BE(b, v >> 16);
    PutU16BE(b, v & 0xFFFF);
}
inline void PutU16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, std::uint32_t v)
{
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

// One IFF chunk, padded to an even size.
inline Bytes Chunk(const std::string& id, const Bytes& body)
{
    Bytes c(id.begin(), id.end());
    PutU32BE(c, static_cast<std::uint32_t>(body.size()));
    c.insert(c.end(), body.begin(), body.end());
    if (body.size() % 2)
        c.push_back(0);
    return c;
}

struct BmhdFields {
    unsigned Width = 4, Height = 2, Planes = 8, Masking = 0, Compression = 0, Transparent = 0;
};

inline Bytes Bmhd(const BmhdFields& f)
{
    Bytes b;
    PutU16BE(b, f.Width);
    PutU16BE(b, f.Height);
    PutU32BE(b, 0); // x, y
    b.push_back(static_cast<std::uint8_t>(f.Planes));
    b.push_back(static_cast<std::uint8_t>(f.Masking));
    b.push_back(static_cast<std::uint8_t>(f.Compression));
    b.push_back(0);
    PutU16BE(b, f.Transparent);
    b.push_back(5); // aspect
    b.push_back(6);
    PutU16BE(b, 320);
    PutU16BE(b, 200);
    return b;
}

// "FORM", its size, the type, then the chunks as given.
inline Bytes Form(const std::string& type, const std::vector<Bytes>& chunks)
{
    Bytes inner(type.begin(), type.end());
    for (const auto& c : chunks)
        inner.insert(inner.end(), c.begin(), c.end());
    Bytes f = {'F', 'O', 'R', 'M'};
    PutU32BE(f, static_cast<std::uint32_t>(inner.size()));
    f.insert(f.end(), inner.begin(), inner.end());
    return f;
}

// A colour map whose entry k is (k, 2k, 255 - k).
inline Bytes Cmap(unsigned colours)
{
    Bytes b;
    for (unsigned k = 0; k < colours; ++k) {
        b.push_back(static_cast<std::uint8_t>(k));
        b.push_back(static_cast<std::uint8_t>(2 * k));
        b.push_back(static_cast<std::uint8_t>(255 - k));
    }
    return b;
}

inline Bytes Bbm(const std::string& type, const BmhdFields& f, const Bytes& body, unsigned colours = 4)
{
    return Form(type, {Chunk("BMHD", Bmhd(f)), Chunk("CMAP", Cmap(colours)), Chunk("BODY", body)});
}

struct FontFields {
    unsigned Width = 3, Height = 2, Flags = 0, Baseline = 2, First = 'A', Last = 'B';
    std::vector<unsigned> Widths;     // proportional fonts
    Bytes Glyphs;                     // stored glyph bytes, all characters
    std::vector<Bytes> Kern;          // pairs of three bytes (the end mark is added)
    bool Palette = false;             // add 768 palette bytes (k / 4 for byte k)
};

// "PSFN", the data size, then header, width table, glyphs, kerning; the palette after the data.
inline Bytes Font(const FontFields& f)
{
    const std::uint32_t widthsAt = 28;
    const std::uint32_t glyphsAt = widthsAt + static_cast<std::uint32_t>(2 * f.Widths.size());
    const std::uint32_t kernAt = glyphsAt + static_cast<std::uint32_t>(f.Glyphs.size());
    Bytes data;
    PutU16(data, f.Width);
    PutU16(data, f.Height);
    PutU16(data, f.Flags);
    PutU16(data, f.Baseline);
    data.push_back(static_cast<std::uint8_t>(f.First));
    data.push_back(static_cast<std::uint8_t>(f.Last));
    PutU16(data, 0);
    PutU32(data, glyphsAt);
    PutU32(data, 0x12345678); // the slot the game fills at load time
    PutU32(data, widthsAt);
    PutU32(data, kernAt);
    for (unsigned w : f.Widths)
        PutU16(data, w);
    data.insert(data.end(), f.Glyphs.begin(), f.Glyphs.end());
    if (f.Flags & 4) {
        for (const auto& k : f.Kern)
            data.insert(data.end(), k.begin(), k.end());
        data.push_back(0xFF);
    }
    Bytes file = {'P', 'S', 'F', 'N'};
    PutU32(file, static_cast<std::uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    if (f.Palette)
        for (unsigned k = 0; k < 768; ++k)
            file.push_back(static_cast<std::uint8_t>(k / 4 % 64));
    return file;
}

} // namespace zev::test
