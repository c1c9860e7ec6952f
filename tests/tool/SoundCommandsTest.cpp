// zevtool sound ... and patch ..., run as a program.
#include "common/TestSupport.h"

#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"
#include "core/sounds/Wav.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <tuple>

using namespace zev;
using namespace zev::test;

namespace {

RunResult Tool(const std::vector<std::string>& args) { return test::RunTool(args); }

// Gives each test its own temporary directory filled by the `sample` command, so a test may change
// or damage the pair without touching another's. A fatal failure in SetUp keeps the test body from
// running on missing data.
class SoundCommandsTest : public ::testing::Test {
protected:
    TempDir Dir;
    void SetUp() override { ASSERT_EQ(Tool({"sample", Dir.Path()}).Status, 0); }
    std::string S22() const { return Dir.File("descent2.s22"); }
};

} // namespace

TEST_F(SoundCommandsTest, SampleDataIsAValidPairAndPatch)
{
    auto d11 = ReadSoundDirectory(Dir.File("descent2.s11"));
    auto d22 = ReadSoundDirectory(S22());
    ASSERT_EQ(d11.Sounds.size(), d22.Sounds.size());
    ASSERT_GE(d11.Sounds.size(), 6u);
    // The two lists are compared position by position: the same name at the same index, and twice
    // as many samples at 22 kHz as at 11 kHz. The size check above has to be fatal, or the index
    // could run past the end of d22.
    for (std::size_t i = 0; i < d11.Sounds.size(); ++i) {
        EXPECT_EQ(d11.Sounds[i]->Name, d22.Sounds[i]->Name);
        EXPECT_EQ(2 * d11.Sounds[i]->Length, d22.Sounds[i]->Length) << d11.Sounds[i]->Name;
    }
    PatchDocument doc;
    doc.SetFileName(Dir.File("sample.zev"));
    LoadPatchFile(doc);
    // Index 1 of PatchSounds holds the 11 kHz sounds and index 2 the 22 kHz ones.
    EXPECT_EQ(doc.PatchSounds[1].size(), 2u);
    // every sample name is in the description tables, and every category has a sound
    InstallDescriptionData(CompileDescriptionText(ZEV_FIXTURES_DIR "/../../data/descriptions"));
    // Collects the group of every sample sound, so that one search per letter shows whether a
    // category was left without a sound.
    std::string groups;
    for (const auto& s : d22.Sounds) {
        EXPECT_NE(LookupSoundDesc(s->Name), 0) << s->Name;
        groups += SoundGroupOf(s->Name);
    }
    for (char letter : std::string("WEVFD?"))
        EXPECT_NE(groups.find(letter), std::string::npos) << letter;
    // The installed tables outlive this test, so empty ones are put back for the tests that run
    // after it in the same process. The checks in between are EXPECTs, which do not return early
    // and skip this.
    InstallDescriptionData(DescriptionData{});
    if (!RealDataDir().empty()) {
        // every sample name is a real Descent II sound name
        auto real = ReadSoundDirectory(RealDataFile("DESCENT2.S22"));
        for (const auto& s : d22.Sounds) {
            // A linear search by name is enough here; the order and position of the sample sounds
            // need not match the real file.
            bool known = false;
            for (const auto& r : real.Sounds)
                known = known || r->Name == s->Name;
            EXPECT_TRUE(known) << s->Name;
        }
    }
}

