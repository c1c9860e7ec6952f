/*
 * Checks the logic behind a sound list display: row texts, categories, and copying, pasting and
 * deleting sounds as pairs. The pair tests share a fixture whose SoundSet points at two parallel
 * lists, one per rate, with the samples left in files on disk. A position must mean the same sound
 * in both lists, so pasting and deleting change both, and lists of unequal size are refused.
 */
#include "SoundFixtures.h"

#include "core/base/Error.h"
#include "core/sounds/SoundManagerLogic.h"

using namespace zev;
using namespace zev::test;

TEST(SoundRows, DurationIsMinutesSecondsAndHundredths)
{
    // Rounded to the nearest hundredth: 55 samples at 11025 Hz last 0.00499 s and show as .00,
    // while 56 last 0.00508 s and show as .01.
    struct Case {
        std::int64_t Length;
        int Rate;
        const char* Text;
    } cases[] = {
        {11025, 11025, "0:01.00"},  {22050, 22050, "0:01.00"}, {136048, 11025, "0:12.34"},
        {2722072, 22050, "2:03.45"}, {0, 11025, "0:00.00"},   {110, 11025, "0:00.01"},
        {55, 11025, "0:00.00"},     {56, 11025, "0:00.01"},   {22050 * 1000, 22050, "16:40.00"},
        {661500, 11025, "1:00.00"}, {661444, 11025, "0:59.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSoundLength(c.Length, c.Rate), c.Text) << c.Length << " at " << c.Rate;
}

TEST(SoundRows, RowTextHasFourColumns)
{
    auto s = Sound::CreateWithData("laser01", Bytes(11025, 1));
    EXPECT_EQ(SoundRowText(*s, 1, "Laser, level 1"), "Laser, level 1\t0:01.00\tlaser01\tR");
    EXPECT_EQ(SoundRowText(*s, 2, ""), "\t0:00.50\tlaser01\tR");
    // The R marks samples held in memory. Dropping them keeps the length, so the duration stays
    // and the last column becomes empty.
    s->Data.reset();
    EXPECT_EQ(SoundRowText(*s, 1, "x"), "x\t0:01.00\tlaser01\t");
}

TEST(SoundRows, PlayTime)
{
    // Unlike the sound length, the time is cut rather than rounded: 999 ms gives .99 and 9 ms
    // gives .00. A negative time shows as zero.
    const std::pair<std::int64_t, const char*> cases[] = {{0, "0:00.00"}, {1234, "0:01.23"}, {999, "0:00.99"}, {61005, "1:01.00"}, {9, "0:00.00"}, {-5, "0:00.00"}};
    for (auto [ms, text] : cases)
        EXPECT_EQ(FormatSoundPlayTime(ms), text) << ms;
}

TEST(SoundCategoriesTable, CaptionsAndLetters)
{
    const auto& c = SoundCategories();
    const char* captions[] = {"&Weapons", "E&nemies", "&Voices", "E&ffects", "D&oors", "&Hoard mode", "O&ther"};
    // Letters go with captions by position. The hoard category has 0 instead of a letter, and
    // filtering the main list by it gives nothing.
    const char letters[] = {'W', 'E', 'V', 'F', 'D', 0, '?'};
    for (std::size_t i = 0; i < c.size(); ++i) {
        EXPECT_STREQ(c[i].Caption, captions[i]);
        EXPECT_EQ(c[i].Letter, letters[i]);
        EXPECT_EQ(c[i].Hoard, i == HoardCategoryIndex);
    }
}

TEST(SoundCategoriesTable, FiltersByGroupLetterAndPairsHoardEntries)
{
    SoundRecords list;
    for (const char* n : {"laser01", "robot01", "laser02", "mystery"})
        list.push_back(Sound::CreateWithData(n, {}));
    auto groupOf = [](const Sound& s) { return s.Name.rfind("laser", 0) == 0 ? 'W' : s.Name == "robot01" ? 'E' : '?'; };
    EXPECT_EQ(SoundsInCategory(list, 0, groupOf), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(SoundsInCategory(list, 1, groupOf), (std::vector<std::size_t>{1}));
    EXPECT_EQ(SoundsInCategory(list, 6, groupOf), (std::vector<std::size_t>{3}));
    EXPECT_TRUE(SoundsInCategory(list, 4, groupOf).empty());
    EXPECT_EQ(SoundsInCategory(list, AllSoundsIndex, groupOf), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(SoundsInCategory(list, HoardCategoryIndex, groupOf).empty());
    // Hoard entries alternate between the rates. The seventh has no partner, so index 6 appears
    // for neither rate.
    EXPECT_EQ(HoardEntriesForRate(7, 1), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(HoardEntriesForRate(7, 2), (std::vector<std::size_t>{1, 3, 5}));
}

class SoundPairsTest : public ::testing::Test {
protected:
    TempDir Dir;
    SoundRecords L11, L22;
    SoundSet Set;

    void SetUp() override
    {
        // File-backed sounds a, b, c; their samples tell the rate and the sound apart.
        WriteBytes(Dir.File("s.s11"), MakeSoundFileBytes({{"a", Bytes(2, 11)}, {"b", Bytes(2, 12)}, {"c", Bytes(2, 13)}}));
        WriteBytes(Dir.File("s.s22"), MakeSoundFileBytes({{"a", Bytes(4, 21)}, {"b", Bytes(4, 22)}, {"c", Bytes(4, 23)}}));
        for (auto* l : {&L11, &L22})
            for (std::int32_t i = 0; i < 3; ++i) {
                // Built by hand without samples in memory, so reads go to the files. With equal
                // lengths the offset is the length times i: c lies at 4 in the first file and at 8
                // in the second.
                auto s = std::make_unique<Sound>();
                s->Name = std::string(1, static_cast<char>('a' + i));
                s->DiskName = SoundDiskName(s->Name);
                s->Length = l == &L11 ? 2 : 4;
                s->DataLength = s->Length;
                s->Offset = s->Length * i;
                l->push_back(std::move(s));
            }
        Set.List = {nullptr, &L11, &L22};
        // The sample area starts at 12 + 3 * 20 = 72. Slot 0 stays empty so that an index equals
        // the rate number.
        Set.Source = {SoundSource{}, SoundSource{Dir.File("s.s11"), 72}, SoundSource{Dir.File("s.s22"), 72}};
    }
    std::vector<std::string> Names(const SoundRecords& l)
    {
        std::vector<std::string> n;
        for (const auto& s : l)
            n.push_back(s->Name);
        return n;
    }
};

TEST_F(SoundPairsTest, CopyTakesBothRates)
{
    auto clip = CopySoundPairs(Set, {2, 0});
    ASSERT_EQ(clip.List11.size(), 2u);
    EXPECT_EQ(*clip.List11[0]->Data, Bytes(2, 13));
    EXPECT_EQ(*clip.List22[0]->Data, Bytes(4, 23));
    EXPECT_EQ(*clip.List22[1]->Data, Bytes(4, 21));
    EXPECT_EQ(clip.List22[1]->Offset, 0);
}

TEST_F(SoundPairsTest, PasteReplacesInPlaceAndAppendsNewNames)
{
    SoundRecords c11, c22;
    c11.push_back(Sound::CreateWithData("b", Bytes(3, 99)));
    c22.push_back(Sound::CreateWithData("b", Bytes(6, 98)));
    c11.push_back(Sound::CreateWithData("new", Bytes(1, 97)));
    c22.push_back(Sound::CreateWithData("new", Bytes(2, 96)));
    // Matching is by name: b keeps position 1 and gets new samples, while new goes to the end of
    // both lists, which keeps positions aligned.
    PasteSoundPairs(Set, c11, c22);
    EXPECT_EQ(Names(L11), (std::vector<std::string>{"a", "b", "c", "new"}));
    EXPECT_EQ(Names(L22), (std::vector<std::string>{"a", "b", "c", "new"}));
    EXPECT_EQ(*L11[1]->Data, Bytes(3, 99));
    EXPECT_EQ(*L22[1]->Data, Bytes(6, 98));
    EXPECT_EQ(L22[3]->Length, 2);
    // the clipboard keeps its own copies
    EXPECT_NE(c11[0].get(), L11[1].get());
    ASSERT_TRUE(c11[0]->HasData());
}

TEST_F(SoundPairsTest, DeleteRemovesPairsAndRefusesWhatIsNotThere)
{
    // Taken before the delete to show that the record itself survives and only its position moves,
    // from 2 to 0.
    const Sound* c22 = L22[2].get();
    DeleteSoundPairs(Set, {0, 1});
    EXPECT_EQ(Names(L11), (std::vector<std::string>{"c"}));
    EXPECT_EQ(L22[0].get(), c22);
    EXPECT_EQ(FindSoundPosition(L22, c22), 0u);
    EXPECT_FALSE(FindSoundPosition(L11, c22).has_value());
    L22.pop_back(); // the lists no longer match
    // The lists now hold one and zero sounds; the throw must come before either is touched, hence
    // the size check after it.
    EXPECT_THROW(DeleteSoundPairs(Set, {0}), Error);
    EXPECT_EQ(L11.size(), 1u);
    EXPECT_THROW(CopySoundPairs(Set, {0}), Error);
}
