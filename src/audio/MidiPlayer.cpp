/*
 * Plays a song through the base Player by keeping its image, its timing and a synthesizer that
 * outlives the song. Load readies them, and Render counts frames up to the end that the timing
 * gives. Render runs on the audio thread; the base class stops feeding before it calls Load,
 * Unload or Restart.
 */
#include "audio/MidiPlayer.h"

#include "core/music/MidiTiming.h"

#include <algorithm>

namespace zev::audio {

MidiPlayer::MidiPlayer(std::string soundFont) : Configured(std::move(soundFont)) {}

// Closed here because the base destructor could no longer reach this class's Unload.
MidiPlayer::~MidiPlayer() { Close(); }

void MidiPlayer::SetSoundFont(std::string soundFont)
{
    if (soundFont == Configured)
        return;
    // Comes first, so that the callback has stopped calling Render before the synthesizer is
    // destroyed.
    Close();
    Configured = std::move(soundFont);
    Synth.reset();
}

bool MidiPlayer::Load(Bytes image, const std::string& name, OutputFormat& format)
{
    const MidiTiming timing = ReadMidiTiming(image, name);
    const std::string font = SongSoundFont(Configured);
    if (font.empty())
        return false;
    if (!Synth || Synth->SoundFont() != font)
        Synth = std::make_unique<SongSynth>(font, SampleRate);
    Synth->Start(image);
    Song = std::move(image);
    LengthInMs = timing.LengthMs;
    EndFrame = timing.EndFrame(SampleRate);
    FramesRendered = 0;
    format.Rate = SampleRate;
    format.Channels = 2;
    format.BytesPerSample = 2;
    return true;
}

void MidiPlayer::Unload()
{
    if (Synth)
        Synth->Discard();
    Song.clear();
    LengthInMs = 0;
}

std::size_t MidiPlayer::Render(std::uint8_t* out, std::size_t size)
{
    // A short return, here 0, tells the base class that the song is over.
    if (!Synth->Playing() || FramesRendered >= EndFrame)
        return 0;
    const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(size / 4, EndFrame - FramesRendered));
    // SDL hands a byte buffer aligned for any sample format.
    Synth->Write(reinterpret_cast<std::int16_t*>(out), static_cast<int>(frames));
    FramesRendered += frames;
    return frames * 4;
}

void MidiPlayer::Restart()
{
    Synth->Start(Song);
    FramesRendered = 0;
}

} // namespace zev::audio
