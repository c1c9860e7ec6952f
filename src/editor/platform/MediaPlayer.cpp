/*
 * Drives one audio engine from a row of four buttons. A press is announced first and then runs the
 * same public method a caller could use; that method acts only while a sound is open and then lets
 * track() decide whether the timer should run. The timer polls the engine and turns its state into
 * position and end-of-play signals. The engine is made at the first open and reused for later
 * sounds until the device type changes.
 */
#include "editor/platform/MediaPlayer.h"

#include "audio/MidiPlayer.h"
#include "audio/WavePlayer.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace zev::editor {

namespace {

struct ButtonLook {
    const char* ObjectName;
    const char* Tip;
    QStyle::StandardPixmap Icon;
};

// The rows stand in the order of MediaButton, since the enum's value is the index both here and in
// Buttons; a change to one order needs the same change in the other.
constexpr std::array<ButtonLook, 4> Looks = {{
    {"btPlay", "Play", QStyle::SP_MediaPlay},
    {"btPause", "Pause", QStyle::SP_MediaPause},
    {"btStop", "Stop", QStyle::SP_MediaStop},
    {"btPrev", "Prev", QStyle::SP_MediaSkipBackward},
}};

std::size_t IndexOf(MediaButton b) { return static_cast<std::size_t>(b); }

} // namespace

MediaPlayer::MediaPlayer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Looks[i].ObjectName));
        b->setToolTip(QString::fromLatin1(Looks[i].Tip));
        b->setIcon(style()->standardIcon(Looks[i].Icon));
        b->setAutoRaise(false);
        b->setEnabled(false);
        const auto type = static_cast<MediaButton>(i);
        // The button's type is captured by value, so each connection keeps its own after the loop
        // has moved on.
        connect(b, &QToolButton::clicked, this, [this, type] { press(type); });
        layout->addWidget(b);
        Buttons[i] = b;
    }
    // The end of play and the position reach the window here, never from the audio thread.
    Pump = new QTimer(this);
    Pump->setInterval(25);
    connect(Pump, &QTimer::timeout, this, &MediaPlayer::pump);
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::setDeviceType(MediaDevice type)
{
    // Setting the same type again leaves an open sound playing.
    if (type == Type)
        return;
    close();
    Type = type;
    // With no engine left, the next open makes one of the new kind.
    Engine.reset();
}

void MediaPlayer::setSoundFont(const std::string& path)
{
    SoundFont = path;
    // A MIDI player that already exists gets the path at once. With a wave player or no engine the
    // cast gives null, and the path waits in SoundFont for makeEngine.
    if (auto* midi = dynamic_cast<zev::audio::MidiPlayer*>(Engine.get()))
        midi->SetSoundFont(path);
}

void MediaPlayer::makeEngine()
{
    if (Engine)
        return;
    if (Type == MediaDevice::WaveAudio)
        Engine = std::make_unique<zev::audio::WavePlayer>();
    else
        Engine = std::make_unique<zev::audio::MidiPlayer>(SoundFont);
}

bool MediaPlayer::open()
{
    close();
    makeEngine();
    return Engine->Open(Name.toStdString());
}

bool MediaPlayer::openImage(zev::Bytes image, const QString& name)
{
    // Not closed first: the engine swaps the sound on the running device.
    Pump->stop();
    makeEngine();
    Name = name;
    // The timer stays stopped after a swap until play() or another command calls track().
    return Engine->OpenImage(std::move(image), name.toStdString());
}

void MediaPlayer::close()
{
    Pump->stop();
    // Only the sound is closed; the engine object stays for the next open.
    if (Engine)
        Engine->Close();
}

bool MediaPlayer::isOpen() const { return Engine && Engine->IsOpen(); }

void MediaPlayer::play()
{
    if (!isOpen())
        return;
    Engine->Play();
    track();
}

void MediaPlayer::pause()
{
    if (!isOpen())
        return;
    if (Engine->Mode() == MediaMode::Paused)
        Engine->Resume();
    else
        Engine->Pause();
    // The mode is read afresh, so one call serves both branches: the timer runs for a resumed
    // sound and rests for a paused one.
    track();
}

void MediaPlayer::stop()
{
    if (!isOpen())
        return;
    Engine->Stop();
    track();
}

void MediaPlayer::previous()
{
    if (!isOpen())
        return;
    Engine->Rewind();
    track();
}

qint64 MediaPlayer::position() const { return isOpen() ? Engine->PositionMs() : 0; }

qint64 MediaPlayer::length() const { return isOpen() ? Engine->LengthMs() : 0; }

MediaMode MediaPlayer::mode() const { return isOpen() ? Engine->Mode() : MediaMode::Stopped; }

void MediaPlayer::setEnabledButtons(std::initializer_list<MediaButton> buttons)
{
    // The list replaces the earlier choice rather than adding to it; an empty list disables the
    // whole bar.
    for (QToolButton* b : Buttons)
        b->setEnabled(false);
    for (MediaButton t : buttons)
        Buttons[IndexOf(t)]->setEnabled(true);
}

bool MediaPlayer::isButtonEnabled(MediaButton button) const { return Buttons[IndexOf(button)]->isEnabled(); }

QToolButton* MediaPlayer::button(MediaButton button) const { return Buttons[IndexOf(button)]; }

void MediaPlayer::press(MediaButton button)
{
    // A handler may open or close a sound here. The command below then works on whatever is open
    // afterwards, and does nothing when nothing is.
    emit clicked(button);
    switch (button) {
    case MediaButton::Play:
        play();
        break;
    case MediaButton::Pause:
        pause();
        break;
    case MediaButton::Stop:
        stop();
        break;
    case MediaButton::Prev:
        previous();
        break;
    }
}

void MediaPlayer::track()
{
    // Only a playing player can reach its end; a paused one is woken by resume.
    if (isOpen() && Engine->Mode() == MediaMode::Playing)
        Pump->start();
    else
        Pump->stop();
}

void MediaPlayer::pump()
{
    if (!isOpen()) {
        Pump->stop();
        return;
    }
    // A true result is taken as the end of play. The timer stops before the signals go out, so a
    // handler that starts a new sound does not have its timer stopped afterwards.
    if (Engine->Poll()) {
        Pump->stop();
        emit positionChanged(Engine->PositionMs());
        // Last: the window may close or reopen the player in its handler.
        emit notify();
        return;
    }
    emit positionChanged(Engine->PositionMs());
}

} // namespace zev::editor
