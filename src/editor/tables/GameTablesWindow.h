#pragma once
// The game tables window: a list per table (robots, weapons, textures, clips, models ...), the
// rows of the chosen table, a property grid of the chosen row's fields with their units and the
// engine's ranges, and the row's pictures from the main PIG (a clip's frames animated). Values are
// edited in the grid within their ranges; a value outside is refused with the range named.
// The same window shows a level's robot file (HXM) of a HOG document, against the main file.
#include "core/images/PigFile.h"
#include "core/tables/TableChecks.h"
#include "core/tables/TableFile.h"
#include "editor/platform/DocumentHost.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTimer;
class QUndoStack;

namespace zev::editor {

struct GameTablesSetup {
    QString Title;                    // the window's caption
    const TableFile* Base = nullptr;  // the main file a robot file replaces rows of
    const MainPig* Pig = nullptr;     // the pictures; nullptr without a main PIG
    std::function<void()> Changed;    // after each accepted edit that is no step of History
    // Where the edits go as steps (Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y in the window undo and redo
    // them); none: a history of the window's own, while it is open.
    HistoryTarget History;
    // The save command ("Save Main HAM As..." or "Save into document"); nothing: no save button.
    QString SaveCaption;
    std::function<void()> Save;
    // Copies the chosen robot (with its joints and model) into a document's robot file; nothing: no
    // copy button.
    std::function<void(std::size_t robot)> CopyRobot;
};

class GameTablesWindow : public QDialog {
    Q_OBJECT
public:
    GameTablesWindow(DocumentHost& host, TableFile& tables, GameTablesSetup setup, QWidget* parent = nullptr);

    // Chooses a table by its name and a row in it; false when there is no such table or row.
    bool ShowRow(std::string_view table, std::size_t row);
    // Sets one value of the shown row from its text, as the grid does: false, after saying why,
    // when the text is no number or the value lies outside the field's range.
    bool SetValueText(std::string_view field, std::size_t value, const QString& text);
    // The grid's text of one value of the shown row.
    QString ValueText(std::string_view field, std::size_t value = 0) const;
    // The game bitmap numbers the shown row's pictures come from, in the order shown.
    const std::vector<std::int64_t>& PictureBitmaps() const { return Pictures; }
    int ShownFrame() const { return Frame; }
    // The history the window's edits go to.
    QUndoStack* History() const { return Steps.Stack; }

private:
    void FillTables();
    void ShowTable(int index);
    void ShowRowAt(int row);
    void FillGrid();
    void FillPictures();
    void OnFrameTimer();
    void OnCellChanged(int gridRow, int column);
    // After an undo or redo: the row whose value it changed, shown.
    void OnHistoryMoved(int index);
    QString RowLabel(const GameTable& table, std::size_t row) const;
    TableCheckContext Context() const;
    GameTable* Current() const;
    TableRow* CurrentRow() const;
    // A bitmap number as the PIG's image; a null image when there is none.
    QImage BitmapImage(std::int64_t bitmap) const;
    void AddModelPictures(const TableFile& file, std::int64_t model);

    DocumentHost& Host;
    TableFile& Tables;
    GameTablesSetup Setup;
    HistoryTarget Steps;
    int HistoryIndex = 0;
    bool Pushing = false;
    int TableIndex = -1;
    int RowIndex = -1;
    bool Filling = false;
    bool LastEditAccepted = false;
    // Per line of the grid: the field and the value index within it.
    std::vector<std::pair<int, std::size_t>> GridLines;
    std::vector<std::int64_t> Pictures;
    std::vector<std::int64_t> ClipFrames;
    int Frame = 0;

    QListWidget* tableList = nullptr;
    QListWidget* rowList = nullptr;
    QTableWidget* propertyGrid = nullptr;
    QListWidget* pictureList = nullptr;
    QLabel* clipView = nullptr;
    QLabel* findingLabel = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* copyRobotButton = nullptr;
    QPushButton* closeButton = nullptr;
    QTimer* frameTimer = nullptr;
};

// How a value of a field reads in the grid and the text form: fixed point as a decimal.
QString FieldValueText(const FieldLayout& field, std::int64_t raw);

} // namespace zev::editor
