/*
 * Exercises the sorted indexes over a list of bitmap records, and the copy, paste and delete
 * operations that must keep list and indexes in step. The name index is built from the list and
 * the description index from the name index; both point at records the list owns, so the list has
 * to outlive them. An animation, a run of frames numbered from 64, counts as one entry by
 * description but as separate records by name.
 */
#include "core/images/ImageLists.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// Gives the record Data of its own, filled with the frame number, so it counts as replaced and can
// be copied without a file. This is why the image sets below manage with an empty BitmapSource.
std::unique_ptr<Texture> Rec(std::string name, std::uint8_t frame, std::uint8_t type1 = 0, unsigned w = 8, unsigned h = 8)
{
    auto t = std::make_unique<Texture>();
    t->SetName(name);
    t->frame = frame;
    t->type1 = type1;
    t->SetSize(w, h);
    t->Data = Bytes(std::size_t{w} * h, static_cast<std::uint8_t>(frame));
    return t;
}

std::string Desc(const Texture& t) { return t.Name.rfind("door", 0) == 0 ? "Door" : "Thing"; }

std::vector<std::string> Keys(const TextureIndex& index)
{
    std::vector<std::string> out;
    for (const auto& e : index)
        out.push_back(e.Key);
    return out;
}

// Name keys end in a three-digit frame and are compared without regard to case. Description keys
// put the description first and leave the number out for animation frames, so 64, 65 and 66 share
// "Doordoor01" while the still keeps its own "Doordoor01000".
TEST(ImageListsTest, OrderingsAndKeyRules)
{
    TextureList list;
    list.push_back(Rec("rock", 0));
    list.push_back(Rec("door01", 65));
    list.push_back(Rec("door01", 64));
    list.push_back(Rec("door01", 66));
    list.push_back(Rec("Rock", 0)); // same key, other case: the later record stays
    list.push_back(Rec("door01", 0));
    TextureIndex byName = BuildByName(list);
    EXPECT_EQ(Keys(byName), (std::vector<std::string>{"door01000", "door01064", "door01065", "door01066", "rock000"}));
    EXPECT_EQ(byName[4].Object, list[4].get());
    EXPECT_EQ(byName.Find("DOOR01065"), 2);
    EXPECT_EQ(byName.Find("door01067"), -1);

    TextureIndex byDesc = BuildByDescription(byName, Desc);
    EXPECT_EQ(Keys(byDesc), (std::vector<std::string>{"Doordoor01", "Doordoor01000", "ThingRock000"}));
    // The backward walk leaves the first frame in the animation's entry.
    EXPECT_EQ(byDesc[0].Object->frame, 64);

    auto frames = AnimationFrames(byName, *list[2]);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2]->frame, 66);
    // A gap ends the animation.
    list.push_back(Rec("gap", 64));
    list.push_back(Rec("gap", 66));
    // Frame 65 is missing between the two records just added, so the walk from 64 stops at once
    // and 66 isn't reached.
    EXPECT_EQ(AnimationFrames(BuildByName(list), *list[list.size() - 2]).size(), 1u);

    auto things = RecordsOfCategory(byDesc, "T", [](const Texture& t) { return t.Name == "Rock" ? "T" : "D"; });
    ASSERT_EQ(things.size(), 1u);
    EXPECT_EQ(things[0]->Name, "Rock");
    // Every category at once: each entry of the description order once, frames left to their animation.
    const auto all = RecordsOfCategory(byDesc, AllCategories, [](const Texture&) { return std::string("D"); });
    ASSERT_EQ(all.size(), byDesc.Size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], byDesc[i].Object) << i;
}

TEST(ImageListsTest, AddingAllAtOnceEqualsAddingOneByOne)
{
    // Keys in several spellings, repeated, onto an index that already holds some of them.
    TextureList list;
    const char* names[] = {"b", "A", "c", "a", "B", "d", "C", "a", "e", "D"};
    for (const char* n : names)
        list.push_back(Rec(n, 0));
    TextureIndex single, bulk;
    std::vector<TextureIndex::Entry> later;
    for (std::size_t i = 0; i < list.size(); ++i) {
        single.Add(list[i]->Name, list[i].get());
        // Three entries go in singly and seven in bulk, so AddAll has to settle repeats both
        // against existing entries and within its own batch. In both the latest wins: of the three
        // spellings of "a", the one at position 7 stays.
        if (i < 3)
            bulk.Add(list[i]->Name, list[i].get());
        else
            later.push_back({list[i]->Name, list[i].get()});
    }
    bulk.AddAll(std::move(later));
    ASSERT_EQ(Keys(bulk), Keys(single));
    for (std::size_t i = 0; i < single.Size(); ++i)
        EXPECT_EQ(bulk[i].Object, single[i].Object) << single[i].Key;
}

