#include "audio/SongRenderer.h"

#include "audio/MidiTiming.h"
#include "audio/SongSynth.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/SafeFileWriter.h"

#include <algorithm>

namespace zev::audio {

namespace {

constexpr std::uint64_t BlockFrames = 4096;
// A WAV file counts its data in 32 bits.
constexpr std::uint64_t MaxWavFrames = (0xFFFFFFFFull - 36) / 4;

} // namespace

RenderedSong RenderSong(const Bytes& midi, const std::string& name, const std::string& soundFontPath,
                        const RenderProgress& progress)
{
    const MidiTiming timing = ReadMidiTiming(midi, name);
    RenderedSong song;
    // FluidSynth would let the last voices ring for seconds more; the song ends at its last event.
    const std::uint64_t end = timing.EndFrame(song.Rate);
    if (end > MaxWavFrames)
        throw Error(name + ": the song lasts " + std::to_string(timing.LengthMs / 1000) +
                    " seconds, too long for a WAV file");
    SongSynth synth(soundFontPath, song.Rate);
    synth.Start(midi);
    song.Frames.reserve(static_cast<std::size_t>(end) * 2);
    std::uint64_t done = 0;
    while (done < end && synth.Playing()) {
        const int frames = static_cast<int>(std::min<std::uint64_t>(BlockFrames, end - done));
        const std::size_t at = song.Frames.size();
        song.Frames.resize(at + static_cast<std::size_t>(frames) * 2);
        synth.Write(song.Frames.data() + at, frames);
        done += static_cast<std::uint64_t>(frames);
        if (progress && !progress(done, end)) {
            song.Cancelled = true;
            break;
        }
    }
    return song;
}

Bytes BuildRenderedWav(const RenderedSong& song)
{
    const std::uint64_t dataSize = song.Frames.size() * 2;
    if (dataSize > MaxWavFrames * 4)
        throw Error("the rendered song is too long for a WAV file");
    ByteWriter w;
    w.Buffer.reserve(44 + dataSize);
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("RIFF"), 4));
    w.U32(static_cast<std::uint32_t>(36 + dataSize));
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("WAVEfmt "), 8));
    w.U32(16);
    w.U16(1); // PCM
    w.U16(2);
    w.U32(static_cast<std::uint32_t>(song.Rate));
    w.U32(static_cast<std::uint32_t>(song.Rate) * 4);
    w.U16(4);
    w.U16(16);
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("data"), 4));
    w.U32(static_cast<std::uint32_t>(dataSize));
    for (std::int16_t s : song.Frames)
        w.U16(static_cast<std::uint16_t>(s));
    return std::move(w.Buffer);
}

void SaveRenderedWav(const RenderedSong& song, const std::string& path)
{
    SafeFileWriter out(path);
    out.Write(BuildRenderedWav(song));
    out.Commit();
}

} // namespace zev::audio
