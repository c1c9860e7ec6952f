// HmpFile over arbitrary bytes: read, write back, scale the volume.
#include "core/base/Error.h"
#include "core/music/HmpToMidi.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zev::fuzz::Quiet();
    try {
        const zev::HmpFile song = zev::HmpFile::FromBytes(std::span(data, size), "f.hmp");
        const zev::Bytes bytes = song.ToBytes();
        if (bytes.size() != song.TotalLength || !std::equal(bytes.begin(), bytes.end(), data))
            __builtin_trap(); // what was read is written back as it was
        const zev::HmpFile loud = zev::AdjustHmpVolume(song, static_cast<int>(size % 301));
        if (loud.ToBytes().size() != loud.TotalLength)
            __builtin_trap();
    } catch (const zev::Error&) {
    }
    return 0;
}
