#include "core/hog/DocumentPaste.h"

#include <algorithm>

namespace zev {

void PasteDocumentBitmaps(TextureList& list, TextureList copies, const TextureList* mainPig)
{
    for (auto& copy : copies) {
        if (mainPig) {
            copy->oldIndex = 0;
            for (std::size_t i = 0; i < mainPig->size(); ++i) {
                const TTexture& m = *(*mainPig)[i];
                if (m.DiskName == copy->DiskName && m.frame == copy->frame) {
                    copy->oldIndex = static_cast<std::uint16_t>(i);
                    break;
                }
            }
        }
        const auto same = std::find_if(list.begin(), list.end(), [&](const auto& t) {
            return t->Name == copy->Name && t->frame == copy->frame;
        });
        if (same != list.end())
            list.erase(same);
        list.push_back(std::move(copy));
    }
}

void PastePogBitmaps(PogDocument& doc, TextureList copies, const TextureList& mainPig)
{
    PasteDocumentBitmaps(doc.PogBitmaps, std::move(copies), &mainPig);
    doc.MarkModified();
}

} // namespace zev
