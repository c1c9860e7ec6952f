// Replace with undo on the demo's main PIG, against Replace alone, in the same run:
//   BM_ReplaceAlone        1 000 bitmaps replaced in place from a picture (ApplyImport, as Replace
//                          does without a history),
//   BM_ReplaceThenUndo     the same 1 000 imported into a copy, pushed as a step and undone;
//   BM_AssignAlone         the bare record change (new data assigned), against
//   BM_AssignThenUndo      the same as steps, each undone: the fixed cost of a step;
//   BM_HistoryMemory       1 000 steps kept: the heap the history takes against the bitmap bytes it
//                          holds (counters HeapBytes, BitmapBytes, Ratio).
// bench/images-undo.sh prints the ratios.
#include "core/images/BitmapCodec.h"
#include "core/images/ImageImport.h"
#include "core/images/PigFile.h"
#include "editor/images/BitmapSteps.h"
#include "editor/platform/UndoHistory.h"

#include "common/RealDataBench.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QUndoStack>

#include <malloc.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace zev;
using namespace zev::editor;

constexpr std::size_t Steps = 1000;

struct Demo {
    Demo()
    {
        if (!LoadMainPig(Pig, bench::DemoFile("D2DEMO.PIG")))
            std::abort();
        // The new data of each step: the bitmap's own block with every byte changed, made once.
        for (std::size_t i = 0; Replacements.size() < Steps; ++i) {
            Texture& t = *Pig.PigList[i % Pig.PigList.size()];
            auto copy = Texture::CreateCopy(t, Pig.Source());
            for (auto& b : *copy->Data)
                b = static_cast<std::uint8_t>(b ^ 0x55);
            Targets.push_back(&t);
            Originals.push_back(t);
            Replacements.push_back(*copy);
            Dib picture = TextureToDib(Pig.Source(), t, Pig.Palette);
            for (auto& p : picture.Pixels)
                p = static_cast<std::uint8_t>(p % 200 + 1);
            Pictures.push_back(std::move(picture));
        }
    }
    void Restore()
    {
        for (std::size_t i = 0; i < Steps; ++i)
            *Targets[i] = Originals[i];
    }
    MainPig Pig;
    std::vector<Texture*> Targets;
    std::vector<Texture> Originals;
    std::vector<Texture> Replacements;
    std::vector<Dib> Pictures;
};

Demo& Files()
{
    static Demo demo;
    return demo;
}

void BM_ReplaceAlone(benchmark::State& state)
{
    Demo& d = Files();
    for (auto _ : state) {
        for (std::size_t i = 0; i < Steps; ++i)
            ApplyImport(*d.Targets[i], d.Pictures[i]);
        benchmark::ClobberMemory();
        state.PauseTiming();
        d.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAlone)->Unit(benchmark::kMillisecond);

void BM_ReplaceThenUndo(benchmark::State& state)
{
    Demo& d = Files();
    QUndoStack history;
    for (auto _ : state) {
        for (std::size_t i = 0; i < Steps; ++i) {
            Texture made = *d.Targets[i];
            ApplyImport(made, d.Pictures[i]);
            auto step = MakeReplaceStep(QStringLiteral("Replace"), [&d] { return d.Pig.Source(); });
            step->Add(*d.Targets[i], std::move(made));
            PushEdit(history, std::move(step), DefaultHistoryLimit);
            history.undo();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReplaceThenUndo)->Unit(benchmark::kMillisecond);

void BM_AssignAlone(benchmark::State& state)
{
    Demo& d = Files();
    for (auto _ : state) {
        for (std::size_t i = 0; i < Steps; ++i)
            *d.Targets[i] = d.Replacements[i];
        benchmark::ClobberMemory();
        state.PauseTiming();
        d.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssignAlone)->Unit(benchmark::kMillisecond);

void BM_AssignThenUndo(benchmark::State& state)
{
    Demo& d = Files();
    QUndoStack history;
    for (auto _ : state) {
        for (std::size_t i = 0; i < Steps; ++i) {
            auto step = MakeReplaceStep(QStringLiteral("Replace"), [&d] { return d.Pig.Source(); });
            step->Add(*d.Targets[i], d.Replacements[i]);
            PushEdit(history, std::move(step), DefaultHistoryLimit);
            history.undo();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AssignThenUndo)->Unit(benchmark::kMillisecond);

void BM_HistoryMemory(benchmark::State& state)
{
    Demo& d = Files();
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        std::size_t bitmapBytes = 0;
        {
            QUndoStack history;
            for (std::size_t i = 0; i < Steps; ++i) {
                auto step =
                    MakeReplaceStep(QStringLiteral("Replace"), [&d] { return d.Pig.Source(); });
                step->Add(*d.Targets[i], d.Replacements[i]);
                PushEdit(history, std::move(step), DefaultHistoryLimit);
            }
            // What the history must hold: each step's record swapped out, which a save would read in.
            PrepareForRewrite(history);
            for (std::size_t i = 0; i < Steps; ++i)
                bitmapBytes += d.Replacements[i].Data->size();
            // The replacements now in the list are the edit itself, not the history's: take them out of the count.
            std::size_t listBytes = 0;
            for (std::size_t i = 0; i < Steps; ++i)
                listBytes += d.Targets[i]->Data ? d.Targets[i]->Data->capacity() : 0;
            const std::size_t heap = mallinfo2().uordblks - before - listBytes;
            state.counters["HeapBytes"] = static_cast<double>(heap);
            state.counters["BitmapBytes"] = static_cast<double>(bitmapBytes);
            state.counters["Ratio"] = static_cast<double>(heap) / static_cast<double>(bitmapBytes);
            state.counters["CommandBytes"] = static_cast<double>(HistoryBytes(history));
        }
        d.Restore();
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
