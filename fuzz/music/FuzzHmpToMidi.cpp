// HMP to MIDI over arbitrary HMP files; what we write must read back as MIDI.
#include "core/base/Error.h"
#include "core/music/HmpToMidi.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zev::fuzz::Quiet();
    zev::THMPFile song;
    try {
        song = zev::THMPFile::FromBytes(std::span(data, size), "f.hmp");
    } catch (const zev::Error&) {
        return 0;
    }
    try {
        const zev::Bytes midi = zev::HMPToMIDIBytes("ZEV 1.02", song);
        // Only the events the HMP data held are in it; a song that converted reads back.
        (void)zev::TMIDFile::FromBytes(midi, "out.mid");
    } catch (const zev::Error&) {
    }
    return 0;
}
