// MIDI to HMP over arbitrary MIDI files; what we write must read back as HMP and convert again.
#include "core/base/Error.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zev::fuzz::Quiet();
    zev::MidiFile song;
    try {
        song = zev::MidiFile::FromBytes(std::span(data, size), "f.mid");
    } catch (const zev::Error&) {
        return 0;
    }
    zev::Bytes hmp;
    try {
        hmp = zev::MidiToHmpBytes(song, "f.mid");
    } catch (const zev::FormatError&) {
        return 0; // unusable divisions are refused
    }
    // Our own HMP output must always read back and convert to MIDI.
    const zev::HmpFile back = zev::HmpFile::FromBytes(hmp, "out.hmp");
    if (back.TotalLength + 400 != hmp.size())
        __builtin_trap();
    (void)zev::HmpToMidiBytes("", back);
    return 0;
}
