/*
 * Builds sound, patch and WAV images in memory, field by field. Both sound formats write the
 * headers first, with offsets summed up ahead, and then the samples, so the two loops have to walk
 * the lists in the same order. WAV images are put together from chunks by MakeRiff.
 */
#include "SoundFixtures.h"

#include "core/base/ByteWriter.h"

namespace zev::test {

namespace {
// Writes four bytes whatever the length: a shorter id is padded with spaces, a longer one cut.
void Id(ByteWriter& w, const std::string& id)
{
    for (std::size_t i = 0; i < 4; ++i)
        w.U8(static_cast<std::uint8_t>(i < id.size() ? id[i] : ' '));
}
// Takes 20 bytes: the name, the sample count twice and the offset from the data start.
void Header(ByteWriter& w, const SoundSpec& s, std::uint32_t offset)
{
    w.FixedString(s.Name, 8);
    w.U32(static_cast<std::uint32_t>(s.Samples.size()));
    w.U32(static_cast<std::uint32_t>(s.Samples.size()));
    w.U32(offset);
}
} // namespace

Bytes MakeSoundFileBytes(const std::vector<SoundSpec>& sounds)
{
    ByteWriter w;
    Id(w, "DSND");
    w.U32(1);
    w.U32(static_cast<std::uint32_t>(sounds.size()));
    std::uint32_t off = 0;
    for (const auto& s : sounds) {
        Header(w, s, off);
        off += static_cast<std::uint32_t>(s.Samples.size());
    }
    for (const auto& s : sounds)
        w.Bytes(s.Samples);
    return w.Buffer;
}

Bytes MakePatchFileBytes(const std::vector<SoundSpec>& sounds11, const std::vector<SoundSpec>& sounds22)
{
    ByteWriter w;
    Id(w, "ZEV2");
    // One count serves both lists, so callers pass lists of equal size.
    w.U32(static_cast<std::uint32_t>(sounds11.size()));
    // The offset runs on across the lists: with 3 and 1 samples in list 1, list 2 starts at 4.
    std::uint32_t off = 0;
    for (const auto* list : {&sounds11, &sounds22})
        for (const auto& s : *list) {
            Header(w, s, off);
            off += static_cast<std::uint32_t>(s.Samples.size());
        }
    for (const auto* list : {&sounds11, &sounds22})
        for (const auto& s : *list)
            w.Bytes(s.Samples);
    return w.Buffer;
}

Bytes MakeRiff(const std::vector<WavChunk>& chunks)
{
    ByteWriter w;
    Id(w, "RIFF");
    w.U32(0);
    Id(w, "WAVE");
    for (const auto& c : chunks) {
        Id(w, c.Id);
        w.U32(static_cast<std::uint32_t>(c.Body.size()));
        w.Bytes(c.Body);
        // The pad byte is not in the chunk's own size but does count in the RIFF size, which is
        // patched in last and leaves out the first 8 bytes.
        if (c.Body.size() & 1U)
            w.U8(0);
    }
    w.PatchU32(4, static_cast<std::uint32_t>(w.Size() - 8));
    return w.Buffer;
}

Bytes FmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t block, std::uint16_t bits)
{
    ByteWriter w;
    w.U16(tag);
    w.U16(channels);
    w.U32(rate);
    w.U32(rate * block);
    w.U16(block);
    w.U16(bits);
    return w.Buffer;
}

Bytes MakeWav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data)
{
    // Bits round up to whole bytes: 12 bits in stereo give 2 * 2 = 4.
    const auto block = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    return MakeRiff({{"fmt ", FmtBody(1, channels, rate, block, bits)}, {"data", data}});
}

Bytes Ramp(std::size_t n, std::uint8_t start)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(start + i);
    return b;
}

} // namespace zev::test
