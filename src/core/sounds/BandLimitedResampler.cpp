/*
 * Streams one channel of float samples through libsoxr, whose functions are looked up at run time.
 * The constructor sets up the resampler, Put takes the input block by block, and Finish drains the
 * filter after the last block; both append to the caller's vector. All resamplers share one
 * function table, filled on first use. Without ZEV_SOXR_LIBRARY a second set of definitions is
 * built instead, whose constructor throws, so its empty Put and Finish have no object to run on.
 */
#include "core/sounds/BandLimitedResampler.h"

#include "core/base/Error.h"

#include <cmath>
#include <mutex>
#include <string>
#include <type_traits>

#ifdef ZEV_SOXR_LIBRARY
#include "core/base/Platform.h"

#include <soxr.h>
#endif

namespace zev {

#ifdef ZEV_SOXR_LIBRARY

namespace {

// Taking decltype of the declarations in soxr.h gives each pointer its exact signature without a
// link-time reference to the library.
struct SoxrLibrary {
    decltype(&::soxr_create) Create;
    decltype(&::soxr_process) Process;
    decltype(&::soxr_delete) Delete;
    decltype(&::soxr_quality_spec) QualitySpec;
    decltype(&::soxr_io_spec) IoSpec;
};

// Loaded once; a failed load is tried again at the next call (the library may have been installed).
const SoxrLibrary& Soxr()
{
    static std::mutex lock;
    static bool loaded = false;
    static SoxrLibrary api{};
    // Held for the test and the loading alike, so two threads cannot fill the table at once.
    // Callers read the returned table without the lock, which works because it no longer changes
    // once `loaded` is set.
    const std::lock_guard<std::mutex> guard(lock);
    if (loaded)
        return api;
    std::string why;
    void* handle = platform::LoadModule(ZEV_SOXR_LIBRARY, why);
    if (!handle)
        ThrowIo(ZEV_SOXR_LIBRARY, "the resampling library cannot be loaded: " + why);
    auto bind = [&](auto& function, const char* name) {
        void* address = platform::ModuleSymbol(handle, name);
        if (!address)
            ThrowIo(ZEV_SOXR_LIBRARY, std::string("the resampling library has no ") + name);
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
    };
    bind(api.Create, "soxr_create");
    bind(api.Process, "soxr_process");
    bind(api.Delete, "soxr_delete");
    bind(api.QualitySpec, "soxr_quality_spec");
    bind(api.IoSpec, "soxr_io_spec");
    // Set only after every symbol is bound; a throw before this leaves it false, so a half-filled
    // table is never returned.
    loaded = true;
    return api;
}

soxr_t Resampler(void* handle) { return static_cast<soxr_t>(handle); }

} // namespace

bool BandLimitedResamplingAvailable() { return true; }

BandLimitedResampler::BandLimitedResampler(double inputRate, double outputRate) : Ratio(outputRate / inputRate)
{
    const SoxrLibrary& soxr = Soxr();
    // With a single channel, interleaved samples are simply consecutive ones, so plain float
    // arrays can be passed.
    const soxr_io_spec_t io = soxr.IoSpec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr.QualitySpec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    Handle = soxr.Create(inputRate, outputRate, 1, &error, &io, &quality, nullptr);
    if (!Handle || error)
        ThrowIo(ZEV_SOXR_LIBRARY, std::string("the resampler cannot be set up: ") + (error ? error : "unknown reason"));
}

// An object exists only if its constructor got the library loaded, so Soxr() merely returns the
// table here.
BandLimitedResampler::~BandLimitedResampler() { Soxr().Delete(Resampler(Handle)); }

void BandLimitedResampler::Put(std::span<const float> input, std::vector<float>& out)
{
    const SoxrLibrary& soxr = Soxr();
    const float* in = input.data();
    std::size_t left = input.size();
    // The whole block is taken in one go unless the room given for its output runs out.
    while (left > 0) {
        const std::size_t start = out.size();
        // The expected output plus slack for samples held back from earlier blocks: 1000 samples
        // at a ratio of 0.5 get room for 500 + 256 = 756.
        const std::size_t room = static_cast<std::size_t>(std::ceil(static_cast<double>(left) * Ratio)) + 256;
        out.resize(start + room);
        std::size_t used = 0, made = 0;
        if (const soxr_error_t error = soxr.Process(Resampler(Handle), in, left, &used, out.data() + start, room, &made))
            ThrowIo({}, std::string("resampling failed: ") + error);
        // Cuts off the unused part of the room, which would otherwise stay in the output as
        // silence.
        out.resize(start + made);
        in += used;
        left -= used;
        // With nothing taken and nothing made, another round would do the same, so the loop ends
        // here instead of spinning.
        if (used == 0 && made == 0)
            break;
    }
}

void BandLimitedResampler::Finish(std::vector<float>& out)
{
    const SoxrLibrary& soxr = Soxr();
    for (;;) {
        const std::size_t start = out.size();
        constexpr std::size_t room = 4096;
        out.resize(start + room);
        std::size_t made = 0;
        // Null input tells soxr that the input has ended. One call yields at most 4096 samples, so
        // it is repeated until a call yields none.
        if (const soxr_error_t error = soxr.Process(Resampler(Handle), nullptr, 0, nullptr, out.data() + start, room, &made))
            ThrowIo({}, std::string("resampling failed: ") + error);
        out.resize(start + made);
        if (made == 0)
            return;
    }
}

#else

bool BandLimitedResamplingAvailable() { return false; }

BandLimitedResampler::BandLimitedResampler(double inputRate, double outputRate) : Ratio(outputRate / inputRate)
{
    ThrowIo({}, "the high-quality conversion is not available in this build");
}

BandLimitedResampler::~BandLimitedResampler() = default;

void BandLimitedResampler::Put(std::span<const float>, std::vector<float>&) {}

void BandLimitedResampler::Finish(std::vector<float>&) {}

#endif

} // namespace zev
