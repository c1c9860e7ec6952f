/*
 * Walks the chunks of a WAV image held in memory and returns the layout and samples of the first
 * data chunk after a valid format chunk. One reader moves over the image while a sub-reader for
 * each chunk keeps field reads inside that chunk. Chunks with other ids are passed over, and
 * failures leave as exceptions.
 */
#include "audio/WaveImage.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/Recognisers.h"

namespace zev::audio {

WaveData ParseWaveImage(std::span<const std::uint8_t> image, const std::string& name)
{
    ByteReader r(image, name);
    r.Require(12, "RIFF header");
    if (!HasSignature(FileKind::Wave, image))
        ThrowFormat(name, "not a RIFF file", 0);
    r.Skip(4);
    r.U32(); // the RIFF size is often wrong in the wild; the chunks say what is there
    if (r.FixedString(4) != "WAVE")
        ThrowFormat(name, "not a WAVE file", 8);
    WaveData wave;
    bool haveFormat = false;
    while (r.Remaining() >= 8) {
        const std::size_t chunkAt = r.Position();
        const std::string id = r.FixedString(4);
        const std::uint32_t size = r.U32();
        if (size > r.Remaining())
            r.FailAt("the \"" + id + "\" chunk runs past the end of the file", chunkAt);
        // Sub does not move r, so the Skip(size) below passes the chunk however much of it was
        // read.
        ByteReader chunk = r.Sub(r.Position(), size);
        if (id == "fmt ") {
            const std::uint16_t tag = chunk.U16();
            wave.Channels = chunk.U16();
            const std::uint32_t rate = chunk.U32();
            chunk.U32(); // bytes per second
            chunk.U16(); // block size
            wave.BitsPerSample = chunk.U16();
            if (tag != 1)
                ThrowFormat(name, "not a PCM WAV file", chunkAt);
            if (wave.Channels < 1 || wave.Channels > 2 || (wave.BitsPerSample != 8 && wave.BitsPerSample != 16) ||
                rate < 1000 || rate > 192000)
                ThrowFormat(name, "unsupported PCM layout", chunkAt);
            wave.Rate = static_cast<int>(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                ThrowFormat(name, "data chunk before the format chunk", chunkAt);
            // 16-bit stereo gives 2 * 16 / 8 = 4; the format checks rule out zero.
            const std::size_t frame = static_cast<std::size_t>(wave.Channels * wave.BitsPerSample / 8);
            // Drops a partial frame at the end: 10 bytes in frames of 4 keep 8.
            auto bytes = chunk.Bytes(size - size % frame);
            wave.Samples.assign(bytes.begin(), bytes.end());
            return wave;
        }
        // Chunks are padded to even sizes.
        r.Skip(size);
        // The last chunk may lack its padding byte, and that is no error.
        if (size % 2 != 0 && r.Remaining() > 0)
            r.Skip(1);
    }
    ThrowFormat(name, haveFormat ? "no data chunk" : "no format chunk");
}

} // namespace zev::audio
