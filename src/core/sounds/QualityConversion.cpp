/*
 * Turns blocks of PCM bytes into two 8-bit mono sounds. Put joins frames split between calls and
 * hands whole ones to State, which mixes each block once into float levels and feeds the same
 * levels to two RateOutput objects. Each of those resamples if its rate differs from the source's,
 * then dithers to bytes. Finish must come after the last Put: it drains the resamplers, fixes the
 * lengths and fills in the clipping counts, so Levels is complete only after it. FullScaleWarning
 * then words those levels for the user.
 */
#include "core/sounds/QualityConversion.h"

#include "core/base/Error.h"
#include "core/sounds/BandLimitedResampler.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zev {

namespace {

// Where the channels sit in a frame: `Width` bytes each, little-endian, 8-bit ones unsigned.
struct ChannelLayout {
    std::size_t Frame = 1;
    std::size_t Width = 1;
    std::size_t Channels = 1;
};

// Bits are rounded up to whole bytes, so 12-bit samples take 2 bytes and 20-bit ones 3. The width
// is held to at most 4 bytes and to the frame size.
ChannelLayout ChannelsOf(const WavInfo& wav)
{
    ChannelLayout l;
    l.Frame = wav.BlockAlign;
    l.Width = std::clamp<std::size_t>((wav.BitsPerSample + 7U) / 8U, 1, 4);
    if (l.Width > l.Frame)
        l.Width = l.Frame;
    // Channels that the frame has no room for are ignored, which keeps the mixer inside each
    // frame: a 4-byte frame of 16-bit samples yields 2 channels even if the header says 6.
    l.Channels = std::clamp<std::size_t>(wav.Channels, 1, l.Frame / l.Width);
    return l;
}

// Gives one sample as a level from -1.0 up to just under 1.0. An 8-bit 128 becomes 0.0 and 0
// becomes -1.0. The 24-bit case puts its bytes in the top of a 32-bit word so that the sign bit
// lands in the right place, and can then share the 32-bit divisor: 00 00 80 gives -1.0.
template <std::size_t W>
float Level(const std::uint8_t* p)
{
    if constexpr (W == 1)
        return (static_cast<float>(p[0]) - 128.0F) * (1.0F / 128.0F);
    else if constexpr (W == 2)
        return static_cast<float>(static_cast<std::int16_t>(p[0] | (p[1] << 8))) * (1.0F / 32768.0F);
    else if constexpr (W == 3)
        return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                                            static_cast<std::uint32_t>(p[2]) << 24)) *
               (1.0F / 2147483648.0F);
    else
        return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) |
                                                            static_cast<std::uint32_t>(p[3]) << 24)) *
               (1.0F / 2147483648.0F);
}

// Mixes `count` frames into `out`, the channels averaged and scaled by `gain`; returns the peak.
template <std::size_t W>
float MixFrames(const std::uint8_t* frames, std::size_t count, const ChannelLayout& l, float gain, float* out)
{
    // Averaging and gain are folded into one factor: stereo at 50 % gives 0.5 / 2 = 0.25 per
    // channel sum. The peak is thus that of the mix, where channels of opposite sign cancel, and
    // not of any single channel.
    const float scale = gain / static_cast<float>(l.Channels);
    float peak = 0.0F;
    for (std::size_t f = 0; f < count; ++f) {
        const std::uint8_t* p = frames + f * l.Frame;
        float sum = 0.0F;
        for (std::size_t c = 0; c < l.Channels; ++c)
            sum += Level<W>(p + c * W);
        const float x = sum * scale;
        out[f] = x;
        peak = std::max(peak, std::fabs(x));
    }
    return peak;
}

float Mix(const std::uint8_t* frames, std::size_t count, const ChannelLayout& l, float gain, float* out)
{
    // Choosing the width once per block makes it a compile-time constant in the sample loop.
    // ChannelsOf caps the width at 4, which is the default case.
    switch (l.Width) {
    case 1:
        return MixFrames<1>(frames, count, l, gain, out);
    case 2:
        return MixFrames<2>(frames, count, l, gain, out);
    case 3:
        return MixFrames<3>(frames, count, l, gain, out);
    default:
        return MixFrames<4>(frames, count, l, gain, out);
    }
}

