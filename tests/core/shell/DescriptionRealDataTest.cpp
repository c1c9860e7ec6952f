// The shipped descriptions against the names in the real demo files: every bitmap, sound and song
// should land in a category, not in Other.
#include <cstring>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "core/base/ByteReader.h"
#include "core/base/TextFunctions.h"
#include "core/shell/DescriptionText.h"

namespace zev {
namespace {

// Just enough of each format to list the names.
std::vector<std::string> PigNames(const test::Bytes& file)
{
    ByteReader in(file, "D2DEMO.PIG");
    in.Skip(8);
    const std::int32_t count = in.S32();
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < count; ++i) {
        names.push_back(in.FixedString(8));
        in.Skip(10);
    }
    return names;
}

std::vector<std::string> SoundNames(const test::Bytes& file)
{
    ByteReader in(file, "DESCENT2.S22");
    in.Skip(8);
    const std::int32_t count = in.S32();
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < count; ++i) {
        names.push_back(in.FixedString(8));
        in.Skip(12);
    }
    return names;
}

std::vector<std::string> HogSongNames(const test::Bytes& file)
{
    ByteReader in(file, "D2DEMO.HOG");
    in.Skip(3);
    std::vector<std::string> names;
    while (!in.AtEnd()) {
        const std::string name = in.FixedString(13);
        in.Skip(in.U32());
        const std::string ext = UpperCase(RightStr(name, 3));
        if (ext == "HMP" || ext == "HMQ" || ext == "MID")
            names.push_back(name);
    }
    return names;
}

// Prints the share of each group and returns the share of Other ("?" or no letter).
double ReportShares(const char* what, const std::vector<std::string>& names, std::string_view letters,
                    std::string (*groupOf)(std::string_view))
{
    std::map<std::string, int> counts;
    std::vector<std::string> other;
    for (const auto& n : names) {
        std::string g = groupOf(n);
        if (g.empty() || g == "?") {
            g = "?";
            other.push_back(n);
        }
        ++counts[g];
    }
    std::ostringstream line;
    line << what << " (" << names.size() << "):";
    for (char l : letters) {
        const int c = counts[std::string(1, l)];
        line << ' ' << l << ' ' << c << " (" << std::fixed << std::setprecision(1)
             << (names.empty() ? 0.0 : 100.0 * c / static_cast<double>(names.size())) << "%)";
    }
    std::cout << line.str() << '\n';
    if (!other.empty()) {
        std::cout << "  in Other:";
        for (const auto& n : other)
            std::cout << ' ' << n;
        std::cout << '\n';
    }
    return names.empty() ? 0.0 : static_cast<double>(other.size()) / static_cast<double>(names.size());
}

std::vector<std::string> Distinct(const std::vector<std::string>& names)
{
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const auto& n : names)
        if (seen.insert(n).second)
            out.push_back(n);
    return out;
}

TEST(DescriptionRealDataTest, DemoBitmapsSoundsAndSongsFallIntoCategories)
{
    ZEV_REQUIRE_REALDATA();
    InstallDescriptionData(CompileDescriptionText(ZEV_DESCRIPTION_DIR));

    const auto bitmaps = PigNames(test::ReadBytes(test::RealDataFile("D2DEMO.PIG")));
    const auto sounds = SoundNames(test::ReadBytes(test::RealDataFile("DESCENT2.S22")));
    const auto songs = HogSongNames(test::ReadBytes(test::RealDataFile("D2DEMO.HOG")));
    ASSERT_EQ(bitmaps.size(), 1710u);
    ASSERT_EQ(Distinct(bitmaps).size(), 387u);
    ASSERT_EQ(sounds.size(), 117u);
    ASSERT_FALSE(songs.empty());

    const std::string_view imageLetters = DescGroupLetters(TDescKind::Images);
    EXPECT_LE(ReportShares("bitmap names", Distinct(bitmaps), imageLetters, ImageGroupOf), 0.05);
    EXPECT_LE(ReportShares("bitmap records", bitmaps, imageLetters, ImageGroupOf), 0.05);
    EXPECT_LE(ReportShares("sounds", sounds, DescGroupLetters(TDescKind::Sounds), SoundGroupOf), 0.05);
    EXPECT_EQ(ReportShares("songs", songs, DescGroupLetters(TDescKind::Music), MusicGroupOf), 0.0);

    // Every demo name has a description of its own, not just a prefix's or the default.
    for (const auto& n : Distinct(bitmaps))
        EXPECT_GT(LookupImageDesc(n), ImagePrefixRecords) << n;
    for (const auto& n : sounds)
        EXPECT_GT(LookupSoundDesc(n), 0) << n;
    for (const auto& n : songs)
        EXPECT_GT(LookupMusicDesc(n), 0) << n;
    InstallDescriptionData(TDescriptionData{});
}

} // namespace
} // namespace zev
