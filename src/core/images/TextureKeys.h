#pragma once
// Bitmaps found by key in one pass over a list instead of a search per record: the main PIG's
// positions by stored name and frame (a pasted copy's oldIndex), and a list's records by Name and
// frame (the record a pasted copy takes the place of).
#include "core/images/Texture.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace zev {

class MainPigPositions {
public:
    explicit MainPigPositions(const TextureList& mainBitmaps);
    // The position of the first record with the same 8-byte DiskName and frame, 0 when none.
    std::uint16_t OldIndexOf(const Texture& texture) const;

private:
    std::unordered_map<std::string, std::uint16_t> First;
};

// The records of a list by Name and frame, in list order; kept in step by the caller's Take and Add.
class RecordsByNameAndFrame {
public:
    explicit RecordsByNameAndFrame(const TextureList& list);
    // The first record with the texture's Name and frame, taken out of the index; nullptr when none.
    Texture* Take(const Texture& texture);
    // A record appended to the list.
    void Add(Texture* record);

private:
    std::unordered_map<std::string, std::deque<Texture*>> Records;
};

} // namespace zev
