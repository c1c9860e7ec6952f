// HMP -> MIDI and MIDI -> HMP of the demo songs, against reading the same bytes from the archive.
// Each benchmark handles all 16 songs once per iteration; compare the times per iteration.
#include "core/hog/HogArchive.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"

#include "common/RealDataBench.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

const std::string& DemoHog()
{
    static const std::string path = zev::bench::DemoFile("D2DEMO.HOG");
    return path;
}

const zev::HogArchive& Archive()
{
    static const zev::HogArchive a = zev::ReadHogArchive(DemoHog());
    return a;
}

// The songs' bytes read from the archive: the baseline every conversion needs anyway.
void BM_ReadSongBytes(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& s : Archive().Songs)
            benchmark::DoNotOptimize(zev::ReadEntryBytes(DemoHog(), s->Name, s->DataOffset, s->Size));
    state.counters["songs"] = static_cast<double>(Archive().Songs.size());
}

// Read, parse and convert to MIDI, as "Save MIDI" and the player do.
void BM_HmpToMidi(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& s : Archive().Songs)
            benchmark::DoNotOptimize(zev::MusicAsMidiBytes(*s, DemoHog()));
    state.counters["songs"] = static_cast<double>(Archive().Songs.size());
}

// Parse and convert MIDI files (made once from the demo songs) to HMP, as Replace does.
void BM_MidiToHmp(benchmark::State& state)
{
    static const std::vector<zev::Bytes> midis = [] {
        std::vector<zev::Bytes> out;
        for (const auto& s : Archive().Songs)
            out.push_back(zev::MusicAsMidiBytes(*s, DemoHog()));
        return out;
    }();
    for (auto _ : state)
        for (const auto& m : midis)
            benchmark::DoNotOptimize(zev::MidiToHmpBytes(zev::MidiFile::FromBytes(m)));
    state.counters["songs"] = static_cast<double>(midis.size());
}

BENCHMARK(BM_ReadSongBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HmpToMidi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiToHmp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return zev::bench::RunIfPresent(argc, argv, DemoHog()); }
