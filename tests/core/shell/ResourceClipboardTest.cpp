/*
 * Checks that copied images, sounds and songs live on without the file they came from. Small PIG,
 * sound and HOG files are written into a temporary folder, read back as directories, copied, and
 * in several tests deleted before anything is pasted. A copy takes its samples or pixels from the
 * file unless the record holds a replacement, so the file has to exist while the copy is made. The
 * clipboard holds one kind of content at a time, and a new copy, even an empty or failed one,
 * drops the old content.
 */
#include "core/shell/ResourceClipboard.h"

#include "core/base/Error.h"
#include "core/hog/HogArchive.h"
#include "core/images/PigFile.h"
#include "core/sounds/SoundFile.h"
#include "core/music/TestSongs.h"

#include "common/TestSupport.h"

#include <filesystem>

using namespace zev;
using test::Bytes;

namespace {

// Appends the value with its lowest byte first, whatever the byte order of the machine: 2 becomes
// 2, 0, 0, 0.
void U32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PIG with two uncompressed bitmaps: "wall" 2 x 2 and "anim" frame 64, 1 x 3.
Bytes TinyPig()
{
    Bytes b = {'P', 'P', 'I', 'G'};
    U32(b, 2);
    U32(b, 2);
    // Appends one 18-byte header: a name padded with zeros to 8 bytes, six single bytes and a
    // 4-byte offset. The name may have at most 8 characters, because the loop writes into n
    // without checking.
    auto header = [&b](const char* name, std::uint8_t frame, std::uint8_t w, std::uint8_t h, std::uint32_t offset) {
        Bytes n(8, 0);
        for (std::size_t i = 0; name[i]; ++i)
            n[i] = static_cast<std::uint8_t>(name[i]);
        b.insert(b.end(), n.begin(), n.end());
        b.insert(b.end(), {frame, w, h, 0, 0, 0});
        U32(b, offset);
    };
    header("wall", 0, 2, 2, 0);
    header("anim", 64, 1, 3, 4);
    // The pixels of both bitmaps, one after the other. "wall" takes 2 x 2 = 4 bytes from offset 0
    // (1 to 4), so "anim" starts at offset 4 and takes 1 x 3 = 3 bytes (5, 6, 7), which the first
    // test expects back.
    b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7});
    return b;
}

// A sound file holding "laser" with the given samples.
Bytes TinySounds(const Bytes& samples)
{
    Bytes b = {'D', 'S', 'N', 'D'};
    U32(b, 1);
    U32(b, 1);
    b.insert(b.end(), {'l', 'a', 's', 'e', 'r', 0, 0, 0});
    // The sample count goes into the header twice, followed by offset 0, as the only sound starts
    // right where the sample data begins.
    U32(b, static_cast<std::uint32_t>(samples.size()));
    U32(b, static_cast<std::uint32_t>(samples.size()));
    U32(b, 0);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// Each test gets a new folder and an empty clipboard of its own, so no content carries over from
// one test to the next.
class ResourceClipboardTest : public ::testing::Test {
protected:
    test::TempDir Dir;
    CopiedResources Clip;
};

} // namespace

TEST_F(ResourceClipboardTest, CopiesOwnTheirDataAndOutliveTheirFile)
{
    const std::string pigPath = Dir.File("groupa.pig");
    test::WriteBytes(pigPath, TinyPig());
    PigContents pig = ReadPigFile(pigPath);
    const BitmapSource source(pigPath, pig.DataStart);
    pig.Bitmaps[0]->Data = Bytes{9, 9, 9, 9}; // a pending replacement is what gets copied
    // Selected against the order of the file, so that the paste shows which of the two orders is
    // kept.
    const Texture* selected[] = {pig.Bitmaps[1].get(), pig.Bitmaps[0].get()};
    Clip.CopyImages(selected, source);
    // From here on a paste can succeed only with bytes the clipboard holds itself.
    std::filesystem::remove(pigPath);

    EXPECT_EQ(Clip.ClipKind, ClipImages);
    EXPECT_TRUE(Clip.CanPaste(ClipImages));
    EXPECT_FALSE(Clip.CanPaste(ClipSounds));
    for (int round = 0; round < 2; ++round) { // the same content pastes any number of times
        TextureList pasted = Clip.PasteImages();
        ASSERT_EQ(pasted.size(), 2u);
        EXPECT_EQ(pasted[0]->Name, "anim"); // selection order
        EXPECT_EQ(pasted[0]->frame, 64);
        EXPECT_EQ(pasted[0]->Data, (Bytes{5, 6, 7}));
        EXPECT_EQ(pasted[1]->Data, (Bytes{9, 9, 9, 9}));
        EXPECT_EQ(pasted[1]->Offset, 0);
    }
    // Asking for another kind than the one copied gives empty lists and no exception.
    EXPECT_TRUE(Clip.PasteSounds().first.empty());
    EXPECT_TRUE(Clip.PasteSongs().empty());
}

