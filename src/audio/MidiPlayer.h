#pragma once
// MIDI songs: a standard MIDI file rendered by FluidSynth inside the device callback, at the
// device's own rate (nothing to convert, and no resampler to fill before the first buffer), stereo,
// with the General MIDI soundfont.
#include "audio/Player.h"
#include "audio/SongSynth.h"

#include <memory>

namespace zev::audio {

class MidiPlayer final : public Player {
public:
    // `soundFont`: the "SoundFont" setting; empty for the system's default-GM.sf2.
    explicit MidiPlayer(std::string soundFont = {});
    ~MidiPlayer() override;

    void SetSoundFont(std::string soundFont);

    static constexpr int SampleRate = AudioOutput::Rate;

protected:
    bool Load(Bytes image, const std::string& name, OutputFormat& format) override;
    void Unload() override;
    std::int64_t SourceLengthMs() const override { return LengthInMs; }
    std::size_t Render(std::uint8_t* out, std::size_t size) override;
    void Restart() override;

private:
    std::string Configured;
    std::unique_ptr<SongSynth> Synth; // kept between songs: loading the soundfont is the slow part
    Bytes Song;
    std::int64_t LengthInMs = 0;
    // FluidSynth lets voices ring for seconds after the last event; the song ends at its last event.
    std::uint64_t EndFrame = 0;
    std::uint64_t FramesRendered = 0; // callback side
};

} // namespace zev::audio
