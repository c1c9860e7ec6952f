/*
 * Exercises the recent file list through its slots. One helper fills them directly, the test then
 * adds, removes or clears, and a second helper reads the paths back for comparison. Order matters
 * in each comparison, since the newest path belongs in front.
 */
#include "core/shell/RecentFiles.h"

#include <gtest/gtest.h>

using namespace zev;

namespace {
// Writes the slots without AddRecentFile, so a test can start from a state that adding would not
// produce, such as three filled slots with only two remembered. The paths must fit into Slots, as
// nothing here checks their number.
RecentFiles With(int num, std::vector<std::string> paths)
{
    RecentFiles r;
    r.NumRecentFiles = num;
    for (std::size_t i = 0; i < paths.size(); ++i)
        r.Slots[i] = paths[i];
    return r;
}
// Drops only the empty slots at the end. An empty slot between two used ones stays in the result,
// so a gap left by a removal makes the comparison fail.
std::vector<std::string> Used(const RecentFiles& r)
{
    std::vector<std::string> out;
    for (const auto& s : r.Slots)
        out.push_back(s);
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}
} // namespace

TEST(RecentFiles, AddPutsThePathFirst)
{
    const struct {
        const char* Name;
        int Num;
        std::vector<std::string> Before;
        std::string Add;
        std::vector<std::string> After;
    } cases[] = {
        {"into empty", 10, {}, "a", {"a"}},
        {"fourth of three drops the oldest", 3, {"c", "b", "a"}, "d", {"d", "c", "b"}},
        {"slot 3 moves to slot 1", 10, {"c", "b", "a"}, "a", {"a", "c", "b"}},
        {"already first", 10, {"a", "b"}, "a", {"a", "b"}},
        {"none remembered", 0, {}, "a", {}},
        {"full list", 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "n",
         {"n", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const auto& c : cases) {
        auto r = With(c.Num, c.Before);
        AddRecentFile(r, c.Add);
        EXPECT_EQ(Used(r), c.After) << c.Name;
    }
}

TEST(RecentFiles, LongPathsAreKeptWhole)
{
    auto r = With(10, {});
    AddRecentFile(r, std::string(100, 'x'));
    EXPECT_EQ(r.Slot(1), std::string(100, 'x'));
    // Two paths that share their first 79 characters are two documents.
    AddRecentFile(r, std::string(99, 'x'));
    EXPECT_EQ(Used(r).size(), 2u);
    // Leaves the path of 100 characters alone in the list, so adding it again must end with one
    // entry, not two.
    RemoveRecentFile(r, std::string(99, 'x'));
    // The same long path again finds its copy instead of adding a second one.
    AddRecentFile(r, std::string(100, 'x'));
    EXPECT_EQ(Used(r).size(), 1u);
    RemoveRecentFile(r, std::string(100, 'x'));
    EXPECT_TRUE(Used(r).empty());
}

TEST(RecentFiles, RemoveFromAFullListEmptiesSlotTen)
{
    auto r = With(10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    RemoveRecentFile(r, "4");
    EXPECT_EQ(Used(r), (std::vector<std::string>{"0", "1", "2", "3", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(r.Slot(10), "");
    RemoveRecentFile(r, "not there");
    EXPECT_EQ(Used(r).size(), 9u);
}

TEST(RecentFiles, UnusedSlotsAreCleared)
{
    auto r = With(2, {"a", "b", "c"});
    ClearUnusedRecentSlots(r);
    EXPECT_EQ(Used(r), (std::vector<std::string>{"a", "b"}));
}
