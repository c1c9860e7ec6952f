#pragma once
// Band-limited resampling of one channel through libsoxr at its high quality (20-bit, 95 %
// bandwidth). The library is loaded at the first use, so no start-up maps it or its OpenMP runtime;
// the Windows build has none.
#include <span>
#include <vector>

namespace zev {

// False in a build without libsoxr.
bool BandLimitedResamplingAvailable();

class BandLimitedResampler {
public:
    // IoError when the library cannot be loaded or is not in this build.
    BandLimitedResampler(double inputRate, double outputRate);
    ~BandLimitedResampler();
    BandLimitedResampler(const BandLimitedResampler&) = delete;
    BandLimitedResampler& operator=(const BandLimitedResampler&) = delete;

    // Appends to `out` what the input given so far yields; the filter keeps the rest back.
    void Put(std::span<const float> input, std::vector<float>& out);
    // Appends what the filter still holds once the input has ended.
    void Finish(std::vector<float>& out);

private:
    void* Handle = nullptr;
    double Ratio;
};

} // namespace zev
