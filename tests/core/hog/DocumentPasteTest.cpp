#include "core/hog/DocumentPaste.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

std::unique_ptr<Texture> Bitmap(const char* name, std::uint8_t frame, std::uint8_t fill)
{
    auto t = std::make_unique<Texture>();
    t->SetName(name);
    t->frame = frame;
    t->SetSize(2, 2);
    t->Data = Bytes(4, fill);
    return t;
}

TEST(DocumentPaste, CopiesReplaceTheSameNameAndFrameAtTheEndAndFindTheirMainPigPlace)
{
    TextureList mainPig;
    mainPig.push_back(Bitmap("rock", 0, 0));
    mainPig.push_back(Bitmap("door", 64, 0));
    mainPig.push_back(Bitmap("door", 65, 0));

    TextureList doc;
    doc.push_back(Bitmap("door", 65, 1));
    doc.push_back(Bitmap("door", 64, 1));
    doc.push_back(Bitmap("sky", 0, 1));

    auto clip = [] {
        TextureList list;
        list.push_back(Bitmap("door", 64, 7));
        list.push_back(Bitmap("new", 0, 8));
        return list;
    };
    PasteDocumentBitmaps(doc, clip(), &mainPig);
    PasteDocumentBitmaps(doc, clip(), &mainPig); // twice: still one copy of each
    ASSERT_EQ(doc.size(), 4u);
    EXPECT_EQ(doc[0]->Key(), "door065");
    EXPECT_EQ(doc[1]->Key(), "sky000");
    EXPECT_EQ(doc[2]->Key(), "door064");
    EXPECT_EQ(doc[2]->oldIndex, 1);
    EXPECT_EQ(*doc[2]->Data, Bytes(4, 7));
    EXPECT_EQ(doc[3]->Key(), "new000");
    EXPECT_EQ(doc[3]->oldIndex, 0); // not in the main PIG

    // A patch document's image list keeps the index the clipboard record had.
    TextureList images;
    TextureList one = clip();
    one[0]->oldIndex = 5;
    PasteDocumentBitmaps(images, std::move(one), nullptr);
    EXPECT_EQ(images[0]->oldIndex, 5);
}

// Records are found by key, not by a search per record: two records of one name and frame in the
// document are replaced one per paste in their order; the main PIG's first of a stored name wins;
// the stored name, not the shown one, is compared with the main PIG.
TEST(DocumentPaste, RecordsOfOneKeyAreReplacedInTheirOrder)
{
    TextureList mainPig;
    for (int i = 0; i < 300; ++i)
        mainPig.push_back(Bitmap(("m" + std::to_string(i)).c_str(), 0, 0));
    mainPig.push_back(Bitmap("m7", 0, 1)); // a later record of a stored name
    mainPig[10]->DiskName[5] = 'x';        // "m10" shown, "m10\0\0x.." stored: no match below

    TextureList doc;
    doc.push_back(Bitmap("twin", 0, 1));
    doc.push_back(Bitmap("other", 0, 2));
    doc.push_back(Bitmap("twin", 0, 3));
    auto one = [](const char* name, std::uint8_t fill) {
        TextureList list;
        list.push_back(Bitmap(name, 0, fill));
        return list;
    };
    PasteDocumentBitmaps(doc, one("twin", 8), &mainPig);
    ASSERT_EQ(doc.size(), 3u);
    EXPECT_EQ(*doc[0]->Data, Bytes(4, 2));
    EXPECT_EQ(*doc[1]->Data, Bytes(4, 3)); // the second twin is now the first
    EXPECT_EQ(*doc[2]->Data, Bytes(4, 8));
    PasteDocumentBitmaps(doc, one("twin", 9), &mainPig);
    ASSERT_EQ(doc.size(), 3u);
    EXPECT_EQ(*doc[1]->Data, Bytes(4, 8));
    EXPECT_EQ(*doc[2]->Data, Bytes(4, 9));

    TextureList many;
    for (int i = 299; i >= 0; --i)
        many.push_back(Bitmap(("m" + std::to_string(i)).c_str(), 0, 5));
    PasteDocumentBitmaps(doc, std::move(many), &mainPig);
    ASSERT_EQ(doc.size(), 303u);
    for (std::size_t k = 3; k < doc.size(); ++k) {
        const int i = 302 - static_cast<int>(k);
        EXPECT_EQ(doc[k]->oldIndex, i == 10 ? 0 : i) << doc[k]->Name;
    }
}

TEST(DocumentPaste, APogPasteChangesTheDocument)
{
    TextureList mainPig;
    mainPig.push_back(Bitmap("rock", 0, 0));
    PogDocument doc;
    doc.MarkSaved("a.pog");
    TextureList clip;
    clip.push_back(Bitmap("rock", 0, 3));
    PastePogBitmaps(doc, std::move(clip), mainPig);
    EXPECT_TRUE(doc.Modified());
    ASSERT_EQ(doc.PogBitmaps.size(), 1u);
    EXPECT_EQ(doc.PogBitmaps[0]->oldIndex, 0);
    EXPECT_EQ(*doc.PogBitmaps[0]->Data, Bytes(4, 3));
}

} // namespace
} // namespace zev
