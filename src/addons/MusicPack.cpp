/*
 * Renders and encodes the distinct songs of a list on several threads and gathers them into a
 * pack. Workers draw song indexes from a shared counter and write to slots of their own; a shared
 * flag stops them all after a cancel or a failure. The song list text is made once they have
 * joined.
 */
#include "addons/MusicPack.h"

#include "audio/SongRenderer.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/hog/SongListFile.h"
#include "core/hog/SongSource.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace zev::addons {

std::string PackedSongName(const std::string& songFileName, SongFormat format)
{
    return ChangeExtension(songFileName, SongFormatExtension(format));
}

MusicPackResult MakeMusicPack(const std::vector<PackSong>& songs, SongFormat format, const std::string& soundFontPath,
                              const PackProgress& progress, unsigned threads, const PackKeepGoing& keepGoing)
{
    // Each distinct song once, in the order it first appears.
    std::vector<const PackSong*> distinct;
    std::map<std::string, std::size_t> slotOf;
    // For the lines a, b, a the distinct songs are a and b, and this holds 0, 1, 0.
    std::vector<std::size_t> slotOfLine;
    for (const auto& s : songs) {
        const auto [at, fresh] = slotOf.emplace(s.FileName, distinct.size());
        if (fresh)
            distinct.push_back(&s);
        slotOfLine.push_back(at->second);
    }
    // Sized before the threads start, so each worker fills its own element without the lock.
    std::vector<PackedSong> made(distinct.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::size_t done = 0;
    std::exception_ptr failure;

    const auto work = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= distinct.size() || stop)
                return;
            try {
                const PackSong& song = *distinct[i];
                const Bytes midi = SongAsMidi(SongFromBytes(song.Data, song.FileName, song.FileName));
                audio::RenderedSong rendered =
                    audio::RenderSong(midi, song.FileName, soundFontPath, [&](std::uint64_t, std::uint64_t) {
                        if (keepGoing && !keepGoing())
                            stop = true;
                        return !stop;
                    });
                // Asked once more after rendering, so a cancel heard late still skips the
                // encoding.
                if (rendered.Cancelled || stop || (keepGoing && !keepGoing())) {
                    stop = true;
                    return;
                }
                made[i].FileName = PackedSongName(song.FileName, format);
                made[i].LengthMs = rendered.LengthMs();
                made[i].Data = EncodeSong(rendered.Frames, rendered.Rate, format);
                // Held through the progress call. If that call throws, the guard is released
                // before the handler below takes the same lock.
                std::lock_guard guard(lock);
                ++done;
                if (progress && !progress(done, distinct.size()))
                    stop = true;
            } catch (...) {
                // An exception leaving a thread's function would end the program, so the first one
                // is kept for the calling thread.
                std::lock_guard guard(lock);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                return;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown.
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // With 8 processors and 3 songs this gives 3; an empty list still gives 1, whose worker
    // returns at once.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(1, distinct.size())));
    {
        // The calling thread is a worker too, so the loop starts at 1. The block's end joins the
        // others, after which the shared results are read without the lock.
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
    }
    // Tested before the flag, which a failure sets as well; otherwise an error would pass for a
    // cancel.
    if (failure)
        std::rethrow_exception(failure);
    MusicPackResult result;
    if (stop) {
        result.Cancelled = true;
        return result;
    }
    std::vector<std::string> lines;
    for (std::size_t slot : slotOfLine)
        lines.push_back(made[slot].FileName);
    result.Pack.PortSongList = FormatSongList(lines);
    result.Pack.Songs = std::move(made);
    return result;
}

} // namespace zev::addons
