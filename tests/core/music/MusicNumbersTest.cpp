/*
 * Checks how song data codes its numbers and how the events between them are measured. The number
 * tests write a value in both codings, compare the bytes and read them back through a ByteReader.
 * The event tests feed single events to MidiEventLength and ReadTrackEvent, which take the running
 * status by reference, so each case starts with a variable of its own. Truncated numbers and
 * events must end in a FormatError.
 */
#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/music/MidiEvents.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using test::Bytes;

struct NumberCase {
    std::uint32_t Value;
    Bytes Hmp;
    Bytes Midi;
};

TEST(SongNumbers, BothCodingsWriteAndReadBack)
{
    // Both codings cut the value into 7-bit groups. HMP puts the lowest group first and sets bit 7
    // on the last byte, MIDI puts the highest first and sets bit 7 on all but the last: 300 is 2 *
    // 128 + 44, so 2C 82 in HMP and 82 2C in MIDI.
    const NumberCase cases[] = {
        {0, {0x80}, {0x00}},
        {127, {0xFF}, {0x7F}},
        {128, {0x00, 0x81}, {0x81, 0x00}},
        {300, {0x2C, 0x82}, {0x82, 0x2C}},
        {0x0FFFFFFF, {0x7F, 0x7F, 0x7F, 0xFF}, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0xFFFFFFFF, {0x7F, 0x7F, 0x7F, 0x7F, 0x8F}, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        Bytes hmp, midi;
        WriteHmpNumber(c.Value, hmp);
        WriteMidiNumber(c.Value, midi);
        EXPECT_EQ(hmp, c.Hmp);
        EXPECT_EQ(midi, c.Midi);
        ByteReader rh(c.Hmp), rm(c.Midi);
        EXPECT_EQ(ReadHmpNumber(rh), c.Value);
        EXPECT_EQ(ReadMidiNumber(rm), c.Value);
        EXPECT_TRUE(rh.AtEnd());
        EXPECT_TRUE(rm.AtEnd());
    }
}

TEST(SongNumbers, NumbersCutShortAreErrors)
{
    const Bytes hmp = {0x01, 0x02}; // no byte with bit 7 set
    const Bytes midi = {0x81, 0x82};
    ByteReader rh(hmp, "a.hmp"), rm(midi, "a.mid");
    EXPECT_THROW(ReadHmpNumber(rh), FormatError);
    EXPECT_THROW(ReadMidiNumber(rm), FormatError);
}

TEST(SongNumbers, MidiEventLengthFollowsTheRunningStatus)
{
    // Length counts the bytes of the event from First on: 0x40 after 0xC0 is itself the one data
    // byte, so 1, and after 0x90 the first of two, so 2. For the cases from 0xF0 up the answer is
    // 0 and the running status stays.
    struct Case {
        std::uint8_t First, RunningBefore;
        std::size_t Length;
        std::uint8_t RunningAfter;
    };
    const Case cases[] = {
        {0x90, 0x00, 3, 0x90}, {0xB3, 0x90, 3, 0xB3}, {0xE0, 0x00, 3, 0xE0}, {0xC5, 0x90, 2, 0xC5},
        {0xDF, 0x00, 2, 0xDF}, {0x40, 0xC0, 1, 0xC0}, {0x40, 0xD2, 1, 0xD2}, {0x40, 0x90, 2, 0x90},
        {0x40, 0xE1, 2, 0xE1}, {0xF0, 0x90, 0, 0x90}, {0xFF, 0xC0, 0, 0xC0}, {0xF8, 0x90, 0, 0x90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.First) << " after " << int(c.RunningBefore));
        std::uint8_t running = c.RunningBefore;
        EXPECT_EQ(MidiEventLength(c.First, running), c.Length);
        EXPECT_EQ(running, c.RunningAfter);
    }
}

TEST(SongNumbers, EventsOfEveryKindAreMeasured)
{
    struct Case {
        const char* What;
        Bytes Data;
        EventKind Kind;
        std::size_t Size;
    };
    Bytes longMeta = {0xFF, 0x01, 0x81, 0x48}; // a text of 200 bytes: the length as a MIDI number
    longMeta.insert(longMeta.end(), 200, 'x');
    const Case cases[] = {
        {"note on", {0x90, 0x3C, 0x40}, EventKind::Channel, 3},
        {"program", {0xC1, 0x05}, EventKind::Channel, 2},
        {"end of track", {0xFF, 0x2F, 0x00}, EventKind::Meta, 3},
        {"tempo", {0xFF, 0x51, 0x03, 1, 2, 3}, EventKind::Meta, 6},
        {"long text", longMeta, EventKind::Meta, 204},
        {"sysex", {0xF0, 0x03, 0x41, 0x42, 0x43}, EventKind::SysEx, 5},
        {"escape", {0xF7, 0x00}, EventKind::SysEx, 2},
        {"clock", {0xF8, 0x00}, EventKind::Unrecognised, 1},
        {"data byte without status", {0x3C, 0x40}, EventKind::Unrecognised, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ByteReader r(c.Data);
        // 0 stands for no status yet, which leaves a leading data byte such as 0x3C unrecognised
        // and one byte long.
        std::uint8_t running = 0;
        const TrackEvent e = ReadTrackEvent(r, running);
        EXPECT_EQ(e.Kind, c.Kind);
        EXPECT_EQ(e.Size, c.Size);
        EXPECT_EQ(r.Position(), c.Size);
    }
}

TEST(SongNumbers, EventsCutShortAreErrorsInsideTheTrack)
{
    const Bytes cases[] = {{0x90, 0x3C}, {0xFF}, {0xFF, 0x01}, {0xFF, 0x01, 0x05, 'a'}, {0xF0, 0x04, 1, 2}};
    for (const auto& data : cases) {
        ByteReader r(data, "t.mid");
        std::uint8_t running = 0;
        try {
            ReadTrackEvent(r, running);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            // The offset is that of the event's first byte, not of the place where the data ran
            // out.
            EXPECT_EQ(std::string(e.what()), "t.mid: event cut short at the end of the track data (offset 0)");
        }
    }
}

} // namespace
} // namespace zev