TEST(ImageListsTest, RowTexts)
{
    // The columns are description, size, name and the marks T, S, A and R, separated by tabs.
    // Type1 bit 1 gives T and bit 2 gives S; R needs Data. A frame row shows the frame less 63, so
    // 66 reads "Frame 3", and empty columns keep their tabs.
    struct Case {
        std::uint8_t Frame, Type1;
        bool FrameRow, Replaced;
        const char* Text;
    } cases[] = {
        {0, 0, false, false, "Door\t64 x 32\tdoor01\t\t\t\t"},
        {64, 3, false, true, "Door\t64 x 32\tdoor01\tT\tS\tA\tR"},
        {64, 1, true, false, "  Frame 1\t\t\tT\t\t\t"},
        {66, 0, true, false, "  Frame 3\t\t\t\t\t\t"},
        {101, 0, true, false, "Door\t64 x 32\tdoor01\t\t\t\t"}, // beyond frame 100: the normal form
    };
    for (const auto& c : cases) {
        auto t = Rec("door01", c.Frame, c.Type1, 64, 32);
        if (!c.Replaced)
            t->Data.reset();
        std::string text = RowText(*t, c.FrameRow, Desc);
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(IsFrameRow(text), c.FrameRow && c.Frame <= 100);
    }
}

TEST(ImageListsTest, CopyPasteAndDelete)
{
    TextureList main;
    main.push_back(Rec("door01", 64));
    main.push_back(Rec("door01", 65));
    main.push_back(Rec("rock", 0));
    ImageSet pig{&main, BitmapSource(), {}, {}};
    // Copying relies on the indexes to find the other frames of an animation, so they are built
    // first.
    pig.Build(Desc);
    TextureList clip = CopyTextures(pig, {main[0].get(), main[2].get()});
    ASSERT_EQ(clip.size(), 3u); // the animation brings its frames
    EXPECT_EQ(clip[1]->frame, 65);
    // The pixels are duplicated, so the clipboard stays valid when the source records change or
    // go.
    EXPECT_NE(clip[0]->Data->data(), main[0]->Data->data());

    // Into a document that holds rock already (in another case) and nothing else.
    TextureList doc;
    doc.push_back(Rec("other", 0));
    doc.push_back(Rec("ROCK", 0));
    doc.push_back(Rec("last", 0));
    ImageSet pog{&doc, BitmapSource(), {}, {}};
    pog.Build(Desc);
    // The main list is passed so that each pasted record learns its position there as oldIndex:
    // rock is 2 and frame 65 is 1. A name already present is replaced in place; new ones are added
    // at the end.
    PasteTextures(pog, clip, main, Desc);
    ASSERT_EQ(doc.size(), 5u);
    EXPECT_EQ(doc[1]->Name, "rock"); // in the old one's place
    EXPECT_EQ(doc[1]->oldIndex, 2);
    EXPECT_EQ(doc[3]->Name, "door01");
    EXPECT_EQ(doc[4]->oldIndex, 1);
    EXPECT_EQ(Keys(pog.ByName), (std::vector<std::string>{"door01064", "door01065", "last000", "other000", "rock000"}));
    // Five records but four entries, because the two door frames share one.
    EXPECT_EQ(pog.ByDescription.Size(), 4u);

    // Delete the animation row and one still: every frame goes.
    DeleteTextures(pog, {doc[3].get(), doc[0].get()});
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]->Name, "rock");
    EXPECT_EQ(Keys(pog.ByName), (std::vector<std::string>{"last000", "rock000"}));
    EXPECT_EQ(pog.ByDescription.Size(), 2u);
}

} // namespace
} // namespace zev
