/*
 * Drives FluidSynth to turn a MIDI image into 16-bit stereo samples. The constructor builds
 * settings, then a synthesizer with the soundfont; Start attaches a fresh player, and Write
 * advances both sound and song, since the player's clock is the samples rendered. Callers
 * alternate Playing and Write, and must not overlap calls on one object because FluidSynth's own
 * locking is turned off. SongSoundFont separately finds the font and reports a missing one.
 */
#include "audio/SongSynth.h"

#include "audio/SoundFont.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"

#include "audio/AudioLibraries.h"

#include <atomic>
#include <mutex>

namespace zev::audio {

namespace {

std::atomic<bool> soundFontMessageShown{false};

void QuietLog(int, const char*, void*) {}

// FluidSynth talks to standard error by default; our own messages say what matters.
void SilenceFluidSynth()
{
    // Log functions are process-wide in FluidSynth, so setting them once serves every SongSynth.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            Fluid().set_log_function(level, QuietLog, nullptr);
    });
}

} // namespace

void ResetSoundFontMessage() { soundFontMessageShown = false; }

std::string SongSoundFont(const std::string& configured)
{
    std::string found = FindSoundFont(configured);
    // The flag is touched only after a failed search, so a successful one does not use up the
    // single message.
    if (found.empty() && !soundFontMessageShown.exchange(true)) {
        if (configured.empty())
            ReportMessage(MsgKind::Warning,
                          "Songs cannot be played: no General MIDI soundfont was found (default-GM.sf2 in "
                          "/usr/share/sounds/sf2, from the timgm6mb-soundfont package). Sounds still play.");
        else
            ReportMessage(MsgKind::Warning, "Songs cannot be played: the soundfont " + configured +
                                                " (SoundFont in the Misc section of zev2.ini) was not found. "
                                                "Sounds still play.");
    }
    return found;
}

SongSynth::SongSynth(const std::string& soundFontPath, int sampleRate) : FontPath(soundFontPath), Rate(sampleRate)
{
    SilenceFluidSynth();
    Settings = Fluid().new_settings();
    if (Settings == nullptr)
        throw Error("FluidSynth could not be set up");
    // Settings go in before new_synth because the synthesizer takes its sample rate when it is
    // created.
    Fluid().settings_setnum(Settings, "synth.sample-rate", sampleRate);
    Fluid().settings_setstr(Settings, "player.timing-source", "sample");
    // Nothing else may touch the synthesizer while it renders, so its own locking is not needed.
    Fluid().settings_setint(Settings, "synth.threadsafe-api", 0);
    Synth = Fluid().new_synth(Settings);
    if (Synth == nullptr) {
        Fluid().delete_settings(Settings);
        throw Error("FluidSynth could not be set up");
    }
    // A constructor that throws gets no destructor call, so each failure path frees by hand what
    // exists so far.
    if (Fluid().synth_sfload(Synth, soundFontPath.c_str(), 1) == FLUID_FAILED) {
        Fluid().delete_synth(Synth);
        Fluid().delete_settings(Settings);
        throw Error(soundFontPath + ": FluidSynth cannot load this soundfont");
    }
}

SongSynth::~SongSynth()
{
    // Torn down in reverse order of creation: the player uses the synthesizer, which uses the
    // settings.
    Discard();
    Fluid().delete_synth(Synth);
    Fluid().delete_settings(Settings);
}

void SongSynth::Start(const Bytes& midi)
{
    Discard();
    // Clears voices and controllers left by the previous song, which would otherwise sound into
    // this one.
    Fluid().synth_system_reset(Synth);
    Song = Fluid().new_player(Synth);
    if (Song == nullptr)
        throw Error("FluidSynth could not make a MIDI player");
    if (Fluid().player_add_mem(Song, midi.data(), midi.size()) != FLUID_OK || Fluid().player_play(Song) != FLUID_OK) {
        // Leaves Song null, so Playing reports false after a refused song.
        Discard();
        throw Error("FluidSynth refused the song");
    }
}

// Can be called repeatedly; the synthesizer and its loaded soundfont stay ready for another Start.
void SongSynth::Discard()
{
    if (Song == nullptr)
        return;
    Fluid().player_stop(Song);
    Fluid().delete_player(Song);
    Song = nullptr;
}

bool SongSynth::Playing() const { return Song != nullptr && Fluid().player_get_status(Song) == FLUID_PLAYER_PLAYING; }

// Left starts at index 0 and right at 1, both stepping by 2, so `out` needs room for frames * 2
// samples: 8192 for 4096 frames.
void SongSynth::Write(std::int16_t* out, int frames) { Fluid().synth_write_s16(Synth, frames, out, 0, 2, out, 1, 2); }

} // namespace zev::audio
