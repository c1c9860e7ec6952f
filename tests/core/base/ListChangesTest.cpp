// The change log behind undo of Paste and Delete: taken back, every list holds the very records it
// held before, in their order; done again, the ones it held after.
#include "core/base/ListChanges.h"
#include "core/base/NamedList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zev {
namespace {

struct Item {
    std::string Name;
};
using Items = std::vector<std::unique_ptr<Item>>;

// Collects addresses and not names, so a comparison tells the very same record from an equal copy.
template <class List> std::vector<const Item*> Records(const List& list)
{
    std::vector<const Item*> out;
    for (const auto& i : list)
        out.push_back(i.get());
    return out;
}

// Records are pushed one by one because an initializer list cannot give up its unique_ptrs. It
// needs no more than push_back, so it serves both kinds of list.
template <class List> List Make(std::initializer_list<const char*> names)
{
    List list;
    for (const char* n : names)
        list.push_back(std::make_unique<Item>(Item{n}));
    return list;
}

TEST(ListChanges, UndoBringsBackTheSameRecordsAndRedoTheChangedOnes)
{
    struct Case {
        const char* What;
        std::function<void(Items&, Items&, ListChanges<Items>&)> Change;
    };
    auto fresh = [](const char* n) { return std::make_unique<Item>(Item{n}); };
    const Case cases[] = {
        {"insert at the front and the end",
         [&](Items& l, Items&, ListChanges<Items>& c) {
             c.Insert(l, 0, fresh("x"));
             c.Append(l, fresh("y"));
         }},
        {"remove from the middle, then the end",
         [](Items& l, Items&, ListChanges<Items>& c) {
             // From a b c d this leaves a c d; the size is then 3, so index 2 takes d and a c
             // remain.
             c.Remove(l, 1);
             c.Remove(l, l.size() - 1);
         }},
        {"put in place of one, then remove the new one",
         [&](Items& l, Items&, ListChanges<Items>& c) {
             // z takes the place of c and is then removed, leaving a b d. Undo has to pass back
             // through z to reach c.
             c.Put(l, 2, fresh("z"));
             c.Remove(l, 2);
         }},
        {"remove and append the same name, in two lists",
         [&](Items& l, Items& m, ListChanges<Items>& c) {
             // Gives b c d a, where the last a is a new record with the old name, so a log that
             // went by name could mix them up.
             c.Remove(l, 0);
             c.Append(l, fresh("a"));
             c.Remove(m, 1);
             c.Put(m, 0, fresh("q"));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        Items list = Make<Items>({"a", "b", "c", "d"});
        Items other = Make<Items>({"p", "q"});
        const auto before = Records(list);
        const auto otherBefore = Records(other);
        ListChanges<Items> changes;
        k.Change(list, other, changes);
        const auto after = Records(list);
        const auto otherAfter = Records(other);
        // Guards against a change that did nothing, for which undo and redo would pass without
        // proof.
        EXPECT_NE(after, before);
        // The second round shows that undo and redo hand the records back and forth without losing
        // any.
        for (int round = 0; round < 2; ++round) {
            changes.Undo();
            EXPECT_EQ(Records(list), before);
            EXPECT_EQ(Records(other), otherBefore);
            changes.Redo();
            EXPECT_EQ(Records(list), after);
            EXPECT_EQ(Records(other), otherAfter);
        }
    }
}

TEST(ListChanges, KeepsExactlyTheRecordsOutOfTheirLists)
{
    Items list = Make<Items>({"a", "b", "c"});
    // Stays usable after the removal, because the change log takes over the record instead of
    // destroying it.
    const Item* b = list[1].get();
    ListChanges<Items> changes;
    changes.Remove(list, 1);
    changes.Append(list, std::make_unique<Item>(Item{"n"}));
    auto kept = [&] {
        std::vector<std::string> names;
        changes.ForEachKept([&](const Items& in, const Item& i) {
            // Each kept record comes with the list it belongs to.
            EXPECT_EQ(&in, &list);
            names.push_back(i.Name);
        });
        return names;
    };
    // The list is now a c n, so b is the one record outside it. Undo turns this round: n is out
    // and b is back at index 1.
    EXPECT_EQ(kept(), std::vector<std::string>{"b"});
    changes.Undo();
    EXPECT_EQ(kept(), std::vector<std::string>{"n"});
    EXPECT_EQ(list[1].get(), b);
}

// A named list's lookups follow the changes, both ways.
TEST(ListChanges, NamedListLookupsFollowUndoAndRedo)
{
    auto list = Make<NamedList<Item>>({"a", "b"});
    // Searched once before the changes, so a lookup that remembers earlier answers would be caught
    // below.
    ASSERT_NE(list.Find("b"), nullptr);
    ListChanges<NamedList<Item>> changes;
    changes.Remove(list, 1);
    changes.Append(list, std::make_unique<Item>(Item{"c"}));
    EXPECT_EQ(list.Find("b"), nullptr);
    EXPECT_NE(list.Find("c"), nullptr);
    changes.Undo();
    EXPECT_NE(list.Find("b"), nullptr);
    EXPECT_EQ(list.Find("c"), nullptr);
    changes.Redo();
    EXPECT_EQ(list.Find("b"), nullptr);
    // With b gone again, c stands at index 1, and a capital C must find it too.
    EXPECT_EQ(list.FindNoCase("C"), list[1].get());
}

} // namespace
} // namespace zev
