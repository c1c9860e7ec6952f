#pragma once
// Resources dragged out of a manager's list arrive in the file manager or another program as files:
// the list's owner writes them, as its export would, into a folder of their own inside one
// temporary folder that lives as long as the program (the receiver may read them late).
//
//   list->SetDragOut([this](const std::string& folder) { return WriteSelectedInto(folder); });
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QMimeData;

namespace zev::editor {

// Writes the dragged resources into `folder` and answers the paths it wrote.
using DragFileWriter = std::function<std::vector<std::string>(const std::string& folder)>;

// The drag's data: the files' URLs and, for a single file, its bytes under its MIME type (for
// receivers that take data rather than files). Nothing when nothing was written or the writer
// failed (the error box has told why).
QMimeData* DragOutData(const DragFileWriter& write);

// The temporary folder every drag writes into.
QString DragOutFolder();

} // namespace zev::editor
