// The Image Manager on the demo's main PIG, each against its peer in the same run:
//   BM_OpenManager        the window made (derived lists, first fill of Items, first preview),
//   BM_PeerOpenList       a plain QListWidget made and filled with the same row strings;
//   BM_OpenEmptyManager   the window on an empty list (its controls alone, for the breakdown);
//   BM_DerivedLists       the two orderings of the demo PIG alone (the core's share of the opening);
//   BM_SwitchToLargest    the largest category chosen in "Show:" (fill and first preview),
//   BM_PeerFillLargest    the same row strings into a plain QListWidget, cleared first;
//   BM_AnimationPreview   a 5-frame animation row previewed again (every frame decoded and shown),
//   BM_PeerDecodeFrames   the same five frames decoded by the core alone.
// bench/images-manager.sh prints the three ratios.
#include "core/images/BitmapCodec.h"
#include "core/images/ImageLists.h"
#include "core/images/PigFile.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "editor/images/ImageManager.h"
#include "editor/platform/TabStopList.h"

#include "common/BenchDocumentHost.h"
#include "common/RealDataBench.h"

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>

#include <cstdlib>
#include <memory>

namespace {

using namespace zev::editor;

struct DemoFiles {
    DemoFiles()
    {
        InstallDescriptionData(zev::CompileDescriptionText(ZEV_DESCRIPTION_DIR));
        if (!zev::LoadMainPig(Pig, zev::bench::DemoFile("D2DEMO.PIG")))
            std::abort();
        auto form = Make();
        ItemsRows = Rows(*form);
        // The category with the most rows, and one other to switch from.
        std::size_t most = 0;
        for (int item = 0; item < ImageManager::ShowItems; ++item) {
            Show(*form, item);
            const std::vector<QString> rows = Rows(*form);
            if (rows.size() > most) {
                most = rows.size();
                Largest = item;
                LargestRows = rows;
            }
        }
        Other = Largest == 0 ? 1 : 0;
        // A five-frame animation: frame 64 followed by 65 … 68 and no 69.
        const zev::TextureIndex byName = zev::BuildByName(Pig.PigList);
        for (const auto& t : Pig.PigList) {
            if (t->frame != zev::FirstFrame)
                continue;
            const auto frames = zev::AnimationFrames(byName, *t);
            if (frames.size() == 5) {
                Animation.assign(frames.begin(), frames.end());
                break;
            }
        }
        if (Animation.empty())
            std::abort();
    }

    std::unique_ptr<ImageManager> Make()
    {
        return std::make_unique<ImageManager>(Host, QString::fromStdString(Pig.PigPath),
                                              ImageSource{&Pig.PigList, Pig.Source()}, std::nullopt, Pig.PigList,
                                              [] {}, ManagedFile::Main);
    }
    static TabStopList* List(const ImageManager& form)
    {
        return form.findChild<TabStopList*>(QStringLiteral("imageList"));
    }
    static std::vector<QString> Rows(const ImageManager& form)
    {
        std::vector<QString> rows;
        for (int i = 0; i < List(form)->count(); ++i)
            rows.push_back(List(form)->RowText(i));
        return rows;
    }
    static void Show(ImageManager& form, int item)
    {
        form.findChild<QRadioButton*>(QStringLiteral("showButton%1").arg(item))->click();
    }
    // The row of the animation's first frame in the category it is listed in.
    int AnimationRow(ImageManager& form)
    {
        for (int item = 0; item < ImageManager::ShowItems; ++item) {
            Show(form, item);
            for (int i = 0; i < List(form)->count(); ++i)
                if (List(form)->RowText(i).contains(QLatin1Char('\t') + QString::fromStdString(Animation[0]->Name) +
                                                    QLatin1Char('\t')))
                    return i;
        }
        std::abort();
    }

    zev::bench::BenchHost Host;
    zev::MainPig Pig;
    std::vector<QString> ItemsRows;
    std::vector<QString> LargestRows;
    int Largest = 0;
    int Other = 1;
    std::vector<const zev::Texture*> Animation;
};

std::unique_ptr<DemoFiles> TheDemo;
DemoFiles& Demo()
{
    if (!TheDemo)
        TheDemo = std::make_unique<DemoFiles>();
    return *TheDemo;
}

// The quickest plain fill: all strings in one call, the first row chosen.
void Fill(QListWidget& list, const std::vector<QString>& rows)
{
    list.addItems(QStringList(rows.begin(), rows.end()));
    list.setCurrentRow(0);
}

void BM_OpenManager(benchmark::State& state)
{
    DemoFiles& d = Demo();
    for (auto _ : state) {
        auto form = d.Make();
        benchmark::DoNotOptimize(form.get());
    }
}
BENCHMARK(BM_OpenManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerOpenList(benchmark::State& state)
{
    DemoFiles& d = Demo();
    for (auto _ : state) {
        QListWidget list;
        Fill(list, d.ItemsRows);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetLabel(std::to_string(d.ItemsRows.size()) + " rows");
}
BENCHMARK(BM_PeerOpenList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenEmptyManager(benchmark::State& state)
{
    DemoFiles& d = Demo();
    zev::TextureList none;
    for (auto _ : state) {
        ImageManager form(d.Host, QStringLiteral("empty.pig"), ImageSource{&none, {}}, std::nullopt, none, [] {},
                          ManagedFile::Main);
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_OpenEmptyManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DerivedLists(benchmark::State& state)
{
    DemoFiles& d = Demo();
    for (auto _ : state) {
        zev::ImageSet set;
        set.Bitmaps = &d.Pig.PigList;
        set.Build([](const zev::Texture& t) { return zev::ImageDescriptionOf(t); });
        benchmark::DoNotOptimize(set.ByDescription.Size());
    }
}
BENCHMARK(BM_DerivedLists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchToLargest(benchmark::State& state)
{
    DemoFiles& d = Demo();
    auto form = d.Make();
    form->show();
    for (auto _ : state) {
        state.PauseTiming();
        DemoFiles::Show(*form, d.Other);
        state.ResumeTiming();
        DemoFiles::Show(*form, d.Largest);
    }
    state.SetLabel(std::to_string(d.LargestRows.size()) + " rows");
}
BENCHMARK(BM_SwitchToLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerFillLargest(benchmark::State& state)
{
    DemoFiles& d = Demo();
    QListWidget list;
    list.show();
    Fill(list, d.LargestRows);
    for (auto _ : state) {
        list.clear();
        Fill(list, d.LargestRows);
    }
}
BENCHMARK(BM_PeerFillLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnimationPreview(benchmark::State& state)
{
    DemoFiles& d = Demo();
    auto form = d.Make();
    form->show();
    const int row = d.AnimationRow(*form);
    DemoFiles::List(*form)->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    if (form->FrameCount != 5)
        std::abort();
    for (auto _ : state) {
        form->ShownIndex = -1; // previewed anew, as when the row is chosen again
        form->ShowSelection();
    }
}
BENCHMARK(BM_AnimationPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerDecodeFrames(benchmark::State& state)
{
    DemoFiles& d = Demo();
    const zev::BitmapSource source = d.Pig.Source();
    for (auto _ : state)
        for (const zev::Texture* f : d.Animation)
            benchmark::DoNotOptimize(zev::DecodeToRaw(source, *f, d.Pig.Palette));
}
BENCHMARK(BM_PeerDecodeFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return zev::bench::RunManagerBench(argc, argv, zev::bench::DemoFile("D2DEMO.PIG"), TheDemo);
}
