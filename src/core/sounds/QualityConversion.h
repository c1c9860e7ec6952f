#pragma once
// The high-quality conversion of a WAV file's samples into a sound's two rates: every channel mixed
// into one, an optional volume change, band-limited resampling, and TPDF dither down to 8 bits.
// It takes the data chunk a block at a time, in order, and holds only the two new sounds.
#include "core/base/Limits.h"
#include "core/sounds/Sound.h"
#include "core/sounds/Wav.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zev {

// How loud the sound came out; 1.0 is full scale.
struct ConversionLevels {
    double Peak = 0.0;                       // the mixed source's largest level after the volume change
    std::array<std::uint64_t, 2> Clipped{};  // new samples held at full scale, 11 025 and 22 050 Hz
    bool AboveFullScale() const { return Peak > 1.0 || Clipped[0] > 0 || Clipped[1] > 0; }
};

// The warning for a conversion whose source went above full scale; empty when it did not.
std::string FullScaleWarning(std::string_view name, const ConversionLevels& levels, int volumePercent);


class QualityConversion {
public:
    // `frames` is the length of the data chunk in frames: both sounds get the classic conversion's
    // lengths. FormatError for a sound past MaxSoundSamples or a rate past MaxQualitySourceRate;
    // IoError without the resampler.
    QualityConversion(const WavInfo& format, std::uint64_t frames, int volumePercent = 100);
    ~QualityConversion();
    QualityConversion(const QualityConversion&) = delete;
    QualityConversion& operator=(const QualityConversion&) = delete;

    // The next bytes of the data chunk; a frame may be split between two calls.
    void Put(std::span<const std::uint8_t> data);
    // [0] 11 025 Hz, [1] 22 050 Hz; the conversion is spent.
    std::array<Bytes, 2> Finish();
    const ConversionLevels& Levels() const;

private:
    struct State;
    std::unique_ptr<State> S;
};

// The whole data chunk of a checked PCM WAV at once.
std::array<Bytes, 2> ConvertWavQuality(const WavInfo& wav, int volumePercent = 100, ConversionLevels* levels = nullptr);

} // namespace zev
