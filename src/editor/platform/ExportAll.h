#pragma once
// "Export all..." of the managers: every resource of a file written into one folder, one file at a
// time under a progress box with Cancel, the windows kept drawn and answering between files; then
// one message with what was written and what was left out.
//
//   std::vector<ExportAllFile> files = ...;               // names from the core's export plans
//   ExportAllFiles(this, folder, std::move(files), leftOut);
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zev::editor {

struct ExportAllFile {
    QString Name; // the file's name in the folder
    // Writes the file (an animation may write several, named after it) and says how many.
    std::function<std::size_t(const std::string& path)> Write;
};

struct ExportAllResult {
    std::size_t Written = 0; // files written
    bool Cancelled = false;
    QStringList Failed;      // each file that could not be written, with the reason
};

// Asks once before replacing files the folder holds already (No writes nothing). `leftOut`: the
// reasons of resources not among `files`, told in the closing message with the failures.
ExportAllResult ExportAllFiles(QWidget* parent, const QString& folder, std::vector<ExportAllFile> files,
                               const QStringList& leftOut);

// The closing message: "1 710 files written to /x/out." and the names left out, at most ten of them.
QString ExportAllMessage(const QString& folder, const ExportAllResult& result, const QStringList& leftOut);

} // namespace zev::editor
