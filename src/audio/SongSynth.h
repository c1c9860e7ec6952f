#pragma once
// FluidSynth set up for songs: a synthesizer with the General MIDI soundfont and a MIDI file
// player driven by the samples rendered (player.timing-source=sample), so the song's time is the
// audio's time whether it goes to a device or into a file.
#include "core/base/FileIo.h"

#include <cstdint>
#include <memory>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace zev::audio {

class SongSynth {
public:
    // Loads `soundFontPath` (an existing file); zev::Error when FluidSynth refuses it.
    SongSynth(const std::string& soundFontPath, int sampleRate);
    ~SongSynth();
    SongSynth(const SongSynth&) = delete;
    SongSynth& operator=(const SongSynth&) = delete;

    const std::string& SoundFont() const { return FontPath; }
    int SampleRate() const { return Rate; }

    // Starts `midi` from its beginning with every voice silenced.
    void Start(const Bytes& midi);
    void Discard();
    // True until the song's last event has been played.
    bool Playing() const;
    // Interleaved stereo 16-bit.
    void Write(std::int16_t* out, int frames);

private:
    std::string FontPath;
    int Rate;
    _fluid_hashtable_t* Settings = nullptr;
    _fluid_synth_t* Synth = nullptr;
    _fluid_player_t* Song = nullptr;
};

// Finds the soundfont for songs (`configured` or the system's) and says so once when there is
// none: an empty result means songs cannot be played.
std::string SongSoundFont(const std::string& configured);
// Lets the next missing soundfont be reported again (for tests).
void ResetSoundFontMessage();

} // namespace zev::audio
