#pragma once
// The GIF89a encoder: equally sized 8-bit frames sharing one 256-colour global table, each with a
// graphic control extension (disposal 2), optionally looping. The state is an object, so several
// files can be written at the same time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zev {

class SafeFileWriter;

// 256 RGB triples, 8 bits per component.
using GifPalette = std::array<std::uint8_t, 768>;

// Loop count of the looping application extension.
inline constexpr std::uint16_t GifLoopCount = 32760;

// Whether the animation plays once or over and over (the application extension).
enum class GifLoop { Once, Forever };
// The frame descriptor's interlace bit; the rows are written in order either way.
enum class GifRows { InOrder, Interlaced };

class GifWriter {
public:
    GifWriter();
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Starts a file: header, screen descriptor, global table and (when it loops) the application
    // extension. False when the file cannot be created. The file appears only at GifClose.
    bool GifCreate(const std::string& fileName, std::uint16_t width, std::uint16_t height, int bitsPerPixel,
                   const GifPalette& palette, GifLoop loop);
    // The same, but the bytes stay in memory (Output()).
    void CreateInMemory(std::uint16_t width, std::uint16_t height, int bitsPerPixel, const GifPalette& palette,
                        GifLoop loop);

    // One frame of width × height indices, rows top-down (never reordered: Interlaced only sets the
    // descriptor bit). bitsPerPixel is 2 … 8; indices are taken modulo 2^bits.
    // False when the arguments cannot make a frame (too few pixels, bits out of range, no file).
    bool GifWriteFrame(std::span<const std::uint8_t> pixels, std::uint16_t width, std::uint16_t height,
                       int bitsPerPixel, GifRows rows, const GifPalette* localTable,
                       std::uint8_t transparencyFlags, std::uint8_t transparentIndex, std::uint16_t delay);

    // Writes the trailer; a file is then put in place (IoError when that fails).
    void GifClose();

    // What has been encoded into memory (CreateInMemory).
    const std::vector<std::uint8_t>& Output() const { return Out; }
    std::vector<std::uint8_t> TakeOutput() { return std::move(Out); }

private:
    void Begin(std::uint16_t width, std::uint16_t height, const GifPalette& palette, GifLoop loop);
    enum class Flush { WhenFull, Now };
    void FlushToFile(Flush when);

    class Lzw;
    std::unique_ptr<Lzw> Encoder;
    std::unique_ptr<SafeFileWriter> File;
    std::vector<std::uint8_t> Out;
    bool Open = false;
};

// The whole file at once. `frames` holds whole frames one after another (a partial frame at the end
// is ignored). When the file cannot be created: ShowMsg "WriteGif Error!", nothing written, false.
bool WriteGif(const std::string& fileName, std::span<const std::uint8_t> frames, const GifPalette& palette,
              std::uint16_t width, std::uint16_t height, std::uint8_t transparencyFlags,
              std::uint8_t transparentIndex, std::uint16_t delay, GifLoop loop);

// The bytes WriteGif would write.
std::vector<std::uint8_t> EncodeGif(std::span<const std::uint8_t> frames, const GifPalette& palette,
                                    std::uint16_t width, std::uint16_t height, std::uint8_t transparencyFlags,
                                    std::uint8_t transparentIndex, std::uint16_t delay, GifLoop loop);

} // namespace zev
