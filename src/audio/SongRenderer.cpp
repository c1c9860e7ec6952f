/*
 * Renders MIDI songs offline to 16-bit stereo, either block by block into a WAV file or into
 * memory, from which a WAV can be built and saved. Both ways take the end frame from the song's
 * timing and refuse an overlong song before the soundfont is loaded. They differ when the
 * synthesizer stops early: the file is filled up with silence, because its header already states
 * the length, while the song in memory just ends shorter.
 */
#include "audio/SongRenderer.h"

#include "core/music/MidiTiming.h"
#include "core/music/SongLength.h"
#include "audio/SongSynth.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/SafeFileWriter.h"

#include <algorithm>

namespace zev::audio {

namespace {

// Also sets how often progress is asked: at 44100 Hz a block is about 93 ms of sound.
constexpr std::uint64_t BlockFrames = 4096;
// A WAV file counts its data in 32 bits.
constexpr std::uint64_t MaxWavFrames = (0xFFFFFFFFull - 36) / 4;

// The frame the song ends at; refused before anything is rendered when the song is too long.
std::uint64_t EndFrameWithin(const MidiTiming& timing, int rate, const std::string& name)
{
    // FluidSynth would let the last voices ring for seconds more; the song ends at its last event.
    const std::uint64_t end = timing.EndFrame(rate);
    const std::uint64_t seconds = SongSeconds(timing);
    // Past this check the data size, end * 4, and the header's 36 more bytes fit in 32 bits, which
    // the cast in RenderSongToWav relies on.
    if (seconds > static_cast<std::uint64_t>(MaxRenderSeconds) || end > MaxWavFrames)
        throw Error(name + ": the song lasts " + GroupDigits(seconds) +
                    " seconds, too long to render (at most " + std::to_string(MaxRenderSeconds) + ")");
    return end;
}

void PutWavHeader(ByteWriter& w, int rate, std::uint32_t dataSize)
{
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("RIFF"), 4));
    // The bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the head of the
    // data chunk, then the samples.
    w.U32(36 + dataSize);
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("WAVEfmt "), 8));
    w.U32(16);
    w.U16(1); // PCM
    w.U16(2);
    w.U32(static_cast<std::uint32_t>(rate));
    // Bytes per second, at 4 bytes a frame (two channels of two bytes): 176400 for 44100 Hz.
    w.U32(static_cast<std::uint32_t>(rate) * 4);
    w.U16(4);
    w.U16(16);
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("data"), 4));
    w.U32(dataSize);
}

} // namespace

std::int64_t RenderSongToWav(const Bytes& midi, const std::string& name, const std::string& soundFontPath,
                             const std::string& path, const RenderProgress& progress)
{
    constexpr int Rate = 44100;
    const MidiTiming timing = ReadMidiTiming(midi, name);
    const std::uint64_t end = EndFrameWithin(timing, Rate, name);
    SongSynth synth(soundFontPath, Rate);
    synth.Start(midi);
    SafeFileWriter out(path);
    ByteWriter w;
    // The length is known before the first frame, so the header goes first and nothing is held back.
    PutWavHeader(w, Rate, static_cast<std::uint32_t>(end * 4));
    std::vector<std::int16_t> block(BlockFrames * 2);
    std::uint64_t done = 0;
    while (done < end) {
        const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(BlockFrames, end - done));
        if (synth.Playing())
            synth.Write(block.data(), static_cast<int>(frames));
        else
            std::fill(block.begin(), block.end(), std::int16_t{0}); // stopped early: silence to the end
        for (std::size_t i = 0; i < frames * 2; ++i)
            w.U16(static_cast<std::uint16_t>(block[i]));
        out.Write(w.Buffer);
        w.Buffer.clear();
        done += frames;
        // Asked after the last block too, so a refusal there still drops the finished file.
        if (progress && !progress(done, end))
            return -1; // the scratch file goes with `out`
    }
    out.Commit();
    // Rounded down: 100000 frames give 2267 ms.
    return static_cast<std::int64_t>(end * 1000 / Rate);
}

RenderedSong RenderSong(const Bytes& midi, const std::string& name, const std::string& soundFontPath,
                        const RenderProgress& progress)
{
    const MidiTiming timing = ReadMidiTiming(midi, name);
    RenderedSong song;
    const std::uint64_t end = EndFrameWithin(timing, song.Rate, name);
    SongSynth synth(soundFontPath, song.Rate);
    synth.Start(midi);
    // Room for the whole song at once, so that growing by a block does not move the samples
    // already rendered.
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
    // Checked again because the song is a plain struct that need not come from RenderSong; a
    // larger size would wrap in the 32-bit header fields.
    if (dataSize > MaxWavFrames * 4)
        throw Error("the rendered song is too long for a WAV file");
    ByteWriter w;
    w.Buffer.reserve(44 + dataSize);
    PutWavHeader(w, song.Rate, static_cast<std::uint32_t>(dataSize));
    for (std::int16_t s : song.Frames)
        w.U16(static_cast<std::uint16_t>(s));
    // The move is needed: a member of a local is not moved implicitly, so the whole file would be
    // copied.
    return std::move(w.Buffer);
}

void SaveRenderedWav(const RenderedSong& song, const std::string& path)
{
    SafeFileWriter out(path);
    out.Write(BuildRenderedWav(song));
    // Not reached when BuildRenderedWav throws, so a song too long for a WAV never takes the place
    // of a file at the path.
    out.Commit();
}

} // namespace zev::audio
