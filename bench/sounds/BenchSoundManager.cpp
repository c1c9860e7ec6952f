// The Sound Manager against plain Qt and plain SDL, side by side in one run, on the demo pair:
//   Fill: the largest category filled, then the other rate shown (two fills), against a plain
//         QListWidget filled twice with the same row strings.
//   Play: from a row click (and play) to the first audio buffer handed to SDL, against a minimal SDL
//         program that opens a device of the same format and period and hands it the same samples
//         (converted before the timing) from its first callback; it closes its device outside the
//         timing. Ours plays on its device running on silence after a stop; PlayWhilePlaying clicks
//         while the last sound still plays. Between clicks a pause of up to a period (not timed), so
//         that the clicks do not all fall right after a callback.
// Each pair ends with a line "NAME: ours A ms, peer B ms, ratio R x".
#include "audio/AudioLibraries.h"
#include "audio/Player.h"
#include "common/BenchDocumentHost.h"
#include "common/RealDataBench.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "core/sounds/SoundFile.h"
#include "core/sounds/SoundManagerLogic.h"
#include "core/sounds/Wav.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/MediaPlayer.h"
#include "editor/sounds/SoundManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <random>
#include <chrono>
#include <memory>
#include <thread>

using namespace zev;
using namespace zev::editor;

using zev::bench::BenchHost;

namespace {

struct BenchWorld {
    MainSounds Sounds;
    BenchHost Host;
    std::unique_ptr<SoundManager> Form;
    int Largest = 0;
};

BenchWorld& World()
{
    static BenchWorld w;
    if (!w.Form) {
        LoadMainSoundFiles(zev::bench::DemoFile("DESCENT2.S22"), w.Sounds);
        SoundManagerFiles set;
        for (std::size_t k = 1; k <= 2; ++k) {
            set.Sounds.List[k] = &w.Sounds.SoundList[k];
            set.Sounds.Source[k] = w.Sounds.Source(k);
            set.Paths[k] = QString::fromStdString(w.Sounds.SoundPath[k]);
        }
        w.Form = std::make_unique<SoundManager>(w.Host, std::move(set), [] {});
        w.Form->show();
        auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
        int most = -1;
        for (int c = 0; c < SoundCategoryCount; ++c) {
            w.Form->findChild<QAbstractButton*>(QStringLiteral("showButton%1").arg(c))->click();
            if (list->count() > most) {
                most = list->count();
                w.Largest = c;
            }
        }
        w.Form->findChild<QAbstractButton*>(QStringLiteral("showButton%1").arg(w.Largest))->click();
    }
    return w;
}

QAbstractButton* Rate(int k) { return World().Form->findChild<QAbstractButton*>(QStringLiteral("rateButton%1").arg(k)); }

void Fill_Ours(benchmark::State& state)
{
    BenchWorld& w = World();
    for (auto _ : state) {
        Rate(2)->setChecked(true);
        w.Form->FillList();
        Rate(1)->click();
    }
    state.counters["rows"] = static_cast<double>(w.Form->findChild<TabStopList*>(QStringLiteral("soundList"))->count());
}

void Fill_Peer(benchmark::State& state)
{
    BenchWorld& w = World();
    QStringList rows[3];
    for (int k = 1; k <= 2; ++k)
        for (std::size_t i : SoundsInCategory(w.Sounds.SoundList[static_cast<std::size_t>(k)], w.Largest,
                                              [](const Sound& s) { return SoundGroupOf(s).front(); })) {
            const Sound& s = *w.Sounds.SoundList[static_cast<std::size_t>(k)][i];
            rows[k] << QString::fromStdString(SoundRowText(s, k, SoundDescriptionOf(s)));
        }
    QListWidget list;
    list.show();
    for (auto _ : state) {
        for (int k : {2, 1}) {
            list.clear();
            list.addItems(rows[k]);
            list.setCurrentRow(0);
        }
    }
    state.counters["rows"] = static_cast<double>(list.count());
}

// Takes the position as a function so that both players are timed by the same wait. The position
// has to rise above 0 at some point, as that is the only way out.
void WaitFirstBuffer(const std::function<std::int64_t()>& position)
{
    while (position() <= 0)
        std::this_thread::yield();
}

// A click comes at any time within the device's period, not in step with its callbacks.
void WaitPartOfAPeriod(benchmark::State& state, std::minstd_rand& random)
{
    state.PauseTiming();
    const int period = std::max(audio::AudioOutput::Get().Period(), 1);
    const auto us = static_cast<long>(random() % 1000) * period * 1000 / audio::AudioOutput::Rate;
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    state.ResumeTiming();
}

void Play_Ours(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    auto* player = w.Form->findChild<MediaPlayer*>(QStringLiteral("player"));
    Rate(2)->click();
    std::minstd_rand random(1);
    int row = 0;
    for (auto _ : state) {
        // A click on another row, then play.
        row = row == 0 ? 1 : 0;
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        w.Form->PlaySelected();
        WaitFirstBuffer([player] { return player->position(); });
        state.PauseTiming();
        player->stop();
        state.ResumeTiming();
        WaitPartOfAPeriod(state, random);
    }
}

void PlayWhilePlaying_Ours(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    auto* player = w.Form->findChild<MediaPlayer*>(QStringLiteral("player"));
    Rate(2)->click();
    std::minstd_rand random(2);
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? 1 : 0;
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        w.Form->PlaySelected();
        WaitFirstBuffer([player] { return player->position(); });
        WaitPartOfAPeriod(state, random);
    }
    player->stop();
}

