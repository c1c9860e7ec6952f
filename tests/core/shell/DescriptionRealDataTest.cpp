// The shipped descriptions against the names in the real demo files: every bitmap, sound and song
// should land in a category, not in Other.
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "core/hog/HogArchive.h"
#include "core/images/PigFile.h"
#include "core/sounds/SoundFile.h"
#include "core/shell/DescriptionText.h"

namespace zev {
namespace {

// The names as the loaders give them, through the records' own Name.
template <class List>
std::vector<std::string> NamesOf(const List& list)
{
    std::vector<std::string> names;
    for (const auto& r : list)
        names.push_back(r->Name);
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

void RestoreDescriptions(const Rgb6Table& palette)
{
    DescriptionData empty;
    empty.Palette = palette;
    InstallDescriptionData(empty);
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
    const Rgb6Table saved = DescriptionPalette();
    InstallDescriptionData(CompileDescriptionText(ZEV_DESCRIPTION_DIR));

    const PigContents pig = ReadPigFile(test::RealDataFile("D2DEMO.PIG"));
    const SoundDirectory sound = ReadSoundDirectory(test::RealDataFile("DESCENT2.S22"));
    const HogArchive hog = ReadHogArchive(test::RealDataFile("D2DEMO.HOG"));
    const auto bitmaps = NamesOf(pig.Bitmaps);
    const auto sounds = NamesOf(sound.Sounds);
    const auto songs = NamesOf(hog.Songs);
    ASSERT_EQ(bitmaps.size(), 1710u);
    ASSERT_EQ(Distinct(bitmaps).size(), 387u);
    ASSERT_EQ(sounds.size(), 117u);
    ASSERT_FALSE(songs.empty());

    const std::string_view imageLetters = DescGroupLetters(DescriptionKind::Images);
    EXPECT_LE(ReportShares("bitmap names", Distinct(bitmaps), imageLetters, ImageGroupOf), 0.05);
    EXPECT_LE(ReportShares("bitmap records", bitmaps, imageLetters, ImageGroupOf), 0.05);
    EXPECT_LE(ReportShares("sounds", sounds, DescGroupLetters(DescriptionKind::Sounds), SoundGroupOf), 0.05);
    EXPECT_EQ(ReportShares("songs", songs, DescGroupLetters(DescriptionKind::Music), MusicGroupOf), 0.0);

    // Every demo name has a description of its own, not just a prefix's or the default.
    for (const auto& n : Distinct(bitmaps))
        EXPECT_GT(LookupImageDesc(n), ImagePrefixRecords) << n;
    for (const auto& n : sounds)
        EXPECT_GT(LookupSoundDesc(n), 0) << n;
    for (const auto& n : songs)
        EXPECT_GT(LookupMusicDesc(n), 0) << n;

    // The accessors take the records themselves.
    EXPECT_EQ(ImageDescriptionOf(*pig.Bitmaps.front()), ImageDescriptionOf(pig.Bitmaps.front()->Name));
    EXPECT_EQ(SoundGroupOf(*sound.Sounds.front()), SoundGroupOf(sound.Sounds.front()->Name));
    EXPECT_EQ(MusicGroupOf(*hog.Songs.front()), "I"); // descent.hmp, the title song
    EXPECT_EQ(MusicDescriptionOf(*hog.Songs.front()), "Title and menu music");
    RestoreDescriptions(saved);
}

} // namespace
} // namespace zev
