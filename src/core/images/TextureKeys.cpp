/*
 * Builds string keys from a bitmap's name and frame byte and uses them in two hash indexes. One
 * keeps the first position for each key and does not change after construction; the other queues
 * records with equal keys and hands them out one at a time.
 */
#include "core/images/TextureKeys.h"

namespace zev {

namespace {

// All 8 stored bytes count, including those after a NUL, so names that read alike but differ there
// get different keys.
std::string DiskKey(const Texture& t)
{
    std::string key(t.DiskName.begin(), t.DiskName.end());
    key.push_back(static_cast<char>(t.frame));
    return key;
}

// Name ends at the first NUL of the stored name, so it cannot swallow the frame byte.
std::string NameKey(const Texture& t)
{
    std::string key = t.Name;
    key.push_back('\0');
    key.push_back(static_cast<char>(t.frame));
    return key;
}

} // namespace

MainPigPositions::MainPigPositions(const TextureList& mainBitmaps)
{
    First.reserve(mainBitmaps.size());
    for (std::size_t i = 0; i < mainBitmaps.size(); ++i)
        First.emplace(DiskKey(*mainBitmaps[i]), static_cast<std::uint16_t>(i)); // the first stays
}

std::uint16_t MainPigPositions::OldIndexOf(const Texture& texture) const
{
    // A result of 0 is also the position of the first record, so callers cannot tell that match
    // from none.
    const auto it = First.find(DiskKey(texture));
    return it == First.end() ? 0 : it->second;
}

RecordsByNameAndFrame::RecordsByNameAndFrame(const TextureList& list)
{
    Records.reserve(list.size());
    for (const auto& t : list)
        Add(t.get());
}

Texture* RecordsByNameAndFrame::Take(const Texture& texture)
{
    const auto it = Records.find(NameKey(texture));
    if (it == Records.end())
        return nullptr;
    // Read before the pop and the erase, which destroy the queue entry. Repeated calls with one
    // key return duplicates in list order, then nullptr.
    Texture* first = it->second.front();
    it->second.pop_front();
    if (it->second.empty())
        Records.erase(it);
    return first;
}

void RecordsByNameAndFrame::Add(Texture* record) { Records[NameKey(*record)].push_back(record); }

} // namespace zev
