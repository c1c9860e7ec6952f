// The HOG Manager on the demo's HOG, its selection moved down all entries by the Down key, one key
// at a time with the events of each key handled, as a held key does:
//   BM_DownThroughTheList/1   with the preview shown (the entry the list stops on decoded at the end),
//   BM_DownThroughTheList/0   with the preview hidden;
//   BM_RestOnEveryRow/1       with the preview shown and every row decoded on the way (the list
//                             resting on each), against BM_RestOnEveryRow/0, the same without it.
// bench/hog-preview.sh prints the ratios of the medians.
#include "core/hog/HogArchive.h"
#include "editor/hog/HogPreview.h"
#include "editor/hog/HogManager.h"

#include "common/BenchDocumentHost.h"
#include "common/RealDataBench.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

namespace {

using namespace zev::editor;

using zev::bench::BenchHost;

struct DemoFiles {
    DemoFiles()
    {
        Archive = zev::ReadHogArchive(Hog);
        Form = std::make_unique<HogManager>(Host, Hog, QString::fromStdString(Hog), Archive, [] {},
                                            HogManagerTarget::MainHog());
        Form->show();
        List = Form->findChild<QTreeWidget*>(QStringLiteral("entryList"));
        Preview = Form->findChild<HogPreview*>(QStringLiteral("HogPreview"));
        List->setFocus();
    }
    void Top()
    {
        List->setCurrentItem(List->topLevelItem(0));
        Preview->Flush();
        QApplication::processEvents();
    }
    void Down()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(List, &press);
        QApplication::sendEvent(List, &release);
        QApplication::processEvents();
    }

    std::string Hog = zev::bench::DemoFile("D2DEMO.HOG");
    BenchHost Host;
    zev::HogArchive Archive;
    std::unique_ptr<HogManager> Form;
    QTreeWidget* List = nullptr;
    HogPreview* Preview = nullptr;
};

std::unique_ptr<DemoFiles> TheDemo;
DemoFiles& Demo()
{
    if (!TheDemo)
        TheDemo = std::make_unique<DemoFiles>();
    return *TheDemo;
}

void Move(benchmark::State& state, bool restOnEach)
{
    DemoFiles& d = Demo();
    const bool preview = state.range(0) != 0;
    d.Form->SetPreviewShown(preview);
    const int rows = d.List->topLevelItemCount();
    int decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.Top();
        decoded -= d.Preview->DecodeCount();
        state.ResumeTiming();
        for (int r = 1; r < rows; ++r) {
            d.Down();
            if (restOnEach)
                d.Preview->Flush();
        }
        d.Preview->Flush(); // the list rests on the last row
        decoded += d.Preview->DecodeCount();
    }
    if (d.List->currentItem() != d.List->topLevelItem(rows - 1))
        state.SkipWithError("the Down key did not reach the last row");
    state.counters["rows"] = rows;
    state.counters["decoded"] = benchmark::Counter(decoded, benchmark::Counter::kAvgIterations);
}

void BM_DownThroughTheList(benchmark::State& state) { Move(state, false); }
BENCHMARK(BM_DownThroughTheList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestOnEveryRow(benchmark::State& state) { Move(state, true); }
BENCHMARK(BM_RestOnEveryRow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return zev::bench::RunManagerBench(argc, argv, zev::bench::DemoFile("D2DEMO.HOG"), TheDemo);
}
