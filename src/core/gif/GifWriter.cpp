/*
 * Encodes 8-bit frames as an animated GIF, either in memory or, through a SafeFileWriter, in a
 * file that appears only on closing. A create call lays down the header and palette, GifWriteFrame
 * appends a frame's extension, descriptor and LZW data, and GifClose adds the trailer; frames
 * offered before a create or after the close are refused. Everything gathers in Out, which the
 * nested Lzw appends to directly and which is emptied into the file when large. WriteGif and
 * EncodeGif run that sequence over frames laid end to end.
 */
#include "core/gif/GifWriter.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/SafeFileWriter.h"

#include <algorithm>

namespace zev {

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr int MaxCode = 4095;

} // namespace

// LZW with the string table in a hash of 5003 (+1) slots; codes packed from the least significant
// bit into sub-blocks of 254 or 255 bytes.
class GifWriter::Lzw {
public:
    void Compress(std::span<const std::uint8_t> pixels, int bits, std::vector<std::uint8_t>& out);

private:
    static constexpr std::size_t HashPrime = 5003;
    static constexpr std::size_t TableSlots = HashPrime + 1;
    // Beyond this many probes the search walks slot by slot, so a crowded table always ends.
    static constexpr int QuadraticProbes = 2048;

    void ResetTable();
    void Emit(int code);
    void WritePending();

    // Each slot holds the string's (prefix, pixel) key above its 12-bit code, so a probe reads one
    // word; 0 marks a free slot (no code is 0).
    std::array<std::uint32_t, TableSlots> Slots{};
    int MinBits = 8;
    int CodeWidth = 9;
    int ClearCode = 256;
    int EndCode = 257;
    // The first value that no longer fits in CodeWidth bits: 512 while codes are 9 bits wide.
    int Limit = 512;
    int NextFree = 258;
    // Bits that do not yet fill a byte wait here; between calls to Emit fewer than 8 remain.
    std::uint64_t Acc = 0;
    int AccBits = 0;
    std::array<std::uint8_t, 260> Block{};
    std::size_t Pending = 0;
    // Borrowed from the caller, and set only while Compress runs.
    std::vector<std::uint8_t>* Out = nullptr;
};

// Returns to the state a decoder has after a clear code. MinBits must be set beforehand: 8 gives
// width 9, clear 256, end 257, first free code 258 and limit 512.
void GifWriter::Lzw::ResetTable()
{
    CodeWidth = MinBits + 1;
    ClearCode = 1 << MinBits;
    EndCode = ClearCode + 1;
    NextFree = ClearCode + 2;
    Limit = 1 << CodeWidth;
    Slots.fill(0);
}