TEST_F(SoundCommandsTest, ReplaceVolumeAndRebuild)
{
    // a 16-bit stereo WAV at 44.1 kHz made by our own writer's layout
    const std::string wav = Dir.File("in.wav");
    {
        // 4410 frames of 4 bytes, a tenth of a second, all zero. Zero is silence in signed 16-bit
        // samples, while in the unsigned 8-bit samples of a sound file silence is 128.
        Bytes data(4 * 4410, 0);
        Bytes img = BuildWavImage(Bytes(10, 128), 2);
        img[22] = 2;                                      // channels
        // 44100 is 0xAC44, stored lowest byte first.
        img[24] = 0x44; img[25] = 0xAC; img[26] = 0; img[27] = 0; // 44100
        img[32] = 4;                                      // block size
        img[34] = 16;                                     // bits
        // Cuts the image off just before its data size at offset 40, which also drops the ten
        // samples it was built with. The new size and data are then appended.
        img.resize(40);
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            img.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        img.insert(img.end(), data.begin(), data.end());
        WriteBytes(wav, img);
    }
    const Bytes before = ReadBytes(S22());
    // Only the .s22 name is given, yet both members are written: new.s11 is read back below.
    auto r = Tool({"sound", "replace", S22(), "plasma", wav, "-o", Dir.File("new.s22")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // 4410 frames at 44.1 kHz become 4410 / 2 = 2205 at 22 kHz and 4410 / 4 = 1102.5, cut to 1102,
    // at 11 kHz.
    EXPECT_NE(r.Out.find("plasma: 1102 samples at 11025 Hz, 2205 at 22050 Hz"), std::string::npos) << r.Out;
    // With -o the source must stay byte for byte as it was.
    EXPECT_EQ(ReadBytes(S22()), before);
    auto d = ReadSoundDirectory(Dir.File("new.s11"));
    bool found = false;
    for (const auto& s : d.Sounds)
        if (s->Name == "plasma") {
            found = true;
            EXPECT_EQ(s->Length, 1102);
            // Silence in has to come out as silence, 1102 bytes of 128, which also shows that the
            // samples are found at the offset the new directory gives.
            EXPECT_EQ(ReadSoundSamples(*s, Dir.File("new.s11"), d.DataStart), Bytes(1102, 128));
        }
    EXPECT_TRUE(found);

    // Without -o the command works on the pair in place. 300 is the highest percentage it accepts;
    // the Errors test has 301 refused.
    r = Tool({"sound", "volume", S22(), "laser01", "300", "--rate", "11"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(ReadBytes(S22()), before); // only the 11 kHz member changed
    // Rebuilding a pair must reproduce both files exactly, including the 11 kHz member as the
    // volume command just left it, so the copy is compared with the current descent2.s11.
    ASSERT_EQ(Tool({"sound", "rebuild", S22(), Dir.File("copy.s22")}).Status, 0);
    EXPECT_EQ(ReadBytes(Dir.File("copy.s22")), before);
    EXPECT_EQ(ReadBytes(Dir.File("copy.s11")), ReadBytes(Dir.File("descent2.s11")));
}

namespace {

// 0.2 s of 44.1 kHz 16-bit stereo: the left channel silent, the right a 1 kHz tone at `level`.
Bytes RightChannelToneWav(double level)
{
    Bytes data;
    for (int i = 0; i < 8820; ++i) {
        // One cycle lasts 44.1 frames. At level 0.5 the peak is about 16383, and at 1.0 it comes
        // close to 32767 without overflowing the 16-bit type.
        const auto v = static_cast<std::int16_t>(std::lround(level * 32767.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0)));
        // One frame: two zero bytes for the left channel, then the right sample, low byte first. A
        // negative value keeps its two's complement bytes, so -2 is stored as FE FF.
        data.insert(data.end(), {0, 0, static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)});
    }
    // Only the header of an empty sound is wanted. Its fields are overwritten for 44.1 kHz 16-bit
    // stereo, and its data size is cut off at 40 and written anew.
    Bytes img = BuildWavImage(Bytes{}, 2);
    img[22] = 2;
    img[24] = 0x44; img[25] = 0xAC; img[26] = 0; img[27] = 0;
    img[28] = 0x10; img[29] = 0xB1; img[30] = 0x02; img[31] = 0; // 176400 bytes a second
    img[32] = 4;
    img[34] = 16;
    img.resize(40);
    const auto n = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i)
        img.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    img.insert(img.end(), data.begin(), data.end());
    return img;
}

// Reads the directory afresh from the given file, so the samples come from what the command wrote.
// A name that is not there gives an empty result, not an error.
Bytes SamplesOf(const std::string& soundFile, const std::string& name)
{
    const SoundDirectory d = ReadSoundDirectory(soundFile);
    for (const auto& s : d.Sounds)
        if (s->Name == name)
            return ReadSoundSamples(*s, soundFile, d.DataStart);
    return {};
}

// Exactly 128 counts as silent, with no tolerance. An empty buffer passes too, since all_of holds
// for an empty range.
bool Silent(const Bytes& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](std::uint8_t b) { return b == 128; });
}

} // namespace

