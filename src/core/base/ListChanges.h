#pragma once
// Changes to lists of owned records (a std::vector of unique_ptr, or a NamedList), made through this
// log so that they can be taken back and done again: each change keeps the record it took out of
// its list, and its position. Nothing else of the list is copied.
//
//   ListChanges<TextureList> changes;
//   changes.Put(list, 3, std::move(pasted)); // the old record at 3 is kept by `changes`
//   changes.Undo();                          // the old record is back at 3
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zev {

template <class List> class ListChanges {
public:
    using Record = typename List::value_type::element_type;

    // `record` goes to position `at` (at most the list's size).
    void Insert(List& list, std::size_t at, std::unique_ptr<Record> record)
    {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
        Changes.push_back({&list, Kind::Insert, at, nullptr});
    }
    void Append(List& list, std::unique_ptr<Record> record) { Insert(list, list.size(), std::move(record)); }
    // The record at `at` leaves the list; it is kept here.
    void Remove(List& list, std::size_t at)
    {
        Change c{&list, Kind::Remove, at, nullptr};
        TakeOut(c);
        Changes.push_back(std::move(c));
    }
    // `record` takes the place of the one at `at`, which is kept here.
    void Put(List& list, std::size_t at, std::unique_ptr<Record> record)
    {
        Change c{&list, Kind::Put, at, std::move(record)};
        Swap(c);
        Changes.push_back(std::move(c));
    }

    // Takes every change back, the last first; Redo does them again. The log is done after the
    // calls that made it.
    void Undo()
    {
        for (auto it = Changes.rbegin(); it != Changes.rend(); ++it) {
            switch (it->What) {
            case Kind::Insert: TakeOut(*it); break;
            case Kind::Remove: PutBack(*it); break;
            case Kind::Put: Swap(*it); break;
            }
        }
    }
    void Redo()
    {
        for (Change& c : Changes) {
            switch (c.What) {
            case Kind::Insert: PutBack(c); break;
            case Kind::Remove: TakeOut(c); break;
            case Kind::Put: Swap(c); break;
            }
        }
    }

    bool empty() const { return Changes.empty(); }
    std::size_t size() const { return Changes.size(); }
    // `visit(list, record)` for every record kept here (out of its list just now).
    template <class Visit> void ForEachKept(Visit&& visit) const
    {
        for (const Change& c : Changes)
            if (c.Held)
                visit(static_cast<const List&>(*c.Into), *c.Held);
    }
    template <class Visit> void ForEachKept(Visit&& visit)
    {
        for (Change& c : Changes)
            if (c.Held)
                visit(static_cast<const List&>(*c.Into), *c.Held);
    }

private:
    enum class Kind { Insert, Remove, Put };
    struct Change {
        List* Into;
        Kind What;
        std::size_t At;
        std::unique_ptr<Record> Held; // the record out of the list while the change is in this state
    };
    static void TakeOut(Change& c)
    {
        const auto at = c.Into->begin() + static_cast<std::ptrdiff_t>(c.At);
        c.Held = std::move(*at);
        c.Into->erase(at);
    }
    static void PutBack(Change& c)
    {
        c.Into->insert(c.Into->begin() + static_cast<std::ptrdiff_t>(c.At), std::move(c.Held));
    }
    static void Swap(Change& c) { std::swap((*c.Into)[c.At], c.Held); }

    std::vector<Change> Changes;
};

} // namespace zev
