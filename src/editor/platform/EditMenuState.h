#pragma once
// The managers' Copy, Paste and Delete, each an item of the "&Edit" menu and of the pop-up menu,
// enabled together. A change of state names the items it decides; the others keep theirs.
//
//   SetEditMenu({.Copy = false, .Paste = PasteAllowed(), .Delete = false});
#include <QAction>

#include <array>
#include <optional>

namespace zev::editor {

struct EditMenuState {
    std::optional<bool> Copy = std::nullopt;
    std::optional<bool> Paste = std::nullopt;
    std::optional<bool> Delete = std::nullopt;
};

// The two items (menu bar, pop-up menu) of one command.
using EditItemPair = std::array<QAction*, 2>;

inline void ApplyEditMenuState(const EditMenuState& state, const EditItemPair& copy, const EditItemPair& paste,
                               const EditItemPair& del)
{
    const std::pair<const std::optional<bool>&, const EditItemPair&> items[] = {
        {state.Copy, copy}, {state.Paste, paste}, {state.Delete, del}};
    for (const auto& [enabled, actions] : items)
        if (enabled)
            for (QAction* a : actions)
                a->setEnabled(*enabled);
}

} // namespace zev::editor
