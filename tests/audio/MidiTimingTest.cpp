/*
 * Checks the timing that ReadMidiTiming works out from a MIDI file's bytes. MakeMidi builds the
 * inputs, so every track ends at its last event unless a test alters the bytes afterwards. A table
 * of valid files covers end tick and length in milliseconds, a small test the header fields, and a
 * set of damaged files must each raise FormatError.
 */
#include "audio/AudioFixtures.h"
#include "core/music/MidiTiming.h"
#include "core/base/Error.h"

#include <gtest/gtest.h>

using namespace zev;
using zev::test::MakeMidi;
using zev::test::MidiTrack;
using zev::test::Tempo;

namespace {

// Event bytes without a delta, which each track entry supplies itself.
const std::vector<std::uint8_t> NoteOn{0x90, 60, 100};
const std::vector<std::uint8_t> NoteOff{0x80, 60, 0};

struct LengthCase {
    const char* What;
    zev::test::AudioBytes File;
    std::uint64_t EndTick;
    std::int64_t LengthMs;
};

} // namespace

// Ticks become time piece by piece between tempo changes. With the change in the second track, 960
// ticks at the default tempo last 1000 ms and the other 960, at 1000000 us a quarter, 2000 ms:
// 3000 in all. In the SMPTE case the high byte 0xE7 is -25 and the low byte 0x28 is 40, so 25 * 40
// = 1000 ticks make a second.
TEST(MidiTiming, LengthFollowsTheTempoMapOfAllTracks)
{
    const std::vector<LengthCase> cases = {
        {"default tempo, 120 bpm", MakeMidi(480, {{{0, NoteOn}, {960, NoteOff}}}), 960, 1000},
        {"tempo doubled half way", MakeMidi(480, {{Tempo(0, 500000), Tempo(960, 250000), {960, NoteOff}}}), 1920, 1500},
        // Format 1: the tempo track is short, the music track sets the end.
        {"tempo track and music track",
         MakeMidi(96, {{Tempo(0, 1000000)}, {{0, NoteOn}, {192, NoteOff}, {96, {0xB0, 7, 90}}}}), 288, 3000},
        {"tempo change in the second track applies to all",
         MakeMidi(480, {{{0, NoteOn}, {1920, NoteOff}}, {Tempo(960, 1000000)}}), 1920, 3000},
        {"tempo after the end is ignored", MakeMidi(480, {{{480, NoteOff}}, {Tempo(960, 1000000)}}), 960, 1000},
        {"running status and system exclusive",
         MakeMidi(480, {{{0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}}, {0, {0x90, 60, 100}}, {240, {62, 100}},
                          {240, {0xC0, 5}}, {240, {0xD0, 40}}, {240, {0x80, 60, 0}}}}),
         960, 1000},
        // 25 frames a second, 40 ticks a frame: milliseconds as ticks.
        {"SMPTE division", MakeMidi(static_cast<std::uint16_t>(0xE728), {{{0, NoteOn}, {2500, NoteOff}}}), 2500, 2500},
        {"no events at all", MakeMidi(480, {{}}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const MidiTiming t = ReadMidiTiming(c.File, "song.mid");
        EXPECT_EQ(t.EndTick, c.EndTick);
        EXPECT_EQ(t.LengthMs, c.LengthMs);
    }
}

TEST(MidiTiming, ReadsTheHeader)
{
    const MidiTiming t = ReadMidiTiming(MakeMidi(192, {{}, {}, {}}), "song.mid");
    EXPECT_EQ(t.Format, 1);
    EXPECT_EQ(t.Tracks, 3);
    EXPECT_EQ(t.Division, 192);
}

TEST(MidiTiming, RefusesBrokenFiles)
{
    const auto good = MakeMidi(480, {{{0, NoteOn}, {960, NoteOff}}});
    auto notMidi = good;
    notMidi[1] = 'X';
    auto cutTrack = good;
    // Removes the three bytes of end-of-track while the track's length still counts them.
    cutTrack.resize(cutTrack.size() - 3);
    auto zeroDivision = good;
    // The division is the last field of the 14-byte file header, at offsets 12 and 13.
    zeroDivision[12] = 0;
    zeroDivision[13] = 0;
    const auto runningWithoutStatus = MakeMidi(480, {{{0, {60, 100}}}});
    // The text event claims 0x7F = 127 bytes, but only the four of the end-of-track entry follow.
    const auto eventPastTrack = MakeMidi(480, {{{0, {0xFF, 0x01, 0x7F}}}});
    const auto longVarLen = MakeMidi(480, {{{0, {}}}}); // patched below
    auto badVarLen = longVarLen;
    // Delta of the first event: five continuation bytes.
    badVarLen.erase(badVarLen.begin() + 22, badVarLen.end());
    badVarLen.insert(badVarLen.end(), {0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00});
    // Low byte of the track length at offsets 18 to 21, set to the eight bytes just inserted, so
    // that the overlong number is the only fault. MIDI allows such a number four bytes; this one
    // has five.
    badVarLen[21] = 8;
    for (const auto& [what, file] : std::vector<std::pair<const char*, zev::test::AudioBytes>>{
             {"not MIDI", notMidi},
             {"track cut short", cutTrack},
             {"division 0", zeroDivision},
             {"running status without status", runningWithoutStatus},
             {"meta event past the track", eventPastTrack},
             {"variable-length number too long", badVarLen},
             {"too short", {'M', 'T', 'h', 'd'}}}) {
        SCOPED_TRACE(what);
        EXPECT_THROW(ReadMidiTiming(file, "bad.mid"), zev::FormatError);
    }
}
