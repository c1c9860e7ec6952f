#pragma once
// The media player behind the Sound and Music Managers: one SDL audio device per open file, fed
// by a pull callback. The callback only fills the device buffer and raises flags; every change of
// mode and the end notification happen on the owner's thread, in Poll() (or WaitForEnd()).
#include "core/base/FileIo.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

struct _SDL_AudioStream;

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

    // Closes what was open, then opens `fileName` (stopped at 0); a sound that the open device can
    // play without loss (its rate, channels and sample width at most the device's) keeps that device,
    // converted on the way. False when no audio device (or, for songs, no soundfont) is
    // available: that is said once in a message and the player stays closed. Broken files throw
    // zev::Error.
    bool Open(const std::string& fileName);
    bool OpenImage(Bytes image, const std::string& name);
    void Close();
    bool IsOpen() const { return Device != 0; }

    // Plays from the current position; after the end, from the start.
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

    // What the device plays; the sound itself may be converted to it.
    OutputFormat Format() const { return Out; }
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
    // With the device locked: back to the start of the sound.
    virtual void Restart() = 0;
    // Frames per callback the source prefers.
    virtual int BufferFrames(const OutputFormat& format) const;

private:
    static void Callback(void* self, std::uint8_t* stream, int len);
    void Fill(std::uint8_t* stream, std::size_t len);
    // The sound's next bytes in the device's format.
    std::size_t Pull(std::uint8_t* out, std::size_t len);
    bool KeepsDeviceFor(const OutputFormat& format) const;
    void ConvertFrom(const OutputFormat& format);
    void EndConversion();
    void SeekStart();
    void Unpause();
    void PauseDevice();

    std::uint32_t Device = 0;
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
    std::mutex EndLock;
    std::condition_variable EndSignal;
    bool Capturing = false; // changed and read with the device locked
    Bytes Captured;
    // The sound's format differs from the device's: SDL converts (changed with the device locked).
    _SDL_AudioStream* Convert = nullptr;
    Bytes ConvertChunk;
    bool SourceDone = false;
};

// Lets the next failure to open an audio device be reported again (for tests).
void ResetAudioDeviceMessage();

} // namespace zev::audio
