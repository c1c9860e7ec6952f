#pragma once
// Find: the bitmaps, sounds and HOG entries of the files the editor holds whose name or description
// holds a text, in any letter case, so the user can go to one without knowing its category or file.
#include "core/hog/HogArchive.h"
#include "core/images/Texture.h"
#include "core/sounds/Sound.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

enum class ResourceKind { Bitmap, Sound, HogEntry };

// One file's records to look through; a list left null is not searched.
struct SearchPlace {
    std::string Label;                   // the file as the results name it: "groupa.pig"
    const TextureList* Bitmaps = nullptr;
    const SoundRecords* Sounds = nullptr; // one rate's list: both rates hold the same names
    const HogEntryList* Entries = nullptr;
};

struct FoundResource {
    std::size_t Place = 0; // index into the places searched
    ResourceKind Kind = ResourceKind::Bitmap;
    std::string Name;
    std::string Description; // from the description data; empty for entries it does not describe
    std::size_t Index = 0;   // position in its list
    bool operator==(const FoundResource&) const = default;
};

// Every record whose name or description contains `text` (spaces around it ignored; nothing for an
// empty text), place by place in the order given, each place's by name. A bitmap animation is one
// result, its first frame; a HOG entry's description is its song's.
std::vector<FoundResource> FindResources(std::span<const SearchPlace> places, std::string_view text);

} // namespace zev
