#pragma once
// The core speaks UTF-8 std::string, the windows QString.
#include <QString>

#include <string>

namespace zev::editor {

inline QString FromStd(const std::string& s) { return QString::fromStdString(s); }
inline std::string ToStd(const QString& s) { return s.toStdString(); }

} // namespace zev::editor
