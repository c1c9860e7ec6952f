/*
 * Case-blind substring search over the record lists of several places. The text is trimmed and
 * lowered once, then the non-null lists of a place are walked as bitmaps, sounds and entries, and
 * a record is kept when its name or description contains the text. One place's results are sorted
 * before the next place begins, so the order of places survives. Results carry indexes into the
 * lists, which hold only while those lists stay unchanged.
 */
#include "core/shell/ResourceSearch.h"

#include "core/music/Music.h"
#include "core/shell/DescriptionData.h"

#include <algorithm>

namespace zev {

namespace {

// Folds only A to Z; other bytes, such as those of accented letters, must match exactly.
std::string Lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<FoundResource> FindResources(std::span<const SearchPlace> places, std::string_view text)
{
    std::vector<FoundResource> found;
    const std::string wanted = Lowered(Trimmed(text));
    // Without this an empty text would match every record, since find succeeds at 0 for an empty
    // string.
    if (wanted.empty())
        return found;
    const auto holds = [&wanted](std::string_view s) { return Lowered(s).find(wanted) != std::string::npos; };
    for (std::size_t p = 0; p < places.size(); ++p) {
        const SearchPlace& place = places[p];
        // Start of this place's share of the results, so the sort below leaves earlier places
        // alone.
        const std::size_t first = found.size();
        const auto consider = [&](ResourceKind kind, const std::string& name, std::string description, std::size_t i) {
            if (holds(name) || holds(description))
                found.push_back({p, kind, name, std::move(description), i});
        };
        if (place.Bitmaps)
            for (std::size_t i = 0; i < place.Bitmaps->size(); ++i) {
                const Texture& t = *(*place.Bitmaps)[i];
                // The frames after the first belong to their animation's result.
                if (t.frame == 0 || t.frame == FirstFrame)
                    consider(ResourceKind::Bitmap, t.Name, ImageDescriptionOf(t), i);
            }
        if (place.Sounds)
            for (std::size_t i = 0; i < place.Sounds->size(); ++i)
                consider(ResourceKind::Sound, (*place.Sounds)[i]->Name, SoundDescriptionOf(*(*place.Sounds)[i]), i);
        if (place.Entries)
            for (std::size_t i = 0; i < place.Entries->size(); ++i) {
                const HogEntry& e = *(*place.Entries)[i];
                consider(ResourceKind::HogEntry, e.Name, IsSongEntryName(e.Name) ? MusicDescriptionOf(e.Name) : std::string(), i);
            }
        std::stable_sort(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
                         [](const FoundResource& a, const FoundResource& b) {
                             // The kind decides first, so names are alphabetical within each kind;
                             // records whose lowered names are equal keep their list order.
                             if (a.Kind != b.Kind)
                                 return a.Kind < b.Kind;
                             return Lowered(a.Name) < Lowered(b.Name);
                         });
    }
    return found;
}

} // namespace zev
