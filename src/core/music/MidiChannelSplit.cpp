/*
 * Deals the events of a one-track format 0 song out to builders, one for meta and system-exclusive
 * events and one for each of the 16 channels, then joins the used ones into a format 1 song. The
 * walk keeps an absolute tick, and each builder turns it back into deltas from its own last event.
 * The tempo map comes last, since it is read from the finished track 0.
 */
#include "core/music/MidiChannelSplit.h"

#include "core/music/MidiEvents.h"

#include <algorithm>
#include <array>

namespace zev {

namespace {

// One output track under construction: its bytes and the tick of its last event.
struct TrackBuilder {
    Bytes Data;
    std::uint64_t LastTick = 0;
    bool Used = false;

    // `tick` must not be below LastTick. Events at ticks 96 and 240 get the deltas 96 and 144,
    // whatever went to other tracks in between.
    void Add(std::uint64_t tick, std::span<const std::uint8_t> event)
    {
        WriteMidiNumber(static_cast<std::uint32_t>(tick - LastTick), Data);
        Data.insert(Data.end(), event.begin(), event.end());
        LastTick = tick;
        Used = true;
    }
    void End(std::uint64_t tick)
    {
        WriteMidiNumber(static_cast<std::uint32_t>(tick - LastTick), Data);
        Data.insert(Data.end(), {0xFF, 0x2F, 0x00});
    }
};

} // namespace

MidiFile SplitIntoChannelTracks(const MidiFile& song, const std::string& name)
{
    if (song.Format != 0 || song.Tracks.size() != 1)
        return song;
    const Bytes& data = song.Tracks.front().Data;
    TrackBuilder meta;
    std::array<TrackBuilder, 16> channels;
    ByteReader r(data, name);
    std::uint8_t running = 0;
    std::uint64_t tick = 0;
    while (r.Remaining() > 0) {
        tick += ReadMidiNumber(r);
        const TrackEvent e = ReadTrackEvent(r, running);
        const auto bytes = std::span<const std::uint8_t>(data).subspan(e.Start, e.Size);
        switch (e.Kind) {
        case EventKind::Channel: {
            // Each event carries its status in the new track: running status would cross tracks.
            Bytes event;
            if (!e.OwnStatus)
                event.push_back(e.Status);
            event.insert(event.end(), bytes.begin(), bytes.end());
            channels[e.Status & 0x0F].Add(tick, event);
            break;
        }
        case EventKind::Meta:
            // The event is not copied, as End writes one to each track. Skipping the rest ends the
            // walk with `tick` at the song's end.
            if (e.IsEndOfTrack()) {
                r.Skip(r.Remaining());
                break;
            }
            meta.Add(tick, bytes);
            break;
        case EventKind::SysEx:
            meta.Add(tick, bytes);
            break;
        // The byte is dropped, but its delta is already in `tick`, so later events stay in place.
        case EventKind::Unrecognised:
            break;
        }
    }
    MidiFile out;
    out.Format = 1;
    out.Division = song.Division;
    // Moves the builder's bytes out, so it may run only once per builder. All tracks end on the
    // same tick.
    auto addTrack = [&](TrackBuilder& t) {
        t.End(tick);
        MidiFile::Track track;
        track.Number = static_cast<std::int32_t>(out.Tracks.size());
        track.Length = static_cast<std::uint32_t>(t.Data.size());
        track.Data = std::move(t.Data);
        out.Tracks.push_back(std::move(track));
    };
    // Added even when it holds no events, so that channel data never becomes track 0.
    addTrack(meta);
    for (TrackBuilder& c : channels)
        if (c.Used && out.Tracks.size() < MaxSongTracks)
            addTrack(c);
    out.TrackCount = static_cast<std::uint16_t>(out.Tracks.size());
    out.TotalLength = 14;
    for (const auto& t : out.Tracks)
        out.TotalLength += 8 + t.Length;
    out.BuildTempoMap(name);
    // Taken over as it is, because the split leaves the ticks and tempos unchanged.
    out.SongLength = song.SongLength;
    return out;
}

} // namespace zev
