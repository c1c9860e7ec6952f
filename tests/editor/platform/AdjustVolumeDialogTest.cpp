/*
 * Drives the volume dialog through its real buttons, mostly once with a generated wave and once
 * with a generated MIDI song. The parameter names the media device and the function that builds
 * its recording; the fixture hands the dialog a callback that logs the requested percentage and
 * returns that recording. A press of Test thus runs from the button through the callback to the
 * player, whose mode, open state and caption are then checked. Two further tests with dialogs of
 * their own cover a callback that throws and a doubled font.
 */
#include "editor/platform/AdjustVolumeDialog.h"

#include "audio/Player.h"
#include "audio/SoundFont.h"
#include "core/base/Error.h"
#include "core/music/MidiEvents.h"
#include "core/sounds/Wav.h"
#include "editor/platform/ScriptedPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace zev::editor;

namespace {

zev::Bytes Wave(int ms)
{
    // Sized for 11025 one-byte samples a second: 300 ms gives 3307, the fraction dropped.
    zev::Bytes samples(static_cast<std::size_t>(11025 * ms / 1000));
    // A square wave of 40 samples a cycle, about 276 Hz, swinging 52 either side of 128, the
    // silent level of unsigned 8-bit sound.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>(i % 40 < 20 ? 180 : 76);
    return zev::BuildWavImage(samples, 1);
}

// One note over `ms`: 480 ticks a quarter at 120 bpm.
zev::Bytes Song(int ms)
{
    // No tempo event is written, so the MIDI default of 120 bpm holds: two quarters, or 960 ticks,
    // a second.
    zev::Bytes track = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100};
    // The wait before the note-off that follows, which makes the note's length: 300 ms gives 288
    // ticks.
    zev::WriteMidiNumber(static_cast<std::uint32_t>(ms * 96 / 100), track);
    track.insert(track.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    // Format 0, one track, division 0x01E0 = 480. Only the low byte of the track length is
    // computed, so the track must stay below 256 bytes; at 300 ms it has 16.
    zev::Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0,
                    static_cast<std::uint8_t>(track.size())};
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

struct RecordedDevice {
    const char* Name;
    MediaDevice Type;
    zev::Bytes (*Make)(int ms);
};

class AdjustVolumeDialogTest : public ::testing::TestWithParam<RecordedDevice> {
protected:
    // Skipping here keeps the test body from running; the wave cases need no soundfont and go on.
    void SetUp() override
    {
        if (GetParam().Type == MediaDevice::Sequencer && zev::audio::FindSoundFont().empty())
            GTEST_SKIP() << "no General MIDI soundfont installed; song test skipped";
    }

    // Builds and shows the dialog at 200 percent on first use, then returns the same one, even
    // after it was closed, so its result can still be read. Find, Test and Player all come through
    // here, so any of them may be what creates it.
    AdjustVolumeDialog& Form()
    {
        if (!Dialog) {
            // The callback reads LengthMs at each call, so a test can change the length while the
            // dialog exists.
            Dialog = std::make_unique<AdjustVolumeDialog>(nullptr, GetParam().Type, [this](int percent) {
                Asked.push_back(percent);
                return GetParam().Make(LengthMs);
            });
            Dialog->SetPercent(200);
            Dialog->show();
        }
        return *Dialog;
    }
    template <class T> T* Find(const char* name) { return Form().findChild<T*>(QString::fromLatin1(name)); }
    QPushButton* Test() { return Find<QPushButton>("testButton"); }
    MediaPlayer* Player() { return Find<MediaPlayer>("player"); }

    int LengthMs = 300;
    std::vector<int> Asked;
    // Declared last so that it is destroyed first, while the members its callback uses still
    // exist.
    std::unique_ptr<AdjustVolumeDialog> Dialog;
};

// Becomes the end of each test's name, so it must be unique and hold only letters, digits or
// underscores.
std::string DeviceName(const ::testing::TestParamInfo<RecordedDevice>& info) { return info.param.Name; }

} // namespace

INSTANTIATE_TEST_SUITE_P(Devices, AdjustVolumeDialogTest,
                         ::testing::Values(RecordedDevice{"Sound", MediaDevice::WaveAudio, &Wave},
                                           RecordedDevice{"Song", MediaDevice::Sequencer, &Song}),
                         DeviceName);

TEST_P(AdjustVolumeDialogTest, ShowsItsTextsAndKeepsThePercentWithinRange)
{
    AdjustVolumeDialog& form = Form();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adjust volume"));
    EXPECT_EQ(Find<QLabel>("volumeLabel")->text(), QStringLiteral("Percent of original volume (1 - 300):"));
    EXPECT_EQ(Test()->text(), QStringLiteral("&Test"));
    EXPECT_EQ(Find<QPushButton>("okButton")->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(Find<QPushButton>("okButton")->isDefault());
    EXPECT_EQ(Find<QPushButton>("cancelButton")->text(), QStringLiteral("&Cancel"));
    ASSERT_NE(Player(), nullptr);
    EXPECT_FALSE(Player()->isVisible());
    auto* spin = Find<QSpinBox>("volumeSpin");
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 300);
    EXPECT_EQ(form.Percent(), 200);
    // Values outside the range move to the nearest limit: 0 becomes 1 and 301 becomes 300.
    for (const auto& [given, kept] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {150, 150}, {300, 300}, {301, 300}}) {
        form.SetPercent(given);
        EXPECT_EQ(form.Percent(), kept) << given;
    }
    EXPECT_GE(form.width(), 305);
    EXPECT_GE(form.height(), 81);
    EXPECT_GE(form.minimumWidth(), 305);
    EXPECT_GE(form.minimumHeight(), 81);
}