void GifWriter::Lzw::WritePending()
{
    // The final flush may hold 256 bytes (253 whole, a partial one and a wide end code); a count
    // byte cannot say 256, so that rare case becomes two sub-blocks.
    std::size_t at = 0;
    while (at < Pending) {
        const std::size_t n = std::min<std::size_t>(255, Pending - at);
        Out->push_back(static_cast<std::uint8_t>(n));
        Out->insert(Out->end(), Block.begin() + static_cast<std::ptrdiff_t>(at),
                    Block.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    Pending = 0;
}

// At most 7 bits are left over and a code has at most 12, so a call adds no more than 2 bytes;
// flushing at 254 beforehand keeps Pending within 255 here.
void GifWriter::Lzw::Emit(int code)
{
    if (Pending >= 254)
        WritePending();
    Acc |= static_cast<std::uint64_t>(code) << AccBits;
    AccBits += CodeWidth;
    while (AccBits >= 8) {
        Block[Pending++] = static_cast<std::uint8_t>(Acc & 0xFF);
        Acc >>= 8;
        AccBits -= 8;
    }
}

void GifWriter::Lzw::Compress(std::span<const std::uint8_t> pixels, int bits, std::vector<std::uint8_t>& out)
{
    Out = &out;
    MinBits = bits;
    Acc = 0;
    AccBits = 0;
    Pending = 0;
    // Larger indices would clash with the clear and end codes, so they are cut: with 4 bits, 0x12
    // becomes 2.
    const auto mask = static_cast<std::uint8_t>((1u << bits) - 1u);

    ResetTable();
    Emit(ClearCode);
    if (!pixels.empty()) {
        int prefix = pixels[0] & mask;
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const int pixel = pixels[i] & mask;
            // 12 bits of prefix and 8 of pixel make a 20-bit key, which above a 12-bit code
            // exactly fills a 32-bit slot.
            const auto key = (static_cast<std::uint32_t>(prefix) << 8) | static_cast<std::uint32_t>(pixel);
            // (pixel << 5) ^ prefix stays below 8192, twice the prime: one subtraction is the modulo.
            std::size_t slot = static_cast<std::size_t>((pixel << 5) ^ prefix);
            if (slot >= HashPrime)
                slot -= HashPrime;
            std::size_t step = 1;
            int probes = 0;
            bool found = false;
            std::uint32_t entry;
            // Ends on a match or on the free slot where the new string can go. At most 4090
            // strings (2-bit pixels, codes 6 to 4095) share 5004 slots, so a free one exists.
            while ((entry = Slots[slot]) != 0) {
                if ((entry >> 12) == key) {
                    found = true;
                    break;
                }
                if (++probes < QuadraticProbes) {
                    slot += step;
                    step += 2;
                    // Slot 5003 is the valid extra one, hence > and not >=.
                    if (slot > HashPrime)
                        slot -= HashPrime;
                } else {
                    slot = slot + 1 == TableSlots ? 0 : slot + 1;
                }
            }
            if (found) {
                prefix = static_cast<int>(entry & 0xFFF);
                continue;
            }
            // The longest known string ends here: its code goes out, and that string plus the new
            // pixel gets the next free code. Pixels 5 5 5 at 8 bits give 5, then 258, the code
            // stored for 5 5.
            Emit(prefix);
            const int before = NextFree;
            if (NextFree <= MaxCode) {
                Slots[slot] = (key << 12) | static_cast<std::uint32_t>(NextFree);
                ++NextFree;
            }
            // The decoder's table runs one string behind, so codes widen to 10 bits only after 512
            // has been assigned, not after 511. At 12 bits Limit is 4096, which is never stored:
            // reaching it means the table is full.
            if (before == Limit) {
                if (CodeWidth < 12) {
                    ++CodeWidth;
                    Limit <<= 1;
                } else {
                    // The clear code must go out 12 bits wide, before the reset narrows the width.
                    Emit(ClearCode);
                    ResetTable();
                }
            }
            prefix = pixel;
        }
        Emit(prefix);
        // A decoder adds a string for that last code too; when this fills the current width it
        // reads the end code one bit wider, so it is written that wide.
        if (NextFree == Limit && CodeWidth < 12)
            ++CodeWidth;
    }
    Emit(EndCode);
    if (AccBits > 0) {
        Block[Pending++] = static_cast<std::uint8_t>(Acc & 0xFF);
        Acc = 0;
        AccBits = 0;
    }
    WritePending();
    // A zero-length sub-block ends the image data.
    Out->push_back(0);
    Out = nullptr;
}

// Defined here because destroying the unique_ptr members needs Lzw and SafeFileWriter to be
// complete types.
GifWriter::GifWriter() = default;
GifWriter::~GifWriter() = default;

void GifWriter::Begin(std::uint16_t width, std::uint16_t height, const GifPalette& palette, GifLoop loop)
{
    if (!Encoder)
        Encoder = std::make_unique<Lzw>();
    Out.assign({'G', 'I', 'F', '8', '9', 'a'});
    PutU16(Out, width);
    PutU16(Out, height);
    Out.push_back(0x87); // global table of 2^8 entries
    Out.push_back(0);    // background index
    Out.push_back(0);    // aspect ratio
    Out.insert(Out.end(), palette.begin(), palette.end());
    if (loop == GifLoop::Forever) {
        static constexpr std::uint8_t App[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01};
        Out.insert(Out.end(), std::begin(App), std::end(App));
        // Low byte first, 32760 goes out as F8 7F; with the 0x01 before it this fills the 3-byte
        // sub-block.
        PutU16(Out, GifLoopCount);
        Out.push_back(0);
    }
    Open = true;
}

bool GifWriter::GifCreate(const std::string& fileName, std::uint16_t width, std::uint16_t height, int bitsPerPixel,
                          const GifPalette& palette, GifLoop loop)
{
    // An unfinished earlier file is dropped uncommitted, and Open stays false if creation fails,
    // so later frames are refused.
    File.reset();
    Open = false;
    if (bitsPerPixel < 2 || bitsPerPixel > 8)
        return false;
    try {
        File = std::make_unique<SafeFileWriter>(fileName, SafeFileWriter::Placement::Relink);
    } catch (const Error&) {
        return false;
    }
    Begin(width, height, palette, loop);
    return true;
}

void GifWriter::CreateInMemory(std::uint16_t width, std::uint16_t height, int bitsPerPixel, const GifPalette& palette,
                               GifLoop loop)
{
    (void)bitsPerPixel;
    // Without a File, FlushToFile does nothing and the whole output stays in Out.
    File.reset();
    Begin(width, height, palette, loop);
}

void GifWriter::FlushToFile(Flush when)
{
    // The size is tested only after a whole frame, so Out can grow well past 64 KB before it is
    // written.
    if (File && (when == Flush::Now || Out.size() >= (1u << 16))) {
        File->Write(Out);
        Out.clear();
    }
}

bool GifWriter::GifWriteFrame(std::span<const std::uint8_t> pixels, std::uint16_t width, std::uint16_t height,
                              int bitsPerPixel, GifRows rows, const GifPalette* localTable,
                              std::uint8_t transparencyFlags, std::uint8_t transparentIndex, std::uint16_t delay)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // Checked before anything is appended, so a refused frame leaves the output unchanged. Surplus
    // pixels are ignored.
    if (!Open || bitsPerPixel < 2 || bitsPerPixel > 8 || pixels.size() < count)
        return false;
    // Graphic control extension: disposal 2 (restore to background) with the caller's flags.
    Out.push_back(0x21);
    Out.push_back(0xF9);
    Out.push_back(0x04);
    // Disposal sits in bits 2 to 4, so 2 is written as 0x08; flags of 0x01 give 0x09.
    Out.push_back(static_cast<std::uint8_t>(transparencyFlags | 0x08));
    PutU16(Out, delay);
    Out.push_back(transparentIndex);
    Out.push_back(0);
    // Image descriptor.
    Out.push_back(0x2C);
    PutU16(Out, 0);
    PutU16(Out, 0);
    PutU16(Out, width);
    PutU16(Out, height);
    std::uint8_t packed = 0x07;
    if (localTable)
        packed |= 0x80;
    if (rows == GifRows::Interlaced)
        packed |= 0x40;
    Out.push_back(packed);
    if (localTable)
        Out.insert(Out.end(), localTable->begin(), localTable->end());
    // The LZW minimum code size, which must equal the depth given to Compress or the decoder would
    // start at another code width.
    Out.push_back(static_cast<std::uint8_t>(bitsPerPixel));
    Encoder->Compress(pixels.first(count), bitsPerPixel, Out);
    FlushToFile(Flush::WhenFull);
    return true;
}

