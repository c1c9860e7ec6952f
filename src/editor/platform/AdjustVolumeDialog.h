#pragma once
// The "Adjust volume" dialog of the Sound and Music Managers: a percentage of the original volume,
// with "&Test" playing the resource at that percentage while the dialog stays usable.
//
//   AdjustVolumeDialog form(this, MediaDevice::WaveAudio, [&](int percent) { return WavAt(percent); });
//   form.SetPercent(200);
//   if (form.exec() == QDialog::Accepted) Apply(form.Percent());
#include "core/base/FileIo.h"
#include "editor/platform/MediaPlayer.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace zev::editor {

class AdjustVolumeDialog : public QDialog {
    Q_OBJECT
public:
    // `makeTest` builds what "&Test" plays at a percentage: a WAV image (WaveAudio) or MIDI bytes (Sequencer).
    AdjustVolumeDialog(QWidget* owner, MediaDevice device, std::function<zev::Bytes(int percent)> makeTest);
    ~AdjustVolumeDialog() override;

    int Percent() const;          // volumeSpin's value
    void SetPercent(int percent); // callers set 200

    // "&Test" plays; pressed again ("&Stop") it stops, also after the end was reached.
    void TestVolume();
    bool Testing() const;
    // A line under the percentage saying what it would give (a sound's new peak), kept up to date
    // while the percentage changes; without one the line stays hidden.
    void SetPreview(std::function<QString(int percent)> preview);
    QString PreviewText() const;
    // The hidden player, for a caller that must choose its soundfont.
    MediaPlayer* Player() const { return player; }

    void done(int result) override;

private:
    void StopTest();
    void ShowPreview();

    std::function<zev::Bytes(int)> MakeTest;
    std::function<QString(int)> Preview;
    QLabel* volumeLabel = nullptr;
    QLabel* previewLabel = nullptr;
    QSpinBox* volumeSpin = nullptr;
    QPushButton* testButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    MediaPlayer* player = nullptr;
};

} // namespace zev::editor
