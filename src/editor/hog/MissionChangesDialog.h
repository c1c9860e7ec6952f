#pragma once
// What this mission changes: the mission check's counterpart over the saved HOG file, listing the
// bitmaps its POG files replace (with old and new sizes), the robots and models its HXM files
// replace, the sounds that differ from the stock pair and the entries it replaces or adds, above a
// sheet of each replaced bitmap's old picture beside its new one.
#include "core/mission/MissionDiff.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace zev::editor {

class PictureView;

class MissionChangesDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the files at once; an unreadable one is an Error for the caller.
    explicit MissionChangesDialog(const MissionDiffInput& input, QWidget* parent = nullptr);

    const MissionChanges& Changes() const { return Found; }

private:
    MissionChanges Found;
    QLabel* summaryLabel = nullptr;
    QTreeWidget* changeList = nullptr;
    PictureView* sheetView = nullptr;
};

} // namespace zev::editor
