/*
 * Builds WAV images from sounds, and turns WAV files into the 11 kHz and 22 kHz samples of a pair.
 * One chunk walker serves both bytes in memory and files on disk, through a callback that reads
 * for it. What it finds fixes the frame layout, and from there the samples go either through
 * nearest-sample resampling of the first channel or through QualityConversion. Replacing a sound
 * reads the data chunk block by block and touches the two lists only after both rates have been
 * made.
 */
#include "core/sounds/Wav.h"

#include "core/base/Limits.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/sounds/QualityConversion.h"
#include "core/sounds/SampleFile.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zev {

namespace {

constexpr std::uint16_t WaveFormatPcm = 1;
// With this tag the real format stands in the subformat GUID further on in the chunk, so the tag
// alone does not decide whether the samples are PCM.
constexpr std::uint16_t WaveFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM after its first two bytes (which hold the format tag 1).
constexpr std::uint8_t PcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Chunk ids are four bytes without a terminator, so exactly four are compared and `p` must have
// that many.
bool IdIs(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// R / T as a 6-byte real holds it: 40 significant bits, rounded to nearest.
double RoundTo40Bits(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return x;
    int e = 0;
    const double m = std::frexp(x, &e); // 0.5 <= m < 1
    // The mantissa is scaled to a 40-bit integer, rounded there and scaled back. A ratio such as
    // 44100 / 11025 = 4 comes through unchanged, while 48000 / 11025 loses its lowest bits.
    return std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
}

// Nearest integer, halves to even, for p >= 0.
std::uint64_t RoundHalfEven(double p)
{
    // The cast drops the fraction, so p must be below 2^64. 2.5 gives 2 and 3.5 gives 4.
    const auto whole = static_cast<std::uint64_t>(p);
    const double frac = p - static_cast<double>(whole);
    if (frac > 0.5 || (frac == 0.5 && (whole & 1U) != 0))
        return whole + 1;
    return whole;
}

} // namespace

Bytes BuildWavImage(std::span<const std::uint8_t> samples, int rateIndex)
{
    const auto n = static_cast<std::uint32_t>(samples.size());
    // RIFF chunks are padded to an even length. The pad byte counts in the RIFF size but not in
    // the data size: 5 samples give 42 and 5.
    const std::uint32_t e = n & 1U;
    const auto rate = static_cast<std::uint32_t>(SoundRateOf(rateIndex));
    ByteWriter w;
    w.Buffer.reserve(WavHeaderSize + n + e);
    auto id = [&](const char* s) { w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s), 4)); };
    id("RIFF");
    // 36 is the 4 bytes of "WAVE", the 24 of the whole fmt chunk and the 8 of the data chunk's
    // header.
    w.U32(n + e + 36);
    id("WAVE");
    id("fmt ");
    w.U32(16);
    w.U16(1);
    w.U16(1);
    w.U32(rate);
    // The second value is the bytes per second, equal to the sample rate because a frame is one
    // byte.
    w.U32(rate);
    w.U16(1);
    w.U16(8);
    id("data");
    w.U32(n);
    w.Bytes(samples);
    // 128 is silence in 8-bit WAV data, so a reader that plays the pad byte adds no click.
    if (e)
        w.U8(128);
    return std::move(w.Buffer);
}

Bytes BuildWavImage(const SoundSource& from, int rateIndex, const Sound& sound)
{
    return BuildWavImage(ReadSoundSamples(sound, from), rateIndex);
}

void SaveSoundAsWav(const SoundSource& from, int rateIndex, const std::string& fileName, const Sound& sound)
{
    WriteExportFile(fileName, BuildWavImage(from, rateIndex, sound));
}

