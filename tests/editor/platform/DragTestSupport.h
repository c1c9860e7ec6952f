#pragma once
// What a drag of a list's selected rows would carry, without running the drag itself.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMimeData>

#include <memory>

namespace zev::editor::test {

inline std::unique_ptr<QMimeData> DragDataOf(const QAbstractItemView& view)
{
    return std::unique_ptr<QMimeData>(view.model()->mimeData(view.selectionModel()->selectedIndexes()));
}

} // namespace zev::editor::test
