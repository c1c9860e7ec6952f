// The Music Manager on the demo's main HOG, each against its peer in the same run:
//   BM_LineClickToFirstBuffer  a line clicked and played until the device has its first buffer
//                              (after a stop: the device runs on silence),
//   BM_LineClickWhilePlaying   the same, clicked while the last song still plays; between clicks a
//                              pause of up to a period (not timed), so that clicks do not all fall
//                              right after a callback;
//   BM_PeerSdlFirstBuffer      a minimal SDL program: the same MIDI bytes into fluid_player_add_mem,
//                              a device opened with the same format and period, the first callback
//                              rendered (the synthesizer and soundfont ready, as the manager keeps
//                              them; the device closed outside the timing);
//   BM_PeerAddMemFirstBuffer   the same MIDI bytes into fluid_player_add_mem and one buffer rendered;
//   BM_SaveWav                 Save WAV... of descent.hmp (dialog answered, progress window shown),
//   BM_ZevtoolRender           `zevtool music render D2DEMO.HOG:descent.hmp` as a program.
// bench/music-manager.sh prints the two ratios.
#include "audio/AudioLibraries.h"
#include "audio/MidiPlayer.h"
#include "audio/SoundFont.h"
#include "core/hog/HogArchive.h"
#include "core/music/HmpToMidi.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "editor/music/MusicManager.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/BenchDocumentHost.h"
#include "common/RealDataBench.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <memory>

namespace {

using namespace zev::editor;

using zev::bench::BenchHost;

struct DemoFiles {
    DemoFiles()
    {
        InstallDescriptionData(zev::CompileDescriptionText(ZEV_DESCRIPTION_DIR));
        Archive = zev::ReadHogArchive(Hog);
        Form = std::make_unique<MusicManager>(Host, Hog, QString::fromStdString(Hog), Archive, [] {}, ManagedFile::Main);
        Form->show();
        Form->findChild<QRadioButton*>(QStringLiteral("intermissionButton"))->click();
    }
    TabStopList* List() const { return Form->findChild<TabStopList*>(QStringLiteral("songList")); }
    MediaPlayer* Player() const { return Form->findChild<MediaPlayer*>(QStringLiteral("player")); }
    int Line(const char* name) const
    {
        for (int i = 0; i < List()->count(); ++i)
            if (List()->RowText(i).contains(QLatin1Char('\t') + QLatin1String(name) + QLatin1Char('\t')))
                return i;
        return -1;
    }
    const zev::Music& Song(const char* name) const
    {
        for (const auto& s : Archive.Songs)
            if (s->Name == name)
                return *s;
        std::abort();
    }

