/*
 * Checks how WAV files are judged, built, converted to 8-bit mono sounds and put into a sound
 * pair, and how a volume change treats samples. The WAV bytes are built in memory, given to one
 * call, and the result is compared with bytes worked out by hand. A conversion gives two sounds at
 * once: element 0 is for 11025 Hz, element 1 for 22050 Hz. A sound set instead holds its two
 * record lists at 1 and 2, with a null at 0. The later tests go through files on disk, where the
 * result must equal that of converting in memory.
 */
#include "SoundFixtures.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/sounds/SoundVolume.h"
#include "core/sounds/Wav.h"

using namespace zev;
using namespace zev::test;

namespace {
// Writes each value as two bytes, low byte first, so negative samples come out in two's
// complement: -32768 gives 00 80 and -1 gives FF FF.
Bytes Le16(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return b;
}
} // namespace

TEST(WavImage, HeaderSizeAndFillerByte)
{
    // Empty, odd and even lengths. For n = 7, e is 1: the image has 52 bytes, the RIFF size is 44
    // (all but the first 8 bytes), and the data size stays 7, because the filler byte counts in
    // the RIFF size but not in the data chunk's own size.
    for (std::size_t n : {0u, 1u, 4u, 7u}) {
        const Bytes img = BuildWavImage(Ramp(n, 1), 1);
        const std::size_t e = n & 1U;
        // Stops the test on a wrong size, since the next lines read header fields at fixed places.
        ASSERT_EQ(img.size(), 44 + n + e) << n;
        EXPECT_EQ(GetU32LE(img.data() + 4), n + e + 36) << n;
        EXPECT_EQ(GetU32LE(img.data() + 40), n) << n;
        if (e) {
            // 128 is the middle of unsigned 8-bit samples, so even a player that reads the filler
            // hears no click.
            EXPECT_EQ(img.back(), 128);
        }
    }
    // The second argument picks the rate: 2 gives 22050 Hz, 1 gives 11025 Hz. At one byte per
    // frame the bytes per second equal the rate.
    const Bytes img = BuildWavImage(Ramp(2), 2);
    EXPECT_EQ(img, MakeRiff({{"fmt ", FmtBody(1, 1, 22050, 1, 8)}, {"data", Ramp(2)}}));
    EXPECT_EQ(GetU32LE(img.data() + 24), 22050u);
    EXPECT_EQ(GetU32LE(img.data() + 28), 22050u);
    EXPECT_EQ(GetU16LE(img.data() + 32), 1u);
    EXPECT_EQ(GetU16LE(img.data() + 34), 8u);
    EXPECT_EQ(GetU32LE(BuildWavImage(Ramp(2), 1).data() + 24), 11025u);
}

TEST(WavImage, ReadsBackThroughTheConverter)
{
    // Nine samples are an odd number, so this image does carry a filler byte.
    const Bytes img = BuildWavImage(Ramp(9), 2);
    auto both = ConvertWavForBothRates(img, "x.wav");
    EXPECT_EQ(both[1], Ramp(9)); // the filler byte is not a sample
}

