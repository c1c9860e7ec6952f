// The sample main HOG (palette, songs of every music group, a text) and a small sample mission.
#include "core/base/ByteWriter.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/hog/HogArchive.h"
#include "core/hog/MissionFile.h"
#include "core/music/MidFile.h"
#include "core/music/MidiEvents.h"
#include "core/music/MidiToHmp.h"
#include "core/images/GamePaletteData.h"
#include "tool/Commands.h"

#include <iostream>

namespace zev::tool {

namespace {

// The palette entry: 768 bytes of palette, then a fade table of 34 × 256 zero bytes.
Bytes PaletteEntry()
{
    const Rgb6Table& pal = FallbackPalette();
    Bytes b(pal.begin(), pal.end());
    b.resize(9472, 0);
    return b;
}

struct TrackWriter {
    Bytes Data;
    std::uint32_t Pending = 0;
    void Wait(std::uint32_t ticks) { Pending += ticks; }
    void Event(std::initializer_list<std::uint8_t> bytes)
    {
        WriteMidiNumber(Pending, Data);
        Pending = 0;
        Data.insert(Data.end(), bytes);
    }
    void End() { Event({0xFF, 0x2F, 0x00}); }
};

// A few seconds of music on three channels (melody, bass, drums), different for every seed.
Bytes SampleMidi(unsigned seed, unsigned seconds)
{
    constexpr std::uint16_t division = 96; // at 120 per minute: 192 ticks a second
    const std::uint32_t bars = seconds / 2;
    static const std::uint8_t scale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const auto root = static_cast<std::uint8_t>(55 + (seed * 5) % 12);

    TrackWriter conductor;
    conductor.Event({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    conductor.Wait(bars * 4 * division);
    conductor.End();

    TrackWriter melody;
    melody.Event({0xC0, static_cast<std::uint8_t>((seed * 7) % 80)});
    unsigned step = seed;
    for (std::uint32_t n = 0; n < bars * 8; ++n) {
        step = step * 1103515245u + 12345u;
        const auto key = static_cast<std::uint8_t>(root + 12 + scale[(step >> 16) % 8]);
        melody.Event({0x90, key, 90});
        melody.Wait(division / 2);
        melody.Event({0x80, key, 0});
    }
    melody.End();

    TrackWriter bass;
    bass.Event({0xC1, 33});
    for (std::uint32_t n = 0; n < bars * 4; ++n) {
        const auto key = static_cast<std::uint8_t>(root - 24 + ((n / 4) % 2 ? 5 : 0));
        bass.Event({0x91, key, 100});
        bass.Wait(division);
        bass.Event({0x81, key, 0});
    }
    bass.End();

    TrackWriter drums;
    for (std::uint32_t n = 0; n < bars * 4; ++n) {
        const std::uint8_t drum = n % 2 ? 38 : 36;
        drums.Event({0x99, drum, 110});
        drums.Event({0x99, 42, 70});
        drums.Wait(division);
        drums.Event({0x89, drum, 0});
        drums.Event({0x89, 42, 0});
    }
    drums.End();

    ByteWriter w;
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MThd"), 4));
    w.U32BE(6);
    w.U16BE(1);
    w.U16BE(4);
    w.U16BE(division);
    for (const TrackWriter* t : {&conductor, &melody, &bass, &drums}) {
        w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MTrk"), 4));
        w.U32BE(static_cast<std::uint32_t>(t->Data.size()));
        w.Bytes(t->Data);
    }
    return std::move(w.Buffer);
}

// A song as the game stores it: our MIDI turned into HMP, with the 400 zero bytes.
Bytes SampleSong(unsigned seed, unsigned seconds)
{
    return MidiToHmpBytes(MidiFile::FromBytes(SampleMidi(seed, seconds), "sample"), "sample");
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A stand-in level: the level signature and version, then zeros. Enough to list and move around.
Bytes SampleLevel(std::uint8_t number)
{
    Bytes b = {'L', 'V', 'L', 'P', 1, 0, 0, 0};
    b.resize(64, 0);
    b[8] = number;
    return b;
}

Bytes HogBytes(const std::vector<std::pair<std::string, Bytes>>& entries)
{
    ByteWriter w;
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("DHF"), 3));
    for (const auto& [name, data] : entries) {
        w.FixedString(name, HogNameField);
        w.U32(static_cast<std::uint32_t>(data.size()));
        w.Bytes(data);
    }
    return std::move(w.Buffer);
}

} // namespace

void MakeSampleHog(const std::string& dir)
{
    // Songs of the level, intermission and other groups, a few seconds each.
    const std::vector<std::pair<std::string, Bytes>> main = {
        {"groupa.256", PaletteEntry()},
        {"descent.hmp", SampleSong(1, 6)},
        {"game01.hmp", SampleSong(2, 4)},
        {"game02.hmp", SampleSong(3, 4)},
        {"briefing.hmp", SampleSong(4, 4)},
        {"endlevel.hmp", SampleSong(5, 4)},
        {"credits.hmp", SampleSong(6, 4)},
        {"readme.txt", Text("Sample data made by zevtool sample: not a game, only something to edit.\r\n")},
    };
    WriteWholeFile(JoinPath(dir, "descent2.hog"), HogBytes(main));

    const std::string mission = JoinPath(dir, "sample.hog");
    WriteWholeFile(mission, HogBytes({{"level01.rdl", SampleLevel(1)}, {"level02.rdl", SampleLevel(2)}}));
    MissionFile m;
    m.MissionName = "Sample Mission";
    m.Levels = {"level01.rdl", "level02.rdl"};
    m.Comments = {" made by zevtool sample"};
    m.MsnFileName = JoinPath(dir, "sample.msn");
    WriteMissionFile(m, mission);
}

} // namespace zev::tool
