#pragma once
// WAV images of sounds, the PCM test, and the conversion of a WAV file into new samples for both
// rates of a sound: the classic one (first channel, nearest sample, 8-bit unsigned) or the high
// quality one (QualityConversion).
#include "core/base/Limits.h"
#include "core/sounds/Sound.h"
#include "core/sounds/SoundSet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zev {

inline constexpr std::size_t WavHeaderSize = 44;

// The 44-byte canonical header, the samples and, for an odd count, one filler byte 128.
Bytes BuildWavImage(std::span<const std::uint8_t> samples, int rateIndex);
// The same for a sound: its Data, else its samples read from `from`.
Bytes BuildWavImage(const SoundSource& from, int rateIndex, const Sound& sound);
// Writes the sound's WAV image to `fileName`, replacing any file there.
void SaveSoundAsWav(const SoundSource& from, int rateIndex, const std::string& fileName, const Sound& sound);

enum class WavCheck {
    Ok,
    TooShort, // under 44 bytes: refused without a message
    NotWav,   // "<file> is not a WAV sound file"
    NotPcm,   // the same, then "WAV files must be in standard PCM format."
};

struct WavInfo {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    bool HasData = false;
    std::span<const std::uint8_t> Data; // the data chunk, cut to the bytes present
    std::uint64_t DeclaredDataSize = 0; // what the data chunk's header says it holds
};

// Finds "fmt " and "data" wherever they stand among the chunks. PCM means format tag 1, or
// WAVE_FORMAT_EXTENSIBLE with the PCM sub-format, with non-zero block size and rate.
WavCheck CheckWav(std::span<const std::uint8_t> bytes, WavInfo* info = nullptr);

inline constexpr const char* WavNotPcmMessage = "WAV files must be in standard PCM format.";
std::string WavNotWavMessage(std::string_view fileName); // fileName + " is not a WAV sound file"

// The test before a replacement; refusals are reported as information messages.
bool IsWavFile(const std::string& fileName);

// The longest sound a replacement makes at `rate` (MaxSoundSamples22 in Limits.h at 22 050 Hz).
std::uint64_t MaxSoundSamples(int rate);

// The length of the new sound at `targetRate` from `frames` at `rate`, the same for both conversions.
// FormatError for a sound past MaxSoundSamples.
std::size_t ConvertedSampleCount(std::uint64_t frames, std::uint32_t rate, int targetRate);

enum class SoundConversion { Classic, Quality };
struct WavConversionOptions {
    SoundConversion Method = SoundConversion::Classic;
    // The high-quality conversion's volume change, before the dither; a warning when the sound goes
    // above full scale. The classic conversion has none.
    int VolumePercent = 100;
};
// "classic" or "quality"; nothing for another word.
std::optional<SoundConversion> SoundConversionNamed(std::string_view word);

// New samples at `targetRate` from a checked PCM WAV: N = frames * (target / rate) whole samples,
// nearest-sample resampling of the first channel. FormatError for a sound past MaxSoundSamples.
Bytes ConvertWavSamples(const WavInfo& wav, int targetRate);
// Both rates from one WAV file's bytes: [0] 11025 Hz, [1] 22050 Hz. FormatError unless PCM with data.
// A high-quality conversion above full scale reports a warning.
std::array<Bytes, 2> ConvertWavForBothRates(std::span<const std::uint8_t> bytes, std::string_view name,
                                            const WavConversionOptions& options = {});

// Replaces the sound at `position` of both lists of `set` from the WAV file (both rates together),
// reading its data a block at a time. Nothing changes when the file cannot be read or converted.
void ReplaceSoundFromWav(SoundSet& set, std::size_t position, const std::string& wavPath,
                         const WavConversionOptions& options = {});

} // namespace zev
