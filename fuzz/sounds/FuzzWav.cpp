// The WAV test and both conversions to both rates on any bytes.
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/sounds/QualityConversion.h"
#include "core/sounds/Wav.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    zev::WavInfo info;
    const auto check = zev::CheckWav(bytes, &info);
    if (check == zev::WavCheck::Ok && info.HasData) {
        // Very low rates multiply the length; such inputs are slow, not interesting.
        const double frames = static_cast<double>(info.Data.size() / info.BlockAlign);
        if (frames * 22050.0 / info.SamplesPerSec > 4e6)
            return 0;
    }
    try {
        auto both = zev::ConvertWavForBothRates(bytes, "fuzz.wav");
        if (check != zev::WavCheck::Ok)
            std::abort(); // converted what the test refuses
        const std::size_t frames = info.Data.size() / info.BlockAlign;
        const auto want = static_cast<std::size_t>(static_cast<double>(frames) * (22050.0 / info.SamplesPerSec));
        if (both[1].size() != want)
            std::abort();
        (void)zev::BuildWavImage(both[0], 1);
        // The high-quality conversion makes sounds of the same lengths.
        if (info.SamplesPerSec <= zev::MaxQualitySourceRate) {
            zev::RecordingMessages quiet;
            const zev::ScopedMessages scope(quiet);
            auto quality = zev::ConvertWavForBothRates(bytes, "fuzz.wav", {zev::SoundConversion::Quality, 100});
            if (quality[0].size() != both[0].size() || quality[1].size() != both[1].size())
                std::abort();
        }
    } catch (const zev::FormatError&) {
    }
    return 0;
}
