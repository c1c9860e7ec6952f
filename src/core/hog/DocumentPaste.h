#pragma once
// Pasting bitmaps into a POG document or a patch document's image list: each of the clipboard's
// fresh copies replaces the first record of the same name and frame and goes to the end.
#include "core/base/ListChanges.h"
#include "core/images/PogFile.h"
#include "core/images/Texture.h"

namespace zev {

// `mainPig`, when given, is where each copy's oldIndex is looked up: the position of the first main
// PIG bitmap with the same stored name and frame byte, 0 when none has them (POG documents).
void PasteDocumentBitmaps(TextureList& list, TextureList copies, const TextureList* mainPig);
// The same, each change made through `changes`, which keeps the records the copies replaced.
void PasteDocumentBitmaps(TextureList& list, TextureList copies, const TextureList* mainPig,
                          ListChanges<TextureList>& changes);

// The POG document's paste: the copies as above, looked up in `mainPig`; the document is changed.
void PastePogBitmaps(PogDocument& doc, TextureList copies, const TextureList& mainPig);

} // namespace zev