void GifWriter::GifClose()
{
    if (!Open)
        return;
    // Cleared first, so a second call does nothing even if the commit throws.
    Open = false;
    Out.push_back(0x3B);
    if (File) {
        FlushToFile(Flush::Now);
        File->Commit();
        File.reset();
    }
}

namespace {

void WriteFrames(GifWriter& writer, std::span<const std::uint8_t> frames, std::uint16_t width, std::uint16_t height,
                 std::uint8_t flags, std::uint8_t index, std::uint16_t delay)
{
    const std::size_t frameSize = static_cast<std::size_t>(width) * height;
    // A zero width or height must not reach the division. Frames of 10 × 10 in 250 bytes count as
    // 2.
    const std::size_t count = frameSize == 0 ? 0 : frames.size() / frameSize;
    for (std::size_t i = 0; i < count; ++i)
        writer.GifWriteFrame(frames.subspan(i * frameSize, frameSize), width, height, 8, GifRows::InOrder, nullptr,
                             flags, index, delay);
}

} // namespace

bool WriteGif(const std::string& fileName, std::span<const std::uint8_t> frames, const GifPalette& palette,
              std::uint16_t width, std::uint16_t height, std::uint8_t transparencyFlags,
              std::uint8_t transparentIndex, std::uint16_t delay, GifLoop loop)
{
    // Only a failed create is answered with false; exceptions from later writes or the commit
    // reach the caller.
    GifWriter writer;
    if (!writer.GifCreate(fileName, width, height, 8, palette, loop)) {
        ShowMsg("WriteGif Error!");
        return false;
    }
    WriteFrames(writer, frames, width, height, transparencyFlags, transparentIndex, delay);
    writer.GifClose();
    return true;
}

std::vector<std::uint8_t> EncodeGif(std::span<const std::uint8_t> frames, const GifPalette& palette,
                                    std::uint16_t width, std::uint16_t height, std::uint8_t transparencyFlags,
                                    std::uint8_t transparentIndex, std::uint16_t delay, GifLoop loop)
{
    GifWriter writer;
    writer.CreateInMemory(width, height, 8, palette, loop);
    WriteFrames(writer, frames, width, height, transparencyFlags, transparentIndex, delay);
    // Must come before TakeOutput, or the trailer would be lacking.
    writer.GifClose();
    return writer.TakeOutput();
}

} // namespace zev
