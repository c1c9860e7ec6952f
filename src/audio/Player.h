#pragma once
// The media player behind the Sound and Music Managers: an SDL audio device fed by a pull callback.
// The device is opened at Play, so that its first callback hands the sound over at once (a device
// kept open and paused would only take it at its next period), and closed on a helper thread when
// playing stops, so that nobody waits for its audio thread. The callback only fills the device
// buffer and raises flags; every change of mode and the end notification happen on the owner's
// thread, in Poll() (or WaitForEnd()).
#include "core/base/FileIo.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace zev::audio {

enum class PlayerMode { Stopped, Playing, Paused };

// What the device is fed, as the callback writes it (SDL converts to the real device).
struct OutputFormat {
    int Rate = 0;
    int Channels = 0;
    int BytesPerSample = 0; // 1: unsigned 8-bit, 2: signed 16-bit little-endian
};

class Player {
public:
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Closes what was open, then opens `fileName` (stopped at 0). False when no audio device (or,
    // for songs, no soundfont) is available: that is said once in a message and the player stays
    // closed. Broken files throw zev::Error.
    bool Open(const std::string& fileName);
    bool OpenImage(Bytes image, const std::string& name);
    void Close();
    bool IsOpen() const { return Loaded; }

    // Plays from the current position; after the end, from the start. From a stop it opens a device
    // in the sound's own format; one that was playing is silenced first and closed on a helper
    // thread (at once where the driver opens one device at a time, as SDL's dummy and disk do).
    void Play();
    void Pause();
    void Resume();
    // Both stop and go back to 0, as the managers' Stop and Prev buttons expect.
    void Stop();
    void Rewind();

    PlayerMode Mode() const { return CurrentMode; }
    // Counted from the samples handed to the device; at most LengthMs().
    std::int64_t PositionMs() const;
    std::int64_t LengthMs() const;

    // Called from Poll()/WaitForEnd() on the owner's thread when playing reaches the end.
    void SetOnEnd(std::function<void()> onEnd) { OnEnd = std::move(onEnd); }
    // Delivers an end that the device has reached: mode Stopped, position at the length, OnEnd.
    // Returns true when it did.
    bool Poll();
    // Blocks until the end is reached (then delivers it like Poll) or `timeoutMs` passes.
    bool WaitForEnd(int timeoutMs);

    // What the device plays: the sound's own format.
    OutputFormat Format() const { return Out; }
    // Waits until the devices let go of (by any player) are closed.
    static void FinishClosing();
    // Frames per device period: 256, so that a sound started while another plays waits a few
    // milliseconds at most on a one-device driver. The dummy and disk drivers sleep each period in
    // whole milliseconds, cut down: there the period is the first from 256 up that this keeps within
    // 1 % of real time (256 frames would play a song at 44.1 kHz 14 % fast).
    static int PeriodFrames(int rate, const char* driver);
    // Keeps a copy of every byte the sound itself rendered, before any conversion (silence excluded).
    void CaptureOutput(bool on);
    Bytes TakeCaptured();

protected:
    Player() = default;

    // Checks and keeps the image and says which format the callback will write. Throws zev::Error
    // for a broken image; returns false (after saying why) when it cannot be played at all.
    virtual bool Load(Bytes image, const std::string& name, OutputFormat& format) = 0;
    virtual void Unload() = 0;
    virtual std::int64_t SourceLengthMs() const = 0;
    // On the audio thread: up to `size` bytes of sound; fewer (0 at the very end) when it is over.
    virtual std::size_t Render(std::uint8_t* out, std::size_t size) = 0;
    // With the device locked (or none open): back to the start of the sound.
    virtual void Restart() = 0;

private:
    static void Callback(void* self, std::uint8_t* stream, int len);
    void Fill(std::uint8_t* stream, std::size_t len);
    bool InitAudio();
    // SDL's dummy and disk drivers, or one seen refusing a second device.
    static bool OneDeviceAtATime();
    bool OpenDevice();
    // Silences the device and closes it on a helper thread.
    void LetGoOfDevice();
    void SeekStart();
    void ResetFlags();

    std::uint32_t Device = 0;
    bool Loaded = false;
    bool AudioInitialised = false;
    OutputFormat Out;
    std::uint8_t Silence = 0;
    PlayerMode CurrentMode = PlayerMode::Stopped;
    bool EndDelivered = false;
    std::function<void()> OnEnd;

    // Shared with the callback.
    std::atomic<std::uint64_t> FramesHanded{0};
    std::atomic<bool> Exhausted{false};
    std::atomic<bool> EndReached{false};
    // False while a device runs on silence between sounds (changed with the device locked).
    std::atomic<bool> Feeding{false};
    std::mutex EndLock;
    std::condition_variable EndSignal;
    bool Capturing = false; // changed and read with the device locked
    Bytes Captured;
};

// Lets the next failure to open an audio device be reported again (for tests).
void ResetAudioDeviceMessage();

} // namespace zev::audio
