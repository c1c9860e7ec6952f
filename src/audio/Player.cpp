#include "audio/Player.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"

#include "audio/AudioLibraries.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zev::audio {

namespace {

// A device that is missing stays missing for the session; saying so at every sound selected would
// only bury the user in boxes.
std::atomic<bool> deviceMessageShown{false};

void ReportNoDevice(const std::string& why)
{
    if (deviceMessageShown.exchange(true))
        return;
    ReportMessage(MsgKind::Warning,
                  "Sounds and songs cannot be played: no audio device could be opened (" + why + ").");
}

class DeviceLock {
public:
    explicit DeviceLock(std::uint32_t device) : Id(device) { Sdl().LockAudioDevice(Id); }
    ~DeviceLock() { Sdl().UnlockAudioDevice(Id); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    std::uint32_t Id;
};

} // namespace

void ResetAudioDeviceMessage() { deviceMessageShown = false; }

Player::~Player()
{
    // Derived parts are gone by now; only the device and SDL are left to release.
    if (Device != 0) {
        Sdl().CloseAudioDevice(Device);
        Device = 0;
    }
    EndConversion();
    if (AudioInitialised)
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

int Player::BufferFrames(const OutputFormat& format) const
{
    // About 23 ms (the power of two nearest 1/44 s at the game's rates and 44.1 kHz): fine enough
    // for a 50 ms position display, coarse enough for a busy machine. The device period is also how
    // long Play waits for the first buffer, so it is not rounded up to 46 ms.
    int frames = 256;
    while (frames * 44 < format.Rate)
        frames *= 2;
    return frames;
}

bool Player::Open(const std::string& fileName)
{
    Close();
    return OpenImage(ReadWholeFile(fileName), fileName);
}

bool Player::OpenImage(Bytes image, const std::string& name)
{
    OutputFormat format;
    if (Device != 0) {
        // A sound the open device can play keeps it: closing one waits for its audio thread (over
        // 100 ms with some drivers), a freeze after every row clicked or rate switched.
        bool loaded = false;
        bool kept = false;
        try {
            PauseDevice();
            DeviceLock lock(Device);
            EndConversion();
            Unload();
            loaded = Load(std::move(image), name, format);
            if (loaded && KeepsDeviceFor(format)) {
                ConvertFrom(format);
                kept = true;
            }
        } catch (...) {
            Close();
            throw;
        }
        if (!loaded) {
            Close();
            return false;
        }
        if (kept) {
            FramesHanded = 0;
            Exhausted = false;
            EndReached = false;
            EndDelivered = false;
            CurrentMode = PlayerMode::Stopped;
            return true;
        }
        Sdl().CloseAudioDevice(Device);
        Device = 0;
    } else if (!Load(std::move(image), name, format)) {
        return false;
    }
    if (!AudioInitialised) {
        try {
            Sdl();
        } catch (const Error& e) {
            ReportNoDevice(e.what()); // without the library there is no device to play on
            Unload();
            return false;
        }
        if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ReportNoDevice(Sdl().GetError());
            Unload();
            return false;
        }
        AudioInitialised = true;
    }
    SDL_AudioSpec want{};
    want.freq = format.Rate;
    want.format = format.BytesPerSample == 1 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.Channels);
    want.samples = static_cast<Uint16>(BufferFrames(format));
    want.callback = &Player::Callback;
    want.userdata = this;
    // Set before the callback can run (devices open paused, but the order costs nothing).
    Out = format;
    Silence = format.BytesPerSample == 1 ? 0x80 : 0;
    FramesHanded = 0;
    Exhausted = false;
    EndReached = false;
    EndDelivered = false;
    CurrentMode = PlayerMode::Stopped;
    // No allowed changes: SDL converts rate and format to whatever the device really takes.
    const SDL_AudioDeviceID id = Sdl().OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        ReportNoDevice(Sdl().GetError());
        Unload();
        return false;
    }
    Device = id;
    return true;
}

void Player::Close()
{
    if (Device == 0)
        return;
    Sdl().CloseAudioDevice(Device);
    Device = 0;
    EndConversion();
    Unload();
    CurrentMode = PlayerMode::Stopped;
    FramesHanded = 0;
    Exhausted = false;
    EndReached = false;
    EndDelivered = false;
}

void Player::SeekStart()
{
    DeviceLock lock(Device);
    Restart();
    if (Convert != nullptr)
        Sdl().AudioStreamClear(Convert);
    SourceDone = false;
    FramesHanded = 0;
    Exhausted = false;
    EndReached = false;
    EndDelivered = false;
}

void Player::Unpause()
{
    Sdl().PauseAudioDevice(Device, 0);
    CurrentMode = PlayerMode::Playing;
}

void Player::PauseDevice() { Sdl().PauseAudioDevice(Device, 1); }

void Player::Play()
{
    if (Device == 0 || CurrentMode == PlayerMode::Playing)
        return;
    if (Exhausted)
        SeekStart();
    Unpause();
}

void Player::Pause()
{
    if (Device == 0 || CurrentMode != PlayerMode::Playing)
        return;
    PauseDevice();
    CurrentMode = PlayerMode::Paused;
}

