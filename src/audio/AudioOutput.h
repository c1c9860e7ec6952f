#pragma once
// The one audio device every player plays through, kept running (on silence when nothing plays), so
// that Play starts a sound at the device's next callback: opening a device takes its driver a
// thread start, and on drivers of one device at a time (SDL's dummy and disk) the last device must
// be closed first, which waits out its period. The device has one fixed format; each player's voice
// converts its sound to it, and the voices that play are mixed. The device is closed when the last
// player goes, or after some seconds with nothing playing.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace zev::audio {

// What the device mixes. Called on the audio thread with the mix lock held.
class OutputVoice {
public:
    // Adds up to `frames` stereo frames of the voice's sound to `mix`; false when it had nothing.
    virtual bool MixInto(std::int32_t* mix, std::size_t frames) = 0;
    // True while it has a sound to play (not paused, not stopped).
    virtual bool Active() const = 0;

protected:
    ~OutputVoice() = default;
};

class AudioOutput {
public:
    static constexpr int Rate = 48000;
    static constexpr int Channels = 2;
    // With nothing playing this long, the device is closed (reopened at the next sound).
    static constexpr int IdleSeconds = 10;

    static AudioOutput& Get();
    // Frames per device period. The dummy and disk drivers sleep each period in whole milliseconds,
    // cut down: there a period is exactly one millisecond, elsewhere 256 frames (5.3 ms).
    static int PeriodFrames(const char* driver);

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // A voice is mixed from Attach to Detach; the last one detached closes the device.
    void Attach(OutputVoice* voice);
    void Detach(OutputVoice* voice);
    // Opens and starts the device unless it runs. False, said once in a message, when there is none.
    bool Start();
    // Closes the device now if no voice plays (for programs that want the device for themselves).
    void CloseIfIdle();

    // Held by the callback while it mixes; voices change what they play with it held.
    std::mutex& MixLock() { return Mixing; }
    // Frames handed to the device since it was last opened (read with the mix lock held for the
    // frame at which the next callback starts).
    std::uint64_t FramesHanded() const { return Handed.load(); }
    // Frames per period of the device that runs (0 when none does).
    int Period() const { return OpenPeriod.load(); }

    // Keeps a copy of every frame handed to the device (interleaved stereo), for tests; the copy
    // starts afresh when the device opens, so that its frames count as FramesHanded does.
    void CaptureMix(bool on);
    std::vector<std::int16_t> TakeCapturedMix();

private:
    AudioOutput() = default;
    static void Callback(void* self, std::uint8_t* stream, int len);
    void Fill(std::int16_t* out, std::size_t frames);
    // With OwnerLock held.
    bool OpenDevice();
    void CloseDevice();
    bool AnyVoicePlaying();
    // Closes the device after IdleSeconds of nothing playing, until the generation changes.
    void WatchIdle(std::uint64_t generation);

    std::mutex OwnerLock; // opening and closing, the voice list's owners
    std::uint32_t Device = 0;
    bool SubsystemUp = false;
    std::thread Watcher;
    std::condition_variable WatchSignal;
    std::uint64_t WatchGeneration = 0;

    std::mutex Mixing;
    std::vector<OutputVoice*> Voices; // changed with both locks held
    std::vector<std::int32_t> Mix;    // callback side
    std::atomic<std::uint64_t> Handed{0};
    std::atomic<std::uint64_t> IdleFrames{0};
    std::atomic<int> OpenPeriod{0};
    bool Capturing = false; // with the mix lock
    std::vector<std::int16_t> Captured;
};

// Lets the next failure to open an audio device be reported again (for tests).
void ResetAudioDeviceMessage();

} // namespace zev::audio
