#include "core/images/BitmapExportPlan.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

std::unique_ptr<Texture> Bitmap(const std::string& name, std::uint8_t frame)
{
    auto t = std::make_unique<Texture>();
    t->SetName(name);
    t->frame = frame;
    return t;
}

// Each step as "file", "damaged:<missing>" or "refused".
std::vector<std::string> Steps(const BitmapExportPlan& plan)
{
    std::vector<std::string> out;
    for (const auto& s : plan.Steps) {
        switch (s.Kind) {
        case BitmapExportStep::What::Write:
            out.push_back(s.FileName);
            break;
        case BitmapExportStep::What::Damaged:
            out.push_back("damaged:" + s.Missing->Name + "@" + std::to_string(s.Missing->frame));
            break;
        case BitmapExportStep::What::Refused:
            out.push_back("refused");
            break;
        }
    }
    return out;
}

// Every bitmap becomes a file that imports back by its own name and overwrites none before it;
// what cannot be written is left out with the reason, in list order.
TEST(BitmapExportPlan, NamesEveryBitmapOnceAndLeavesOutWhatCannotBeWritten)
{
    TextureList list;
    list.push_back(Bitmap("rock", 0));
    list.push_back(Bitmap("door", FirstFrame));
    list.push_back(Bitmap("door", FirstFrame + 1));
    list.push_back(Bitmap("door", FirstFrame + 2));
    list.push_back(Bitmap("Rock", 0)); // the same file name as the first, in other letters
    list.push_back(Bitmap("a/b", 0));
    const std::set<const Texture*> damaged = {list[3].get()};

    ExportOptions separate;
    separate.Format = ExportFormat::Bmp;
    separate.Animations = false;
    separate.Separate = true;
    const BitmapExportPlan frames = PlanBitmapExport(list, separate, "groupa.pig", damaged, ExportNaming::Engine);
    EXPECT_EQ(Steps(frames), (std::vector<std::string>{"rock.bmp", "door#0.bmp", "door#1.bmp", "damaged:door@66",
                                                        "Rock-2.bmp", "refused"}));
    EXPECT_EQ(frames.Renamed, 1u);
    EXPECT_EQ(frames.Steps[1].Row, ImageRow::Frame);
    EXPECT_NE(frames.Steps.back().Reason.find("groupa.pig"), std::string::npos) << frames.Steps.back().Reason;

    // An animation in one file is left out whole when one of its frames is damaged.
    ExportOptions animations;
    animations.Format = ExportFormat::Gif;
    const BitmapExportPlan whole = PlanBitmapExport(list, animations, "groupa.pig", damaged, ExportNaming::Engine);
    ASSERT_EQ(whole.Steps.size(), 4u);
    EXPECT_EQ(Steps(whole)[1], "damaged:door@66");
    EXPECT_EQ(whole.Steps[1].Bitmap, list[1].get());
    EXPECT_EQ(PlanBitmapExport(list, animations, "groupa.pig", {}, ExportNaming::Engine).Steps[1].Row, ImageRow::Animation);

    // Only the names asked for, in any letter case.
    const std::string wanted[] = {"ROCK"};
    EXPECT_EQ(Steps(PlanBitmapExport(list, separate, "groupa.pig", damaged, ExportNaming::Engine, wanted)),
              (std::vector<std::string>{"rock.bmp", "Rock-2.bmp"}));
}

} // namespace
} // namespace zev