// The row click alone (the sound read, its strip drawn, the player given it), no Play: the part of
// the click that any way of starting the sound pays.
void ClickOnly_Ours(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    Rate(2)->click();
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? 1 : 0;
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
}

// The peer's callback: the samples from the first one on, then silence.
struct PeerSound {
    const std::vector<std::int16_t>* Samples = nullptr;
    std::size_t At = 0;
    std::atomic<bool> Handed{false};
};

void PeerCallback(void* user, Uint8* stream, int len)
{
    auto& p = *static_cast<PeerSound*>(user);
    const std::size_t bytes = p.Samples->size() * 2 - p.At;
    const auto n = std::min(static_cast<std::size_t>(len), bytes);
    std::memcpy(stream, reinterpret_cast<const Uint8*>(p.Samples->data()) + p.At, n);
    std::memset(stream + n, 0, static_cast<std::size_t>(len) - n);
    p.At += n;
    p.Handed = true;
}

// 8-bit mono at 22 050 Hz to the device's format, as the peer's program would have it ready.
std::vector<std::int16_t> InDeviceFormat(const Bytes& samples)
{
    const audio::SdlLibrary& sdl = audio::Sdl();
    SDL_AudioStream* s = sdl.NewAudioStream(AUDIO_U8, 1, SoundRate22, AUDIO_S16SYS, audio::AudioOutput::Channels,
                                            audio::AudioOutput::Rate);
    sdl.AudioStreamPut(s, samples.data(), static_cast<int>(samples.size()));
    sdl.AudioStreamFlush(s);
    std::vector<std::int16_t> out(static_cast<std::size_t>(sdl.AudioStreamAvailable(s)) / 2);
    sdl.AudioStreamGet(s, out.data(), static_cast<int>(out.size() * 2));
    sdl.FreeAudioStream(s);
    return out;
}

void Play_Peer(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    std::vector<std::int16_t> samples[2];
    for (int row = 0; row < 2; ++row) {
        const auto* s = reinterpret_cast<const Sound*>(list->item(row)->data(Qt::UserRole).value<quintptr>());
        samples[row] = InDeviceFormat(ReadSoundSamples(*s, w.Sounds.Source(2)));
    }
    // Some drivers (the dummy one among them) open one device at a time: the window lets go of its.
    w.Form->findChild<MediaPlayer*>(QStringLiteral("player"))->close();
    audio::AudioOutput::Get().CloseIfIdle();
    const audio::SdlLibrary& sdl = audio::Sdl();
    sdl.InitSubSystem(SDL_INIT_AUDIO);
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? 1 : 0;
        PeerSound sound;
        sound.Samples = &samples[row];
        SDL_AudioSpec want{};
        want.freq = audio::AudioOutput::Rate;
        want.format = AUDIO_S16SYS;
        want.channels = audio::AudioOutput::Channels;
        want.samples = static_cast<Uint16>(audio::AudioOutput::PeriodFrames(sdl.GetCurrentAudioDriver()));
        want.callback = &PeerCallback;
        want.userdata = &sound;
        const SDL_AudioDeviceID id = sdl.OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        sdl.PauseAudioDevice(id, 0);
        while (!sound.Handed.load())
            std::this_thread::yield();
        state.PauseTiming();
        sdl.CloseAudioDevice(id);
        state.ResumeTiming();
    }
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
}

BENCHMARK(Fill_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(Play_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(PlayWhilePlaying_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(ClickOnly_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(Play_Peer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// Prints the usual table, then one ratio line per pair.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            Times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {
            {"Fill", "fill the largest category and switch rates vs a plain QListWidget"},
            {"Play", "row click to the first audio buffer vs a minimal SDL program, same period"},
            {"PlayWhilePlaying", "the same, clicked while the last sound plays"},
            {"ClickOnly", "the row click alone, no Play, vs the same peer"}};
        for (const auto& [key, text] : pairs) {
            const std::string ours = std::string(key) + "_Ours";
            const std::string name = key;
            const std::string peer = (name == "PlayWhilePlaying" || name == "ClickOnly" ? "Play" : name) + "_Peer";
            auto a = Times.find(ours);
            auto b = Times.find(peer);
            if (a == Times.end() || b == Times.end())
                continue;
            std::printf("%s: ours %.3f ms, peer %.3f ms, ratio %.2f x\n", text, a->second, b->second,
                        a->second / b->second);
        }
    }

private:
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    if (!IsRegularFile(zev::bench::DemoFile("DESCENT2.S22"))) {
        std::fprintf(stderr, "real game data not found at %s; nothing to measure\n", ZEV_REALDATA_DIR);
        return 0;
    }
    InstallDescriptionData(CompileDescriptionText(ZEV_DESCRIPTION_DIR));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    World().Form.reset();
    benchmark::Shutdown();
    return 0;
}
