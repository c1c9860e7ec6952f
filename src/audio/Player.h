#pragma once
// The media player behind the Sound and Music Managers: one voice of the shared audio device
// (AudioOutput), which runs on silence between sounds, so that Play starts the sound at the
// device's next callback, whether another sound plays or not. The voice converts the sound from its
// own format to the device's. The callback only renders and raises flags; every change of mode and
// the end notification happen on the owner's thread, in Poll() (or WaitForEnd()).
#include "audio/AudioOutput.h"
#include "core/base/FileIo.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct _SDL_AudioStream;

namespace zev::audio {

enum class PlayerMode { Stopped, Playing, Paused };

// A sound's own format, as the player renders it.
struct OutputFormat {
    int Rate = 0;
    int Channels = 0;
    int BytesPerSample = 0; // 1: unsigned 8-bit, 2: signed 16-bit little-endian
};

class Player : private OutputVoice {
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

    // Plays from the current position; after the end, from the start, at the device's next callback
    // (the device is opened first if it was closed for being idle).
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

    // The sound's own format, before the conversion to the device's.
    OutputFormat Format() const { return Out; }
    // The device frame (AudioOutput::FramesHanded) at which the last Play or Resume took effect:
    // the first frame of the next callback.
    std::uint64_t StartFrame() const { return StartedAt; }
    // Keeps a copy of every byte the sound itself rendered, before any conversion (silence excluded).
    void CaptureOutput(bool on);
    Bytes TakeCaptured();

protected:
    Player();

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
    bool MixInto(std::int32_t* mix, std::size_t frames) override;
    bool Active() const override { return Feeding; }
    // Renders into the converter until it holds `bytes` of device frames, or the sound is over.
    void TopUp(std::size_t bytes, std::size_t frames);
    // With the voice not feeding: the sound's format to the device's (zev::Error when SDL has none).
    void MakeConverter();
    void FreeConverter();
    // Starts feeding the device at its next callback; false when there is no device.
    bool Feed();
    void StopFeeding();
    void SeekStart();
    void ResetFlags();

    AudioOutput& Output = AudioOutput::Get();
    bool Loaded = false;
    OutputFormat Out;
    PlayerMode CurrentMode = PlayerMode::Stopped;
    bool EndDelivered = false;
    std::function<void()> OnEnd;
    std::uint64_t StartedAt = 0;

    // Shared with the callback; changed with the mix lock held.
    bool Feeding = false;
    _SDL_AudioStream* Converter = nullptr;
    OutputFormat ConverterFormat;
    std::vector<std::uint8_t> Rendered;   // one period of the sound, as Render writes it
    std::vector<std::int16_t> Converted;  // one period of device frames
    std::atomic<std::uint64_t> FramesHanded{0};
    std::uint64_t DeviceFramesGot = 0; // of the sound, converted
    std::uint64_t DeviceFramesDue = 0; // the sound's length in device frames, once all rendered
    std::atomic<bool> Exhausted{false};
    std::atomic<bool> EndReached{false};
    std::mutex EndLock;
    std::condition_variable EndSignal;
    bool Capturing = false;
    Bytes Captured;
};

} // namespace zev::audio