namespace {

// Walks the chunks of a RIFF/WAVE file of `size` bytes; `readAt(offset, count)` gives bytes that are
// known to be there. The RIFF size is not trusted: the chunks are walked to the real end of the file.
template <class ReadAt>
WavCheck WalkWav(std::uint64_t size, ReadAt readAt, WavInfo& wav, std::uint64_t& dataOffset, std::uint64_t& dataSize)
{
    if (size < WavHeaderSize)
        return WavCheck::TooShort;
    const Bytes head = readAt(0, 12);
    if (!HasSignature(FileKind::Wave, head) || !IdIs(head.data() + 8, "WAVE"))
        return WavCheck::NotWav;
    bool haveFmt = false;
    bool pcm = false;
    std::uint64_t pos = 12;
    // `pos <= size` has to come first, since the unsigned `size - pos` would wrap once a chunk's
    // declared size leads past the end. The walk stops early when it has both a fmt and a data
    // chunk, in either order.
    while (pos <= size && size - pos >= 8 && !(haveFmt && wav.HasData)) {
        const Bytes c = readAt(pos, 8);
        const std::uint32_t chunkSize = GetU32LE(c.data() + 4);
        const std::uint64_t body = pos + 8;
        const std::uint64_t present = std::min<std::uint64_t>(chunkSize, size - body);
        if (IdIs(c.data(), "fmt ") && !haveFmt) {
            // The fields read below take up the first 16 bytes.
            if (present < 16)
                return WavCheck::NotWav;
            const Bytes f = readAt(body, static_cast<std::size_t>(std::min<std::uint64_t>(present, 40)));
            wav.FormatTag = GetU16LE(f.data());
            wav.Channels = GetU16LE(f.data() + 2);
            wav.SamplesPerSec = GetU32LE(f.data() + 4);
            wav.BlockAlign = GetU16LE(f.data() + 12);
            wav.BitsPerSample = GetU16LE(f.data() + 14);
            pcm = wav.FormatTag == WaveFormatPcm;
            // The word at 16 is the size of the extension, which needs at least 22 bytes to hold
            // the GUID. The GUID starts at 24 with the format tag, and its other 14 bytes end
            // exactly at 40, the most that was read. When this test fails, `pcm` stays false.
            if (wav.FormatTag == WaveFormatExtensible && f.size() >= 40 && GetU16LE(f.data() + 16) >= 22)
                pcm = GetU16LE(f.data() + 24) == WaveFormatPcm &&
                      std::memcmp(f.data() + 26, PcmGuidTail, sizeof PcmGuidTail) == 0;
            haveFmt = true;
        } else if (IdIs(c.data(), "data") && !wav.HasData) {
            // A data chunk longer than the file is cut to the bytes that are there.
            dataOffset = body;
            dataSize = present;
            wav.DeclaredDataSize = chunkSize;
            wav.HasData = true;
        }
        // An odd chunk is followed by a pad byte that its size does not count: a body at 20 with
        // size 5 puts the next chunk at 26. The sum is made in 64 bits, so a huge declared size
        // cannot wrap round and send the walk backwards.
        pos = body + chunkSize + (chunkSize & 1U);
    }
    // A missing data chunk is no failure here; code that needs samples tests HasData itself.
    if (!haveFmt)
        return WavCheck::NotWav;
    // Later code divides by both of these values, so zero must not get past this point.
    if (!pcm || wav.BlockAlign == 0 || wav.SamplesPerSec == 0)
        return WavCheck::NotPcm;
    return WavCheck::Ok;
}


// Refuses what no sound can be made of, and says when the data chunk is shorter than it declares.
void CheckWavFormat(const WavInfo& wav, std::string_view name, std::uint64_t present)
{
    if (wav.SamplesPerSec > MaxWavRate)
        ThrowFormat(name, "the WAV file's sample rate of " + GroupDigits(wav.SamplesPerSec) +
                              " Hz is impossible (at most " + GroupDigits(MaxWavRate) + " Hz)");
    if (wav.Channels == 0 || wav.Channels > MaxWavChannels)
        ThrowFormat(name, "the WAV file's " + GroupDigits(wav.Channels) + " channels are impossible (1 to " +
                              std::to_string(MaxWavChannels) + ")");
    // Only a warning: the conversion goes on with the bytes present.
    if (wav.HasData && wav.DeclaredDataSize > present)
        ReportMessage(MsgKind::Warning, std::string(name) + ": the data chunk declares " +
                                            GroupDigits(wav.DeclaredDataSize) + " bytes, but only " +
                                            GroupDigits(present) + " are in the file; the sound is made of those");
}

[[noreturn]] void ThrowRefusal(WavCheck check, std::string_view name)
{
    // ThrowFormat does not return, so the cases that call it need no break.
    switch (check) {
    case WavCheck::TooShort:
        ThrowFormat(name, "too short for a WAV file");
    case WavCheck::NotPcm:
        ThrowFormat(name, WavNotPcmMessage);
    case WavCheck::NotWav:
    case WavCheck::Ok:
        break;
    }
    ThrowFormat(name, "not a WAV sound file");
}

std::array<Bytes, 2> ConvertBoth(const WavInfo& wav, std::string_view name, const WavConversionOptions& options)
{
    if (!wav.HasData)
        ThrowFormat(name, "the WAV file has no data chunk");
    CheckWavFormat(wav, name, wav.Data.size());
    // ResampledCount throws without a file name, so the error is caught and thrown again with
    // `name` in it.
    try {
        if (options.Method == SoundConversion::Quality) {
            ConversionLevels levels;
            auto both = ConvertWavQuality(wav, options.VolumePercent, &levels);
            if (levels.AboveFullScale())
                ReportMessage(MsgKind::Warning, FullScaleWarning(name, levels, options.VolumePercent));
            return both;
        }
        // Element 0 is 11 kHz and element 1 is 22 kHz, one less than the rate index used for the
        // sound lists.
        return {ConvertWavSamples(wav, SoundRate11), ConvertWavSamples(wav, SoundRate22)};
    } catch (const FormatError& e) {
        ThrowFormat(name, e.what());
    }
}

} // namespace

