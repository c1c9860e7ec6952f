#pragma once
// Small tools for looking inside GIF files in tests: walking the blocks of the first image, reading
// its codes with their widths as a standard decoder does, and building image data from codes.
#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zev::test::gif {

using Bytes = std::vector<std::uint8_t>;

inline Bytes RandomPixels(std::size_t n, unsigned seed, int colours = 256)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, colours - 1);
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(d(rng));
    return out;
}

// Offset of the first image's minimum-code-size byte in a file made by our writer (no local table).
inline std::size_t FirstImageData(const Bytes& gif)
{
    std::size_t p = 13 + 768;
    while (gif.at(p) == 0x21) {
        p += 2;
        while (gif.at(p) != 0)
            p += gif.at(p) + 1u;
        ++p;
    }
    if (gif.at(p) != 0x2C)
        throw std::runtime_error("no image descriptor");
    const bool local = (gif.at(p + 9) & 0x80) != 0;
    return p + 10 + (local ? 768 : 0);
}

// The sizes of the data sub-blocks of the image whose code-size byte is at `at`.
inline std::vector<std::size_t> SubBlockSizes(const Bytes& gif, std::size_t at)
{
    std::vector<std::size_t> sizes;
    std::size_t p = at + 1;
    while (gif.at(p) != 0) {
        sizes.push_back(gif.at(p));
        p += gif.at(p) + 1u;
    }
    return sizes;
}

struct TracedCode {
    int Code;
    int Width;
    std::size_t PixelsBefore; // pixels decoded before this code
};

struct Trace {
    std::vector<TracedCode> Codes;
    std::size_t Pixels = 0;
    std::size_t BitsLeft = 0;  // bits after the end code
    bool PaddingZero = true;   // those bits are all zero
    bool EndSeen = false;
};

// Reads codes the way a conforming decoder does (a string is added for every code but the first
// after a clear; the width grows when the next free code reaches 2^width), up to the end code.
inline Trace TraceCodes(const Bytes& gif, std::size_t at)
{
    const int minBits = gif.at(at);
    Bytes data;
    std::size_t p = at + 1;
    while (gif.at(p) != 0) {
        data.insert(data.end(), gif.begin() + static_cast<std::ptrdiff_t>(p + 1),
                    gif.begin() + static_cast<std::ptrdiff_t>(p + 1 + gif.at(p)));
        p += gif.at(p) + 1u;
    }
    const int clear = 1 << minBits;
    const int end = clear + 1;
    std::vector<std::size_t> length(4096, 1);
    int width = minBits + 1;
    int nextFree = end + 1;
    int prev = -1;
    std::size_t bit = 0;
    Trace t;
    const std::size_t totalBits = data.size() * 8;
    while (bit + static_cast<std::size_t>(width) <= totalBits) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        t.Codes.push_back({code, width, t.Pixels});
        if (code == clear) {
            width = minBits + 1;
            nextFree = end + 1;
            prev = -1;
            continue;
        }
        if (code == end) {
            t.EndSeen = true;
            t.BitsLeft = totalBits - bit;
            for (std::size_t b = bit; b < totalBits; ++b)
                if ((data[b / 8] >> (b % 8)) & 1)
                    t.PaddingZero = false;
            return t;
        }
        std::size_t len = code < nextFree ? length[static_cast<std::size_t>(code)]
                                          : length[static_cast<std::size_t>(prev)] + 1;
        t.Pixels += len;
        if (prev >= 0 && nextFree < 4096) {
            length[static_cast<std::size_t>(nextFree)] = length[static_cast<std::size_t>(prev)] + 1;
            ++nextFree;
            if (nextFree == (1 << width) && width < 12)
                ++width;
        }
        prev = code;
    }
    return t;
}

// Image data (code-size byte, sub-blocks, terminator) holding the given codes at the given widths.
inline Bytes PackCodes(int minBits, const std::vector<std::pair<int, int>>& codes)
{
    Bytes packed;
    std::uint64_t acc = 0;
    int bits = 0;
    for (auto [code, width] : codes) {
        acc |= static_cast<std::uint64_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(static_cast<std::uint8_t>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed.push_back(static_cast<std::uint8_t>(acc & 0xFF));
    Bytes out{static_cast<std::uint8_t>(minBits)};
    for (std::size_t i = 0; i < packed.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                   packed.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    out.push_back(0);
    return out;
}

// A GIF87a file with a 4-colour global table (or none) and one image of the given data.
inline Bytes MakeGif(int width, int height, const Bytes& imageData, bool globalTable = true, bool localTable = false,
                     bool interlaced = false)
{
    Bytes g{'G', 'I', 'F', '8', '7', 'a'};
    auto u16 = [&](int v) {
        g.push_back(static_cast<std::uint8_t>(v & 0xFF));
        g.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    u16(width);
    u16(height);
    g.push_back(globalTable ? 0x81 : 0x00);
    g.push_back(0);
    g.push_back(0);
    if (globalTable)
        for (int i = 0; i < 4; ++i)
            g.insert(g.end(), {static_cast<std::uint8_t>(i * 10), static_cast<std::uint8_t>(i * 20),
                               static_cast<std::uint8_t>(i * 30)});
    g.push_back(0x2C);
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    g.push_back(static_cast<std::uint8_t>((localTable ? 0x81 : 0) | (interlaced ? 0x40 : 0)));
    if (localTable)
        for (int i = 0; i < 4; ++i)
            g.insert(g.end(), {static_cast<std::uint8_t>(200 + i), static_cast<std::uint8_t>(100 + i),
                               static_cast<std::uint8_t>(50 + i)});
    g.insert(g.end(), imageData.begin(), imageData.end());
    g.push_back(0x3B);
    return g;
}

} // namespace zev::test::gif
