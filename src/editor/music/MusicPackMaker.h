#pragma once
// "Make music pack...": every song of an archive's list rendered and encoded on a worker thread,
// with a progress box whose Cancel leaves everything as it was; the window stays served meanwhile.
#include "core/hog/HogArchive.h"
#include "editor/platform/DocumentHost.h"

#include <QString>

#include <string>

class QWidget;

namespace zev::editor {

// Asks for the format and the target: `archive` itself (offered only when `archiveName`, what the
// user knows it by, is given) or an add-on file. True when the pack was put into `archive`, which
// its owner then marks as changed; false for an add-on, a cancel or a failure.
bool MakeMusicPackOf(DocumentHost& host, HogArchive& archive, const std::string& sourceFile, const QString& archiveName,
                     QWidget* parent);

} // namespace zev::editor
