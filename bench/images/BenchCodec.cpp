// Decoding and encoding every bitmap of the demo PIG, against memcpy of the same number of bytes; the
// PIG rebuild against a plain file copy.
#include "core/base/FileIo.h"
#include "core/base/Messages.h"
#include "core/images/BitmapCodec.h"
#include "core/images/PigFile.h"
#include "core/images/PigRebuild.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

struct Demo {
    std::shared_ptr<zev::Bytes> File;
    zev::PigContents Pig;
    zev::BitmapSource Source;
    std::vector<zev::Bytes> Pictures;
    std::size_t Pixels = 0;
};

// PIG bitmaps have no palette of their own, so decoding them matches no colours.
const zev::GamePaletteData NoOwnPalettes;

const Demo* LoadDemo()
{
    static std::unique_ptr<Demo> demo = []() -> std::unique_ptr<Demo> {
        std::string path = std::string(ZEV_REALDATA_DIR) + "/d2demo/D2DEMO.PIG";
        if (!zev::IsRegularFile(path))
            return nullptr;
        auto d = std::make_unique<Demo>();
        d->File = std::make_shared<zev::Bytes>(zev::ReadWholeFile(path));
        d->Pig = zev::ParsePigHeaders(*d->File, "D2DEMO.PIG");
        d->Source = zev::BitmapSource::InMemory(d->File, d->Pig.DataStart, "D2DEMO.PIG");
        for (const auto& t : d->Pig.Bitmaps) {
            d->Pictures.push_back(zev::DecodeToRaw(d->Source, *t, NoOwnPalettes));
            d->Pixels += d->Pictures.back().size();
        }
        return d;
    }();
    return demo.get();
}

void BM_DecodeDemoPig(benchmark::State& state)
{
    const Demo* d = LoadDemo();
    if (!d) {
        state.SkipWithError("D2DEMO.PIG not found");
        return;
    }
    std::vector<zev::Bytes> out = d->Pictures;
    for (auto _ : state) {
        for (std::size_t i = 0; i < out.size(); ++i)
            zev::DecodeBitmap(d->Source, out[i], zev::PixelLayout::Raw, *d->Pig.Bitmaps[i], NoOwnPalettes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d->Pixels));
}

void BM_EncodeDemoPig(benchmark::State& state)
{
    const Demo* d = LoadDemo();
    if (!d) {
        state.SkipWithError("D2DEMO.PIG not found");
        return;
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < d->Pictures.size(); ++i) {
            auto e = zev::EncodePixels(d->Pictures[i], d->Pig.Bitmaps[i]->Width, d->Pig.Bitmaps[i]->Height);
            benchmark::DoNotOptimize(e.Block.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d->Pixels));
}

// The same pictures, copied one by one: the yardstick.
void BM_MemcpyDemoPictures(benchmark::State& state)
{
    const Demo* d = LoadDemo();
    if (!d) {
        state.SkipWithError("D2DEMO.PIG not found");
        return;
    }
    std::vector<zev::Bytes> out = d->Pictures;
    for (auto _ : state) {
        for (std::size_t i = 0; i < out.size(); ++i)
            std::memcpy(out[i].data(), d->Pictures[i].data(), out[i].size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d->Pixels));
}

// The rebuild of the demo PIG against copying the file as cp does (the kernel copies; nothing passes
// through the program), both inside this process, so the start-up of a program is left out.
void BM_RebuildDemoPig(benchmark::State& state)
{
    std::string path = std::string(ZEV_REALDATA_DIR) + "/d2demo/D2DEMO.PIG";
    if (!zev::IsRegularFile(path)) {
        state.SkipWithError("D2DEMO.PIG not found");
        return;
    }
    std::string out = std::filesystem::temp_directory_path() / "zev-bench-rebuilt.pig";
    for (auto _ : state) {
        zev::MainPig pig;
        zev::LoadMainPig(pig, path);
        zev::RebuildMainPig(pig, out);
    }
    std::filesystem::remove(out);
}

void BM_CopyFileDemoPig(benchmark::State& state)
{
    std::string path = std::string(ZEV_REALDATA_DIR) + "/d2demo/D2DEMO.PIG";
    if (!zev::IsRegularFile(path)) {
        state.SkipWithError("D2DEMO.PIG not found");
        return;
    }
    std::string out = std::filesystem::temp_directory_path() / "zev-bench-copy.pig";
    for (auto _ : state)
        std::filesystem::copy_file(path, out, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(out);
}

BENCHMARK(BM_RebuildDemoPig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFileDemoPig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDemoPig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeDemoPig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyDemoPictures)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
