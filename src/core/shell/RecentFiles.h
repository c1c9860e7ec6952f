#pragma once
// The list of recently used documents: ten slots, slot 1 the most recent. Paths are kept whole: a
// path cut short names another file, or none.
#include <array>
#include <string>

namespace zev {

inline constexpr int MaxRecentFiles = 10;

struct RecentFiles {
    std::array<std::string, MaxRecentFiles> Slots; // Slots[0] is slot 1
    int NumRecentFiles = MaxRecentFiles;

    const std::string& Slot(int i) const { return Slots[static_cast<std::size_t>(i - 1)]; }
    std::string& Slot(int i) { return Slots[static_cast<std::size_t>(i - 1)]; }
};

// Puts `path` into slot 1, dropping an earlier copy and the oldest slot in use.
void AddRecentFile(RecentFiles& list, const std::string& path);
// Removes `path` from the slots; slot 10 becomes empty.
void RemoveRecentFile(RecentFiles& list, const std::string& path);
// Slots above NumRecentFiles are made empty (done when the menu is rebuilt).
void ClearUnusedRecentSlots(RecentFiles& list);

} // namespace zev
