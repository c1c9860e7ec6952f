#include "core/music/SongLength.h"

#include "core/base/Error.h"
#include "core/music/HmpToMidi.h"

#include <cmath>
#include <limits>

namespace zev {

std::uint64_t SongSeconds(const MidiTiming& timing)
{
    const double seconds = std::round(timing.LengthSeconds);
    if (!(seconds > 0))
        return 0;
    // A few bytes of MIDI can claim more seconds than 64 bits count.
    if (seconds >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(seconds);
}

std::uint64_t SongSeconds(const MidiFile& song)
{
    try {
        // The bytes render and play are given, so the figure is theirs.
        return SongSeconds(ReadMidiTiming(song.ToBytes(), {}));
    } catch (const FormatError&) {
        return 0;
    }
}

std::uint64_t SongSeconds(const HmpFile& song)
{
    try {
        return SongSeconds(HmpToMidiTiming(song));
    } catch (const FormatError&) {
        return 0;
    }
}

} // namespace zev
