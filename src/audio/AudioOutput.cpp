#include "audio/AudioOutput.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"

#include "audio/AudioLibraries.h"

#include <algorithm>
#include <chrono>
#include <string>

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

} // namespace

void ResetAudioDeviceMessage() { deviceMessageShown = false; }

AudioOutput& AudioOutput::Get()
{
    // Never destroyed: players may outlive static destruction, and the device goes with its last one.
    static auto* output = new AudioOutput;
    return *output;
}

int AudioOutput::PeriodFrames(const char* driver)
{
    const std::string name = driver != nullptr ? driver : "";
    return name == "dummy" || name == "disk" ? Rate / 1000 : 256;
}

void AudioOutput::Attach(OutputVoice* voice)
{
    const std::lock_guard<std::mutex> owner(OwnerLock);
    {
        const std::lock_guard<std::mutex> mix(Mixing);
        Voices.push_back(voice);
    }
    if (!Watcher.joinable())
        Watcher = std::thread([this, generation = WatchGeneration] { WatchIdle(generation); });
}

void AudioOutput::Detach(OutputVoice* voice)
{
    std::thread watcher;
    {
        const std::lock_guard<std::mutex> owner(OwnerLock);
        {
            const std::lock_guard<std::mutex> mix(Mixing);
            Voices.erase(std::remove(Voices.begin(), Voices.end(), voice), Voices.end());
        }
        if (!Voices.empty())
            return;
        CloseDevice();
        // Let go of SDL too, so that the next player starts it afresh (on the driver then chosen).
        if (SubsystemUp)
            Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        SubsystemUp = false;
        ++WatchGeneration;
        watcher.swap(Watcher);
    }
    WatchSignal.notify_all();
    if (watcher.joinable())
        watcher.join();
}

bool AudioOutput::Start()
{
    const std::lock_guard<std::mutex> owner(OwnerLock);
    // A sound about to play: the idle watcher must not close the device under it.
    IdleFrames = 0;
    return Device != 0 || OpenDevice();
}

bool AudioOutput::OpenDevice()
{
    if (!SubsystemUp) {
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
        SubsystemUp = true;
    }
    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(Channels);
    want.samples = static_cast<Uint16>(PeriodFrames(Sdl().GetCurrentAudioDriver()));
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really takes.
    const SDL_AudioDeviceID id = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        ReportNoDevice(Sdl().GetError());
        return false;
    }
    {
        // The audio thread runs already, paused: it calls back only once unpaused.
        const std::lock_guard<std::mutex> mix(Mixing);
        Handed = 0;
        Captured.clear();
        IdleFrames = 0;
        OpenPeriod = have.samples;
        Mix.assign(static_cast<std::size_t>(have.samples) * Channels, 0);
    }
    Device = id;
    Sdl().PauseAudioDevice(Device, 0);
    return true;
}

void AudioOutput::CloseDevice()
{
    if (Device == 0)
        return;
    // Joins the audio thread, which is at most one period away from looking.
    Sdl().CloseAudioDevice(Device);
    Device = 0;
    OpenPeriod = 0;
}

bool AudioOutput::AnyVoicePlaying()
{
    const std::lock_guard<std::mutex> mix(Mixing);
    return std::any_of(Voices.begin(), Voices.end(), [](const OutputVoice* v) { return v->Active(); });
}

void AudioOutput::CloseIfIdle()
{
    const std::lock_guard<std::mutex> owner(OwnerLock);
    if (!AnyVoicePlaying())
        CloseDevice();
}

void AudioOutput::WatchIdle(std::uint64_t generation)
{
    std::unique_lock<std::mutex> owner(OwnerLock);
    const auto idleLimit = static_cast<std::uint64_t>(Rate) * IdleSeconds;
    while (WatchGeneration == generation) {
        WatchSignal.wait_for(owner, std::chrono::seconds(1));
        if (WatchGeneration != generation)
            break;
        if (Device != 0 && IdleFrames.load() >= idleLimit && !AnyVoicePlaying())
            CloseDevice();
    }
}

void AudioOutput::CaptureMix(bool on)
{
    const std::lock_guard<std::mutex> mix(Mixing);
    Capturing = on;
}

std::vector<std::int16_t> AudioOutput::TakeCapturedMix()
{
    std::vector<std::int16_t> taken;
    const std::lock_guard<std::mutex> mix(Mixing);
    taken.swap(Captured);
    return taken;
}

void AudioOutput::Callback(void* self, std::uint8_t* stream, int len)
{
    const auto frames = static_cast<std::size_t>(len) / (Channels * sizeof(std::int16_t));
    // SDL hands a byte buffer aligned for any sample format.
    static_cast<AudioOutput*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream), frames);
}

void AudioOutput::Fill(std::int16_t* out, std::size_t frames)
{
    const std::lock_guard<std::mutex> mix(Mixing);
    const std::size_t samples = frames * Channels;
    if (Mix.size() < samples)
        Mix.resize(samples);
    std::fill_n(Mix.begin(), samples, 0);
    bool any = false;
    for (OutputVoice* v : Voices)
        any = v->MixInto(Mix.data(), frames) || any;
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(Mix[i], -32768, 32767));
    if (Capturing)
        Captured.insert(Captured.end(), out, out + samples);
    Handed += frames;
    IdleFrames = any ? 0 : IdleFrames.load() + frames;
}

} // namespace zev::audio