TEST(WavCheck, TableOfFiles)
{
    const Bytes data = Ramp(40);
    const Bytes fmt = FmtBody(1, 1, 22050, 1, 8);
    Bytes fmt18 = fmt;
    // Two more bytes of zero make the 16-byte format chunk 18 bytes long, the form with an empty
    // extension.
    fmt18.insert(fmt18.end(), {0, 0});
    // Both variants have the tag 0xFFFE and differ in one byte, 1 or 3. These are the numbers that
    // plain format chunks in the table below carry for PCM and float, so the check has to look
    // past the tag into the extension.
    auto extensible = [&](bool pcm) {
        Bytes f = FmtBody(0xFFFE, 2, 44100, 4, 16);
        const Bytes ext = {22, 0, 16, 0, 3, 0, 0, 0, static_cast<std::uint8_t>(pcm ? 1 : 3), 0,
                           0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        f.insert(f.end(), ext.begin(), ext.end());
        return f;
    };
    Bytes wrongRiffSize = MakeRiff({{"fmt ", fmt}, {"data", data}});
    // Spoils just the low byte of the RIFF size: it says 255 where 76 would be right. The file
    // must still pass, so the chunks have to be found without relying on this size.
    wrongRiffSize[4] = 0xFF;
    Bytes dataPastEnd = MakeRiff({{"fmt ", fmt}, {"data", data}});
    dataPastEnd[40] = 200; // the data chunk says 200 bytes, 40 are there
    // DataSize is how many bytes of the 40-byte ramp must be found, and is compared for Ok cases
    // alone. Where the data chunk claims 200 bytes, the view must end with the file, at 40.
    struct Case {
        const char* What;
        Bytes File;
        WavCheck Expected;
        std::size_t DataSize;
    } cases[] = {
        {"plain PCM", MakeRiff({{"fmt ", fmt}, {"data", data}}), WavCheck::Ok, 40},
        {"under 44 bytes", Bytes(43, 0), WavCheck::TooShort, 0},
        {"not RIFF", ToBytes(std::string(60, 'x')), WavCheck::NotWav, 0},
        {"no format chunk", MakeRiff({{"data", data}}), WavCheck::NotWav, 0},
        {"format chunk too small", MakeRiff({{"fmt ", Bytes(10, 1)}, {"data", data}}), WavCheck::NotWav, 0},
        {"float", MakeRiff({{"fmt ", FmtBody(3, 1, 22050, 4, 32)}, {"data", data}}), WavCheck::NotPcm, 0},
        {"ADPCM", MakeRiff({{"fmt ", FmtBody(2, 1, 22050, 256, 4)}, {"data", data}}), WavCheck::NotPcm, 0},
        {"block size 0", MakeRiff({{"fmt ", FmtBody(1, 1, 22050, 0, 8)}, {"data", data}}), WavCheck::NotPcm, 0},
        {"rate 0", MakeRiff({{"fmt ", FmtBody(1, 1, 0, 1, 8)}, {"data", data}}), WavCheck::NotPcm, 0},
        {"extensible PCM", MakeRiff({{"fmt ", extensible(true)}, {"data", data}}), WavCheck::Ok, 40},
        {"extensible float", MakeRiff({{"fmt ", extensible(false)}, {"data", data}}), WavCheck::NotPcm, 0},
        {"18-byte format chunk", MakeRiff({{"fmt ", fmt18}, {"data", data}}), WavCheck::Ok, 40},
        {"fact and LIST before data",
         MakeRiff({{"fmt ", fmt}, {"fact", Bytes(4, 9)}, {"LIST", Bytes(7, 9)}, {"data", data}}), WavCheck::Ok, 40},
        {"format chunk not first", MakeRiff({{"JUNK", Bytes(3, 1)}, {"fmt ", fmt}, {"data", data}}), WavCheck::Ok, 40},
        {"wrong RIFF size", wrongRiffSize, WavCheck::Ok, 40},
        {"data past the end", dataPastEnd, WavCheck::Ok, 40},
    };
    for (const auto& c : cases) {
        WavInfo info;
        EXPECT_EQ(CheckWav(c.File, &info), c.Expected) << c.What;
        if (c.Expected == WavCheck::Ok) {
            EXPECT_TRUE(info.HasData) << c.What;
            // Compares contents and not just the length, so a view that starts at the wrong chunk
            // fails as well.
            EXPECT_EQ(Bytes(info.Data.begin(), info.Data.end()), Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.DataSize)))
                << c.What;
        }
    }
}

