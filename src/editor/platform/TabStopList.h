#pragma once
// The list of the resource managers: several rows can be selected (click, Shift, Ctrl), and a
// row's text is split at tab characters into columns that start at tab stops given in dialog
// units (one unit is a quarter of the font's average character width, so the columns grow with
// the font and the screen's scale). A tab jumps to the first stop right of the text before it.
//
//   auto* list = new TabStopList(this);
//   list->SetTabStops({40, 120, 150});
//   list->AddRow("door01\tDoor, red\t64\t\tR");
//   for (int row : list->SelectedRows()) ...
#include "editor/platform/DragOut.h"

#include <QListWidget>

#include <vector>

namespace zev::editor {

class TabStopList : public QListWidget {
    Q_OBJECT
public:
    explicit TabStopList(QWidget* parent = nullptr);

    // Positions in dialog units, ascending. None: a stop every 32 units. One: a stop every that
    // many units. Several: those stops, then every 32 units after the last.
    void SetTabStops(std::vector<int> dialogUnits);
    const std::vector<int>& TabStops() const { return Stops; }

    // With sorting on, AddRow puts a row among the others by its text (letter case ignored, as
    // the managers' lists always were); otherwise at the end.
    void SetSorted(bool sorted) { Sorted = sorted; }
    bool IsSorted() const { return Sorted; }

    // Adds a row and answers its index; `rowData` is kept as the row's Qt::UserRole.
    int AddRow(const QString& text, const QVariant& rowData = {});
    QString RowText(int row) const;
    // Selected rows in list order.
    std::vector<int> SelectedRows() const;
    void SelectRow(int row, bool selected = true);

    // The pixel offset of the column that a row's text has reached at `x` pixels: the next stop.
    int NextStop(int x) const;
    // Pixels of one dialog unit times four: the font's average character width.
    int BaseUnit() const;

    // Rows dragged out of the list become the files `write` makes (only ever copied, never moved).
    void SetDragOut(DragFileWriter write);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    std::vector<int> Stops;
    DragFileWriter DragWriter;
    bool Sorted = false;
};

} // namespace zev::editor