// `info` may be null, and it is written only when the result is Ok.
WavCheck CheckWav(std::span<const std::uint8_t> bytes, WavInfo* info)
{
    WavInfo wav;
    std::uint64_t dataOffset = 0, dataSize = 0;
    const auto check = WalkWav(
        bytes.size(),
        [&](std::uint64_t off, std::size_t n) {
            auto part = bytes.subspan(static_cast<std::size_t>(off), n);
            return Bytes(part.begin(), part.end());
        },
        wav, dataOffset, dataSize);
    if (check == WavCheck::Ok && info) {
        if (wav.HasData)
            wav.Data = bytes.subspan(static_cast<std::size_t>(dataOffset), static_cast<std::size_t>(dataSize));
        *info = wav;
    }
    return check;
}

// Reads only what the walk asks for, so testing a long WAV file does not read its samples.
static WavCheck CheckWavFile(SampleFile& file, WavInfo& wav, std::uint64_t& dataOffset, std::uint64_t& dataSize)
{
    // Leaves wav.Data unset; the caller finds the samples through `dataOffset` and `dataSize`.
    return WalkWav(
        file.Size(),
        [&](std::uint64_t off, std::size_t n) {
            return file.Read(static_cast<std::int64_t>(off), static_cast<std::int64_t>(n));
        },
        wav, dataOffset, dataSize);
}

std::string WavNotWavMessage(std::string_view fileName) { return std::string(fileName) + " is not a WAV sound file"; }

bool IsWavFile(const std::string& fileName)
{
    SampleFile file(fileName);
    WavInfo wav;
    std::uint64_t dataOffset = 0, dataSize = 0;
    // A file that is too short is turned down without a message, the other refusals with one or
    // two. Ok does not promise a data chunk.
    switch (CheckWavFile(file, wav, dataOffset, dataSize)) {
    case WavCheck::Ok:
        return true;
    case WavCheck::TooShort:
        return false;
    case WavCheck::NotWav:
        ReportMessage(MsgKind::Information, WavNotWavMessage(fileName));
        return false;
    case WavCheck::NotPcm:
        ReportMessage(MsgKind::Information, WavNotWavMessage(fileName));
        ReportMessage(MsgKind::Information, WavNotPcmMessage);
        return false;
    }
    return false;
}

std::uint64_t MaxSoundSamples(int rate)
{
    // Multiplies first, because the integer quotient of a lower rate by SoundRate22 would be 0.
    return MaxSoundSamples22 * static_cast<std::uint64_t>(rate) / static_cast<std::uint64_t>(SoundRate22);
}

