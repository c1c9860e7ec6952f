#pragma once
// The Image Manager's lists without the window: the orderings by name and by description, the row
// texts, the frames of an animation, and Copy, Paste and Delete on a managed list.
#include "core/base/ListChanges.h"
#include "core/images/Texture.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// A sorted list of keys compared without regard to letter case; adding a key that is there already
// replaces its record. Holds references to records it does not own.
class TextureIndex {
public:
    struct Entry {
        std::string Key;
        Texture* Object = nullptr;
    };

    void Add(std::string key, Texture* object);
    // Position of the key, or -1.
    std::ptrdiff_t Find(std::string_view key) const;
    std::ptrdiff_t IndexOfObject(const Texture* object) const;
    void RemoveAt(std::size_t index);
    void RemoveObject(const Texture* object); // every entry that refers to it
    void Clear() { Entries.clear(); }
    // The same as adding the entries one by one in this order, without moving the list each time.
    void AddAll(std::vector<Entry> entries);

    std::size_t Size() const { return Entries.size(); }
    bool Empty() const { return Entries.empty(); }
    const Entry& operator[](std::size_t i) const { return Entries[i]; }
    auto begin() const { return Entries.begin(); }
    auto end() const { return Entries.end(); }

private:
    std::vector<Entry> Entries;
};

// Description and category letter of a bitmap (the description data's ImageDescriptionOf and ImageGroupOf).
using TextureText = std::function<std::string(const Texture&)>;

// Name + three-digit frame, in list order (so of two records with one key the later stays).
TextureIndex BuildByName(const TextureList& bitmaps);
// Walks byName from its end: description + Name (+ "000" for stills). All frames of an animation
// share a key, so the entry ends up with frame 64.
TextureIndex BuildByDescription(const TextureIndex& byName, const TextureText& descriptionOf);

// The category letter that stands for every category: the whole list, as the categories together show it.
inline constexpr std::string_view AllCategories = "*";

// The records of one category (or of AllCategories), in display order.
std::vector<Texture*> RecordsOfCategory(const TextureIndex& byDescription, std::string_view letter,
                                         const TextureText& groupOf);

// A list row: description, size, name (or "  Frame n" for a frame row of frame 64 ... 100), then the
// columns T, S, A and R.
std::string RowText(const Texture& texture, bool frameRow, const TextureText& descriptionOf);
// Frame rows are the ones whose text begins with a space.
inline bool IsFrameRow(std::string_view rowText) { return !rowText.empty() && rowText.front() == ' '; }

// The frames of the animation whose first frame is `first`: its byName entry and the following
// entries of the same name with frame 65, 66, ... in sequence.
std::vector<Texture*> AnimationFrames(const TextureIndex& byName, const Texture& first);

// One set of bitmaps the manager works on: the managed list, where its data lie, and its two orderings.
struct ImageSet {
    TextureList* Bitmaps = nullptr;
    BitmapSource Source;
    TextureIndex ByName;
    TextureIndex ByDescription;

    void Build(const TextureText& descriptionOf);
};

// Copy: deep copies (with their data) of the records of the selected normal rows, in order; an
// animation (frame 64) brings all its frames.
TextureList CopyTextures(const ImageSet& set, const std::vector<const Texture*>& selected);

// Paste: copies of the clipboard records into the managed list. A record whose key is there already
// takes the old one's place; others are appended. oldIndex = the position in mainBitmaps of the first
// record with the same 8-byte DiskName and frame (0 when none). Rebuilds ByDescription.
void PasteTextures(ImageSet& set, const TextureList& clip, const TextureList& mainBitmaps,
                   const TextureText& descriptionOf);
// The same, each change made through `changes`, which keeps the records it replaced.
void PasteTextures(ImageSet& set, const TextureList& clip, const TextureList& mainBitmaps,
                   const TextureText& descriptionOf, ListChanges<TextureList>& changes);

// Delete: removes the records of the selected normal rows (an animation with all its frames) from
// the managed list and both orderings, and destroys them.
void DeleteTextures(ImageSet& set, const std::vector<const Texture*>& selected);

} // namespace zev
