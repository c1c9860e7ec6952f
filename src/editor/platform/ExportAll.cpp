/*
 * Writes a list of files into one folder through each file's own writer and reports the outcome in
 * one message. Existing files are counted first, so that a single question covers them all. The
 * loop then runs on the calling thread and gives the event loop a turn before each file, which is
 * what lets the progress box repaint and take a click on Cancel. A failed file is noted and the
 * loop goes on. Resources left out beforehand join the failures only in the closing text.
 */
#include "editor/platform/ExportAll.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/ScratchFiles.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace zev::editor {

namespace {

QString FileCount(std::size_t n)
{
    return FromStd(GroupDigits(n)) + (n == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

} // namespace

QString ExportAllMessage(const QString& folder, const ExportAllResult& result, const QStringList& leftOut)
{
    QString text = (result.Cancelled ? QStringLiteral("Export cancelled: ") : QString()) + FileCount(result.Written) +
                   QStringLiteral(" written to ") + QDir::toNativeSeparators(folder) + QLatin1Char('.');
    // Resources left out beforehand come first, so when the list is cut the failures at its end
    // are the first to be folded into the count.
    const QStringList missing = leftOut + result.Failed;
    if (missing.isEmpty())
        return text;
    text += QStringLiteral("\r\r%1 not written:").arg(missing.size() == 1 ? QStringLiteral("1 resource")
                                                                          : QStringLiteral("%1 resources").arg(missing.size()));
    constexpr qsizetype Shown = 10;
    for (qsizetype i = 0; i < missing.size() && i < Shown; ++i)
        text += QLatin1Char('\r') + missing[i];
    // With 13 names missing, ten are listed and the last line reads "and 3 more."
    if (missing.size() > Shown)
        text += QStringLiteral("\rand %1 more.").arg(missing.size() - Shown);
    return text;
}

ExportAllResult ExportAllFiles(QWidget* parent, const QString& folder, std::vector<ExportAllFile> files,
                               const QStringList& leftOut)
{
    ExportAllResult result;
    const std::string dir = ToStd(folder);
    std::size_t there = 0;
    for (const ExportAllFile& f : files)
        if (QFileInfo::exists(QDir(folder).filePath(f.Name)))
            ++there;
    // Any answer but Yes returns the result as it was made: nothing written, not marked cancelled,
    // and no closing message.
    if (there > 0 &&
        Prompts().Message(MessageKind::Confirmation,
                          QStringLiteral("%1 of the %2 are in %3 already.\r\rReplace them?")
                              .arg(FromStd(GroupDigits(there)), FileCount(files.size()), QDir::toNativeSeparators(folder)),
                          PromptButtons::YesNo) != PromptAnswer::Yes)
        return result;

    QProgressDialog progress(QStringLiteral("Writing the files to %1...").arg(QDir::toNativeSeparators(folder)),
                             QStringLiteral("Cancel"), 0, static_cast<int>(files.size()), parent);
    progress.setObjectName(QStringLiteral("exportProgress"));
    progress.setWindowTitle(QStringLiteral("Export all"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // By default the box resets and hides itself on reaching its maximum; here it stays up until
    // the explicit hide after the loop.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    const ScratchSweep sweep; // the folder looked through once for them all
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Cancel and repaints are seen between files, so nothing waits for the whole export.
        QApplication::processEvents();
        if (progress.wasCanceled()) {
            // Files written so far stay in the folder; those not reached count neither as written
            // nor as failed.
            result.Cancelled = true;
            break;
        }
        const ExportAllFile& f = files[i];
        progress.setLabelText(QStringLiteral("Writing %1 (%2 of %3)...").arg(f.Name).arg(i + 1).arg(files.size()));
        try {
            // Adds the writer's own count, so the total can exceed the number of entries. A throw
            // skips the addition and leaves the total as it was.
            result.Written += f.Write(JoinPath(dir, ToStd(f.Name)));
        } catch (const Error& e) {
            result.Failed.push_back(f.Name + QStringLiteral(": ") + FromStd(e.what()));
        }
        // Counts the files dealt with, failed ones included, so the bar still reaches its end.
        progress.setValue(static_cast<int>(i + 1));
    }
    progress.hide();
    Prompts().Information(ExportAllMessage(folder, result, leftOut));
    return result;
}

} // namespace zev::editor
