// The bad inputs the fuzzers and the reliability work found, each kept as a small file named after
// its fault (tests/fixtures/bad-inputs), replayed through the reader that met it: each is refused
// with its message, before anything is allocated for what it claims.
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/content/BbmFile.h"
#include "core/content/FontFile.h"
#include "core/gif/GifReader.h"
#include "core/music/MidFile.h"
#include "core/sounds/Wav.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zev {
namespace {

using Reader = std::function<void(const Bytes&, const std::string&)>;

struct Replay {
    const char* Fixture; // under tests/fixtures/bad-inputs
    Reader Read;
    std::string Message; // a part of the refusal
};

const Reader Gif = [](const Bytes& b, const std::string& name) { (void)DecodeGif(b, name); };
const Reader Wav = [](const Bytes& b, const std::string& name) { (void)ConvertWavForBothRates(b, name); };
const Reader Bbm = [](const Bytes& b, const std::string& name) { (void)ReadBbm(b, name); };
const Reader Font = [](const Bytes& b, const std::string& name) { (void)ReadFont(b, name); };
const Reader Midi = [](const Bytes& b, const std::string& name) { (void)MidiFile::FromBytes(b, name); };

TEST(BadInputs, EachIsRefusedWithItsMessage)
{
    const Replay replays[] = {
        // 35 bytes claiming 4 G pixels, or one side longer than any picture may be
        {"gif-65535-square.gif", Gif,
         "gif-65535-square.gif: GIF picture of 65535 x 65535 pixels is too large (at most 32768 pixels a side and "
         "67 108 864 pixels)"},
        {"gif-32769-wide.gif", Gif, "gif-32769-wide.gif: GIF picture of 32769 x 1 pixels is too large"},
        // a rate that would make a sound longer than any sound may be, or none at all
        {"wav-1-hz.wav", Wav,
         "wav-1-hz.wav: the WAV file would make a sound of 8 820 000 samples (13 min 20 s) at 11025 Hz; a sound "
         "holds at most 8 388 608 samples (12 min 40 s)"},
        {"wav-0-hz.wav", Wav, "wav-0-hz.wav: WAV files must be in standard PCM format."},
        {"wav-0-channels.wav", Wav, "wav-0-channels.wav: WAV files must be in standard PCM format."},
        // 40 bytes claiming a picture of 4 G pixels
        {"bbm-65535-square.bbm", Bbm, "bbm-65535-square.bbm: picture of 65535 × 65535 pixels is larger than 8192 on a side"},
        {"fnt-glyph-2000-high.fnt", Font, "fnt-glyph-2000-high.fnt: glyphs of 8 × 2000 pixels are larger than 255 on a side"},
        // a header claiming 65 535 tracks reserves for none of them; the missing second one ends the song
        {"mid-65535-tracks.mid", Midi, "mid-65535-tracks.mid: track 1 chunk header cut short at the end of the file"},
    };
    for (const Replay& r : replays) {
        SCOPED_TRACE(r.Fixture);
        const Bytes data = test::ReadBytes(std::string(ZEV_FIXTURES_DIR) + "/bad-inputs/" + r.Fixture);
        ASSERT_FALSE(data.empty());
        RecordingMessages messages;
        ScopedMessages guard(messages);
        std::string refusal;
        try {
            r.Read(data, r.Fixture);
        } catch (const Error& e) {
            refusal = e.what();
        }
        EXPECT_NE(refusal.find(r.Message), std::string::npos) << "refused with: " << refusal;
    }
}

} // namespace
} // namespace zev
