// The Sound Manager against plain Qt and plain SDL, side by side in one run, on the demo pair:
//   Fill: the largest category filled, then the other rate shown (two fills), against a plain
//         QListWidget filled twice with the same row strings.
//   Play: from a row click (and play) to the first audio buffer handed to SDL, against a minimal SDL
//         program that opens a device with the same period and hands it the same samples from its
//         first callback. The peer closes its device outside the timing, so ours waits for the one
//         it let go of there too; PlayWhilePlaying clicks while the last sound still plays.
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

void WaitFirstBuffer(const std::function<std::int64_t()>& position)
{
    while (position() <= 0)
        std::this_thread::yield();
}

void Play_Ours(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    auto* player = w.Form->findChild<MediaPlayer*>(QStringLiteral("player"));
    Rate(2)->click();
    int row = 0;
    for (auto _ : state) {
        // A click on another row, then play.
        row = row == 0 ? 1 : 0;
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        w.Form->PlaySelected();
        WaitFirstBuffer([player] { return player->position(); });
        state.PauseTiming();
        player->stop();
        audio::Player::FinishClosing();
        state.ResumeTiming();
    }
}

void PlayWhilePlaying_Ours(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    auto* player = w.Form->findChild<MediaPlayer*>(QStringLiteral("player"));
    Rate(2)->click();
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? 1 : 0;
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        w.Form->PlaySelected();
        WaitFirstBuffer([player] { return player->position(); });
    }
    player->stop();
    audio::Player::FinishClosing();
}

// The peer's callback: the samples from the first one on, then silence.
struct PeerSound {
    const Bytes* Samples = nullptr;
    std::size_t At = 0;
    std::atomic<bool> Handed{false};
};

void PeerCallback(void* user, Uint8* stream, int len)
{
    auto& p = *static_cast<PeerSound*>(user);
    const auto n = std::min(static_cast<std::size_t>(len), p.Samples->size() - p.At);
    std::memcpy(stream, p.Samples->data() + p.At, n);
    std::memset(stream + n, 0x80, static_cast<std::size_t>(len) - n);
    p.At += n;
    p.Handed = true;
}

void Play_Peer(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    Bytes samples[2];
    for (int row = 0; row < 2; ++row) {
        const auto* s = reinterpret_cast<const Sound*>(list->item(row)->data(Qt::UserRole).value<quintptr>());
        samples[row] = ReadSoundSamples(*s, w.Sounds.Source(2));
    }
    // Some drivers (the dummy one among them) open one device at a time: the window lets go of its.
    w.Form->findChild<MediaPlayer*>(QStringLiteral("player"), Qt::FindDirectChildrenOnly)->close();
    audio::Player::FinishClosing();
    const audio::SdlLibrary& sdl = audio::Sdl();
    sdl.InitSubSystem(SDL_INIT_AUDIO);
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? 1 : 0;
        PeerSound sound;
        sound.Samples = &samples[row];
        SDL_AudioSpec want{};
        want.freq = SoundRate22;
        want.format = AUDIO_U8;
        want.channels = 1;
        want.samples = static_cast<Uint16>(audio::Player::PeriodFrames(SoundRate22, sdl.GetCurrentAudioDriver()));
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
            {"PlayWhilePlaying", "the same, clicked while the last sound plays"}};
        for (const auto& [key, text] : pairs) {
            const std::string ours = std::string(key) + "_Ours";
            const std::string peer = std::string(key == std::string("PlayWhilePlaying") ? "Play" : key) + "_Peer";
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
