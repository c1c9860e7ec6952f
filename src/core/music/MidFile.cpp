/*
 * Parses MIDI bytes into tracks, derives a tempo map from the first one and writes the tracks back
 * out. FromBytes fills the tracks, then builds the tempo map, then asks for the playing time.
 * MapTimeOfTick, and ComputeMapTime through it, measure every track against that one map, so it
 * must be rebuilt whenever the data of track 0 changes.
 */
#include "core/music/MidFile.h"

#include "core/music/SongLength.h"

#include "core/music/MidiChannelSplit.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/music/MidiEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zev {

namespace {

// Round to nearest as the x87 does by default (halves to even).
std::int64_t RoundMap(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }

std::string TrackName(const std::string& name, std::size_t i)
{
    return (name.empty() ? std::string() : name + ": ") + "track " + std::to_string(i);
}

} // namespace

MidiFile MidiFile::FromBytes(std::span<const std::uint8_t> data, const std::string& name, std::uint64_t baseOffset)
{
    ByteReader r(data, name, baseOffset);
    if (data.size() < 14)
        r.Fail("MIDI file is shorter than its 14-byte header (" + std::to_string(data.size()) + " bytes)");
    if (!HasSignature(FileKind::Midi, data))
        r.Fail("MIDI file does not begin with \"MThd\"");
    r.Skip(8);
    MidiFile song;
    song.Format = r.U16BE();
    song.TrackCount = r.U16BE();
    song.Division = r.U16BE();
    // TrackCount keeps the figure from the header, while the loop reads no more than MaxSongTracks
    // tracks.
    const std::size_t count = std::min<std::size_t>(song.TrackCount, MaxSongTracks);
    song.Tracks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Start of the chunk header, so that a bad length is reported there and not at the track
        // data.
        const std::size_t at = r.Position();
        if (r.Remaining() < 8)
            r.Fail("track " + std::to_string(i) + " chunk header cut short at the end of the file");
        if (std::memcmp(data.data() + at, "MTrk", 4) != 0)
            ReportMessage(MsgKind::Information, "Error in chunk signature!, i = " + std::to_string(i));
        r.Skip(4);
        Track t;
        t.Number = static_cast<std::int32_t>(i);
        t.Length = r.U32BE();
        if (t.Length > r.Remaining())
            r.FailAt("track " + std::to_string(i) + " length " + GroupDigits(t.Length) +
                         " runs past the end of the file",
                     at);
        auto body = r.Bytes(t.Length);
        t.Data.assign(body.begin(), body.end());
        song.Tracks.push_back(std::move(t));
    }
    // The position after the last track read, so bytes behind it do not count: one track of 20
    // bytes gives 14 + 8 + 20 = 42.
    song.TotalLength = static_cast<std::uint32_t>(r.Position());
    song.BuildTempoMap(name);
    song.SongLength = SongSeconds(song);
    return song;
}

MidiFile MidiFile::CreateFromFile(const std::string& path, std::uint64_t offset)
{
    // A chosen file of format 0 is taken as the game's converter takes format 1.
    return SplitIntoChannelTracks(FromBytes(ReadFileFrom(path, offset), FileNamePart(path), offset), FileNamePart(path));
}