void Player::Resume()
{
    if (Device == 0 || CurrentMode != PlayerMode::Paused)
        return;
    Unpause();
}

void Player::Stop()
{
    if (Device == 0)
        return;
    PauseDevice();
    SeekStart();
    CurrentMode = PlayerMode::Stopped;
}

void Player::Rewind() { Stop(); }

std::int64_t Player::PositionMs() const
{
    if (Device == 0 || Out.Rate <= 0)
        return 0;
    if (EndDelivered)
        return LengthMs();
    const auto rate = static_cast<std::uint64_t>(Out.Rate);
    const auto ms = static_cast<std::int64_t>((FramesHanded.load() * 1000 + rate / 2) / rate);
    return std::min(ms, LengthMs());
}

std::int64_t Player::LengthMs() const { return Device == 0 ? 0 : SourceLengthMs(); }

bool Player::Poll()
{
    if (Device == 0 || CurrentMode == PlayerMode::Stopped || !EndReached.load())
        return false;
    PauseDevice();
    EndReached = false;
    EndDelivered = true;
    CurrentMode = PlayerMode::Stopped;
    if (OnEnd)
        OnEnd();
    return true;
}

bool Player::WaitForEnd(int timeoutMs)
{
    if (Device == 0 || CurrentMode == PlayerMode::Stopped)
        return false;
    {
        std::unique_lock<std::mutex> lock(EndLock);
        EndSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return EndReached.load(); });
    }
    return Poll();
}

void Player::CaptureOutput(bool on)
{
    if (Device == 0) {
        Capturing = on;
        return;
    }
    DeviceLock lock(Device);
    Capturing = on;
}

Bytes Player::TakeCaptured()
{
    Bytes taken;
    if (Device == 0) {
        taken.swap(Captured);
        return taken;
    }
    DeviceLock lock(Device);
    taken.swap(Captured);
    return taken;
}

namespace {

SDL_AudioFormat SdlFormat(const OutputFormat& f) { return f.BytesPerSample == 1 ? AUDIO_U8 : AUDIO_S16LSB; }

} // namespace

bool Player::KeepsDeviceFor(const OutputFormat& format) const
{
    // Never down: a 22 kHz sound on an 11 kHz device would lose its top half.
    return format.Rate <= Out.Rate && format.Channels <= Out.Channels && format.BytesPerSample <= Out.BytesPerSample;
}

void Player::ConvertFrom(const OutputFormat& format)
{
    SourceDone = false;
    if (format.Rate == Out.Rate && format.Channels == Out.Channels && format.BytesPerSample == Out.BytesPerSample)
        return;
    Convert = Sdl().NewAudioStream(SdlFormat(format), static_cast<Uint8>(format.Channels), format.Rate, SdlFormat(Out),
                                 static_cast<Uint8>(Out.Channels), Out.Rate);
    if (Convert == nullptr)
        throw Error("Sound conversion failed: " + std::string(Sdl().GetError()));
    ConvertChunk.resize(static_cast<std::size_t>(BufferFrames(format) * format.Channels * format.BytesPerSample));
}

void Player::EndConversion()
{
    if (Convert != nullptr)
        Sdl().FreeAudioStream(Convert);
    Convert = nullptr;
    SourceDone = false;
}

std::size_t Player::Pull(std::uint8_t* out, std::size_t len)
{
    if (Convert == nullptr) {
        const std::size_t n = Render(out, len);
        if (Capturing)
            Captured.insert(Captured.end(), out, out + n);
        return n;
    }
    while (!SourceDone && Sdl().AudioStreamAvailable(Convert) < static_cast<int>(len)) {
        const std::size_t n = Render(ConvertChunk.data(), ConvertChunk.size());
        if (n > 0) {
            if (Capturing)
                Captured.insert(Captured.end(), ConvertChunk.data(), ConvertChunk.data() + n);
            Sdl().AudioStreamPut(Convert, ConvertChunk.data(), static_cast<int>(n));
        }
        if (n < ConvertChunk.size()) {
            Sdl().AudioStreamFlush(Convert);
            SourceDone = true;
        }
    }
    const int got = Sdl().AudioStreamGet(Convert, out, static_cast<int>(len));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void Player::Callback(void* self, std::uint8_t* stream, int len)
{
    static_cast<Player*>(self)->Fill(stream, static_cast<std::size_t>(len));
}

void Player::Fill(std::uint8_t* stream, std::size_t len)
{
    std::size_t written = 0;
    bool atEnd = Exhausted.load();
    if (!atEnd) {
        written = Pull(stream, len);
        const std::size_t frameSize = static_cast<std::size_t>(Out.Channels * Out.BytesPerSample);
        FramesHanded += written / frameSize;
        if (written < len)
            Exhausted = true;
        // Nothing more at all: the buffer before this one held the last samples.
        atEnd = written == 0;
    }
    if (atEnd && !EndReached.load()) {
        // The device asks for more, so the last samples have been played out.
        {
            std::lock_guard<std::mutex> lock(EndLock);
            EndReached = true;
        }
        EndSignal.notify_all();
    }
    if (written < len)
        std::memset(stream + written, Silence, len - written);
}

} // namespace zev::audio
