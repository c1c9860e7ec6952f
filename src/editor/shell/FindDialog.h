#pragma once
// Edit > Find: the bitmaps, sounds and HOG entries of the main files and the open documents whose
// name or description holds what the user types, listed as they type; Go to (or a double click, or
// Enter) closes the dialog with the chosen one, which the main window opens in its manager.
#include "core/shell/ResourceSearch.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zev::editor {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    // `places` must outlive the dialog: their lists are searched at every key.
    FindDialog(std::vector<SearchPlace> places, QWidget* parent = nullptr);

    // The text searched for now.
    void Search();
    // The result chosen, once the dialog was accepted.
    const std::optional<FoundResource>& Chosen() const { return Picked; }

    void accept() override;

private:
    std::vector<SearchPlace> Places;
    std::vector<FoundResource> Results;
    std::optional<FoundResource> Picked;

    QLineEdit* findEdit = nullptr;
    QTreeWidget* resultList = nullptr;
    QLabel* countLabel = nullptr;
    QPushButton* goButton = nullptr;
};

} // namespace zev::editor
