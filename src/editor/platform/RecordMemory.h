#pragma once
// What one record of the files the editor edits keeps in memory, as the histories count it.
#include "core/hog/HogArchive.h"
#include "core/images/Texture.h"
#include "core/sounds/Sound.h"

#include <cstddef>

namespace zev::editor {

inline std::size_t RecordMemory(const Texture& t)
{
    return sizeof(t) + t.Name.capacity() + (t.Data ? t.Data->capacity() : 0);
}

inline std::size_t RecordMemory(const Sound& s) { return sizeof(s) + (s.Data ? s.Data->capacity() : 0); }

inline std::size_t RecordMemory(const HogEntry& e)
{
    return sizeof(e) + e.RepFile.capacity() + (e.RepData ? e.RepData->capacity() : 0);
}

inline std::size_t RecordMemory(const Music& m)
{
    std::size_t total = sizeof(m);
    if (m.ReplacementHmp)
        for (const auto& track : m.ReplacementHmp->Tracks)
            total += sizeof(track) + track.Data.capacity();
    if (m.ReplacementMidi)
        for (const auto& track : m.ReplacementMidi->Tracks)
            total += sizeof(track) + track.Data.capacity();
    return total;
}

} // namespace zev::editor