void MidiFile::BuildTempoMap(const std::string& name)
{
    TempoMap.clear();
    if (!Tracks.empty()) {
        const Track& t = Tracks[0];
        ByteReader r(t.Data, TrackName(name, 0));
        std::uint8_t running = 0;
        std::uint32_t tick = 0;
        while (!r.AtEnd()) {
            // Every event's delta counts, whatever its kind, or the ticks of later tempo events
            // would come out too small.
            tick += ReadMidiNumber(r);
            const TrackEvent e = ReadTrackEvent(r, running);
            // Three body bytes are read below, hence the lower limit. A full map only stops new
            // records; the walk still goes to the end of the track.
            if (e.Kind != EventKind::Meta || e.MetaType != 0x51 || e.BodyLength < 3 ||
                TempoMap.size() >= MaxTempoRecords)
                continue;
            const std::uint8_t* p = t.Data.data() + e.BodyStart;
            TempoRecord rec;
            rec.Tempo = (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
            if (rec.Tempo == 0)
                continue; // no finite BPM; the event is ignored rather than divided by
            // Whole beats only: 700 000 microseconds gives 85. Three bytes hold at most 16 777
            // 215, so BPM is at least 3 and the divisions by it cannot be by zero.
            rec.BPM = 60000000u / rec.Tempo;
            rec.Tick = tick;
            if (TempoMap.empty()) {
                // The first record's tempo also covers the ticks before it: at tick 480 with 120
                // BPM its map time is 480 * 250 / 120 = 1000.
                rec.MapTime = RoundMap(static_cast<double>(tick) * 250.0 / rec.BPM);
            } else {
                const TempoRecord& prev = TempoMap.back();
                // The stretch since the previous record ran at that record's tempo, so its BPM is
                // used. Each stretch is rounded by itself, and MapTimeOfTick builds on these
                // rounded sums.
                rec.MapTime = prev.MapTime + RoundMap(static_cast<double>(tick - prev.Tick) * 250.0 / prev.BPM);
            }
            TempoMap.push_back(rec);
        }
    }
    if (TempoMap.empty())
        TempoMap.push_back(TempoRecord{DefaultMidiTempo, 60000000u / DefaultMidiTempo, 0, 0});
}

std::int64_t MidiFile::MapTimeOfTick(std::uint32_t tick) const
{
    // A song whose tempo map was never built is measured at 120 BPM.
    if (TempoMap.empty())
        return RoundMap(static_cast<double>(tick) * 250.0 / 120.0);
    // Starting at 1 keeps `i - 1` valid even for a tick before the first record. An event on the
    // very tick of a tempo change falls under the new tempo, and of several records on one tick
    // the last one counts.
    std::size_t i = 1;
    while (i < TempoMap.size() && TempoMap[i].Tick <= tick)
        ++i;
    const TempoRecord& rec = TempoMap[i - 1];
    // Subtracted as doubles because the tick may lie before the first record, where unsigned
    // values would wrap. With 120 BPM from tick 0 and 60 BPM from tick 480 (map time 1000), tick
    // 720 gives 1000 + 240 * 250 / 60 = 2000.
    const double span = static_cast<double>(tick) - static_cast<double>(rec.Tick);
    return rec.MapTime + RoundMap(span * 250.0 / rec.BPM);
}

std::int64_t MidiFile::ComputeMapTime(const std::string& name) const
{
    std::int64_t best = 0;
    for (std::size_t i = 0; i < Tracks.size(); ++i) {
        ByteReader r(Tracks[i].Data, TrackName(name, i));
        std::uint8_t running = 0;
        std::uint32_t tick = 0;
        bool any = false;
        while (!r.AtEnd()) {
            tick += ReadMidiNumber(r);
            // Only called to move past the event and keep the running status; the result is not
            // needed.
            ReadTrackEvent(r, running);
            any = true;
        }
        if (any)
            best = std::max(best, MapTimeOfTick(tick));
    }
    return best;
}

double MidiFile::SecondsOfMapTime(std::int64_t mapTime) const
{
    if (!HasMusicalDivision())
        return 0.0;
    // With division 120, map time 1000 gives 2 seconds, which is four quarter notes at 120 BPM.
    return (static_cast<double>(mapTime) / Division) * 240000.0 / 1000000.0;
}

void MidiFile::WriteTo(std::vector<std::uint8_t>& out) const
{
    ByteWriter w;
    // Swapping the buffer in and back out appends the song after what `out` already holds, without
    // copying that.
    w.Buffer.swap(out);
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MThd"), 4));
    w.U32BE(6);
    w.U16BE(Format);
    // The count written is the count held: a song read with more than 64 tracks keeps 64.
    w.U16BE(static_cast<std::uint16_t>(Tracks.size()));
    w.U16BE(Division);
    for (const auto& t : Tracks) {
        w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("MTrk"), 4));
        // Taken from the data itself, so a track whose Length field was not updated after an edit
        // is still written with its real size.
        w.U32BE(static_cast<std::uint32_t>(t.Data.size()));
        w.Bytes(t.Data);
    }
    w.Buffer.swap(out);
}

Bytes MidiFile::ToBytes() const
{
    Bytes out;
    WriteTo(out);
    return out;
}

void MidiFile::SaveToFile(const std::string& path) const { WriteWholeFile(path, ToBytes()); }

} // namespace zev
