#pragma once
// "Make music pack...": every song of an archive's list rendered and encoded on a worker thread,
// with a progress box whose Cancel leaves everything as it was; the window stays served meanwhile.
#include "core/hog/HogArchive.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/UndoHistory.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace zev::editor {

// Asks for the format and the target: `archive` itself (offered only when `archiveName`, what the
// user knows it by, is given) or an add-on file. Put into `archive`, the pack is one step of
// `history` ("Make music pack"; `historyPath` says where the archive's entries are read when the
// step must keep them). True when the pack was put into `archive`: without a history its owner then
// marks it changed; false for an add-on, a cancel or a failure.
bool MakeMusicPackOf(DocumentHost& host, HogArchive& archive, const std::string& sourceFile, const QString& archiveName,
                     QWidget* parent, const HistoryTarget& history = {}, std::function<std::string()> historyPath = {});

} // namespace zev::editor
