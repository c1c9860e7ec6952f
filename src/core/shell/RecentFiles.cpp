/*
 * Keeps the most recent path first by copying texts between fixed slots: a path added again first
 * has its old slot closed, then the slots in use shift down one.
 */
#include "core/shell/RecentFiles.h"

namespace zev {

namespace {
// Slots i+1 … 10 move up one place; slot 10 keeps its text.
void CloseGapAt(RecentFiles& list, int i)
{
    for (int k = i; k < MaxRecentFiles; ++k)
        list.Slot(k) = list.Slot(k + 1);
}
} // namespace

void AddRecentFile(RecentFiles& list, const std::string& path)
{
    for (int i = 1; i <= MaxRecentFiles; ++i)
        if (list.Slot(i) == path)
            CloseGapAt(list, i);
    if (list.NumRecentFiles > 0) {
        const int n = list.NumRecentFiles > MaxRecentFiles ? MaxRecentFiles : list.NumRecentFiles;
        // From the bottom up, so a slot is copied before it is overwritten: with three in use, 2
        // goes to 3, then 1 to 2.
        for (int k = n - 1; k >= 1; --k)
            list.Slot(k + 1) = list.Slot(k);
        list.Slot(1) = path;
    }
}

void RemoveRecentFile(RecentFiles& list, const std::string& path)
{
    for (int i = 1; i <= MaxRecentFiles; ++i) {
        if (list.Slot(i) == path) {
            CloseGapAt(list, i);
            list.Slot(MaxRecentFiles).clear();
        }
    }
}

void ClearUnusedRecentSlots(RecentFiles& list)
{
    for (int i = 1; i <= MaxRecentFiles; ++i)
        if (i > list.NumRecentFiles)
            list.Slot(i).clear();
}

} // namespace zev
