/*
 * Checks the search over several opened files at once. Each place carries a label and one list, of
 * bitmaps, sounds or HOG entries, and a text is looked for in the names and in the installed
 * descriptions. The descriptions are shared state outside the search, so they must be installed
 * before the first search runs. Results refer to a place and an index, which stay meaningful only
 * as long as the lists are unchanged.
 */
#include "core/shell/ResourceSearch.h"

#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"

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

// Found results as "label:name" for a short comparison.
std::vector<std::string> Texts(const std::vector<FoundResource>& found, std::span<const SearchPlace> places)
{
    std::vector<std::string> out;
    for (const auto& f : found)
        out.push_back(places[f.Place].Label + ":" + f.Name);
    return out;
}

class ResourceSearchTest : public testing::Test {
protected:
    // Compiled once for the whole suite, since the tests only read the descriptions.
    static void SetUpTestSuite() { InstallDescriptionData(CompileDescriptionText(ZEV_DESCRIPTION_DIR)); }
    static void TearDownTestSuite()
    {
        // Puts empty descriptions in place of the compiled ones, so that suites running later in
        // the same process do not see them.
        DescriptionData empty;
        empty.Palette = DescriptionPalette();
        InstallDescriptionData(empty);
    }
};

TEST_F(ResourceSearchTest, NamesAndDescriptionsOfEveryPlaceAreSearchedInAnyCase)
{
    TextureList pig;
    pig.push_back(Bitmap("rock021", 0)); // "Rock, grey"
    pig.push_back(Bitmap("door01", FirstFrame)); // "Door 1, grey panels"
    pig.push_back(Bitmap("door01", FirstFrame + 1));
    pig.push_back(Bitmap("laser", 0)); // "Laser cannon power-up"
    SoundRecords sounds;
    sounds.push_back(Sound::CreateWithData("laser01", {})); // "Laser fire 1"
    sounds.push_back(Sound::CreateWithData("boss01", {}));
    HogEntryList entries;
    entries.push_back(std::make_unique<HogEntry>("game01.hmp", 10, 0)); // "Level song 1"
    entries.push_back(std::make_unique<HogEntry>("grey01.rdl", 10, 0));
    TextureList pog;
    pog.push_back(Bitmap("rock021", 0));
    // Each place sets just one of the three list pointers. "rock021" is in two places on purpose:
    // the same name must be reported once for each.
    const SearchPlace places[] = {{"groupa.pig", &pig, nullptr, nullptr},
                                  {"descent2.s22", nullptr, &sounds, nullptr},
                                  {"descent2.hog", nullptr, nullptr, &entries},
                                  {"mine.pog", &pog, nullptr, nullptr}};

    // "laser" matches by name and by description yet gives one result per resource, "boss0"
    // matches part of a name, outer spaces are ignored, and a text of nothing but spaces finds
    // nothing.
    const struct {
        const char* Text;
        std::vector<std::string> Found;
    } cases[] = {
        // By description, each place in turn, each by name; an animation is one result.
        {"GREY", {"groupa.pig:door01", "groupa.pig:rock021", "descent2.hog:grey01.rdl", "mine.pog:rock021"}},
        {"laser", {"groupa.pig:laser", "descent2.s22:laser01"}},
        {"  level song ", {"descent2.hog:game01.hmp"}},
        {"boss0", {"descent2.s22:boss01"}},
        {"nothing like it", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Texts(FindResources(places, c.Text), places), c.Found);
    }

    // A result says what it is and where it lies in its list.
    const auto door = FindResources(places, "door01");
    ASSERT_EQ(door.size(), 1u);
    // The last value is the position in the place's own list, not in the results: the first frame
    // of "door01" lies at index 1, behind "rock021".
    EXPECT_EQ(door[0], (FoundResource{0, ResourceKind::Bitmap, "door01", "Door 1, grey panels", 1}));
    const auto song = FindResources(places, "game01");
    ASSERT_EQ(song.size(), 1u);
    EXPECT_EQ(song[0].Kind, ResourceKind::HogEntry);
    EXPECT_EQ(song[0].Description, "Level song 1");
    EXPECT_EQ(song[0].Index, 0u);
}

} // namespace
} // namespace zev