namespace {

// Where the first channel's most significant byte sits in a frame, and whether it is signed.
struct FrameLayout {
    // The defaults describe 8-bit mono: one unsigned byte per frame.
    std::size_t BlockSize = 1;
    std::size_t Msb = 0;
    bool Signed = false;
};

// Samples are little-endian, so the top byte is the last of the first channel's sample: 24-bit
// stereo has 6-byte frames and takes byte 2. Requiring the block to hold all channels keeps that
// byte inside the frame. Two bytes per channel are recognised by the block size alone, and
// whatever is left is read as unsigned from byte 0, as with 8-bit stereo.
FrameLayout LayoutOf(const WavInfo& wav)
{
    FrameLayout l;
    l.BlockSize = wav.BlockAlign;
    const std::size_t width = wav.BitsPerSample / 8U;
    if ((wav.BitsPerSample == 24 || wav.BitsPerSample == 32) && wav.Channels >= 1 &&
        l.BlockSize >= static_cast<std::size_t>(wav.Channels) * width) {
        l.Msb = width - 1;
        l.Signed = true;
    } else if (static_cast<std::size_t>(wav.Channels) * 2 == l.BlockSize) {
        l.Msb = 1;
        l.Signed = true;
    }
    return l;
}

std::string Duration(std::uint64_t samples, int rate)
{
    const std::uint64_t seconds = samples / static_cast<std::uint64_t>(rate);
    // From an hour up the seconds are dropped: 3725 s reads "1 h 2 min".
    if (seconds >= 3600)
        return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

// The number of samples at `targetRate`, refused before anything is allocated when the sound would
// be longer than a sound may be.
std::size_t ResampledCount(std::uint64_t frames, std::uint32_t rate, int targetRate)
{
    const double ratio = static_cast<double>(targetRate) / static_cast<double>(rate);
    const double wanted = static_cast<double>(frames) * ratio;
    const std::uint64_t limit = MaxSoundSamples(targetRate);
    // Written as a negated <= so that a NaN is refused as well.
    if (!(wanted <= static_cast<double>(limit))) {
        // A double of 2^64 or more cannot be cast to this type; 1.8e19 lies just below that. Zero
        // then selects the words "too many samples".
        const auto n = wanted < 1.8e19 ? static_cast<std::uint64_t>(wanted) : std::uint64_t{0};
        ThrowFormat({}, "the WAV file would make a sound of " +
                            (n != 0 ? GroupDigits(n) + " samples (" + Duration(n, targetRate) + ")" : "too many samples") +
                            " at " + std::to_string(targetRate) + " Hz; a sound holds at most " + GroupDigits(limit) +
                            " samples (" + Duration(limit, targetRate) + ")");
    }
    // The fraction is cut off: 1001 frames at 44100 Hz give 250 samples at 11025 Hz.
    return static_cast<std::size_t>(wanted);
}

} // namespace

std::size_t ConvertedSampleCount(std::uint64_t frames, std::uint32_t rate, int targetRate)
{
    return ResampledCount(frames, rate, targetRate);
}

// The words must match exactly, in lower case; anything else gives nullopt.
std::optional<SoundConversion> SoundConversionNamed(std::string_view word)
{
    if (word == "classic")
        return SoundConversion::Classic;
    if (word == "quality")
        return SoundConversion::Quality;
    return std::nullopt;
}

namespace {

// Nearest-sample resampling of the first channel; `byteAt(frame, byteInFrame)` is asked for frames
// in increasing order, so it can read the data block by block.
template <class ByteAt>
Bytes Resample(std::uint64_t frames, std::uint32_t rate, int targetRate, const FrameLayout& layout, ByteAt byteAt)
{
    const std::size_t n = ResampledCount(frames, rate, targetRate);
    Bytes out(n, 128);
    // Also covers a file with no frames, for which `frames - 1` below would wrap.
    if (n == 0)
        return out;
    // The step is the number of source frames per output sample. From 11025 to 22050 Hz it is 0.5,
    // and the positions 0, 0.5, 1, 1.5, 2, 2.5 round to frames 0, 0, 1, 2, 2, 2.
    const double step = RoundTo40Bits(static_cast<double>(rate) / static_cast<double>(targetRate));
    const std::uint64_t last = frames - 1;
    double p = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        std::uint64_t f = RoundHalfEven(p);
        // Rounding can pass the end: with two frames and a step of 0.5, position 1.5 rounds to
        // frame 2 and is held at 1.
        if (f > last)
            f = last;
        const std::uint8_t b = byteAt(f, layout.Msb);
        // Moves a signed byte to the unsigned scale by wrapping: 0 becomes 128 and 0xFF, which is
        // -1, becomes 127.
        out[j] = layout.Signed ? static_cast<std::uint8_t>(b + 128U) : b;
        p += step;
    }
    return out;
}

// The data chunk of a WAV file, read a block at a time: the samples never sit in memory whole.
class FrameBlocks {
public:
    FrameBlocks(SampleFile& file, std::uint64_t dataOffset, std::uint64_t frames, std::size_t blockSize)
        : File(file), DataOffset(dataOffset), Frames(frames), BlockSize(blockSize)
    {
    }
    std::uint8_t operator()(std::uint64_t frame, std::size_t byte)
    {
        // Count starts at 0, so the first call loads. Frames asked for in rising order read each
        // block once; a step back before First would load again.
        if (frame < First || frame - First >= Count)
            Load(frame);
        return Buffer[static_cast<std::size_t>(frame - First) * BlockSize + byte];
    }

private:
    static constexpr std::size_t BlockBytes = std::size_t{1} << 20;
    void Load(std::uint64_t frame)
    {
        // Blocks hold whole frames, so a sample is never split between two: 3-byte frames give
        // 349525 per block.
        const std::uint64_t perBlock = std::max<std::uint64_t>(1, BlockBytes / BlockSize);
        // `frame` must be below Frames or the subtraction wraps; Resample keeps to that by holding
        // at the last frame.
        Count = std::min(perBlock, Frames - frame);
        First = frame;
        Buffer = File.Read(static_cast<std::int64_t>(DataOffset + frame * BlockSize),
                           static_cast<std::int64_t>(Count * BlockSize));
    }
    // Held by reference, so the file must stay open for as long as blocks are read.
    SampleFile& File;
    std::uint64_t DataOffset, Frames;
    std::size_t BlockSize;
    Bytes Buffer;
    std::uint64_t First = 0, Count = 0;
};

} // namespace