    std::string Hog = zev::bench::DemoFile("D2DEMO.HOG");
    BenchHost Host;
    zev::HogArchive Archive;
    std::unique_ptr<MusicManager> Form;
};

// Made on first use, gone before the application object is.
std::unique_ptr<DemoFiles> TheDemo;
DemoFiles& Demo()
{
    if (!TheDemo)
        TheDemo = std::make_unique<DemoFiles>();
    return *TheDemo;
}

// A click comes at any time within the device's period, not in step with its callbacks.
void WaitPartOfAPeriod(benchmark::State& state, std::minstd_rand& random)
{
    state.PauseTiming();
    using zev::audio::AudioOutput;
    const int period = std::max(AudioOutput::Get().Period(), 1);
    const auto us = static_cast<long>(random() % 1000) * period * 1000 / AudioOutput::Rate;
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    state.ResumeTiming();
}

void BM_LineClickToFirstBuffer(benchmark::State& state)
{
    DemoFiles& d = Demo();
    const int lines[] = {d.Line("descent.hmp"), d.Line("briefing.hmp")};
    std::minstd_rand random(1);
    int next = 0;
    for (auto _ : state) {
        d.List()->setCurrentRow(lines[next], QItemSelectionModel::ClearAndSelect); // the click: the song loads
        d.Player()->play();
        while (d.Player()->position() == 0) {
        }
        state.PauseTiming();
        d.Player()->stop();
        next ^= 1;
        state.ResumeTiming();
        WaitPartOfAPeriod(state, random);
    }
}
BENCHMARK(BM_LineClickToFirstBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LineClickWhilePlaying(benchmark::State& state)
{
    DemoFiles& d = Demo();
    const int lines[] = {d.Line("descent.hmp"), d.Line("briefing.hmp")};
    std::minstd_rand random(2);
    int next = 0;
    for (auto _ : state) {
        d.List()->setCurrentRow(lines[next], QItemSelectionModel::ClearAndSelect);
        d.Player()->play();
        while (d.Player()->position() == 0) {
        }
        next ^= 1;
        WaitPartOfAPeriod(state, random);
    }
    d.Player()->stop();
}
BENCHMARK(BM_LineClickWhilePlaying)->Unit(benchmark::kMillisecond)->UseRealTime();

struct PeerSong {
    fluid_synth_t* Synth = nullptr;
    std::atomic<bool> Handed{false};
};

void PeerSongCallback(void* user, Uint8* stream, int len)
{
    auto& p = *static_cast<PeerSong*>(user);
    const int frames = len / 4;
    fluid_synth_write_s16(p.Synth, frames, stream, 0, 2, stream, 1, 2);
    p.Handed = true;
}

void BM_PeerSdlFirstBuffer(benchmark::State& state)
{
    DemoFiles& d = Demo();
    const zev::Bytes midi[] = {zev::MusicAsMidiBytes(d.Song("descent.hmp"), d.Hog),
                               zev::MusicAsMidiBytes(d.Song("briefing.hmp"), d.Hog)};
    // One device at a time on some drivers (the dummy one): the window lets go of its own.
    d.Player()->close();
    zev::audio::AudioOutput::Get().CloseIfIdle();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", zev::audio::AudioOutput::Rate);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, zev::audio::FindSoundFont().c_str(), 1);
    const zev::audio::SdlLibrary& sdl = zev::audio::Sdl();
    sdl.InitSubSystem(SDL_INIT_AUDIO);
    int next = 0;
    for (auto _ : state) {
        PeerSong song;
        song.Synth = synth;
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, midi[next].data(), midi[next].size());
        fluid_player_play(player);
        SDL_AudioSpec want{};
        want.freq = zev::audio::AudioOutput::Rate;
        want.format = AUDIO_S16SYS;
        want.channels = zev::audio::AudioOutput::Channels;
        want.samples = static_cast<Uint16>(zev::audio::AudioOutput::PeriodFrames(sdl.GetCurrentAudioDriver()));
        want.callback = &PeerSongCallback;
        want.userdata = &song;
        const SDL_AudioDeviceID id = sdl.OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        sdl.PauseAudioDevice(id, 0);
        while (!song.Handed.load())
            std::this_thread::yield();
        state.PauseTiming();
        sdl.CloseAudioDevice(id);
        fluid_player_stop(player);
        delete_fluid_player(player);
        fluid_synth_system_reset(synth);
        next ^= 1;
        state.ResumeTiming();
    }
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}
BENCHMARK(BM_PeerSdlFirstBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LineClickOnly(benchmark::State& state)
{
    DemoFiles& d = Demo();
    const int lines[] = {d.Line("descent.hmp"), d.Line("briefing.hmp")};
    int next = 0;
    for (auto _ : state) {
        d.List()->setCurrentRow(lines[next], QItemSelectionModel::ClearAndSelect);
        next ^= 1;
    }
}
BENCHMARK(BM_LineClickOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerAddMemFirstBuffer(benchmark::State& state)
{
    DemoFiles& d = Demo();
    const zev::Bytes midi[] = {zev::MusicAsMidiBytes(d.Song("descent.hmp"), d.Hog),
                               zev::MusicAsMidiBytes(d.Song("briefing.hmp"), d.Hog)};
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, zev::audio::FindSoundFont().c_str(), 1);
    std::vector<std::int16_t> buffer(2048 * 2);
    int next = 0;
    for (auto _ : state) {
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, midi[next].data(), midi[next].size());
        fluid_player_play(player);
        fluid_synth_write_s16(synth, 2048, buffer.data(), 0, 2, buffer.data(), 1, 2);
        benchmark::DoNotOptimize(buffer.data());
        state.PauseTiming();
        fluid_player_stop(player);
        delete_fluid_player(player);
        fluid_synth_system_reset(synth);
        next ^= 1;
        state.ResumeTiming();
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}
BENCHMARK(BM_PeerAddMemFirstBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveWav(benchmark::State& state)
{
    DemoFiles& d = Demo();
    d.List()->setCurrentRow(d.Line("descent.hmp"), QItemSelectionModel::ClearAndSelect);
    const std::string out = std::filesystem::temp_directory_path() / "zev-bench-savewav.wav";
    ScriptedPrompts prompts;
    ScopedPrompts guard(prompts);
    for (auto _ : state) {
        prompts.ExpectSave(QStringLiteral("Save music"), QString::fromStdString(out));
        d.Form->findChild<QPushButton*>(QStringLiteral("saveWavButton"))->click();
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_SaveWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ZevtoolRender(benchmark::State& state)
{
    DemoFiles& d = Demo();
    const std::string out = std::filesystem::temp_directory_path() / "zev-bench-render.wav";
    const std::string command =
        std::string(ZEV_TOOL_PATH) + " music render '" + d.Hog + ":descent.hmp' '" + out + "' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("zevtool music render failed");
    std::filesystem::remove(out);
}
BENCHMARK(BM_ZevtoolRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return zev::bench::RunManagerBench(argc, argv, zev::bench::DemoFile("D2DEMO.HOG"), TheDemo);
}
