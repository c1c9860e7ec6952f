/*
 * Checks how a DSND sound file is parsed, loaded as a pair, copied and written back. The parsing
 * tests use bytes built in memory, so header fields can be damaged at known positions: a 12-byte
 * file header, 20 bytes per sound, then the samples. The loading tests write small 11 kHz and 22
 * kHz files to a temporary directory and look at what a MainSounds holds after success, refusal or
 * an exception. A record's offset counts from the start of the sample area, so samples still on
 * disk need both the record and its source.
 */
#include "SoundFixtures.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/SafeFileWriter.h"
#include "core/sounds/SoundFile.h"

#include <filesystem>

using namespace zev;
using namespace zev::test;

// The ending is cut by count, not by looking for a dot, so abc gives a11. A name shorter than two
// characters is replaced whole: a gives 11. A path already ending in 11 maps to itself.
TEST(SoundPartnerPath, ReplacesTheLastTwoCharactersWhateverTheyAre)
{
    const std::pair<const char*, const char*> cases[] = {
        {"sounds.s22", "sounds.s11"}, {"abc", "a11"}, {"/g/DESCENT2.S22", "/g/DESCENT2.S11"},
        {"/g/x.s11", "/g/x.s11"},     {"a", "11"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(SoundPartnerPath(in), out) << in;
}

TEST(SoundDirectory, ReadsNamesLengthsAndTheDataStart)
{
    // The sample area starts at 12 + 3 * 20 = 72, and eightchr begins at offset 5, right after the
    // five samples of abcd. Its eight characters fill the name field and leave no room for a NUL,
    // so the name must end with the field.
    Bytes file = MakeSoundFileBytes({{"abcd", Ramp(5)}, {"eightchr", Ramp(3)}, {"x", {}}});
    // A name field may hold bytes after its NUL; they are kept as stored but are not part of the name.
    file[12 + 40 + 2] = 'Q';
    auto dir = ParseSoundDirectory(file, file.size(), "t.s22");
    ASSERT_EQ(dir.Sounds.size(), 3u);
    EXPECT_EQ(dir.DataStart, 12 + 60);
    EXPECT_EQ(dir.Sounds[0]->Name, "abcd");
    EXPECT_EQ(dir.Sounds[1]->Name, "eightchr");
    EXPECT_EQ(dir.Sounds[2]->Name, "x");
    EXPECT_EQ(dir.Sounds[2]->DiskName[2], 'Q');
    EXPECT_EQ(dir.Sounds[1]->Length, 3);
    EXPECT_EQ(dir.Sounds[1]->Offset, 5);
    EXPECT_FALSE(dir.Sounds[0]->HasData());
}

TEST(SoundDirectory, EmptyFileHasDataStartTwelve)
{
    Bytes file = MakeSoundFileBytes({});
    auto dir = ParseSoundDirectory(file, file.size(), "t.s22");
    EXPECT_TRUE(dir.Sounds.empty());
    EXPECT_EQ(dir.DataStart, 12);
}

TEST(SoundDirectory, RefusesImpossibleTables)
{
    // The count is a little-endian 32-bit value at byte 8. The file has 12 + 20 + 4 = 36 bytes,
    // while three headers would need 72, so that case already fails on the headers.
    auto withCount = [](std::int32_t n) {
        Bytes b = MakeSoundFileBytes({{"a", Ramp(4)}});
        b[8] = static_cast<std::uint8_t>(n);
        b[9] = static_cast<std::uint8_t>(n >> 8);
        b[10] = static_cast<std::uint8_t>(n >> 16);
        b[11] = static_cast<std::uint8_t>(n >> 24);
        return b;
    };
    // The only sound header starts at byte 12, with its length at 20 and its offset at 28. A
    // length of 5, or an offset of 1 with length 4, reaches one byte beyond the samples. The
    // message gives the header's position, not the field's.
    auto withField = [](std::size_t at, std::int32_t v) {
        Bytes b = MakeSoundFileBytes({{"a", Ramp(4)}});
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* What;
        Bytes File;
        const char* Message;
    } cases[] = {
        {"negative count", withCount(-1), "t.s22: negative sound count -1 (offset 8)"},
        {"count beyond the file", withCount(3), "t.s22: the headers of 3 sounds run past the end of the file (offset 8)"},
        {"samples past the end", withField(20, 5), "t.s22: the 5 samples of sound a run past the end of the file (offset 12)"},
        {"negative length", withField(20, -2), "t.s22: sound a has a negative length (-2) (offset 12)"},
        {"negative offset", withField(28, -1), "t.s22: sound a has a negative offset (-1) (offset 12)"},
        {"offset past the end", withField(28, 1), "t.s22: the 4 samples of sound a run past the end of the file (offset 12)"},
        {"no signature", ToBytes(std::string("DSNX\1\0\0\0\0\0\0\0", 12)), "t.s22: not a sound file (no DSND signature) (offset 0)"},
        {"short header", ToBytes("DSND\1\0\0"), nullptr},
    };
    for (const auto& c : cases) {
        try {
            ParseSoundDirectory(c.File, c.File.size(), "t.s22");
            ADD_FAILURE() << c.What << ": accepted";
        } catch (const FormatError& e) {
            if (c.Message) {
                EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
            }
        }
    }
}

class MainSoundsTest : public ::testing::Test {
protected:
    TempDir Dir;
    RecordingMessages Rec;
    ScopedMessages Guard{Rec};

    // Sound i has 3 + i samples at 11 kHz and twice as many at 22 kHz, both starting from the
    // value i, so length and first sample tell sounds and rates apart.
    void WritePair(const std::string& base, std::size_t n)
    {
        std::vector<SoundSpec> s11, s22;
        for (std::size_t i = 0; i < n; ++i) {
            s11.push_back({"snd" + std::to_string(i), Ramp(3 + i, static_cast<std::uint8_t>(i))});
            s22.push_back({"snd" + std::to_string(i), Ramp(6 + 2 * i, static_cast<std::uint8_t>(i))});
        }
        WriteBytes(Dir.File(base + ".s11"), MakeSoundFileBytes(s11));
        WriteBytes(Dir.File(base + ".s22"), MakeSoundFileBytes(s22));
    }
};

TEST_F(MainSoundsTest, LoadsBothListsAndDataStarts)
{
    WritePair("sounds", 2);
    MainSounds m;
    // Set beforehand so that the later check shows loading clears it.
    m.SoundsChanged = true;
    auto r = LoadMainSoundFiles(Dir.File("sounds.s22"), m);
    ASSERT_EQ(r.Result, SoundLoadResult::Loaded);
    EXPECT_EQ(m.SoundPath[1], Dir.File("sounds.s11"));
    EXPECT_EQ(m.SoundPath[2], Dir.File("sounds.s22"));
    ASSERT_EQ(m.SoundList[1].size(), 2u);
    ASSERT_EQ(m.SoundList[2].size(), 2u);
    EXPECT_EQ(m.SoundDataStart[1], 52);
    EXPECT_EQ(m.SoundList[2][1]->Length, 8);
    EXPECT_FALSE(m.SoundsChanged);
    EXPECT_TRUE(m.PairLoaded);
    EXPECT_EQ(m.GameDir, Dir.Path() + "/");
    EXPECT_EQ(ReadSoundSamples(*m.SoundList[1][1], m.Source(1)), Ramp(4, 1));
    EXPECT_TRUE(Rec.Items.empty());
}

TEST_F(MainSoundsTest, MissingPartnerKeepsTheOldListsButTheyCountAsNotLoaded)
{
    WritePair("sounds", 2);
    MainSounds m;
    LoadMainSoundFiles(Dir.File("sounds.s22"), m);
    WriteBytes(Dir.File("other.s22"), MakeSoundFileBytes({{"z", Ramp(2)}}));
    // The partner is looked for beside the chosen file, under the name ending in 11. Paths and
    // lists stay those of the first pair, so PairLoaded tells that the last load failed.
    auto r = LoadMainSoundFiles(Dir.File("other.s22"), m);
    EXPECT_EQ(r.Result, SoundLoadResult::PartnerMissing);
    EXPECT_EQ(r.Warning, "Sound file " + Dir.File("other.s11") + " missing!");
    EXPECT_FALSE(m.PairLoaded);
    EXPECT_EQ(m.SoundList[2].size(), 2u);
    EXPECT_EQ(m.SoundPath[2], Dir.File("sounds.s22"));
}

TEST_F(MainSoundsTest, CountsOf400And401)
{
    // The limit is 400 sounds. The headers are zero-filled, so the sounds are empty and 12 + 20 *
    // n bytes make a complete file; only the count can cause a refusal. It comes as a result and a
    // message, not an exception.
    for (std::int32_t n : {400, 401}) {
        Bytes b = MakeSoundFileBytes({});
        b[8] = static_cast<std::uint8_t>(n);
        b[9] = static_cast<std::uint8_t>(n >> 8);
        b.resize(12 + 20 * static_cast<std::size_t>(n), 0);
        WriteBytes(Dir.File("c.s22"), b);
        WriteBytes(Dir.File("c.s11"), b);
        Rec.Clear();
        MainSounds m;
        auto r = LoadMainSoundFiles(Dir.File("c.s22"), m);
        if (n == 400) {
            EXPECT_EQ(r.Result, SoundLoadResult::Loaded);
            EXPECT_EQ(m.SoundList[2].size(), 400u);
        } else {
            EXPECT_EQ(r.Result, SoundLoadResult::NotSoundFile);
            EXPECT_EQ(Rec.Texts(), std::vector<std::string>{"IsSndFile: num"});
        }
    }
}

TEST_F(MainSoundsTest, ABrokenPartnerChangesNothing)
{
    WritePair("sounds", 2);
    MainSounds m;
    LoadMainSoundFiles(Dir.File("sounds.s22"), m);
    // The new pair has three sounds against the two already loaded, and its 22 kHz file is intact:
    // had list 2 been replaced before the partner was parsed, it would show three.
    WritePair("bad", 3);
    Bytes b = ReadBytes(Dir.File("bad.s11"));
    b.resize(b.size() - 1); // the last sound's samples now pass the end
    WriteBytes(Dir.File("bad.s11"), b);
    EXPECT_THROW(LoadMainSoundFiles(Dir.File("bad.s22"), m), FormatError);
    EXPECT_EQ(m.SoundList[1].size(), 2u);
    EXPECT_EQ(m.SoundList[2].size(), 2u);
    EXPECT_EQ(m.SoundPath[1], Dir.File("sounds.s11"));
}

TEST_F(MainSoundsTest, ACopyOutlivesItsFile)
{
    WritePair("sounds", 1);
    MainSounds m;
    LoadMainSoundFiles(Dir.File("sounds.s22"), m);
    // The copy takes the samples into memory, which is why its offset becomes 0 and an empty
    // source is enough to read it once the file is gone.
    auto copy = Sound::CreateCopy(*m.SoundList[2][0], m.Source(2));
    std::filesystem::remove(Dir.File("sounds.s22"));
    ASSERT_TRUE(copy->HasData());
    EXPECT_EQ(*copy->Data, Ramp(6));
    EXPECT_EQ(copy->Offset, 0);
    EXPECT_EQ(copy->Name, "snd0");
    EXPECT_EQ(ReadSoundSamples(*copy, SoundSource{}), Ramp(6));
}

TEST_F(MainSoundsTest, SavingAnUnchangedListGivesTheSameBytes)
{
    WritePair("sounds", 3);
    MainSounds m;
    LoadMainSoundFiles(Dir.File("sounds.s22"), m);
    SaveSoundFile(m.SoundList[2], m.Source(2), Dir.File("again.s22"));
    EXPECT_EQ(ReadBytes(Dir.File("again.s22")), ReadBytes(Dir.File("sounds.s22")));
}

TEST(HoardSounds, ComeInNamedPairsWithOffsetsFromTheirBase)
{
    ByteWriter w;
    w.Fill(0xEE, 10); // stands for the bitmaps before the sound area
    // Each entry is a 32-bit length followed by that many samples. With base 10 the first samples
    // start at byte 14, offset 4; the second length sits at 15 and its samples at 19, offset 9.
    for (std::uint32_t k = 0; k < 7; ++k) {
        w.U32(k + 1);
        w.Fill(static_cast<std::uint8_t>(k), k + 1);
    }
    ByteReader r(w.Buffer, "hoard.ham");
    SoundRecords list = ReadHoardSounds(r, 10);
    // Names advance every second entry, one per rate, so the seventh entry has a name but no
    // partner.
    const char* names[] = {"hoard001", "hoard001", "hoard002", "hoard002", "hoard003", "hoard003", "hoard004"};
    ASSERT_EQ(list.size(), 7u);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(list[k]->Name, names[k]);
        EXPECT_EQ(list[k]->Length, static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(list[k]->DataLength, list[k]->Length);
    }
    EXPECT_EQ(list[0]->Offset, 4);
    EXPECT_EQ(list[1]->Offset, 4 + 1 + 4);
    EXPECT_EQ(SoundNameOf(list[6]->DiskName), "hoard004");
}

TEST(HoardSounds, SamplesPastTheEndAreAnError)
{
    ByteWriter w;
    w.U32(100);
    w.Fill(0, 10);
    ByteReader r(w.Buffer, "hoard.ham");
    try {
        Sound::CreateHoard("hoard001", 0, r);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "hoard.ham: hoard sound hoard001 of 100 samples runs past the end of the file (offset 0)");
    }
}

// The patch applier's way of writing: each sound from the main file or from another one (the
// patch), runs of neighbours copied by the kernel where it can and read and written where it
// refuses (the fault hook), the same bytes either way.
TEST(SoundFileWrite, SoundsFromTwoFilesAreTheSameWithAndWithoutTheKernelsCopy)
{
    // Turns the hook off on every way out of the test, an exception included, so that later tests
    // do not inherit it.
    struct KernelCopyOn {
        ~KernelCopyOn() { SafeFileWriter::RefuseKernelCopy(false); }
    } on;
    TempDir dir;
    const std::size_t big = 70000; // long enough to be worth a call of its own
    WriteBytes(dir.File("main.s22"),
               MakeSoundFileBytes({{"a", Ramp(big)}, {"b", Ramp(big, 7)}, {"c", Ramp(100, 9)}, {"d", Ramp(big, 3)}}));
    WriteBytes(dir.File("patch.s22"), MakeSoundFileBytes({{"x", Ramp(5, 1)}, {"b", Bytes(big + 5, 42)}}));
    const Bytes expected = MakeSoundFileBytes(
        {{"a", Ramp(big)}, {"b", Bytes(big + 5, 42)}, {"c", Ramp(100, 9)}, {"d", Ramp(big, 3)}});
    for (const bool refuse : {false, true}) {
        SafeFileWriter::RefuseKernelCopy(refuse);
        // Read anew in each pass because the pass overwrites record 1.
        SoundDirectory mainDir = ReadSoundDirectory(dir.File("main.s22"));
        const SoundDirectory patchDir = ReadSoundDirectory(dir.File("patch.s22"));
        const SoundSource mainSource{dir.File("main.s22"), mainDir.DataStart};
        const SoundSource patchSource{dir.File("patch.s22"), patchDir.DataStart};
        *mainDir.Sounds[1] = *patchDir.Sounds[1];
        // Laid out after the swap: b now has 70005 samples, so c and d move 5 bytes further in the
        // output. Record 1 carries an offset into the patch file, so the picker below must name
        // the patch as its source.
        const SoundFileLayout layout = LayOutSoundFile(mainDir.Sounds, "out.s22");
        const std::uint64_t before = SafeFileWriter::KernelCopiedBytes();
        {
            SafeFileWriter out(dir.File("out.s22"));
            WriteSoundFile(mainDir.Sounds, [&](std::size_t i) -> const SoundSource& { return i == 1 ? patchSource : mainSource; },
                           layout, out);
            out.Commit();
        }
        EXPECT_EQ(ReadBytes(dir.File("out.s22")), expected) << (refuse ? "refused" : "kernel");
        if (refuse) { // (a file system may refuse too, so the kernel's share is not asserted)
            EXPECT_EQ(SafeFileWriter::KernelCopiedBytes(), before);
        }
    }
}