TEST(WavCheck, IsWavFileSaysWhy)
{
    TempDir dir;
    RecordingMessages rec;
    ScopedMessages guard(rec);
    // Each file fails or passes at a different step, and the recorder shows which messages that
    // step gives.
    const std::string notWav = dir.File("a.wav"), float32 = dir.File("b.wav"), tiny = dir.File("c.wav"),
                      good = dir.File("d.wav");
    WriteBytes(notWav, ToBytes(std::string(50, 'x')));
    WriteBytes(float32, MakeRiff({{"fmt ", FmtBody(3, 1, 22050, 4, 32)}, {"data", Ramp(8)}}));
    WriteBytes(tiny, Bytes(10, 0));
    WriteBytes(good, MakeWav(1, 22050, 8, Ramp(8)));
    EXPECT_FALSE(IsWavFile(notWav));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{notWav + " is not a WAV sound file"});
    rec.Clear();
    // A real WAV in the wrong format gives a second line with the reason, after the same first
    // line as a file that is no WAV.
    EXPECT_FALSE(IsWavFile(float32));
    EXPECT_EQ(rec.Texts(),
              (std::vector<std::string>{float32 + " is not a WAV sound file", "WAV files must be in standard PCM format."}));
    rec.Clear();
    // A file too short for a header is refused without a message. The recorder was cleared just
    // before, so the check at the end covers this file and the good one.
    EXPECT_FALSE(IsWavFile(tiny));
    EXPECT_TRUE(IsWavFile(good));
    EXPECT_TRUE(rec.Items.empty());
}

TEST(WavConversion, At22050EightBitMono)
{
    const Bytes src = Ramp(11);
    auto both = ConvertWavForBothRates(MakeWav(1, 22050, 8, src), "x.wav");
    EXPECT_EQ(both[1], src);
    EXPECT_EQ(both[0], (Bytes{0, 2, 4, 6, 8})); // 11 frames give 5 samples: every second one
}

TEST(WavConversion, At11025StepsByHalfFrames)
{
    // The ramp starts at 10, so a sample value cannot be mistaken for its frame index.
    const Bytes src = Ramp(6, 10);
    auto both = ConvertWavForBothRates(MakeWav(1, 11025, 8, src), "x.wav");
    EXPECT_EQ(both[0], src);
    // Output j reads from position j / 2, and halves go to the even neighbour: 0.5 gives 0, 1.5
    // gives 2, 2.5 gives 2. The last position, 5.5, would round to 6, past the six frames, so it
    // takes frame 5.
    const Bytes frames = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 5};
    ASSERT_EQ(both[1].size(), frames.size());
    for (std::size_t j = 0; j < frames.size(); ++j)
        EXPECT_EQ(both[1][j], src[frames[j]]) << j;
}

TEST(WavConversion, SixteenBitStereoTakesTheLeftHighByte)
{
    // left, right per frame; the left high byte plus 128 is the sample
    const Bytes src = Le16({0x1234, 0x7777, -32768, 0x0101, 0x7FFF, 0x5555, -1, 0});
    auto both = ConvertWavForBothRates(MakeWav(2, 22050, 16, src), "x.wav");
    // Adding 128 turns signed into unsigned and wraps at 256: -32768 has the high byte 0x80, which
    // becomes 0, and -1 has 0xFF, which becomes 0x7F. The right channel's values must not show up.
    EXPECT_EQ(both[1], (Bytes{0x12 + 128, 0, 0xFF, 0x7F}));
}

TEST(WavConversion, WideSamplesUseTheirMostSignificantByte)
{
    // 24-bit mono: 0x7F0000 is near the top, 0x800000 the bottom
    const Bytes s24 = {0x00, 0x00, 0x7F, 0x00, 0x00, 0x80, 0x10, 0x20, 0x00};
    auto a = ConvertWavForBothRates(MakeWav(1, 22050, 24, s24), "x.wav");
    // The third sample is 0x002010. Its top byte is 0, so it becomes the middle, 0x80, whatever
    // the lower bytes hold.
    EXPECT_EQ(a[1], (Bytes{0xFF, 0x00, 0x80}));
    // 32-bit stereo: the left channel's top byte
    const Bytes s32 = {1, 2, 3, 0x40, 9, 9, 9, 9, 0, 0, 0, 0xC0, 9, 9, 9, 9};
    auto b = ConvertWavForBothRates(MakeWav(2, 22050, 32, s32), "x.wav");
    // 0x40 + 128 is 0xC0, and 0xC0 + 128 wraps to 0x40. The 9s belong to the right channel.
    EXPECT_EQ(b[1], (Bytes{0xC0, 0x40}));
}

