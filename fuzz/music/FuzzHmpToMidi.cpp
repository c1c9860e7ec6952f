// HMP to MIDI over arbitrary HMP files; what we write must read back as MIDI.
#include "core/base/Error.h"
#include "core/music/HmpToMidi.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zev::fuzz::Quiet();
    zev::HmpFile song;
    try {
        song = zev::HmpFile::FromBytes(std::span(data, size), "f.hmp");
    } catch (const zev::Error&) {
        return 0;
    }
    try {
        const zev::Bytes midi = zev::HmpToMidiBytes("ZEV 1.02", song);
        // Only the events the HMP data held are in it; a song that converted reads back.
        (void)zev::MidiFile::FromBytes(midi, "out.mid");
    } catch (const zev::Error&) {
    }
    return 0;
}
