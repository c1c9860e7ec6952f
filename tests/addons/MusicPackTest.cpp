// Songs rendered and encoded for a music pack, read back with the decoders the source ports use.
#include "addons/MusicPack.h"

#include "audio/AudioFixtures.h"
#include "common/TestSupport.h"
#include "audio/SongSynth.h"
#include "core/base/Error.h"
#include "core/hog/SongListFile.h"

#include <FLAC/stream_decoder.h>
#include <vorbis/vorbisfile.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace zev::addons {
namespace {

// A read position over bytes it does not own; the bytes must outlive the decoder that reads
// through it.
struct Memory {
    const Bytes* Data;
    std::size_t At = 0;
};

// Frames decoded from an Ogg Vorbis image, or -1.
long long VorbisFrames(const Bytes& data)
{
    Memory m{&data};
    // With no seek callback set, vorbisfile treats the data as a stream and reads it once from
    // front to back.
    ov_callbacks io{};
    io.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
        auto& s = *static_cast<Memory*>(source);
        // Clips the request to what is left. At the end n is 0, which the decoder takes for the
        // end of the file.
        const std::size_t n = std::min(size * count, s.Data->size() - s.At);
        std::memcpy(out, s.Data->data() + s.At, n);
        s.At += n;
        // The callback counts items as fread does, not bytes; the test for 0 avoids a division by
        // zero.
        return size == 0 ? 0 : n / size;
    };
    OggVorbis_File file;
    if (ov_open_callbacks(&m, &file, nullptr, 0, io) != 0)
        return -1;
    long long frames = 0;
    char buffer[8192];
    int section = 0;
    // Asks for signed 16-bit little-endian samples. A stereo frame is 2 channels of 2 bytes, hence
    // the division by 4; a full buffer of 8192 bytes is 2048 frames. An error gives a negative
    // result and ends the loop, which shows up as a wrong count.
    for (long got; (got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;)
        frames += got / 4;
    ov_clear(&file);
    return frames;
}

// Counts the frames in a FLAC image, or gives -1 when decoding cannot start or breaks off.
long long FlacFrames(const Bytes& data)
{
    // The decoder passes one pointer to its callbacks, so the input and the running count travel
    // together.
    struct State {
        Memory In;
        long long Frames = 0;
    } state{{&data}};
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    // The lambdas capture nothing, as they must to convert to the C function pointers; their state
    // arrives through the last parameter.
    const auto read = [](const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* c) {
        auto& s = static_cast<State*>(c)->In;
        const std::size_t n = std::min(*bytes, s.Data->size() - s.At);
        std::memcpy(buffer, s.Data->data() + s.At, n);
        s.At += n;
        *bytes = n;
        // libFLAC is told about the end explicitly, through the status and a byte count of 0.
        return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    };
    const auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const[], void* c) {
        // The block size counts samples per channel, which is the number of frames. The samples
        // themselves are not looked at.
        static_cast<State*>(c)->Frames += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    // The library requires an error callback. This one does nothing, so lost frames show up in the
    // count.
    const auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
    if (FLAC__stream_decoder_init_stream(decoder, read, nullptr, nullptr, nullptr, nullptr, write, nullptr, error, &state) !=
        FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return -1;
    const bool ok = FLAC__stream_decoder_process_until_end_of_stream(decoder) != 0;
    FLAC__stream_decoder_delete(decoder);
    return ok ? state.Frames : -1;
}

// Interleaved stereo: a 440 Hz sine on the left and its negative on the right, so the channels
// differ. Its peak of 8000 stays well inside 16 bits.
std::vector<std::int16_t> Tone(int rate, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        out[2 * static_cast<std::size_t>(i)] = v;
        out[2 * static_cast<std::size_t>(i) + 1] = static_cast<std::int16_t>(-v);
    }
    return out;
}

TEST(SongEncoder, BothFormatsDecodeToTheFramesEncoded)
{
    // No audio at all, a single frame, one second, and a length that does not fill whole encoder
    // blocks. The count must match exactly, so padding or a lost tail would fail.
    for (const int frames : {0, 1, 44100, 100001}) {
        const auto pcm = Tone(44100, frames);
        EXPECT_EQ(VorbisFrames(EncodeSong(pcm, 44100, SongFormat::Ogg)), frames) << frames;
        EXPECT_EQ(FlacFrames(EncodeSong(pcm, 44100, SongFormat::Flac)), frames) << frames;
    }
    EXPECT_EQ(PackedSongName("game01.hmp", SongFormat::Ogg), "game01.ogg");
    EXPECT_EQ(PackedSongName("endlevel.hmp", SongFormat::Flac), "endlevel.flac");
}

// Rendering needs a soundfont from the machine, so tests built on this are skipped, not failed,
// where there is none.
class MusicPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Font = audio::SongSoundFont("");
        if (Font.empty())
            GTEST_SKIP() << "no General MIDI soundfont installed";
    }
    std::string Font;
};