TEST(WavConversion, FourtyFourKilohertzTakesEverySecondAndFourthFrame)
{
    const Bytes src = Ramp(16);
    auto both = ConvertWavForBothRates(MakeWav(1, 44100, 8, src), "x.wav");
    // The steps are exactly 2 and 4 frames. Frames in between are dropped, not averaged: an
    // average of 0 and 1 could not be told from 0, but one of 0 to 3 could.
    EXPECT_EQ(both[1], (Bytes{0, 2, 4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(both[0], (Bytes{0, 4, 8, 12}));
}

TEST(WavConversion, TheStepHasFortyBitsOfPrecision)
{
    // At 11127 Hz the 40-bit step 11127/22050 puts output 25725 just below a half (frame 12981);
    // the step at full double precision would land just above it and take frame 12982.
    Bytes src(13000);
    // With a period of 251 two neighbouring frames never hold the same value, so taking the wrong
    // one of 12981 and 12982 shows up as 181 instead of 180.
    for (std::size_t f = 0; f < src.size(); ++f)
        src[f] = static_cast<std::uint8_t>(f % 251);
    auto both = ConvertWavForBothRates(MakeWav(1, 11127, 8, src), "x.wav");
    ASSERT_EQ(both[1].size(), 25761u); // 13000 x (22050 / 11127), truncated
    EXPECT_EQ(both[1][25725], 12981 % 251);
    EXPECT_EQ(both[0].size(), 12880u);
}

TEST(WavConversion, RefusalsAreFormatErrors)
{
    // The 40 zero bytes in LIST make the file longer than the 44 bytes asked of a WAV, so it is
    // the lack of a data chunk that counts here.
    const Bytes noData = MakeRiff({{"fmt ", FmtBody(1, 1, 22050, 1, 8)}, {"LIST", Bytes(40, 0)}});
    EXPECT_THROW(ConvertWavForBothRates(noData, "x.wav"), FormatError);
    EXPECT_THROW(ConvertWavForBothRates(MakeRiff({{"fmt ", FmtBody(3, 1, 22050, 4, 32)}, {"data", Ramp(40)}}), "x.wav"),
                 FormatError);
    // one frame at 1 Hz would be 22050 samples; a billion frames would not fit a sound
    auto tiny = ConvertWavForBothRates(MakeWav(1, 1, 8, Ramp(40)), "x.wav");
    EXPECT_EQ(tiny[1].size(), 40u * 22050u);
}

TEST(WavConversion, ReplacementSetsBothRatesOrNothing)
{
    TempDir dir;
    SoundRecords l11, l22;
    l11.push_back(Sound::CreateWithData("a", Ramp(3)));
    l22.push_back(Sound::CreateWithData("a", Ramp(6)));
    l11[0]->Offset = 77;
    // This record has no data in memory and an offset of 77, like a sound still lying in its file.
    // A refused replacement must leave it so.
    l11[0]->Data.reset();
    SoundSet set;
    set.List = {nullptr, &l11, &l22};
    WriteBytes(dir.File("good.wav"), MakeWav(1, 22050, 8, Ramp(10)));
    WriteBytes(dir.File("bad.wav"), MakeRiff({{"fmt ", FmtBody(3, 1, 22050, 4, 32)}, {"data", Ramp(8)}}));
    // The file is bad in its format, so the refusal must come before either list is changed. The
    // two checks below look at one list each.
    EXPECT_THROW(ReplaceSoundFromWav(set, 0, dir.File("bad.wav")), FormatError);
    EXPECT_EQ(l11[0]->Offset, 77);
    EXPECT_EQ(l22[0]->Length, 6);
    // The lists hold one sound, so index 1 is outside, even with a good file.
    EXPECT_THROW(ReplaceSoundFromWav(set, 1, dir.File("good.wav")), Error);
    ReplaceSoundFromWav(set, 0, dir.File("good.wav"));
    // The new samples are in memory, so the old place in the file no longer applies. Ten frames at
    // 22050 Hz give 5 samples at 11025 Hz.
    EXPECT_EQ(l11[0]->Offset, 0);
    EXPECT_EQ(l11[0]->Length, 5);
    EXPECT_EQ(l11[0]->DataLength, 5);
    EXPECT_EQ(*l22[0]->Data, Ramp(10));
}

TEST(Volume, TableOfSamples)
{
    struct Case {
        int Percent;
        std::uint8_t In;
        std::uint8_t Out;
    } cases[] = {
        {300, 200, 255}, {300, 20, 0}, {100, 200, 200}, {100, 0, 0}, {200, 127, 127},
        {50, 255, 191},  {50, 0, 64},  {200, 130, 133}, {1, 255, 128}, {1, 0, 126},
    };
    // Samples are scaled around 127 and then limited to 0 … 255: 200 at 300 % is 127 + 73 x 3 =
    // 346, cut to 255, and 130 at 200 % is 127 + 3 x 2 = 133.
    for (const auto& c : cases)
        EXPECT_EQ(AdjustVolumeSamples(Bytes{c.In}, c.Percent)[0], c.Out) << c.Percent << "% of " << int(c.In);
    // Every possible sample value once: at 1 % none may end more than 1 from the centre.
    const Bytes all = Ramp(256);
    for (auto v : AdjustVolumeSamples(all, 1))
        EXPECT_LE(std::abs(int(v) - 127), 1);
}

TEST(Volume, ReadsTheFileWhenTheSoundHasNoData)
{
    TempDir dir;
    WriteBytes(dir.File("s.raw"), Bytes{9, 9, 200, 20, 9});
    Sound s;
    s.Length = 2;
    s.Offset = 1;
    // The 1 given with the path and the sound's own offset of 1 add up, so reading starts at byte
    // 2 and gets 200 and 20. The sound itself must stay without data afterwards.
    EXPECT_EQ(AdjustVolume({dir.File("s.raw"), 1}, 300, s), (Bytes{255, 0}));
    EXPECT_FALSE(s.HasData());
}

namespace {

// A sound pair of one sound, "a", for replacing from WAV files.
struct OneSoundPair {
    // The tests unpack these members in the order they are declared, so a new or moved member
    // changes what each name there stands for.
    SoundRecords L11, L22;
    SoundSet Set;
    OneSoundPair()
    {
        L11.push_back(Sound::CreateWithData("a", Ramp(3)));
        L22.push_back(Sound::CreateWithData("a", Ramp(6)));
        // Set points at the two lists in this same object. A copy of the pair would still point at
        // the lists of the first one, so use it where it was made.
        Set.List = {nullptr, &L11, &L22};
    }
};

// Bytes that look like noise, the same on every run.
void Scramble(Bytes& data)
{
    // Takes bits 13 to 20 of the product. They are the same for a 32-bit and a 64-bit size_t,
    // which keeps the hashes further down valid on both.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 2654435761U >> 13);
}

} // namespace

// 90 KB at 1 Hz made a 2.98 GB sound pair: a WAV whose sound would pass the longest a sound may be
// is refused, by name, before anything is allocated; one sample under the limit still converts.
TEST(WavConversion, ASoundLongerThanTheLimitIsRefusedBeforeConverting)
{
    TempDir dir;
    OneSoundPair pair;
    auto& [l11, l22, set] = pair;
    WriteBytes(dir.File("slow.wav"), MakeWav(1, 1, 8, Bytes(90000, 7)));
    // Caught by hand because the whole message is compared: 90000 frames at 1 Hz x 11025 = 992 250
    // 000 samples, and 90000 s are 25 hours.
    try {
        ReplaceSoundFromWav(set, 0, dir.File("slow.wav"));
        FAIL() << "converted";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "slow.wav: the WAV file would make a sound of 992 250 000 samples (25 h 0 min) at 11025 Hz; a sound "
                  "holds at most 8 388 608 samples (12 min 40 s)");
    }
    EXPECT_EQ(*l22[0]->Data, Ramp(6));
    EXPECT_THROW(ConvertWavForBothRates(MakeWav(1, 1, 8, Bytes(90000, 7)), "x.wav"), FormatError);
    // 760 frames at 1 Hz stay under the limit (760.87 s), 761 pass it
    WriteBytes(dir.File("edge.wav"), MakeWav(1, 1, 8, Bytes(761, 7)));
    // 761 x 11025 = 8 390 025 is over the 8 388 608 samples allowed, while 760 x 11025 = 8 379 000
    // is under.
    EXPECT_THROW(ReplaceSoundFromWav(set, 0, dir.File("edge.wav")), FormatError);
    WriteBytes(dir.File("edge.wav"), MakeWav(1, 1, 8, Bytes(760, 7)));
    ReplaceSoundFromWav(set, 0, dir.File("edge.wav"));
    EXPECT_EQ(l22[0]->Length, 760 * SoundRate22);
    EXPECT_EQ(l11[0]->Length, 760 * SoundRate11);
    EXPECT_LE(static_cast<std::uint64_t>(l22[0]->Length), MaxSoundSamples22);
}

// The file is read a block at a time: a WAV whose data spans several blocks, with frames that
// straddle their borders (6-byte frames), gives exactly what converting it whole gives.
TEST(WavConversion, ReadingInBlocksGivesWhatConvertingWholeGives)
{
    TempDir dir;
    // Whole frames only: 3 MiB is 524 288 frames of 6 bytes, and 11 more follow. One MiB is no
    // multiple of 6, so a border at a MiB cuts a frame in two.
    Bytes data(3 * 1024 * 1024 + 6 * 11);
    Scramble(data);
    const Bytes wav = MakeWav(3, 48000, 16, data);
    WriteBytes(dir.File("long.wav"), wav);
    const auto whole = ConvertWavForBothRates(wav, "long.wav");
    OneSoundPair pair;
    auto& [l11, l22, set] = pair;
    // Takes the path through the file, while the result above came from the bytes in memory.
    ReplaceSoundFromWav(set, 0, dir.File("long.wav"));
    EXPECT_EQ(*l11[0]->Data, whole[0]);
    EXPECT_EQ(*l22[0]->Data, whole[1]);
}

// Two minutes of 44.1 kHz 16-bit stereo (21 MB, twenty blocks) give, sample for sample, the two
// sounds the program made when it read the whole data chunk at once; the hashes are of that
// program's output for this very file.
TEST(WavConversion, ALongWavGivesTheSamplesTheWholeFileReaderGave)
{
    TempDir dir;
    Bytes data(std::size_t{44100} * 120 * 4);
    Scramble(data);
    WriteBytes(dir.File("long.wav"), MakeWav(2, 44100, 16, data));
    OneSoundPair pair;
    auto& [l11, l22, set] = pair;
    ReplaceSoundFromWav(set, 0, dir.File("long.wav"));
    auto fnv1a = [](const Bytes& b) {
        // 64-bit FNV-1a: each byte is mixed in before the multiplication, which wraps at 64 bits,
        // so the order of the samples counts as well as their values.
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (const std::uint8_t x : b)
            h = (h ^ x) * 0x100000001b3ULL;
        return h;
    };
    // 5 292 000 frames give a quarter and a half as many samples. Checking the lengths first tells
    // a wrong length from wrong samples, which a hash alone cannot.
    ASSERT_EQ(l11[0]->Data->size(), 1323000u);
    ASSERT_EQ(l22[0]->Data->size(), 2646000u);
    EXPECT_EQ(fnv1a(*l11[0]->Data), 0xc63551c357a58293ULL);
    EXPECT_EQ(fnv1a(*l22[0]->Data), 0x12ad033e4263ae3cULL);
}
