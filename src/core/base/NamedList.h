#pragma once
// Records in their order, owned one by one, used like the vector it holds, with an index by
// lower-cased Name for the lookups by name (HOG entries, songs). Adding and removing through the
// list keep the index in step; any access that could change an element (a mutable element,
// iterator or back()) makes the next lookup rebuild it, so it is never trusted after a change it
// did not see; so a record may be renamed through a mutable element.
#include "core/base/TextFunctions.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zev {

template <typename T>
class NamedList {
public:
    using Slot = std::unique_ptr<T>;
    using iterator = typename std::vector<Slot>::iterator;
    using const_iterator = typename std::vector<Slot>::const_iterator;
    using value_type = Slot;

    NamedList() = default;
    NamedList(NamedList&&) noexcept = default;
    NamedList& operator=(NamedList&&) noexcept = default;

    std::size_t size() const { return Items.size(); }
    bool empty() const { return Items.empty(); }
    void reserve(std::size_t n) { Items.reserve(n); }
    void clear()
    {
        Items.clear();
        Index.clear();
        Indexed = true;
    }

    const Slot& operator[](std::size_t i) const { return Items[i]; }
    Slot& operator[](std::size_t i)
    {
        Indexed = false;
        return Items[i];
    }
    const Slot& at(std::size_t i) const { return Items.at(i); }
    const Slot& front() const { return Items.front(); }
    const Slot& back() const { return Items.back(); }
    Slot& back()
    {
        Indexed = false;
        return Items.back();
    }
    const_iterator begin() const { return Items.begin(); }
    const_iterator end() const { return Items.end(); }
    iterator begin()
    {
        Indexed = false;
        return Items.begin();
    }
    iterator end()
    {
        Indexed = false;
        return Items.end();
    }

    void push_back(Slot item)
    {
        if (Indexed)
            IndexAdd(item.get());
        Items.push_back(std::move(item));
    }
    iterator insert(const_iterator at, Slot item)
    {
        if (Indexed)
            IndexAdd(item.get());
        return Items.insert(at, std::move(item));
    }
    iterator erase(const_iterator at)
    {
        if (Indexed)
            IndexRemove(at->get());
        return Items.erase(at);
    }
    // Takes record `i` out of the list and hands it over.
    Slot TakeAt(std::size_t i)
    {
        if (Indexed)
            IndexRemove(Items[i].get());
        Slot taken = std::move(Items[i]);
        Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
        return taken;
    }
    // Removes `item` if it is in the list.
    void Remove(const T* item)
    {
        const auto it = std::find_if(Items.cbegin(), Items.cend(), [item](const Slot& s) { return s.get() == item; });
        if (it != Items.cend())
            erase(it);
    }

    // The first record whose Name equals `name` exactly, and the first equal without regard to case.
    T* Find(std::string_view name) const { return Exact(name, false); }
    T* FindNoCase(std::string_view name) const
    {
        const auto* c = Candidates(name);
        if (!c)
            return nullptr;
        if (c->size() == 1)
            return (*c)[0];
        const std::string lower = LowerCase(name);
        for (const auto& e : Items)
            if (LowerCase(e->Name) == lower)
                return e.get();
        return nullptr;
    }
    // The last record whose Name equals `name` exactly.
    T* FindLast(std::string_view name) const { return Exact(name, true); }
    // How often the index was built from scratch (tests: a run of adds builds it at most once).
    std::size_t IndexBuilds() const { return Builds; }

private:
    void Build() const
    {
        Index.clear();
        Index.reserve(Items.size());
        for (const auto& e : Items)
            IndexAdd(e.get());
        Indexed = true;
        ++Builds;
    }
    void IndexAdd(T* item) const { Index[LowerCase(item->Name)].push_back(item); }
    void IndexRemove(const T* item) const
    {
        const auto it = Index.find(LowerCase(item->Name));
        if (it == Index.end())
            return;
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
        if (list.empty())
            Index.erase(it);
    }
    // Several records may share the name but for case: then the first (or last) in order wins.
    T* Exact(std::string_view name, bool last) const
    {
        const auto* c = Candidates(name);
        if (!c)
            return nullptr;
        if (c->size() == 1)
            return (*c)[0]->Name == name ? (*c)[0] : nullptr;
        for (std::size_t k = 0; k < Items.size(); ++k) {
            const Slot& e = Items[last ? Items.size() - 1 - k : k];
            if (e->Name == name)
                return e.get();
        }
        return nullptr;
    }
    const std::vector<T*>* Candidates(std::string_view name) const
    {
        if (!Indexed)
            Build();
        const auto it = Index.find(LowerCase(name));
        return it == Index.end() ? nullptr : &it->second;
    }

    std::vector<Slot> Items;
    // Lower-cased name -> the records of that name, in no particular order.
    mutable std::unordered_map<std::string, std::vector<T*>> Index;
    mutable bool Indexed = false;
    mutable std::size_t Builds = 0;
};

} // namespace zev
