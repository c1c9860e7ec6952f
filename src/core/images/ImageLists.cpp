/*
 * Keeps two sorted indexes over a texture list, one by name and frame and one by description, and
 * edits list and indexes together. The list owns the records and the indexes hold bare pointers,
 * so entries must go before their record is destroyed. The description index is derived from the
 * name index, which therefore has to be up to date first. Copy and Delete turn a selected first
 * frame into the whole animation by walking neighbouring entries of the name index; Paste finds
 * the record to replace by its key there.
 */
#include "core/images/ImageLists.h"

#include "core/base/TextFunctions.h"
#include "core/images/TextureKeys.h"

#include <algorithm>

namespace zev {

namespace {

// Folds A to Z alone and compares bytes as unsigned, so the order does not depend on the locale.
// When one text begins the other, the shorter comes first. The binary searches rely on this order,
// so a change here must be matched by the lowering in AddAll.
int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// With description "Door" and name "GATE", a still gives "DoorGATE000", while frames 64 and 65
// both give "DoorGATE" and so fall together in the index. An unset descriptionOf counts as an
// empty description.
std::string DescriptionKey(const Texture& t, const TextureText& descriptionOf)
{
    std::string key = (descriptionOf ? descriptionOf(t) : std::string()) + t.Name;
    if (t.frame == 0)
        key += IntToStrZero(t.frame, 3);
    return key;
}

} // namespace

void TextureIndex::Add(std::string key, Texture* object)
{
    // One search serves both cases: it yields the equal key if there is one, otherwise the place
    // where the new key keeps the list sorted.
    auto it = std::lower_bound(Entries.begin(), Entries.end(), key,
                               [](const Entry& e, const std::string& k) { return CompareNoCase(e.Key, k) < 0; });
    if (it != Entries.end() && CompareNoCase(it->Key, key) == 0) {
        it->Object = object;
        return;
    }
    Entries.insert(it, Entry{std::move(key), object});
}

void TextureIndex::AddAll(std::vector<Entry> entries)
{
    // What is there already was added first.
    std::vector<Entry> all = std::move(Entries);
    all.insert(all.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    // Sorted once on lowered keys, which orders exactly as CompareNoCase does.
    std::vector<std::string> lowered(all.size());
    std::vector<std::size_t> order(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        lowered[i] = all[i].Key;
        for (char& c : lowered[i])
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        order[i] = i;
    }
    // Positions are sorted instead of entries, and the sort must be stable: equal keys have to
    // stay in the order they were added for the merging below.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lowered[a] < lowered[b]; });
    // Of equal keys the first added keeps its spelling and the last added its record.
    Entries.clear();
    Entries.reserve(all.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        // Compares the lowered copies because the original key of the previous entry may already
        // have been moved out. "Wall000" for one record followed by "WALL000" for another leaves
        // "Wall000" pointing to the second.
        if (k > 0 && lowered[order[k - 1]] == lowered[i])
            Entries.back().Object = all[i].Object;
        else
            Entries.push_back(std::move(all[i]));
    }
}

std::ptrdiff_t TextureIndex::Find(std::string_view key) const
{
    auto it = std::lower_bound(Entries.begin(), Entries.end(), key,
                               [](const Entry& e, std::string_view k) { return CompareNoCase(e.Key, k) < 0; });
    if (it != Entries.end() && CompareNoCase(it->Key, key) == 0)
        return it - Entries.begin();
    return -1;
}

// Looks at the entries one after another, as they are sorted by key and not by record; the first
// match counts.
std::ptrdiff_t TextureIndex::IndexOfObject(const Texture* object) const
{
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Object == object)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void TextureIndex::RemoveAt(std::size_t index) { Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(index)); }

void TextureIndex::RemoveObject(const Texture* object)
{
    std::erase_if(Entries, [object](const Entry& e) { return e.Object == object; });
}

TextureIndex BuildByName(const TextureList& bitmaps)
{
    std::vector<TextureIndex::Entry> entries;
    entries.reserve(bitmaps.size());
    for (const auto& t : bitmaps)
        entries.push_back({t->Key(), t.get()});
    TextureIndex index;
    index.AddAll(std::move(entries));
    return index;
}

TextureIndex BuildByDescription(const TextureIndex& byName, const TextureText& descriptionOf)
{
    std::vector<TextureIndex::Entry> entries;
    entries.reserve(byName.Size());
    // The test reads i before lowering it, so the unsigned counter runs from the last entry down
    // to 0 and an empty index is skipped. Frames 66, 65, 64 arrive in that order under one key,
    // and the last one added stays.
    for (std::size_t i = byName.Size(); i-- > 0;)
        entries.push_back({DescriptionKey(*byName[i].Object, descriptionOf), byName[i].Object});
    TextureIndex index;
    index.AddAll(std::move(entries));
    return index;
}

std::vector<Texture*> RecordsOfCategory(const TextureIndex& byDescription, std::string_view letter,
                                         const TextureText& groupOf)
{
    std::vector<Texture*> out;
    // groupOf is not called for AllCategories and may be unset then; for any other letter it must
    // be set.
    for (const auto& e : byDescription)
        if (letter == AllCategories || groupOf(*e.Object) == letter)
            out.push_back(e.Object);
    return out;
}

std::string RowText(const Texture& t, bool frameRow, const TextureText& descriptionOf)
{
    // A frame outside 64 to 100 gets a normal row even when a frame row is asked for. Frame 64 is
    // shown as 1 and frame 100 as 37.
    const bool isFrameRow = frameRow && t.frame >= FirstFrame && t.frame <= 100;
    std::string s;
    if (isFrameRow) {
        // Three tabs, as many as the normal row has up to this point, keep the flag columns in
        // line.
        s = "  Frame " + std::to_string(t.frame - 63) + "\t\t\t";
    } else {
        s = (descriptionOf ? descriptionOf(t) : std::string()) + "\t" + std::to_string(t.Width) + " x " +
            std::to_string(t.Height) + "\t" + t.Name + "\t";
    }
    s += (t.type1 & TypeTransparent) ? "T" : "";
    s += "\t";
    s += (t.type1 & TypeSeeThrough) ? "S" : "";
    s += "\t";
    s += (!isFrameRow && t.frame == FirstFrame) ? "A" : "";
    s += "\t";
    s += t.Data ? "R" : "";
    return s;
}

std::vector<Texture*> AnimationFrames(const TextureIndex& byName, const Texture& first)
{
    std::vector<Texture*> frames;
    // Looks up by key and not by address, so the frames returned are the indexed ones, and `first`
    // itself need not be among them if another record has taken its key.
    std::ptrdiff_t at = byName.Find(first.Name + "064");
    if (at < 0)
        return frames;
    unsigned want = FirstFrame;
    // Three-digit frames sort in number order behind the same name, which makes the frames
    // neighbours. The walk ends at the first gap: 64, 65, 67 gives two frames.
    for (auto i = static_cast<std::size_t>(at); i < byName.Size(); ++i, ++want) {
        Texture* t = byName[i].Object;
        if (t->frame != want || CompareNoCase(t->Name, first.Name) != 0)
            break;
        frames.push_back(t);
    }
    return frames;
}

void ImageSet::Build(const TextureText& descriptionOf)
{
    // A set without a list gets two empty indexes.
    ByName = Bitmaps ? BuildByName(*Bitmaps) : TextureIndex();
    ByDescription = BuildByDescription(ByName, descriptionOf);
}

TextureList CopyTextures(const ImageSet& set, const std::vector<const Texture*>& selected)
{
    TextureList clip;
    for (const Texture* t : selected) {
        if (t->frame == FirstFrame) {
            for (Texture* f : AnimationFrames(set.ByName, *t))
                clip.push_back(Texture::CreateCopy(*f, set.Source));
        } else {
            clip.push_back(Texture::CreateCopy(*t, set.Source));
        }
    }
    return clip;
}

void PasteTextures(ImageSet& set, const TextureList& clip, const TextureList& mainBitmaps,
                   const TextureText& descriptionOf)
{
    // The log is local, so the replaced records it keeps last no longer than this call.
    ListChanges<TextureList> changes;
    PasteTextures(set, clip, mainBitmaps, descriptionOf, changes);
}

void PasteTextures(ImageSet& set, const TextureList& clip, const TextureList& mainBitmaps,
                   const TextureText& descriptionOf, ListChanges<TextureList>& changes)
{
    TextureList& list = *set.Bitmaps;
    const MainPigPositions positions(mainBitmaps);
    for (const auto& c : clip) {
        std::unique_ptr<Texture> n = Texture::CreateCopy(*c, set.Source);
        n->oldIndex = positions.OldIndexOf(*n);
        // The pointer and the key are taken while n still owns the copy; the move into `changes`
        // empties it.
        Texture* added = n.get();
        std::string key = n->Key();
        std::ptrdiff_t at = set.ByName.Find(key);
        auto old = at >= 0 ? std::find_if(list.begin(), list.end(),
                                          [&](const auto& p) { return p.get() == set.ByName[static_cast<std::size_t>(at)].Object; })
                           : list.end();
        if (old != list.end()) {
            // Both indexes let go of the old record first, while the list slot still holds its
            // address.
            set.ByName.RemoveAt(static_cast<std::size_t>(at));
            set.ByDescription.RemoveObject(old->get());
            // In the old one's place; the log keeps the old record.
            changes.Put(list, static_cast<std::size_t>(old - list.begin()), std::move(n));
        } else {
            changes.Append(list, std::move(n));
        }
        // Entered at once, so a later clipboard record with the same key replaces this copy
        // instead of being appended beside it.
        set.ByName.Add(std::move(key), added);
    }
    // Built anew instead of patched, since the frame that represents an animation depends on the
    // backward walk over the finished name index.
    set.ByDescription = BuildByDescription(set.ByName, descriptionOf);
}

void DeleteTextures(ImageSet& set, const std::vector<const Texture*>& selected)
{
    TextureList& list = *set.Bitmaps;
    // The indexes are cleared before the list, because erasing from the list destroys the record.
    // From then on t may be compared but not followed.
    auto destroy = [&](const Texture* t) {
        set.ByName.RemoveObject(t);
        set.ByDescription.RemoveObject(t);
        std::erase_if(list, [t](const auto& p) { return p.get() == t; });
    };
    // The membership test below compares addresses alone, so it also works for a record destroyed
    // in an earlier round; t->frame may be read only after it.
    for (const Texture* t : selected) {
        // A record may already be gone with an animation of the same name in other letter case.
        if (std::none_of(list.begin(), list.end(), [t](const auto& p) { return p.get() == t; }))
            continue;
        if (t->frame == FirstFrame) {
            // The frames come as a separate vector, gathered before the first one is destroyed, so
            // shrinking ByName inside the loop does not disturb the walk.
            for (Texture* f : AnimationFrames(set.ByName, *t))
                destroy(f);
        } else {
            destroy(t);
        }
    }
}

} // namespace zev
