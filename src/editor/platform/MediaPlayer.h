#pragma once
// The media player control of the Sound and Music Managers: the button bar (play, pause, stop,
// back to start) over a wave or MIDI player. Buttons are enabled only by the window that owns the
// control. The end of play and the position come as signals, from a timer on the window's thread.
#include "audio/Player.h"

#include <QString>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

class QTimer;
class QToolButton;

namespace zev::editor {

// Prev is "back to start".
enum class MediaButton { Play, Pause, Stop, Prev };
enum class MediaDevice { WaveAudio, Sequencer };
using MediaMode = zev::audio::PlayerMode;

class MediaPlayer : public QWidget {
    Q_OBJECT

public:
    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    // Takes effect at the next open().
    void setDeviceType(MediaDevice type);
    MediaDevice deviceType() const { return Type; }
    // The "SoundFont" setting, for the sequencer; empty for the system's.
    void setSoundFont(const std::string& path);

    void setFileName(const QString& name) { Name = name; }
    QString fileName() const { return Name; }
    // False when nothing can be played (no audio device, no soundfont: said once in a message).
    // A broken file throws zev::Error, as every reader does.
    bool open();
    // The same for a WAV image (wave audio) or MIDI bytes (sequencer) held in memory, so nothing is
    // written beside the game's files; `name` names it in messages.
    bool openImage(zev::Bytes image, const QString& name);
    void close();
    bool isOpen() const;

    // What the buttons do, also callable directly. pause() on a paused player resumes it; stop()
    // and previous() (the managers' "seek to the start") both leave it stopped at 0.
    void play();
    void pause();
    void stop();
    void previous();

    // Always in milliseconds, the only time format the managers use.
    qint64 position() const;
    qint64 length() const;
    MediaMode mode() const;

    void setEnabledButtons(std::initializer_list<MediaButton> buttons);
    bool isButtonEnabled(MediaButton button) const;
    QToolButton* button(MediaButton button) const;

signals:
    // A button was pressed; sent before the player carries it out.
    void clicked(zev::editor::MediaButton button);
    // Playing reached the end of the file.
    void notify();
    void positionChanged(qint64 ms);

private:
    void makeEngine();
    void press(MediaButton button);
    void pump();
    void track();

    MediaDevice Type = MediaDevice::WaveAudio;
    std::string SoundFont;
    QString Name;
    std::unique_ptr<zev::audio::Player> Engine;
    std::array<QToolButton*, 4> Buttons{};
    QTimer* Pump = nullptr;
};

} // namespace zev::editor
