#include "audio/Player.h"

#include "core/base/Error.h"

#include "audio/AudioLibraries.h"

#include <algorithm>
#include <chrono>

namespace zev::audio {

namespace {

// The longest period a device may ask for at once; its buffers are made for that.
constexpr std::size_t MaxPeriodFrames = 8192;
// Frames of silence after a sound, more than the resampler holds back.
constexpr std::size_t TailFrames = 64;

SDL_AudioFormat SdlFormat(const OutputFormat& f) { return f.BytesPerSample == 1 ? AUDIO_U8 : AUDIO_S16LSB; }

} // namespace

Player::Player() { Output.Attach(this); }

Player::~Player()
{
    // The derived parts are gone (their destructors closed the player): the callback no longer
    // renders this voice.
    StopFeeding();
    Output.Detach(this);
    FreeConverter();
}

bool Player::Open(const std::string& fileName)
{
    Close();
    return OpenImage(ReadWholeFile(fileName), fileName);
}

bool Player::OpenImage(Bytes image, const std::string& name)
{
    // Silenced at once: one click never leaves two sounds playing. The device goes on running.
    StopFeeding();
    CurrentMode = PlayerMode::Stopped;
    if (Loaded)
        Unload();
    Loaded = false;
    ResetFlags();
    OutputFormat format;
    if (!Load(std::move(image), name, format))
        return false;
    Out = format;
    // The device is opened with the first sound, so that a missing one is said at once and the
    // player stays closed, and so that the first Play finds it running.
    if (!Output.Start()) {
        Unload();
        return false;
    }
    try {
        MakeConverter();
    } catch (...) {
        Unload();
        throw;
    }
    Loaded = true;
    return true;
}

void Player::MakeConverter()
{
    const std::size_t frameSize = static_cast<std::size_t>(Out.Channels * Out.BytesPerSample);
    if (Converter != nullptr && ConverterFormat.Rate == Out.Rate && ConverterFormat.Channels == Out.Channels &&
        ConverterFormat.BytesPerSample == Out.BytesPerSample) {
        Sdl().AudioStreamClear(Converter);
        return;
    }
    FreeConverter();
    Converter = Sdl().NewAudioStream(SdlFormat(Out), static_cast<Uint8>(Out.Channels), Out.Rate, AUDIO_S16SYS,
                                     static_cast<Uint8>(AudioOutput::Channels), AudioOutput::Rate);
    if (Converter == nullptr)
        throw Error(std::string("The sound cannot be converted for the audio device: ") + Sdl().GetError());
    ConverterFormat = Out;
    const auto sourceFrames = MaxPeriodFrames * static_cast<std::size_t>(Out.Rate) / AudioOutput::Rate + 2;
    Rendered.assign(sourceFrames * frameSize, 0);
    Converted.assign(MaxPeriodFrames * AudioOutput::Channels, 0);
}

void Player::FreeConverter()
{
    if (Converter != nullptr)
        Sdl().FreeAudioStream(Converter);
    Converter = nullptr;
    ConverterFormat = {};
}

void Player::Close()
{
    StopFeeding();
    if (Loaded)
        Unload();
    Loaded = false;
    CurrentMode = PlayerMode::Stopped;
    ResetFlags();
}

void Player::ResetFlags()
{
    FramesHanded = 0;
    DeviceFramesGot = 0;
    DeviceFramesDue = 0;
    Exhausted = false;
    EndReached = false;
    EndDelivered = false;
}

bool Player::Feed()
{
    {
        // Before the device starts, where it is opened now (after idle seconds): its first
        // callback takes the sound, at frame 0.
        const std::lock_guard<std::mutex> lock(Output.MixLock());
        Feeding = true;
        StartedAt = Output.Period() > 0 ? Output.FramesHanded() : 0;
    }
    if (Output.Start())
        return true;
    StopFeeding();
    return false;
}

void Player::StopFeeding()
{
    const std::lock_guard<std::mutex> lock(Output.MixLock());
    Feeding = false;
}

void Player::SeekStart()
{
    {
        const std::lock_guard<std::mutex> lock(Output.MixLock());
        Feeding = false;
        Restart();
        if (Converter != nullptr)
            Sdl().AudioStreamClear(Converter);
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
    if (Feed())
        CurrentMode = PlayerMode::Playing;
}

void Player::Pause()
{
    if (!Loaded || CurrentMode != PlayerMode::Playing)
        return;
    StopFeeding();
    CurrentMode = PlayerMode::Paused;
}

void Player::Resume()
{
    if (!Loaded || CurrentMode != PlayerMode::Paused)
        return;
    if (Feed())
        CurrentMode = PlayerMode::Playing;
}

void Player::Stop()
{
    if (!Loaded)
        return;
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
    StopFeeding();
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
    const std::lock_guard<std::mutex> lock(Output.MixLock());
    Capturing = on;
}

Bytes Player::TakeCaptured()
{
    Bytes taken;
    const std::lock_guard<std::mutex> lock(Output.MixLock());
    taken.swap(Captured);
    return taken;
}

void Player::TopUp(std::size_t bytes, std::size_t frames)
{
    const std::size_t frameSize = static_cast<std::size_t>(Out.Channels * Out.BytesPerSample);
    // What one period takes of the sound, and a frame more for the rounding.
    const std::size_t chunk =
        std::min(Rendered.size(), (frames * static_cast<std::size_t>(Out.Rate) / AudioOutput::Rate + 1) * frameSize);
    while (!Exhausted.load() && static_cast<std::size_t>(Sdl().AudioStreamAvailable(Converter)) < bytes) {
        const std::size_t n = Render(Rendered.data(), chunk);
        if (Capturing)
            Captured.insert(Captured.end(), Rendered.data(), Rendered.data() + n);
        const std::size_t whole = n / frameSize * frameSize;
        FramesHanded += whole / frameSize;
        if (whole > 0)
            Sdl().AudioStreamPut(Converter, Rendered.data(), static_cast<int>(whole));
        if (n < chunk) {
            Exhausted = true;
            const auto rate = static_cast<std::uint64_t>(Out.Rate);
            DeviceFramesDue = (FramesHanded.load() * AudioOutput::Rate + rate / 2) / rate;
            // Silence after the end, then the flush for what SDL holds back. The flush ends the
            // stream with a click of up to full scale, so only the sound's own length is played.
            const std::uint8_t silence = Out.BytesPerSample == 1 ? 0x80 : 0;
            const std::size_t pad = std::min(Rendered.size(), TailFrames * frameSize);
            std::fill_n(Rendered.begin(), pad, silence);
            Sdl().AudioStreamPut(Converter, Rendered.data(), static_cast<int>(pad));
            Sdl().AudioStreamFlush(Converter);
        }
    }
}

bool Player::MixInto(std::int32_t* mix, std::size_t frames)
{
    if (!Feeding || Converter == nullptr)
        return false;
    frames = std::min(frames, MaxPeriodFrames);
    const std::size_t bytes = frames * AudioOutput::Channels * sizeof(std::int16_t);
    TopUp(bytes, frames);
    const int got = Sdl().AudioStreamGet(Converter, Converted.data(), static_cast<int>(bytes));
    std::size_t samples = got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0;
    if (Exhausted.load())
        samples = std::min<std::uint64_t>(samples, (DeviceFramesDue - std::min(DeviceFramesDue, DeviceFramesGot)) * 2);
    DeviceFramesGot += samples / 2;
    for (std::size_t i = 0; i < samples; ++i)
        mix[i] += Converted[i];
    if (samples == 0 && Exhausted.load() && !EndReached.load()) {
        // The device asks for more, so the last samples have been played out.
        {
            const std::lock_guard<std::mutex> lock(EndLock);
            EndReached = true;
        }
        EndSignal.notify_all();
    }
    return true;
}

} // namespace zev::audio
