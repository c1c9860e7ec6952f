#include "core/hog/DocumentPaste.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

std::unique_ptr<TTexture> Bitmap(const char* name, std::uint8_t frame, std::uint8_t fill)
{
    auto t = std::make_unique<TTexture>();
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
