#pragma once
// Delete in a document's bitmap list as a step: done, it holds the removed records and where they
// stood; undone, it puts them back there. A removed record that still points into the document's
// file reads its data in before that file is rewritten.
#include "core/images/Texture.h"
#include "editor/platform/UndoHistory.h"

#include <functional>
#include <memory>
#include <vector>

namespace zev::editor {

class DeleteBitmapsCommand : public EditCommand {
public:
    // `records`: records of `list` (an animation with all its frames); `source`: where the list's
    // records lie, asked when the file is about to be rewritten.
    DeleteBitmapsCommand(const QString& text, TextureList& list, const std::vector<const Texture*>& records,
                         std::function<BitmapSource()> source);

    std::size_t MemoryCost() const override;
    std::unique_ptr<EditCommand> TakeOver() override;
    void BeforeFileRewritten() override;

protected:
    void Redo() override;
    void Undo() override;

private:
    DeleteBitmapsCommand(const QString& text, TextureList& list, std::function<BitmapSource()> source);
    TextureList& List;
    std::function<BitmapSource()> Source;
    // Ascending positions in the list before the delete; the records while they are out of it.
    std::vector<std::pair<std::size_t, std::unique_ptr<Texture>>> Removed;
};

} // namespace zev::editor
