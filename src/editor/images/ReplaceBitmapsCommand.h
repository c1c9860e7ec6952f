#pragma once
// A change of bitmap records in place (Replace, on one bitmap or every frame of an animation): it holds
// the records to swap in, and once done the records it swapped out. A record swapped out keeps
// pointing into the file until the file is rewritten; then it takes its data in.
//
//   auto step = std::make_unique<ReplaceBitmapsCommand>("Replace rock021", [&] { return pig.Source(); });
//   step->Add(*rock, std::move(imported));
//   PushEdit(history, std::move(step));
#include "core/images/Texture.h"
#include "editor/platform/UndoHistory.h"

#include <functional>
#include <utility>
#include <vector>

namespace zev::editor {

class ReplaceBitmapsCommand : public EditCommand {
public:
    // `source`: where the records in the list read their data, asked each time (a save changes it).
    ReplaceBitmapsCommand(const QString& text, std::function<BitmapSource()> source);
    // `target` (a record of the list, which outlives the command) becomes `replacement` on redo.
    void Add(Texture& target, Texture replacement);

    std::size_t MemoryCost() const override;
    std::unique_ptr<EditCommand> TakeOver() override;
    void BeforeFileRewritten() override;

protected:
    void Redo() override { Swap(); }
    void Undo() override { Swap(); }

private:
    void Swap();
    std::function<BitmapSource()> Source;
    std::vector<std::pair<Texture*, Texture>> Records;
};

} // namespace zev::editor