Bytes ConvertWavSamples(const WavInfo& wav, int targetRate)
{
    const FrameLayout layout = LayoutOf(wav);
    const std::uint64_t frames = wav.Data.size() / layout.BlockSize;
    const std::uint8_t* data = wav.Data.data();
    // 8-bit mono already at the target rate is copied as it is, but still goes through
    // ResampledCount so that the length limit holds.
    if (layout.BlockSize <= 1 && static_cast<int>(wav.SamplesPerSec) == targetRate) {
        const std::size_t n = ResampledCount(frames, wav.SamplesPerSec, targetRate);
        return Bytes(data, data + n);
    }
    return Resample(frames, wav.SamplesPerSec, targetRate, layout,
                    [&](std::uint64_t f, std::size_t byte) { return data[f * layout.BlockSize + byte]; });
}

std::array<Bytes, 2> ConvertWavForBothRates(std::span<const std::uint8_t> bytes, std::string_view name,
                                            const WavConversionOptions& options)
{
    WavInfo wav;
    const auto check = CheckWav(bytes, &wav);
    if (check != WavCheck::Ok)
        ThrowRefusal(check, name);
    return ConvertBoth(wav, name, options);
}

void ReplaceSoundFromWav(SoundSet& set, std::size_t position, const std::string& wavPath,
                         const WavConversionOptions& options)
{
    // Comes before the file is opened, so a position without a proper pair fails before any
    // reading.
    set.CheckPosition(position);
    const std::string name = FileNamePart(wavPath);
    SampleFile file(wavPath);
    WavInfo wav;
    std::uint64_t dataOffset = 0, dataSize = 0;
    const auto check = CheckWavFile(file, wav, dataOffset, dataSize);
    if (check != WavCheck::Ok)
        ThrowRefusal(check, name);
    if (!wav.HasData)
        ThrowFormat(name, "the WAV file has no data chunk");
    CheckWavFormat(wav, name, dataSize);
    const FrameLayout layout = LayoutOf(wav);
    // Whole frames only; an incomplete frame at the end is dropped.
    const std::uint64_t frames = dataSize / layout.BlockSize;
    try {
        // Both lengths are checked before either sound is made.
        ResampledCount(frames, wav.SamplesPerSec, SoundRate11);
        ResampledCount(frames, wav.SamplesPerSec, SoundRate22);
    } catch (const FormatError& e) {
        ThrowFormat(name, e.what());
    }
    std::array<Bytes, 2> both;
    if (options.Method == SoundConversion::Quality) {
        // An optional lets the construction alone sit inside the try while the object lives on
        // after it.
        std::optional<QualityConversion> made;
        try {
            made.emplace(wav, frames, options.VolumePercent);
        } catch (const FormatError& e) {
            ThrowFormat(name, e.what());
        }
        QualityConversion& conversion = *made;
        constexpr std::uint64_t block = std::uint64_t{1} << 20;
        // The blocks are cut by bytes, not by frames, so Put can be given a frame split over two
        // calls. The bound leaves out an incomplete last frame.
        for (std::uint64_t at = 0; at < frames * layout.BlockSize; at += block) {
            const std::uint64_t n = std::min(block, frames * layout.BlockSize - at);
            conversion.Put(file.Read(static_cast<std::int64_t>(dataOffset + at), static_cast<std::int64_t>(n)));
        }
        both = conversion.Finish();
        if (conversion.Levels().AboveFullScale())
            ReportMessage(MsgKind::Warning, FullScaleWarning(name, conversion.Levels(), options.VolumePercent));
    } else {
        for (std::size_t r = 0; r < 2; ++r) {
            // Each rate gets its own reader, since its pass starts again at frame 0. The file is
            // read twice, but only a block of it is in memory at a time.
            FrameBlocks blocks(file, dataOffset, frames, layout.BlockSize);
            both[r] = Resample(frames, wav.SamplesPerSec, r == 0 ? SoundRate11 : SoundRate22, layout, blocks);
        }
    }
    // Neither sound has been changed up to here, so an error while reading or converting leaves
    // the pair as it was.
    file.Close();
    (*set.List[1])[position]->SetData(std::move(both[0]));
    (*set.List[2])[position]->SetData(std::move(both[1]));
}

} // namespace zev
