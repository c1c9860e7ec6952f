#pragma once
// Songs rendered to a file instead of a device (`zevtool music render`): 44.1 kHz, 16-bit stereo.
#include "core/base/Limits.h"
#include "core/base/FileIo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zev::audio {

struct RenderedSong {
    int Rate = 44100;
    std::vector<std::int16_t> Frames; // interleaved left, right
    bool Cancelled = false;           // the progress callback stopped it; Frames hold what was done
    std::int64_t LengthMs() const { return static_cast<std::int64_t>(Frames.size() / 2) * 1000 / Rate; }
};


// Called after each block with the frames rendered and the song's frames; false stops the rendering.
using RenderProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Renders `midi` until its last event has been played. `soundFontPath` must name an existing file
// (SongSoundFont finds it); zev::Error for a broken song, one past MaxRenderSeconds or a soundfont
// FluidSynth refuses.
RenderedSong RenderSong(const Bytes& midi, const std::string& name, const std::string& soundFontPath,
                        const RenderProgress& progress = {});

// The same, written to a WAV file at `path` a block at a time as it is made (memory stays small
// whatever the length), safely (scratch file, then rename). Returns the length in milliseconds, or
// -1 when `progress` stopped it (nothing is written then).
std::int64_t RenderSongToWav(const Bytes& midi, const std::string& name, const std::string& soundFontPath,
                             const std::string& path, const RenderProgress& progress = {});

// The canonical 44-byte RIFF/WAVE header and the samples.
Bytes BuildRenderedWav(const RenderedSong& song);
// Writes it safely (scratch file, then rename).
void SaveRenderedWav(const RenderedSong& song, const std::string& path);

} // namespace zev::audio
