// MidiFile over arbitrary bytes: read (tempo map, map time), write back, read again.
#include "core/base/Error.h"
#include "core/music/MidFile.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zev::fuzz::Quiet();
    try {
        const zev::MidiFile song = zev::MidiFile::FromBytes(std::span(data, size), "f.mid");
        const zev::MidiFile again = zev::MidiFile::FromBytes(song.ToBytes(), "g.mid");
        if (again.Tracks.size() != song.Tracks.size() || again.SongLength != song.SongLength)
            __builtin_trap();
    } catch (const zev::Error&) {
    }
    return 0;
}