TEST_P(AdjustVolumeDialogTest, TestPlaysWithoutBlockingAndStaysStopUntilPressedAgain)
{
    Form().SetPercent(150);
    // Connected before the click, so the end of the 300 ms recording cannot be missed.
    QSignalSpy ended(Player(), &MediaPlayer::notify);
    Test()->click();
    // Back from the click while the sound still plays: the dialog's own loop keeps running.
    EXPECT_EQ(Player()->mode(), MediaMode::Playing);
    EXPECT_EQ(Test()->text(), QStringLiteral("&Stop"));
    EXPECT_EQ(Asked, std::vector<int>{150});
    ASSERT_TRUE(ended.wait(4000));
    EXPECT_EQ(Test()->text(), QStringLiteral("&Stop")) << "the end does not change the caption";
    Test()->click();
    EXPECT_EQ(Test()->text(), QStringLiteral("&Test"));
    EXPECT_FALSE(Player()->isOpen());

    // Pressed while it plays, it stops at once; the next test uses the percentage entered then.
    LengthMs = 3000;
    // At three seconds the recording is still running at the next click, so that click tests
    // stopping, not a recording already over.
    Test()->click();
    EXPECT_EQ(Player()->mode(), MediaMode::Playing);
    Test()->click();
    EXPECT_FALSE(Player()->isOpen());
    EXPECT_EQ(Test()->text(), QStringLiteral("&Test"));
    Form().SetPercent(20);
    Test()->click();
    EXPECT_EQ(Asked.back(), 20);
    Find<QPushButton>("cancelButton")->click();
    EXPECT_FALSE(Player()->isOpen()) << "closing the dialog ends the test";
}

TEST_P(AdjustVolumeDialogTest, OkAndCancelCloseWithTheirResult)
{
    for (const auto& [button, result] :
         std::vector<std::pair<const char*, int>>{{"okButton", QDialog::Accepted}, {"cancelButton", QDialog::Rejected}}) {
        // A fresh dialog for each button; the one closed in the previous round would already be
        // hidden and make the visibility check meaningless.
        Dialog.reset();
        Form().SetPercent(77);
        Find<QPushButton>(button)->click();
        EXPECT_EQ(Form().result(), result) << button;
        EXPECT_FALSE(Form().isVisible()) << button;
        EXPECT_EQ(Form().Percent(), 77) << button;
    }
    EXPECT_TRUE(Asked.empty()) << "nothing is built unless Test is pressed";
}

TEST_P(AdjustVolumeDialogTest, WithoutAnAudioDeviceItSaysSoOnceAndStillWorks)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The warning is expected once over two presses, so what earlier tests left behind must be
    // cleared first.
    zev::audio::ResetAudioDeviceMessage();
    {
        ScriptedPrompts prompts;
        ScopedPrompts guard(prompts);
        prompts.ExpectMessage(MessageKind::Warning, std::nullopt);
        Test()->click();
        EXPECT_EQ(Test()->text(), QStringLiteral("&Test"));
        Test()->click();
        EXPECT_EQ(Test()->text(), QStringLiteral("&Test"));
        prompts.Finish();
        ASSERT_EQ(prompts.Shown().size(), 1u);
        EXPECT_NE(prompts.Shown()[0].Text.indexOf(QStringLiteral("no audio device")), -1);
    }
    // A variable that was unset or empty becomes "dummy", SDL's silent driver, so later tests need
    // no sound hardware.
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
    zev::audio::ResetAudioDeviceMessage();
    Form().SetPercent(120);
    Find<QPushButton>("okButton")->click();
    EXPECT_EQ(Form().result(), QDialog::Accepted);
    EXPECT_EQ(Form().Percent(), 120);
}

TEST(SelChangeForm, AnErrorWhileMakingTheTestEndsItWithTheErrorBox)
{
    // The exception must stop inside the dialog: its text goes to the error box and the caption
    // returns to Test.
    AdjustVolumeDialog form(nullptr, MediaDevice::WaveAudio,
                        [](int) -> zev::Bytes { throw zev::IoError("descent2.s22: cannot be read"); });
    auto* test = form.findChild<QPushButton*>(QStringLiteral("testButton"));
    ScriptedPrompts prompts;
    ScopedPrompts guard(prompts);
    prompts.ExpectErrorBox(QStringLiteral("descent2.s22: cannot be read"));
    test->click();
    EXPECT_EQ(test->text(), QStringLiteral("&Test"));
}

TEST(SelChangeForm, ALargerFontGrowsTheDialogInsteadOfCuttingItsText)
{
    // The program's font at start, as QT_FONT_DPI=144 gives it.
    const QFont saved = QApplication::font();
    QFont big = saved;
    big.setPointSize(saved.pointSize() * 2);
    // Set before the dialog is built, so its layout is measured with the large font. It applies to
    // the whole application, hence the restore at the end.
    QApplication::setFont(big);
    {
        AdjustVolumeDialog form(nullptr, MediaDevice::WaveAudio, [](int) { return zev::Bytes{}; });
        form.show();
        auto* label = form.findChild<QLabel*>(QStringLiteral("volumeLabel"));
        // 305 is the least width at the normal font, so the minimum itself must have grown.
        EXPECT_GT(form.minimumWidth(), 305);
        EXPECT_GE(label->width(), label->sizeHint().width());
        for (const char* name : {"testButton", "okButton", "cancelButton"}) {
            auto* b = form.findChild<QPushButton*>(QString::fromLatin1(name));
            EXPECT_GE(b->width(), b->sizeHint().width()) << name;
        }
    }
    QApplication::setFont(saved);
}
