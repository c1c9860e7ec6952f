// In-process timings of the sound code on the demo pair: the rebuild against a plain copy of the
// two files, and the WAV conversion of a long 16-bit stereo file.
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/sounds/SoundRebuild.h"
#include "core/sounds/Wav.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

const std::string Demo = std::string(ZEV_REALDATA_DIR) + "/d2demo/";

std::string Scratch()
{
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "zev-bench-sounds";
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

void BM_RebuildMainSounds(benchmark::State& state)
{
    if (!std::filesystem::exists(Demo + "DESCENT2.S22")) {
        state.SkipWithError("demo sound pair not found");
        return;
    }
    for (auto _ : state) {
        zev::MainSounds m;
        zev::LoadMainSoundFiles(Demo + "DESCENT2.S22", m);
        zev::RebuildMainSounds(m, Scratch() + "OUT.S22");
    }
}
BENCHMARK(BM_RebuildMainSounds)->Unit(benchmark::kMillisecond);

void BM_CopyPair(benchmark::State& state)
{
    namespace fs = std::filesystem;
    for (auto _ : state)
        for (const char* f : {"DESCENT2.S11", "DESCENT2.S22"})
            fs::copy_file(Demo + f, Scratch() + f, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_CopyPair)->Unit(benchmark::kMillisecond);

void BM_ConvertTenMinuteWav(benchmark::State& state)
{
    // 10 minutes of 44.1 kHz 16-bit stereo silence with a ramp: the conversion does not care what it is.
    const std::size_t frames = 44100 * 600;
    zev::Bytes wav = zev::BuildWavImage(zev::Bytes(0), 2);
    wav[22] = 2;
    wav[24] = 0x44;
    wav[25] = 0xAC;
    wav[32] = 4;
    wav[34] = 16;
    const auto n = static_cast<std::uint32_t>(frames * 4);
    for (int i = 0; i < 4; ++i)
        wav[static_cast<std::size_t>(40 + i)] = static_cast<std::uint8_t>(n >> (8 * i));
    wav.resize(44 + n);
    for (std::size_t i = 44; i < wav.size(); ++i)
        wav[i] = static_cast<std::uint8_t>(i);
    for (auto _ : state) {
        auto both = zev::ConvertWavForBothRates(wav, "in.wav");
        benchmark::DoNotOptimize(both);
    }
}
BENCHMARK(BM_ConvertTenMinuteWav)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