// A WAV whose sound is all in its right channel: the classic conversion (the default) hears the
// left one only, silence; the high-quality one mixes both in. Classic asked for by name is the default.
TEST_F(SoundCommandsTest, ReplaceConvertsClassicByDefaultAndQualityWhenAsked)
{
    WriteBytes(Dir.File("right.wav"), RightChannelToneWav(0.5));
    struct Case {
        std::vector<std::string> Options;
        const char* Out;
        bool Silent;
    } cases[] = {{{}, "default", true}, {{"--convert", "classic"}, "classic", true}, {{"--convert", "quality"}, "quality", false}};
    // Each case writes a pair named after its label, so all three results stand side by side for
    // the comparison after the loop.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"sound", "replace", S22(), "plasma", Dir.File("right.wav"), "-o", Dir.File(std::string(c.Out) + ".s22")};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        auto r = Tool(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        // 8820 frames give 8820 / 4 = 2205 and 8820 / 2 = 4410 samples. The lengths do not depend
        // on the conversion chosen.
        EXPECT_NE(r.Out.find("plasma: 2205 samples at 11025 Hz, 4410 at 22050 Hz"), std::string::npos) << r.Out;
        EXPECT_EQ(r.Err, "");
        for (const char* member : {".s11", ".s22"})
            EXPECT_EQ(Silent(SamplesOf(Dir.File(c.Out + std::string(member)), "plasma")), c.Silent) << c.Out << member;
    }
    // Silence alone would not prove that the default is classic, so the complete files are
    // compared as well.
    EXPECT_EQ(ReadBytes(Dir.File("classic.s22")), ReadBytes(Dir.File("default.s22")));
    EXPECT_EQ(ReadBytes(Dir.File("classic.s11")), ReadBytes(Dir.File("default.s11")));
}