// One of the two sounds: the resampler (none at the source's own rate) and the 8-bit samples made so far.
class RateOutput {
public:
    // The seed is forced odd because a xorshift state of 0 would stay 0 for good and give no
    // dither.
    RateOutput(std::uint32_t sourceRate, int targetRate, std::size_t wanted, std::uint64_t seed)
        : Wanted(wanted), Random(seed | 1U)
    {
        if (static_cast<int>(sourceRate) != targetRate)
            Resampler.emplace(static_cast<double>(sourceRate), static_cast<double>(targetRate));
        Samples.reserve(wanted);
    }
    void Put(std::span<const float> mixed)
    {
        if (!Resampler) {
            Quantize(mixed);
            return;
        }
        // Emptied before each use so that levels from the previous block are not quantized twice;
        // the vector keeps its capacity between blocks.
        Scratch.clear();
        Resampler->Put(mixed, Scratch);
        Quantize(Scratch);
    }
    Bytes Finish()
    {
        // The resampler may still owe output for the last input, so it is drained before the
        // length is settled.
        if (Resampler) {
            Scratch.clear();
            Resampler->Finish(Scratch);
            Quantize(Scratch);
        }
        // A result that comes out short is filled up with 128, the unsigned 8-bit value for
        // silence.
        Samples.resize(Wanted, 128);
        return std::move(Samples);
    }
    std::uint64_t Clipped = 0;

private:
    // TPDF dither of one step either way, then rounding; a level that falls on a step has no
    // rounding error to spread and is kept as it is (digital silence stays silent).
    void Quantize(std::span<const float> levels)
    {
        // Output past Wanted is dropped here, so Samples never outgrows it and the subtraction
        // cannot wrap.
        const std::size_t n = std::min(levels.size(), Wanted - Samples.size());
        for (std::size_t i = 0; i < n; ++i) {
            const float x = levels[i];
            // Counted on the level before dither. Exactly 1.0 is not counted, although it maps to
            // 256 and is stored as 255.
            if (x > 1.0F || x < -1.0F)
                ++Clipped;
            // Maps -1.0 to 0, 0.0 to 128 and 0.5 to 192.
            const float y = x * 128.0F + 128.0F;
            float q = std::floor(y);
            if (q != y) {
                // The two 32-bit halves serve as two uniform values from 0 to 1; their difference
                // has a triangular spread between -1 and 1. With y = 130.3 and a dither of 0.4,
                // 131.2 is floored to 131.
                const std::uint64_t r = Next();
                const float dither = static_cast<float>(static_cast<std::uint32_t>(r >> 32)) * 0x1p-32F -
                                     static_cast<float>(static_cast<std::uint32_t>(r)) * 0x1p-32F;
                q = std::floor(y + dither + 0.5F);
            }
            // Dither can push even a level within range off the end: y = 0.2 with a dither of -0.9
            // floors to -1. Without the clamp the byte conversion would be undefined.
            Samples.push_back(static_cast<std::uint8_t>(std::clamp(q, 0.0F, 255.0F)));
        }
    }
    std::uint64_t Next()
    {
        // xorshift64*: a fixed seed makes the same file convert to the same bytes every time.
        Random ^= Random >> 12;
        Random ^= Random << 25;
        Random ^= Random >> 27;
        return Random * 0x2545F4914F6CDD1DULL;
    }
    std::size_t Wanted;
    std::uint64_t Random;
    std::optional<BandLimitedResampler> Resampler;
    std::vector<float> Scratch;
    Bytes Samples;
};

// Bounds the mixing buffer, whatever size of block the caller passes in.
constexpr std::size_t MixBlockFrames = 16384;

} // namespace

// Everything one conversion carries between calls to Put. The two outputs get different seeds, so
// their dither sequences differ.
struct QualityConversion::State {
    State(const WavInfo& format, std::uint64_t frames, int volumePercent)
        : Layout(ChannelsOf(format)), Gain(static_cast<float>(volumePercent) / 100.0F),
          Outputs{RateOutput(format.SamplesPerSec, SoundRate11, ConvertedSampleCount(frames, format.SamplesPerSec, SoundRate11),
                             0x9E3779B97F4A7C15ULL),
                  RateOutput(format.SamplesPerSec, SoundRate22, ConvertedSampleCount(frames, format.SamplesPerSec, SoundRate22),
                             0xD1B54A32D192ED03ULL)}
    {
        Mixed.resize(MixBlockFrames);
    }
    // Takes whole frames only. 40 000 frames go through as blocks of 16 384, 16 384 and 7 232, and
    // both outputs see each block before the buffer is overwritten.
    void PutFrames(const std::uint8_t* frames, std::size_t count)
    {
        while (count > 0) {
            const std::size_t n = std::min(count, MixBlockFrames);
            const float peak = Mix(frames, n, Layout, Gain, Mixed.data());
            // Measured before resampling, so it describes the source and not either converted
            // sound.
            Levels.Peak = std::max(Levels.Peak, static_cast<double>(peak));
            for (auto& o : Outputs)
                o.Put(std::span<const float>(Mixed.data(), n));
            frames += n * Layout.Frame;
            count -= n;
        }
    }
    ChannelLayout Layout;
    float Gain;
    std::array<RateOutput, 2> Outputs;
    std::vector<float> Mixed;
    Bytes Partial; // the start of a frame the last block cut
    ConversionLevels Levels;
};

