#pragma once
// Changes to an archive's two lists (directory entries and songs) in one log, so that an edit that
// touches both is taken back and done again as one.
#include "core/base/ListChanges.h"
#include "core/hog/HogArchive.h"

#include <string>

namespace zev {

struct ArchiveChanges {
    ListChanges<HogEntryList> Entries;
    ListChanges<SongList> Songs;

    void Undo()
    {
        Songs.Undo();
        Entries.Undo();
    }
    void Redo()
    {
        Entries.Redo();
        Songs.Redo();
    }
    bool empty() const { return Entries.empty() && Songs.empty(); }
    // The archive at `archivePath` is about to be written anew: every record kept here that still
    // points into it gets its data in memory (a song its replacement, with its entry marked so; any
    // other entry its bytes).
    void TakeIn(const std::string& archivePath);
    template <class Visit> void ForEachKept(Visit&& visit) const
    {
        Entries.ForEachKept(visit);
        Songs.ForEachKept(visit);
    }
    template <class Visit> void ForEachKept(Visit&& visit)
    {
        Entries.ForEachKept(visit);
        Songs.ForEachKept(visit);
    }
};

} // namespace zev