TEST_F(MusicPackTest, EverySongIsEncodedOnceInTheListsOrder)
{
    const Bytes a = test::NoteSong({{60, 300}}, 400), b = test::NoteSong({{64, 200}, {67, 200}}, 900);
    // Four entries but three names: "descent.hmp" comes twice and should be encoded once.
    // "game02.hmp" has the same bytes as "descent.hmp" under another name and still gets its own
    // file.
    const std::vector<PackSong> songs = {{"descent.hmp", a}, {"game01.mid", b}, {"game02.hmp", a}, {"descent.hmp", a}};
    std::size_t calls = 0;
    const MusicPackResult made = MakeMusicPack(songs, SongFormat::Ogg, Font, [&](std::size_t done, std::size_t total) {
        ++calls;
        EXPECT_EQ(total, 3u);
        EXPECT_LE(done, total);
        return true;
    }, 2);
    ASSERT_FALSE(made.Cancelled);
    ASSERT_EQ(made.Pack.Songs.size(), 3u);
    // One call per encoded song, not per line of the list.
    EXPECT_EQ(calls, 3u);
    const auto lines = ParseSongList(made.Pack.PortSongList);
    // The written list keeps its four lines, so the repeated song appears in both places and
    // points to the same file.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].FileName, "descent.ogg");
    EXPECT_EQ(lines[1].FileName, "game01.ogg");
    EXPECT_EQ(lines[3].FileName, "descent.ogg");
    for (const auto& s : made.Pack.Songs) {
        // Within one Vorbis block (2048 frames) of the rendering.
        const long long expected = s.LengthMs * 44100 / 1000;
        // A length of 1000 ms means 44100 frames. LengthMs is in whole milliseconds, so a small
        // difference is expected even without the encoder's blocks.
        EXPECT_NEAR(static_cast<double>(VorbisFrames(s.Data)), static_cast<double>(expected), 2048.0) << s.FileName;
    }
}

TEST_F(MusicPackTest, CancellingLeavesAnEmptyPackAndABrokenSongNamesItself)
{
    const Bytes a = test::NoteSong({{60, 300}}, 400);
    // The progress callback cancels by returning false; songs finished by then must not be left in
    // the pack.
    const MusicPackResult cancelled = MakeMusicPack({{"a.hmp", a}, {"b.hmp", a}, {"c.hmp", a}}, SongFormat::Flac, Font,
                                                    [](std::size_t, std::size_t) { return false; }, 1);
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_TRUE(cancelled.Pack.Songs.empty());
    // A Cancel is heard between blocks, before the first song ends: no song is counted done.
    std::size_t songsDone = 0;
    // Here progress keeps saying yes and the last argument, a callback of its own, says stop.
    const MusicPackResult early = MakeMusicPack({{"a.hmp", a}}, SongFormat::Ogg, Font,
                                                [&](std::size_t done, std::size_t) {
                                                    songsDone = done;
                                                    return true;
                                                },
                                                1, [] { return false; });
    EXPECT_TRUE(early.Cancelled);
    EXPECT_EQ(songsDone, 0u);
    try {
        // Has the opening letters of an HMP song but no body, and follows a good song, so the
        // message must point to the right one of the two.
        MakeMusicPack({{"a.hmp", a}, {"broken.hmp", test::ToBytes("HMIMIDIP but no song")}}, SongFormat::Ogg, Font);
        FAIL() << "a broken song was packed";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.hmp"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace zev::addons