// Raised past full scale, the new sound is held there and the command says so, still writing it.
TEST_F(SoundCommandsTest, AQualityReplacementRaisedPastFullScaleWarns)
{
    // The tone fills the right channel to full scale. Mixed with the silent left one it peaks at
    // half of that, and 400 % of a half is the 200 % the warning names.
    WriteBytes(Dir.File("right.wav"), RightChannelToneWav(1.0));
    auto r = Tool({"sound", "replace", S22(), "plasma", Dir.File("right.wav"), "--convert", "quality", "--volume", "400",
                   "-o", Dir.File("loud.s22")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find("warning: right.wav: the sound peaks at 200 % of full scale after the volume change to 400 %; "),
              std::string::npos)
        << r.Err;
    // Samples beyond the range must stop at 0 or 255. If they wrapped round instead, few would sit
    // at exactly those two values.
    const Bytes loud = SamplesOf(Dir.File("loud.s22"), "plasma");
    // A tone at twice full scale is held at the top and the bottom for about two thirds of the time.
    const auto tops = std::count(loud.begin(), loud.end(), 255), bottoms = std::count(loud.begin(), loud.end(), 0);
    // A sine doubled in height passes full scale from 30 to 150 degrees of each half cycle, two
    // thirds of it. Of 4410 samples about 2940 are held, some 1470 on each side, so 1300 leaves
    // room for the resampling.
    EXPECT_GT(tops, 1300);
    EXPECT_GT(bottoms, 1300);
    // The tone is symmetrical about the middle, so a large difference would mean that it was
    // shifted or that one side is held differently.
    EXPECT_LT(std::abs(tops - bottoms), 50);
}

// NAME=WAV puts a sound made anew from the WAV file into the patch, converted as `sound replace`
// converts it; the pair itself is left alone.
TEST_F(SoundCommandsTest, PatchMakeTakesASoundFromAWavFileWithEitherConversion)
{
    WriteBytes(Dir.File("right.wav"), RightChannelToneWav(0.5));
    const Bytes before = ReadBytes(S22());
    for (const char* method : {"classic", "quality"}) {
        SCOPED_TRACE(method);
        const std::string zev = Dir.File(std::string(method) + ".zev");
        // The two forms are mixed on purpose: robot01 is taken from the pair as it is, and plasma
        // is made from the WAV file.
        auto r = Tool({"patch", "make", zev, S22(), "robot01", "plasma=" + Dir.File("right.wav"), "--convert", method});
        ASSERT_EQ(r.Status, 0) << r.Err;
        // The same WAV file goes through `sound replace` with the same method, and its output pair
        // is the reference for the patch below.
        ASSERT_EQ(Tool({"sound", "replace", S22(), "plasma", Dir.File("right.wav"), "--convert", method, "-o",
                        Dir.File(std::string(method) + ".s22")})
                      .Status,
                  0);
        PatchDocument doc;
        doc.SetFileName(zev);
        LoadPatchFile(doc);
        // Fatal, because the lines after it index element 1. The patch keeps the order of the
        // arguments, so robot01 is at 0 and plasma at 1.
        ASSERT_EQ(doc.PatchSounds[2].size(), 2U);
        EXPECT_EQ(doc.PatchSounds[2][1]->Name, "plasma");
        // Samples are compared rather than whole files, as the two are stored in different
        // formats. Each rate is read through the patch document's own source entry for it, 2 for
        // 22 kHz and 1 for 11 kHz.
        EXPECT_EQ(ReadSoundSamples(*doc.PatchSounds[2][1], doc.SoundLists().Source[2]), SamplesOf(Dir.File(std::string(method) + ".s22"), "plasma"));
        EXPECT_EQ(ReadSoundSamples(*doc.PatchSounds[1][1], doc.SoundLists().Source[1]), SamplesOf(Dir.File(std::string(method) + ".s11"), "plasma"));
    }
    EXPECT_EQ(ReadBytes(S22()), before);
}

TEST_F(SoundCommandsTest, PatchMakeAndList)
{
    auto r = Tool({"patch", "make", Dir.File("p.zev"), S22(), "robot01", "plasma"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Tool({"patch", "list", Dir.File("p.zev")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("robot01"), std::string::npos);
    // A sound in both rates counts once: two names on the command line make two pairs.
    EXPECT_NE(r.Out.find("2 sound pairs"), std::string::npos) << r.Out;
}

TEST_F(SoundCommandsTest, Errors)
{
    // Status 2 stands for a wrong command line and 1 for a well-formed request that fails on its
    // data. The x.wav in several cases is never created, so those also show that a bad option is
    // reported ahead of the file that cannot be opened.
    struct Case {
        std::vector<std::string> Args;
        int Status;
        const char* Text;
    } cases[] = {
        {{"sound", "list"}, 2, "one sound file expected"},
        {{"sound", "volume", S22(), "laser01", "301"}, 2, "the percentage must be 1 to 300"},
        {{"sound", "export", S22(), Dir.File("out"), "--rate", "44"}, 2, "--rate must be 11 or 22"},
        {{"sound", "export", S22(), Dir.File("out"), "nosuch"}, 1, "no sound named nosuch"},
        {{"sound", "replace", S22(), "laser01", Dir.File("descent2.s11")}, 1, "is not a WAV sound file"},
        {{"patch", "list", S22()}, 1, "is not a ZEV patch file"},
        {{"sound", "list", Dir.File("sample.zev")}, 1, "is not a sound file"},
        {{"sound", "replace", S22(), "laser01", Dir.File("x.wav"), "--convert", "best"}, 2, "--convert must be classic or quality"},
        {{"sound", "replace", S22(), "laser01", Dir.File("x.wav"), "--volume", "150"}, 2, "--volume goes with --convert quality"},
        {{"sound", "replace", S22(), "laser01", Dir.File("x.wav"), "--convert", "quality", "--volume", "0"}, 2, "--volume must be 1 to 1000"},
        {{"patch", "make", Dir.File("p.zev"), S22(), "laser01=" + Dir.File("descent2.s11")}, 1, "is not a WAV sound file"},
        {{"patch", "make", Dir.File("p.zev"), S22(), "robot01", "--convert", "quality", "--volume", "x"}, 2, "--volume must be 1 to 1000"},
    };
    for (const auto& c : cases) {
        auto r = Tool(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Args[1] << r.Err;
        // The text is only searched for, since the full message may also hold a path from the
        // temporary directory.
        EXPECT_NE(r.Err.find(c.Text), std::string::npos) << r.Err;
    }
}

// An 11 kHz file that lost its first sound: every position after it names another sound than the
// 22 kHz file. Sounds are found by name in their own rate's list; whatever needs both rates refuses.
TEST_F(SoundCommandsTest, APairWhoseListsDisagreeIsReadByNameAndNeverWritten)
{
    // Both directories are read while the pair still agrees; the last sound's name and 11 kHz
    // length are kept as the expected values for later.
    SoundDirectory d11 = ReadSoundDirectory(Dir.File("descent2.s11"));
    const SoundDirectory d22 = ReadSoundDirectory(S22());
    const std::string last = d22.Sounds.back()->Name;
    const std::int32_t last11 = d11.Sounds.back()->Length;
    d11.Sounds.erase(d11.Sounds.begin());
    // descent2.s11 is the source of the samples being saved, so the shortened list is written
    // under another name and only then renamed over it.
    SaveSoundFile(d11.Sounds, {Dir.File("descent2.s11"), d11.DataStart}, Dir.File("short.s11"));
    std::filesystem::rename(Dir.File("short.s11"), Dir.File("descent2.s11"));
    // Taken after the first sound was removed: this mismatched pair is what the refused commands
    // must leave unchanged.
    const Bytes before11 = ReadBytes(Dir.File("descent2.s11"));
    const Bytes before22 = ReadBytes(S22());
    const std::string why = "descent2.s11 and descent2.s22 do not hold the same sounds: at position 0, ";
    // Each of these needs the two lists to agree, even the volume change limited to 11 kHz. They
    // must fail with the same reason, which gives the first position that differs, here 0.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sound", "volume", S22(), last, "150", "--rate", "11"},
          {"sound", "volume", S22(), last, "150"},
          {"sound", "rebuild", S22(), Dir.File("other.s22")},
          {"patch", "make", Dir.File("p.zev"), S22(), last}}) {
        auto r = Tool(args);
        EXPECT_EQ(r.Status, 1) << args[1] << r.Err;
        EXPECT_NE(r.Err.find(why), std::string::npos) << r.Err;
    }
    EXPECT_EQ(ReadBytes(Dir.File("descent2.s11")), before11);
    EXPECT_EQ(ReadBytes(S22()), before22);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("other.s22")));
    // Exporting one rate can do without the other list, so the mismatch is just a warning and the
    // sound is still written.
    auto r = Tool({"sound", "export", S22(), Dir.File("out"), "--rate", "11", last});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find("warning: " + why), std::string::npos) << r.Err;
    // WAV data is padded to an even number of bytes, so an odd length adds one: 7 samples would
    // take 8 bytes after the header.
    EXPECT_EQ(ReadBytes(Dir.File("out/" + last + ".wav")).size(), WavHeaderSize + static_cast<std::size_t>(last11 + (last11 & 1)));
    r = Tool({"sound", "list", S22()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find(why), std::string::npos) << r.Err;
    // Listed by name: the first sound has no 11 kHz partner, the last one its own.
    char first[96], lastRow[96];
    // The rows are built with the listing's exact column widths. With a name of up to 8 letters
    // and numbers within their columns a row takes 56 characters, well inside the 96 of the
    // buffer.
    std::snprintf(first, sizeof first, "  0  %-8s          -         -  %9d %9d\n", d22.Sounds[0]->Name.c_str(),
                  d22.Sounds[0]->Length, d22.Sounds[0]->Offset);
    std::snprintf(lastRow, sizeof lastRow, "%3zu  %-8s  %9d %9d  %9d %9d\n", d22.Sounds.size() - 1, last.c_str(), last11,
                  d11.Sounds.back()->Offset, d22.Sounds.back()->Length, d22.Sounds.back()->Offset);
    // Had the listing paired by position, row 0 would show the second sound's 11 kHz figures
    // instead of dashes, and the last row would have no partner.
    EXPECT_NE(r.Out.find(first), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(lastRow), std::string::npos) << r.Out;
}

TEST(SoundCommandsRealData, ListsAndExportsTheDemoPair)
{
    ZEV_REQUIRE_REALDATA();
    auto r = Tool({"sound", "list", RealDataFile("DESCENT2.S22")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("117 sounds at 11025 Hz, 117 sounds at 22050 Hz"), std::string::npos);
    // The 22 kHz length is twice the other, 2 * 3651 = 7302, and the first sound of each file
    // starts at offset 0.
    EXPECT_NE(r.Out.find("  0  laser03        3651         0       7302         0\n"), std::string::npos) << r.Out;
    if (!std::filesystem::exists("/usr/bin/sox"))
        GTEST_SKIP() << "sox is not installed; the exported files were not checked by it";
    TempDir dir;
    for (const char* rate : {"11", "22"}) {
        const std::string out = dir.File(rate);
        r = Tool({"sound", "export", RealDataFile("DESCENT2.S22"), out, "--rate", rate});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_NE(r.Out.find("117 sounds saved to disk."), std::string::npos);
        // `sox --i -r` prints the sample rate of each file named after it, one to a line, so a
        // single run checks the whole export.
        std::vector<std::string> sox = {"/usr/bin/sox", "--i", "-r"};
        for (const auto& f : ListDir(out))
            sox.push_back(out + "/" + f);
        // Three words of command and 117 files. This catches a missing or extra file before sox is
        // started.
        ASSERT_EQ(sox.size(), 3u + 117u);
        auto s = RunProgram(sox);
        EXPECT_EQ(s.Status, 0) << s.Err;
        const std::string want = std::string(rate) == "11" ? "11025\n" : "22050\n";
        std::size_t count = 0;
        // Counts the lines with the expected rate. Each search starts one character past the last
        // match, so none is counted twice.
        for (std::size_t at = s.Out.find(want); at != std::string::npos; at = s.Out.find(want, at + 1))
            ++count;
        EXPECT_EQ(count, 117u) << s.Out.substr(0, 200);
    }
}

// The 11 kHz partner missing, damaged or not a sound file at all: each is told for what it is (a
// damaged one used to be "missing!"), and a missing 22 kHz file is missing, not "not a sound file".
TEST_F(SoundCommandsTest, AMissingFileIsMissingAndADamagedOneSaysWhatIsDamaged)
{
    const std::string s11 = Dir.File("descent2.s11"), s22 = Dir.File("descent2.s22");
    // The four-byte count lies at offset 8, low byte first. 0x91 and 0x01 make 0x0191 = 401, one
    // more than the 400 allowed; the upper two bytes are already zero in a file with a small
    // count.
    Bytes count401 = ReadBytes(s11);
    count401[8] = 0x91;
    count401[9] = 0x01;
    // An empty optional means that the file is left out altogether, while the others give the
    // bytes that take its place.
    const std::vector<std::tuple<const char*, std::optional<Bytes>, std::string>> cases = {
        {"missing", std::nullopt, "zevtool: Sound file " + s11 + " missing!\n"},
        {"count past 400", count401,
         "zevtool: Sound file " + s11 + " is a damaged sound file: it says it holds 401 sounds, more than 400 (offset 8)\n"},
        {"no signature", ToBytes("RIFF and more than twelve bytes"),
         "zevtool: Sound file " + s11 + " is not a sound file (it does not begin with \"DSND\")\n"},
    };
    // Still the intact file, since count401 was changed only in memory; it is put back after the
    // loop.
    const Bytes good = ReadBytes(s11);
    for (const auto& [what, bytes, err] : cases) {
        SCOPED_TRACE(what);
        // Every case starts with no 11 kHz file, so nothing of the case before it is left over.
        std::filesystem::remove(s11);
        if (bytes)
            WriteBytes(s11, *bytes);
        const auto r = Tool({"sound", "list", s22});
        EXPECT_EQ(r.Status, 1);
        // The whole error output is compared, so a second line or an added diagnostic would fail
        // as well.
        EXPECT_EQ(r.Err, err);
    }
    WriteBytes(s11, good);
    const auto r = Tool({"sound", "list", Dir.File("nosuch.s22")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "zevtool: " + Dir.File("nosuch.s22") + ": no such file\n");
}

// What the core reports before a failure stays out of the way: one line says what failed (with the
// reason), and --verbose shows the diagnostics as warnings before it.
TEST_F(SoundCommandsTest, AFailureIsOneLineAndVerboseShowsWhatLedToIt)
{
    // a damaged file is named with what is damaged and where, and no check's own code ("IsSndFile:
    // num") shows, with or without --verbose
    WriteBytes(Dir.File("x.s22"), ToBytes("DSNDxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    // The count is read from four letters x: 0x78787878 is 2021161080 in decimal.
    const std::string damaged = "zevtool: " + Dir.File("x.s22") +
                                ": is a damaged sound file: it says it holds 2021161080 sounds, more than 400 (offset 8)\n";
    auto r = Tool({"sound", "list", Dir.File("x.s22")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, damaged);
    // Here --verbose stands between the command group and its verb; further down it comes before
    // everything. Both places have to work.
    r = Tool({"sound", "--verbose", "list", Dir.File("x.s22")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, damaged);
    // a picture import's diagnostics: the reasons join the line, --verbose shows them before it
    ASSERT_EQ(Tool({"sample", Dir.File("s")}).Status, 0);
    WriteBytes(Dir.File("bad.bmp"), ToBytes("BMxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    const std::vector<std::string> replace = {"pig", "replace", Dir.File("s/groupa.pig"), "pwr01:1", Dir.File("bad.bmp"),
                                              "-o", Dir.File("o.pig")};
    r = Tool(replace);
    EXPECT_EQ(r.Status, 1);
    // Without --verbose the reasons are joined by semicolons in the brackets of the one line.
    EXPECT_EQ(r.Err, "zevtool: " + Dir.File("bad.bmp") + ": cannot be imported (" + Dir.File("bad.bmp") +
                         " is not a valid BMP bitmap file; This file is not in a recognizable image format)\n");
    auto verbose = replace;
    verbose.insert(verbose.begin(), "--verbose");
    r = Tool(verbose);
    EXPECT_EQ(r.Status, 1);
    // With --verbose each reason is a warning line of its own, in the order reported, and the last
    // line drops the brackets so that nothing is said twice.
    EXPECT_EQ(r.Err, "zevtool: warning: " + Dir.File("bad.bmp") +
                         " is not a valid BMP bitmap file\nzevtool: warning: This file is not in a recognizable image "
                         "format\nzevtool: " + Dir.File("bad.bmp") + ": cannot be imported\n");
    // after "--" it is an argument like any other
    r = Tool({"sound", "list", "--", "--verbose"});
    // Status 1 rather than 2: "--verbose" was taken as the name of a sound file, and opening that
    // failed.
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err.find("warning"), std::string::npos) << r.Err;
}
