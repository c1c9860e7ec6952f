#pragma once
// Music packs for the source ports: every song of a song list rendered with a General MIDI soundfont
// and encoded, with a "dxx-r.sng" naming the encoded files in the list's order. The original list
// ("descent.sng", HMP songs) stays beside it for the engines that read only that.
#include "addons/SongEncoder.h"
#include "core/base/FileIo.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zev::addons {

struct PackSong {
    std::string FileName; // as the song list names it ("game01.hmp")
    Bytes Data;           // the HMP or MIDI song
};

struct PackedSong {
    std::string FileName; // "game01.ogg"
    Bytes Data;
    std::int64_t LengthMs = 0;
};

struct MusicPack {
    std::vector<PackedSong> Songs; // in the list's order
    std::string PortSongList;      // the text of dxx-r.sng
};

// Called from the worker threads, one call at a time, after each song: the songs done and the
// total. False cancels: the songs under way stop at their next block and the pack is empty.
using PackProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Renders and encodes the songs, several at once (one per processor, at most one per song). A song
// named twice in the list is made once. Songs that cannot be rendered are zev::Error naming them.
// `Cancelled` tells a cancelled pack from an empty list.
struct MusicPackResult {
    MusicPack Pack;
    bool Cancelled = false;
};
// `keepGoing`, asked from the worker threads between blocks of the songs under way (any thread, at
// any time: it must be cheap and safe to call at once from several), cancels as soon as it says
// false, so a long song need not end before a Cancel is heard.
using PackKeepGoing = std::function<bool()>;
MusicPackResult MakeMusicPack(const std::vector<PackSong>& songs, SongFormat format, const std::string& soundFontPath,
                              const PackProgress& progress = {}, unsigned threads = 0, const PackKeepGoing& keepGoing = {});

// The encoded file's name for a song list entry: the same name with the format's extension.
std::string PackedSongName(const std::string& songFileName, SongFormat format);

} // namespace zev::addons
