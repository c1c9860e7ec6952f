#pragma once
// The managers' Copy, Paste and Delete, each an item of the "&Edit" menu and of the pop-up menu,
// enabled together. A change of state names the items it decides; the others keep theirs.
//
//   SetEditMenu({.Copy = false, .Paste = PasteAllowed(), .Delete = false});
#include <QAction>
#include <QKeySequence>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QMenu;

namespace zev::editor {

struct EditMenuState {
    std::optional<bool> Copy = std::nullopt;
    std::optional<bool> Paste = std::nullopt;
    std::optional<bool> Delete = std::nullopt;
};

// The two items (menu bar, pop-up menu) of one command.
using EditItemPair = std::array<QAction*, 2>;

// One command as an item of the "&Edit" menu (object name `name` + "Item") and of the pop-up menu
// (`name` + "PopupItem"), with the same text and key, both running `command` under the command
// guard. The menu bar's item takes the key; the pop-up's shows it.
//   std::tie(deleteItem, deletePopupItem) = AddEditCommand(edit, popup, "delete", "&Delete", key, command);
std::pair<QAction*, QAction*> AddEditCommand(QMenu* edit, QMenu* popup, const char* name, const char* text,
                                             const QKeySequence& key, const std::function<void()>& command);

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
