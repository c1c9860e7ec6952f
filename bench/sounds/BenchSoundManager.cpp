// The Sound Manager against plain Qt and plain SDL, side by side in one run, on the demo pair:
//   Fill: the largest category filled, then the other rate shown (two fills), against a plain
//         QListWidget filled twice with the same row strings.
//   Play: from a row click (and play) to the first audio buffer handed to SDL, against the steps of
//         PlayWaveImageNow (open the image, play) up to its first buffer, for the same WAV image.
// Each pair ends with a line "NAME: ours A ms, peer B ms, ratio R x".
#include "audio/WavePlayer.h"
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

#include <cstdio>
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
            w.Form->findChild<QAbstractButton*>(QStringLiteral("grpShowItem%1").arg(c))->click();
            if (list->count() > most) {
                most = list->count();
                w.Largest = c;
            }
        }
        w.Form->findChild<QAbstractButton*>(QStringLiteral("grpShowItem%1").arg(w.Largest))->click();
    }
    return w;
}

QAbstractButton* Rate(int k) { return World().Form->findChild<QAbstractButton*>(QStringLiteral("grpKHzItem%1").arg(k)); }

void Fill_Ours(benchmark::State& state)
{
    BenchWorld& w = World();
    for (auto _ : state) {
        Rate(2)->setChecked(true);
        w.Form->grpShowClick();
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
    auto* player = w.Form->findChild<MediaPlayer*>(QStringLiteral("mediaPlay"));
    Rate(2)->click();
    int row = 0;
    for (auto _ : state) {
        // A click on another row, then play.
        row = row == 0 ? 1 : 0;
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        w.Form->soundListDblClick();
        WaitFirstBuffer([player] { return player->position(); });
        state.PauseTiming();
        player->stop();
        state.ResumeTiming();
    }
}

void Play_Peer(benchmark::State& state)
{
    BenchWorld& w = World();
    auto* list = w.Form->findChild<TabStopList*>(QStringLiteral("soundList"));
    Bytes images[2];
    for (int row = 0; row < 2; ++row) {
        const auto* s = reinterpret_cast<const Sound*>(list->item(row)->data(Qt::UserRole).value<quintptr>());
        images[row] = BuildWavImage(w.Sounds.Source(2), 2, *s);
    }
    // Some drivers (the dummy one among them) open one device at a time: the window lets go of its.
    w.Form->findChild<MediaPlayer*>(QStringLiteral("mediaPlay"), Qt::FindDirectChildrenOnly)->close();
    int row = 0;
    for (auto _ : state) {
        row = row == 0 ? 1 : 0;
        audio::WavePlayer player;
        player.OpenImage(images[row], "sound");
        player.Play();
        WaitFirstBuffer([&player] { return player.PositionMs(); });
        state.PauseTiming();
        player.Close();
        state.ResumeTiming();
    }
}

BENCHMARK(Fill_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(Play_Ours)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(Play_Peer)->Unit(benchmark::kMillisecond)->Iterations(40);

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
            {"Play", "row click to the first audio buffer vs PlayWaveImageNow's steps"}};
        for (const auto& [key, text] : pairs) {
            const std::string ours = std::string(key) + "_Ours";
            const std::string peer = std::string(key) + "_Peer";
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