QualityConversion::QualityConversion(const WavInfo& format, std::uint64_t frames, int volumePercent)
{
    // Filters for a rate further above any real recording's take seconds per thousand frames.
    if (format.SamplesPerSec > MaxQualitySourceRate)
        ThrowFormat({}, "the high-quality conversion takes WAV files of at most " + GroupDigits(MaxQualitySourceRate) +
                            " Hz; this one says " + GroupDigits(format.SamplesPerSec) + " Hz");
    // Built only after the rate check, since the State constructor is what creates the resamplers.
    S = std::make_unique<State>(format, frames, volumePercent);
}

QualityConversion::~QualityConversion() = default;

// With 4-byte frames, a call with 6 bytes mixes one frame and keeps 2 bytes; a following call with
// 5 bytes completes that frame with 2 and keeps the other 3.
void QualityConversion::Put(std::span<const std::uint8_t> data)
{
    const std::size_t frame = S->Layout.Frame;
    if (!S->Partial.empty()) {
        const std::size_t take = std::min(frame - S->Partial.size(), data.size());
        S->Partial.insert(S->Partial.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(take));
        data = data.subspan(take);
        // The data is used up at this point. Going on would assign the empty rest to Partial and
        // lose the bytes gathered so far.
        if (S->Partial.size() < frame)
            return;
        S->PutFrames(S->Partial.data(), 1);
        S->Partial.clear();
    }
    const std::size_t whole = data.size() / frame;
    S->PutFrames(data.data(), whole);
    // At most one byte less than a frame remains, to be completed by the next call.
    S->Partial.assign(data.begin() + static_cast<std::ptrdiff_t>(whole * frame), data.end());
}

// Bytes of an unfinished last frame are dropped, as Partial is not looked at here.
std::array<Bytes, 2> QualityConversion::Finish()
{
    std::array<Bytes, 2> both = {S->Outputs[0].Finish(), S->Outputs[1].Finish()};
    // Read after both outputs have finished, because the levels drained from the resamplers can
    // add to the counts.
    S->Levels.Clipped = {S->Outputs[0].Clipped, S->Outputs[1].Clipped};
    return both;
}

const ConversionLevels& QualityConversion::Levels() const { return S->Levels; }

std::array<Bytes, 2> ConvertWavQuality(const WavInfo& wav, int volumePercent, ConversionLevels* levels)
{
    // The division rounds down: 10 bytes of 4-byte frames count as 2 frames, and the 2 spare bytes
    // end up in Partial.
    QualityConversion conversion(wav, wav.Data.size() / std::max<std::size_t>(1, wav.BlockAlign), volumePercent);
    conversion.Put(wav.Data);
    auto both = conversion.Finish();
    // Copied after Finish, which is what sets the clipping counts.
    if (levels)
        *levels = conversion.Levels();
    return both;
}

std::string FullScaleWarning(std::string_view name, const ConversionLevels& levels, int volumePercent)
{
    if (!levels.AboveFullScale())
        return {};
    // The larger of the two counts, not their sum, since both sounds come from the same source.
    const std::uint64_t held = std::max(levels.Clipped[0], levels.Clipped[1]);
    const std::string heldText = GroupDigits(held) + " samples are held at full scale instead of wrapping around";
    // Band-limiting alone can lift a sound that stays within full scale a little above it.
    if (levels.Peak <= 1.0)
        return std::string(name) + ": the converted sound goes above full scale; " + heldText;
    // A peak of 1.254 is reported as 125 %. The clipping count can still be 0 here, as
    // band-limiting may smooth a short peak away; the closing words then say so.
    std::string text = std::string(name) + ": the sound peaks at " +
                       std::to_string(static_cast<long long>(std::lround(levels.Peak * 100.0))) + " % of full scale";
    if (volumePercent != 100)
        text += " after the volume change to " + std::to_string(volumePercent) + " %";
    return text + "; " + (held > 0 ? heldText : std::string("the converted sound stays within full scale"));
}

} // namespace zev
