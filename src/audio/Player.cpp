#include "audio/Player.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"

#include "audio/AudioLibraries.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

namespace zev::audio {

namespace {

// Set once a device could only be opened after another was closed.
std::atomic<bool> OneDeviceDriverSeen{false};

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

// Devices let go of, closing on helper threads; shared by every player, since a driver of one
// device at a time makes any player's next device wait for them.
class ClosingDevices {
public:
    void Add(std::uint32_t id)
    {
        const std::lock_guard<std::mutex> guard(Lock);
        for (auto it = Pending.begin(); it != Pending.end();)
            it = it->wait_for(std::chrono::seconds(0)) == std::future_status::ready ? Pending.erase(it) : it + 1;
        Pending.push_back(std::async(std::launch::async, [id] { Sdl().CloseAudioDevice(id); }));
    }
    // True when there were any to wait for.
    bool FinishAll()
    {
        std::vector<std::future<void>> waiting;
        {
            const std::lock_guard<std::mutex> guard(Lock);
            waiting.swap(Pending);
        }
        for (auto& c : waiting)
            c.wait();
        return !waiting.empty();
    }

private:
    std::mutex Lock;
    std::vector<std::future<void>> Pending;
};

ClosingDevices& Closing()
{
    static ClosingDevices closing;
    return closing;
}

} // namespace

void ResetAudioDeviceMessage() { deviceMessageShown = false; }

Player::~Player()
{
    // Derived parts are gone by now; only the devices and SDL are left to release.
    LetGoOfDevice();
    FinishClosing();
    if (AudioInitialised)
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool Player::Open(const std::string& fileName)
{
    Close();
    return OpenImage(ReadWholeFile(fileName), fileName);
}

bool Player::InitAudio()
{
    if (AudioInitialised)
        return true;
    try {
        Sdl();
    } catch (const Error& e) {
        ReportNoDevice(e.what()); // without the library there is no device to play on
        return false;
    }
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoDevice(Sdl().GetError());
        return false;
    }
    AudioInitialised = true;
    return true;
}

bool Player::OpenImage(Bytes image, const std::string& name)
{
    OutputFormat format;
    if (Device != 0 && OneDeviceAtATime()) {
        // Closing a device takes its driver several periods, and a new one waits for that: clicked
        // while a sound plays, the device goes on running on silence, and Play starts a sound of
        // the same format at its next callback.
        {
            const DeviceLock lock(Device);
            Feeding = false;
        }
        CurrentMode = PlayerMode::Stopped;
        Unload();
        Loaded = false;
        bool loaded = false;
        try {
            loaded = Load(std::move(image), name, format);
        } catch (...) {
            Close();
            throw;
        }
        if (!loaded) {
            Close();
            return false;
        }
        const bool same = format.Rate == Out.Rate && format.Channels == Out.Channels && format.BytesPerSample == Out.BytesPerSample;
        if (!same)
            LetGoOfDevice();
        Out = format;
        Silence = format.BytesPerSample == 1 ? 0x80 : 0;
        ResetFlags();
        Loaded = true;
        return true;
    }
    Close();
    if (!Load(std::move(image), name, format))
        return false;
    Out = format;
    Silence = format.BytesPerSample == 1 ? 0x80 : 0;
    ResetFlags();
    CurrentMode = PlayerMode::Stopped;
    // The first sound of a player tries a device, so that a missing one is said at once and the
    // player stays closed; afterwards devices are opened at Play.
    if (!AudioInitialised) {
        if (!InitAudio() || !OpenDevice()) {
            Unload();
            return false;
        }
        LetGoOfDevice();
    }
    Loaded = true;
    return true;
}

bool Player::OneDeviceAtATime()
{
    const char* driver = Sdl().GetCurrentAudioDriver();
    const std::string name = driver != nullptr ? driver : "";
    return OneDeviceDriverSeen || name == "dummy" || name == "disk";
}

int Player::PeriodFrames(int rate, const char* driver)
{
    constexpr int frames = 256;
    const std::string name = driver != nullptr ? driver : "";
    if (name != "dummy" && name != "disk")
        return frames;
    for (int f = frames; f < 8192; ++f) {
        const auto exact = static_cast<long long>(f) * 1000;
        const long long slept = exact / rate * rate;
        if (slept > 0 && (exact - slept) * 100 <= exact)
            return f;
    }
    return frames;
}

bool Player::OpenDevice()
{
    SDL_AudioSpec want{};
    want.freq = Out.Rate;
    want.format = Out.BytesPerSample == 1 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(Out.Channels);
    want.samples = static_cast<Uint16>(PeriodFrames(Out.Rate, Sdl().GetCurrentAudioDriver()));
    want.callback = &Player::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts rate and format to whatever the device really takes.
    SDL_AudioDeviceID id = Sdl().OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // A driver of one device at a time: those let go of must be closed first.
    if (id == 0 && Closing().FinishAll()) {
        id = Sdl().OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (id != 0)
            OneDeviceDriverSeen = true;
    }
    if (id == 0) {
        ReportNoDevice(Sdl().GetError());
        return false;
    }
    Device = id;
    return true;
}

void Player::LetGoOfDevice()
{
    if (Device == 0)
        return;
    // Once paused, the callback is not called again: SDL checks under the device lock.
    Sdl().PauseAudioDevice(Device, 1);
    Closing().Add(Device);
    Device = 0;
}

void Player::FinishClosing() { Closing().FinishAll(); }

void Player::Close()
{
    LetGoOfDevice();
    if (Loaded)
        Unload();
    Loaded = false;
    CurrentMode = PlayerMode::Stopped;
    ResetFlags();
}

void Player::ResetFlags()
{
    FramesHanded = 0;
    Exhausted = false;
    EndReached = false;
    EndDelivered = false;
}

void Player::SeekStart()
{
    if (Device != 0) {
        DeviceLock lock(Device);
        Restart();
    } else {
        Restart();
    }
    ResetFlags();
}

void Player::Play()
{
    if (!Loaded || CurrentMode == PlayerMode::Playing)
        return;
    if (CurrentMode == PlayerMode::Paused) {
        Resume();
        return;
    }
    if (Exhausted || EndDelivered)
        SeekStart();
    if (Device != 0) {
        // Kept running on silence: the next callback takes the sound.
        const DeviceLock lock(Device);
        Feeding = true;
        CurrentMode = PlayerMode::Playing;
        return;
    }
    if (!OpenDevice())
        return;
    Feeding = true;
    // Unpaused before its audio thread first looks: the first callback takes the sound.
    Sdl().PauseAudioDevice(Device, 0);
    CurrentMode = PlayerMode::Playing;
}

void Player::Pause()
{
    if (Device == 0 || CurrentMode != PlayerMode::Playing)
        return;
    Sdl().PauseAudioDevice(Device, 1);
    CurrentMode = PlayerMode::Paused;
}

void Player::Resume()
{
    if (Device == 0 || CurrentMode != PlayerMode::Paused)
        return;
    Sdl().PauseAudioDevice(Device, 0);
    CurrentMode = PlayerMode::Playing;
}

void Player::Stop()
{
    if (!Loaded)
        return;
    LetGoOfDevice();
    SeekStart();
    CurrentMode = PlayerMode::Stopped;
}

void Player::Rewind() { Stop(); }

std::int64_t Player::PositionMs() const
{
    if (!Loaded || Out.Rate <= 0)
        return 0;
    if (EndDelivered)
        return LengthMs();
    const auto rate = static_cast<std::uint64_t>(Out.Rate);
    const auto ms = static_cast<std::int64_t>((FramesHanded.load() * 1000 + rate / 2) / rate);
    return std::min(ms, LengthMs());
}

std::int64_t Player::LengthMs() const { return Loaded ? SourceLengthMs() : 0; }

bool Player::Poll()
{
    if (!Loaded || CurrentMode == PlayerMode::Stopped || !EndReached.load())
        return false;
    LetGoOfDevice();
    EndReached = false;
    EndDelivered = true;
    CurrentMode = PlayerMode::Stopped;
    if (OnEnd)
        OnEnd();
    return true;
}

bool Player::WaitForEnd(int timeoutMs)
{
    if (!Loaded || CurrentMode == PlayerMode::Stopped)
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

void Player::Callback(void* self, std::uint8_t* stream, int len)
{
    static_cast<Player*>(self)->Fill(stream, static_cast<std::size_t>(len));
}

void Player::Fill(std::uint8_t* stream, std::size_t len)
{
    if (!Feeding) {
        std::memset(stream, Silence, len);
        return;
    }
    std::size_t written = 0;
    bool atEnd = Exhausted.load();
    if (!atEnd) {
        written = Render(stream, len);
        if (Capturing)
            Captured.insert(Captured.end(), stream, stream + written);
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
