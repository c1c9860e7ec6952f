#pragma once
// The two variable-length number codings and the event grammar that every walker of HMP and MIDI
// track data shares. Walkers never leave the track data: an event cut short is a FormatError.
#include "core/base/Limits.h"
#include "core/base/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zev {


// MIDI numbers: most significant 7-bit group first, bit 7 set on every byte but the last.
std::uint32_t ReadMidiNumber(ByteReader& r);
void WriteMidiNumber(std::uint32_t value, std::vector<std::uint8_t>& out);
// HMP numbers: least significant group first, bit 7 set on the last byte only (zero is 80h).
std::uint32_t ReadHmpNumber(ByteReader& r);
void WriteHmpNumber(std::uint32_t value, std::vector<std::uint8_t>& out);

// Size of a channel event from its first byte; `runningStatus` is the caller's and is updated.
// 0 for F0h-FFh (not a channel event).
std::size_t MidiEventLength(std::uint8_t first, std::uint8_t& runningStatus);

enum class EventKind { Channel, Meta, SysEx, Unrecognised };

// One event as found in track data. Positions are relative to the reader's data.
struct TrackEvent {
    EventKind Kind = EventKind::Channel;
    std::size_t Start = 0;       // first byte of the event
    std::size_t Size = 0;        // bytes the event occupies in the data
    std::uint8_t Status = 0;     // channel status in effect (also for running status)
    bool OwnStatus = false;      // the channel event carries its status byte
    std::uint8_t MetaType = 0;   // meta events
    std::size_t BodyStart = 0;   // meta/sysex: first byte after the length number
    std::uint32_t BodyLength = 0;
    bool IsEndOfTrack() const { return Kind == EventKind::Meta && MetaType == 0x2F; }
};

// Reads the event at the reader's position and moves past it. Meta and system-exclusive lengths are
// MIDI variable-length numbers (one byte below 128, as the game's files have them). A running-status
// data byte with no status before it, and F1h-F6h/F8h-FEh, are Unrecognised with Size 1, so walkers
// step over them instead of looping.
TrackEvent ReadTrackEvent(ByteReader& r, std::uint8_t& runningStatus);

// Appends a meta or system-exclusive event's length in the MIDI coding.
void WriteEventLength(std::uint32_t length, std::vector<std::uint8_t>& out);

} // namespace zev
