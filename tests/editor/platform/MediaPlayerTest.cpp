/*
 * Drives the MediaPlayer widget with short sounds built in code: a square wave as a WAV file and a
 * single note as a MIDI song. The fixture writes the WAV, names it to the widget and records each
 * clicked button with the player's mode at that moment, but leaves opening to the tests. They open
 * the player, press buttons or call play(), and wait on the notify signal, because playback goes
 * on while the event loop runs. Opening without an audio device and playing from memory are
 * covered too.
 */
#include "editor/platform/MediaPlayer.h"

#include "audio/SoundFont.h"
#include "common/TestSupport.h"
#include "core/base/Messages.h"
#include "core/music/MidiEvents.h"

#include <cstdlib>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

using namespace zev::editor;

namespace {

// A mono 8-bit PCM file at 11025 Hz, so one byte a sample. The count is cut to a whole number: 300
// ms gives 3307 samples, or 299.95 ms, and the tests still expect a length of 300.
zev::test::Bytes Wav(int ms)
{
    const std::uint32_t n = static_cast<std::uint32_t>(11025 * ms / 1000);
    zev::test::Bytes b;
    auto put32 = [&](std::uint32_t v) {
        // Low byte first, as RIFF stores its numbers.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Copies four characters whatever the string holds, so "fmt " needs its trailing space.
    auto text = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    text("RIFF");
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. 300 ms gives 3343.
    put32(36 + n);
    text("WAVE");
    text("fmt ");
    put32(16);
    // PCM, one channel; then the sample rate, the byte rate (equal to it at one byte a sample),
    // the block size and the bits.
    put16(1);
    put16(1);
    put32(11025);
    put32(11025);
    put16(1);
    put16(8);
    text("data");
    put32(n);
    // A square wave of 40 samples, about 276 Hz. 8-bit samples are unsigned around 128, so 180 and
    // 76 lie 52 above and below silence.
    for (std::uint32_t i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(i % 40 < 20 ? 180 : 76));
    return b;
}

// One note over `ms`: 480 ticks a quarter at 120 bpm.
zev::test::Bytes Song(int ms)
{
    // Two quarters a second are 960 ticks a second, or 0.96 a millisecond: 500 ms gives 480 ticks.
    // The track sets no tempo, as 120 bpm is the MIDI default.
    const auto ticks = static_cast<std::uint32_t>(ms * 96 / 100);
    // Program 0 and the note start at tick 0. The number written next is the wait before the
    // note-off, and the end of the track follows at once, so that wait alone sets the song's
    // length.
    zev::test::Bytes track = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100};
    zev::WriteMidiNumber(ticks, track);
    track.insert(track.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    // Format 1 with one track and 0x01E0 = 480 ticks a quarter. Just the lowest byte of the track
    // length is filled in, so the track must stay under 256 bytes; for 500 ms it has 16.
    zev::test::Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0,
                          static_cast<std::uint8_t>(track.size())};
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

class MediaPlayerWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        zev::test::WriteBytes(Dir.File("s.wav"), Wav(300));
        Widget.setFileName(QString::fromStdString(Dir.File("s.wav")));
        QObject::connect(&Widget, &MediaPlayer::clicked, [this](MediaButton b) {
            // Both lists grow together, so an index means the same press in each.
            Clicks.push_back(b);
            ModesAtClick.push_back(Widget.mode());
        });
    }

    // click() does nothing on a disabled button, so such a press leaves Clicks as it was.
    void Press(MediaButton b) { Widget.button(b)->click(); }

    // Declared before the widget, so the folder is still there when the widget is destroyed.
    zev::test::TempDir Dir;
    MediaPlayer Widget;
    std::vector<MediaButton> Clicks;
    std::vector<MediaMode> ModesAtClick;
};

} // namespace

TEST_F(MediaPlayerWidget, OnlyTheButtonsTheWindowEnablesWork)
{
    ASSERT_TRUE(Widget.open());
    for (MediaButton b : {MediaButton::Play, MediaButton::Pause, MediaButton::Stop, MediaButton::Prev})
        EXPECT_FALSE(Widget.isButtonEnabled(b)) << "nothing is enabled on its own";
    Press(MediaButton::Play);
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(Widget.mode(), MediaMode::Stopped);

    Widget.setEnabledButtons({MediaButton::Play});
    EXPECT_TRUE(Widget.isButtonEnabled(MediaButton::Play));
    EXPECT_FALSE(Widget.isButtonEnabled(MediaButton::Pause));
    // The call replaces the whole set: Play, enabled above, goes off because it is not named
    // again.
    Widget.setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
    EXPECT_FALSE(Widget.isButtonEnabled(MediaButton::Play));
    EXPECT_TRUE(Widget.isButtonEnabled(MediaButton::Prev));
}

