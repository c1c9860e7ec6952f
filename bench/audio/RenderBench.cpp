// Song rendering speed: FluidSynth through our renderer, per second of music, on a dense
// eight-channel song made here (no game data needed).
#include "core/music/MidiTiming.h"
#include "audio/SongRenderer.h"
#include "audio/SoundFont.h"
#include "core/base/ByteWriter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Builds a format 1 MIDI file in memory, with all eight channels in a single track. No tempo event
// is written, so MIDI's default of 120 beats a minute holds, and at 480 ticks a beat 960 ticks
// last one second. The fixed seed makes every call with the same length return the same song.
zev::Bytes DenseSong(int seconds)
{
    struct Ev {
        std::uint32_t Tick;
        std::uint8_t A, B, C;
        int Size;
    };
    std::vector<Ev> events;
    std::mt19937 rng(1);
    const auto end = static_cast<std::uint32_t>(seconds * 960);
    for (std::uint8_t ch = 0; ch < 8; ++ch) {
        events.push_back({0, static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(ch * 8), 0, 2});
        // Notes on a channel follow one another without a gap. Only a note's start is checked
        // against end, so the last one may ring past it.
        for (std::uint32_t t = 0; t < end;) {
            const auto key = static_cast<std::uint8_t>(40 + rng() % 40);
            // 120, 240 or 480 ticks: an eighth, a quarter or half a second.
            const std::uint32_t len = 120u << (rng() % 3);
            events.push_back({t, static_cast<std::uint8_t>(0x90 | ch), key, 90, 3});
            events.push_back({t + len, static_cast<std::uint8_t>(0x80 | ch), key, 0, 3});
            t += len;
        }
    }
    // Events were made channel by channel, but delta times need tick order. A stable sort keeps a
    // note's end ahead of the next start on the same tick, which matters when a key repeats.
    std::stable_sort(events.begin(), events.end(), [](const Ev& a, const Ev& b) { return a.Tick < b.Tick; });
    zev::ByteWriter track;
    std::uint32_t last = 0;
    // Seven bits a byte, highest group first, the top bit set on all but the last: 240 becomes
    // 0x81 0x70.
    auto varLen = [&](std::uint32_t v) {
        std::uint8_t g[5];
        int n = 0;
        do {
            g[n++] = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v != 0);
        while (n-- > 0)
            track.U8(static_cast<std::uint8_t>(g[n] | (n > 0 ? 0x80 : 0)));
    };
    for (const Ev& e : events) {
        varLen(e.Tick - last);
        last = e.Tick;
        track.U8(e.A);
        track.U8(e.B);
        // A program change carries one data byte, not two.
        if (e.Size == 3)
            track.U8(e.C);
    }
    varLen(0);
    track.U8(0xFF);
    track.U8(0x2F);
    track.U8(0);
    zev::ByteWriter file;
    for (char c : std::string("MThd"))
        file.U8(static_cast<std::uint8_t>(c));
    file.U32BE(6);
    file.U16BE(1);
    file.U16BE(1);
    file.U16BE(480);
    for (char c : std::string("MTrk"))
        file.U8(static_cast<std::uint8_t>(c));
    // The chunk header needs the track's length, hence the separate writer.
    file.U32BE(static_cast<std::uint32_t>(track.Size()));
    file.Bytes(track.Buffer);
    return std::move(file.Buffer);
}

void BM_RenderDenseSong(benchmark::State& state)
{
    const std::string font = zev::audio::FindSoundFont();
    if (font.empty()) {
        state.SkipWithError("no soundfont");
        return;
    }
    const zev::Bytes song = DenseSong(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto rendered = zev::audio::RenderSong(song, "dense.mid", font);
        benchmark::DoNotOptimize(rendered.Frames.data());
    }
    // Seconds of music times iterations, over the time taken: 10 s rendered in 0.1 s shows as 100.
    state.counters["music_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderDenseSong)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_MidiTiming(benchmark::State& state)
{
    const zev::Bytes song = DenseSong(60);
    for (auto _ : state)
        benchmark::DoNotOptimize(zev::ReadMidiTiming(song, "dense.mid").LengthMs);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * song.size()));
}
BENCHMARK(BM_MidiTiming);

} // namespace

BENCHMARK_MAIN();
