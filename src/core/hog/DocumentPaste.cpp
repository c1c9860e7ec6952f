/*
 * Merges pasted textures into a list, replacing records that match by name and frame, and logs
 * each removal and append in a ListChanges. The overload without a log uses a temporary one.
 */
#include "core/hog/DocumentPaste.h"

#include "core/images/TextureKeys.h"

#include <algorithm>
#include <optional>

namespace zev {

void PasteDocumentBitmaps(TextureList& list, TextureList copies, const TextureList* mainPig)
{
    ListChanges<TextureList> changes;
    PasteDocumentBitmaps(list, std::move(copies), mainPig, changes);
}

void PasteDocumentBitmaps(TextureList& list, TextureList copies, const TextureList* mainPig,
                          ListChanges<TextureList>& changes)
{
    // Built once for all copies; without a main PIG, each copy keeps its oldIndex.
    const std::optional<MainPigPositions> positions =
        mainPig ? std::optional<MainPigPositions>(std::in_place, *mainPig) : std::nullopt;
    RecordsByNameAndFrame records(list);
    for (auto& copy : copies) {
        if (positions)
            copy->oldIndex = positions->OldIndexOf(*copy);
        // The index is searched for anew each time, since earlier removals shift positions.
        if (const Texture* same = records.Take(*copy))
            changes.Remove(list, static_cast<std::size_t>(std::find_if(list.begin(), list.end(),
                                                                       [same](const auto& t) { return t.get() == same; }) -
                                                          list.begin()));
        // Must precede the move, which empties copy; registering it lets a later copy of the same
        // name and frame replace it.
        records.Add(copy.get());
        changes.Append(list, std::move(copy));
    }
}

void PastePogBitmaps(PogDocument& doc, TextureList copies, const TextureList& mainPig)
{
    PasteDocumentBitmaps(doc.PogBitmaps, std::move(copies), &mainPig);
    doc.MarkModified();
}

} // namespace zev