TEST_F(ResourceClipboardTest, SoundsTravelInPairsAndANewCopyReplacesEverything)
{
    const std::string s11 = Dir.File("descent2.s11");
    const std::string s22 = Dir.File("descent2.s22");
    test::WriteBytes(s11, TinySounds({10, 11}));
    test::WriteBytes(s22, TinySounds({20, 21, 22, 23}));
    SoundDirectory d11 = ReadSoundDirectory(s11);
    SoundDirectory d22 = ReadSoundDirectory(s22);
    // One sound is a pair of records, one from each file. The two files hold different samples and
    // lengths, so mixed up lists would show.
    const std::pair<const Sound*, const Sound*> pair[] = {{d11.Sounds[0].get(), d22.Sounds[0].get()}};
    Clip.CopySounds(pair, {s11, d11.DataStart}, {s22, d22.DataStart});
    EXPECT_EQ(Clip.ClipKind, ClipSounds);
    // Both lists must have the same length, because the same index in each stands for the same
    // sound.
    ASSERT_EQ(Clip.ClipList22.size(), Clip.ClipList.size());
    auto [p11, p22] = Clip.PasteSounds();
    ASSERT_EQ(p11.size(), 1u);
    EXPECT_EQ(p11[0]->Data, (Bytes{10, 11}));
    EXPECT_EQ(p22[0]->Data, (Bytes{20, 21, 22, 23}));
    EXPECT_EQ(p22[0]->Name, "laser");

    // Copying images afterwards destroys both sound lists.
    const std::string pigPath = Dir.File("groupa.pig");
    test::WriteBytes(pigPath, TinyPig());
    PigContents pig = ReadPigFile(pigPath);
    const Texture* one[] = {pig.Bitmaps[0].get()};
    Clip.CopyImages(one, BitmapSource(pigPath, pig.DataStart));
    EXPECT_EQ(Clip.ClipKind, ClipImages);
    EXPECT_EQ(Clip.Count(), 1u);
    EXPECT_TRUE(Clip.ClipList22.empty());
    EXPECT_TRUE(Clip.PasteSounds().first.empty());
}

TEST_F(ResourceClipboardTest, ACopyWithNothingSelectedLeavesItEmpty)
{
    Clip.CopySongs({}, {});
    EXPECT_TRUE(Clip.Empty());
    const std::string pigPath = Dir.File("groupa.pig");
    test::WriteBytes(pigPath, TinyPig());
    PigContents pig = ReadPigFile(pigPath);
    const Texture* one[] = {pig.Bitmaps[0].get()};
    // Fills the clipboard first, so that the empty selection that follows has something to
    // discard.
    Clip.CopyImages(one, BitmapSource(pigPath, pig.DataStart));
    Clip.CopyImages({}, BitmapSource(pigPath, pig.DataStart));
    EXPECT_TRUE(Clip.Empty());
    EXPECT_EQ(Clip.ClipKind, ClipNone);
    EXPECT_FALSE(Clip.CanPaste(ClipImages));
}

TEST_F(ResourceClipboardTest, AFailedCopyLeavesItEmpty)
{
    const std::string pigPath = Dir.File("groupa.pig");
    test::WriteBytes(pigPath, TinyPig());
    PigContents pig = ReadPigFile(pigPath);
    const Texture* one[] = {pig.Bitmaps[0].get()};
    Clip.CopyImages(one, BitmapSource(pigPath, pig.DataStart));
    std::filesystem::remove(pigPath);
    // The record is still in memory, but its pixels were never loaded from the file, which is now
    // gone. The copy throws, and the content of the earlier successful copy must not survive it.
    EXPECT_THROW(Clip.CopyImages(one, BitmapSource(pigPath, pig.DataStart)), zev::Error);
    EXPECT_TRUE(Clip.Empty());
    EXPECT_EQ(Clip.ClipKind, ClipNone);
}

TEST_F(ResourceClipboardTest, SongsAreCopiedWithTheirSong)
{
    const Bytes hmp = test::MakeHmp({{0, test::HmpNoteLasting(7)}}, 7);
    const std::string hogPath = Dir.File("mission.hog");
    test::WriteBytes(hogPath, test::MakeHog({{"readme.txt", {1, 2}}, {"game01.hmp", hmp}}));
    HogArchive hog = ReadHogArchive(hogPath);
    // The archive has two entries, but only the .hmp one counts as a song.
    ASSERT_EQ(hog.Songs.size(), 1u);
    const Music* one[] = {hog.Songs[0].get()};
    Clip.CopySongs(one, hogPath);
    std::filesystem::remove(hogPath);
    EXPECT_EQ(Clip.ClipKind, ClipMusic);
    SongCopies pasted = Clip.PasteSongs();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->Name, "game01.hmp");
    EXPECT_TRUE(pasted[0]->HasReplacement());
    EXPECT_EQ(pasted[0]->LengthSeconds, 7u);

    // Concerns the clipboard that ResourceClipboard() returns, which is a different object from
    // the fixture's Clip.
    ClearResourceClipboard();
    EXPECT_TRUE(ResourceClipboard().Empty());
}