TEST_F(MediaPlayerWidget, PlayReachesTheEndWithNotifyAndPositions)
{
    ASSERT_TRUE(Widget.open());
    EXPECT_EQ(Widget.length(), 300);
    Widget.setEnabledButtons({MediaButton::Play});
    // Made before the press so that the signal cannot be missed.
    QSignalSpy ended(&Widget, &MediaPlayer::notify);
    std::vector<qint64> positions;
    QObject::connect(&Widget, &MediaPlayer::positionChanged, [&](qint64 ms) { positions.push_back(ms); });
    Press(MediaButton::Play);
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Clicks[0], MediaButton::Play);
    EXPECT_EQ(ModesAtClick[0], MediaMode::Stopped) << "the window hears of the button before the player acts";
    EXPECT_EQ(Widget.mode(), MediaMode::Playing);
    ASSERT_TRUE(ended.wait(3000));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(Widget.mode(), MediaMode::Stopped);
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), 300);
}

TEST_F(MediaPlayerWidget, PauseTogglesAndStopAndPrevGoBackToZero)
{
    ASSERT_TRUE(Widget.open());
    Widget.setEnabledButtons({MediaButton::Play, MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
    QSignalSpy ended(&Widget, &MediaPlayer::notify);
    Press(MediaButton::Play);
    QTest::qWait(80);
    Press(MediaButton::Pause);
    EXPECT_EQ(Widget.mode(), MediaMode::Paused);
    const auto frozen = Widget.position();
    QTest::qWait(80);
    EXPECT_EQ(Widget.position(), frozen);
    Press(MediaButton::Pause);
    EXPECT_EQ(Widget.mode(), MediaMode::Playing);
    // Press 0 was Play, press 1 the first Pause and press 2 the second.
    EXPECT_EQ(ModesAtClick[2], MediaMode::Paused) << "the second press finds the player paused";
    Press(MediaButton::Stop);
    EXPECT_EQ(Widget.mode(), MediaMode::Stopped);
    EXPECT_EQ(Widget.position(), 0);
    Press(MediaButton::Play);
    QTest::qWait(60);
    Press(MediaButton::Prev);
    EXPECT_EQ(Widget.mode(), MediaMode::Stopped);
    EXPECT_EQ(Widget.position(), 0);
    // Longer than the whole 300 ms sound, so a notify left over from a stopped playback would
    // arrive in time to be counted.
    EXPECT_FALSE(ended.wait(400));
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(MediaPlayerWidget, TheSequencerPlaysASongToItsEnd)
{
    if (zev::audio::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont installed; song test skipped";
    zev::test::WriteBytes(Dir.File("s.mid"), Song(500));
    Widget.setDeviceType(MediaDevice::Sequencer);
    Widget.setFileName(QString::fromStdString(Dir.File("s.mid")));
    ASSERT_TRUE(Widget.open());
    EXPECT_EQ(Widget.length(), 500);
    QSignalSpy ended(&Widget, &MediaPlayer::notify);
    Widget.play();
    ASSERT_TRUE(ended.wait(4000));
    EXPECT_EQ(Widget.mode(), MediaMode::Stopped);
    // Running to the end leaves the position there, while Stop, Prev and close() set it to 0.
    EXPECT_EQ(Widget.position(), 500);
    // The window closes and reopens the player as soon as it is told (the managers do).
    Widget.close();
    EXPECT_FALSE(Widget.isOpen());
    EXPECT_EQ(Widget.position(), 0);
    ASSERT_TRUE(Widget.open());
    EXPECT_EQ(Widget.mode(), MediaMode::Stopped);
}

TEST_F(MediaPlayerWidget, WithoutAnAudioDeviceItStaysClosedAndSaysSoOnce)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Clears what earlier tests may have reported, so the one message is counted from here.
    zev::audio::ResetAudioDeviceMessage();
    zev::RecordingMessages rec;
    {
        zev::ScopedMessages guard(rec);
        EXPECT_FALSE(Widget.open());
        // Neither this second attempt nor the Play press below may add another message.
        EXPECT_FALSE(Widget.open());
        Widget.setEnabledButtons({MediaButton::Play});
        Press(MediaButton::Play);
        EXPECT_FALSE(Widget.isOpen());
        EXPECT_EQ(Widget.mode(), MediaMode::Stopped);
        EXPECT_EQ(Widget.position(), 0);
    }
    // A variable that was unset or empty becomes "dummy", SDL's silent driver, so later tests need
    // no sound hardware.
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
    zev::audio::ResetAudioDeviceMessage();
    EXPECT_EQ(rec.Items.size(), 1u);
}

TEST_F(MediaPlayerWidget, PlaysAnImageFromMemoryWithoutTouchingTheDisk)
{
    // Drops the file named by the fixture, so the sound can only come from the bytes passed in.
    // Their name then takes the place of the file name.
    Widget.setFileName({});
    ASSERT_TRUE(Widget.openImage(Wav(200), QStringLiteral("laser01")));
    EXPECT_EQ(Widget.fileName(), QStringLiteral("laser01"));
    EXPECT_EQ(Widget.length(), 200);
    QSignalSpy ended(&Widget, &MediaPlayer::notify);
    Widget.play();
    ASSERT_TRUE(ended.wait(3000));
    EXPECT_EQ(Widget.position(), 200);
}
