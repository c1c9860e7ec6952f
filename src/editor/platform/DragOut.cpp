/*
 * Turns a drag into real files on disk and the MIME data that names them. DragOutData makes a
 * numbered folder under one static temporary root, lets the caller's writer fill it, then builds
 * the URL list. A failure before that list gives nullptr.
 */
#include "editor/platform/DragOut.h"

#include "editor/platform/CommandGuard.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace zev::editor {

namespace {

QTemporaryDir& DragRoot()
{
    // Removed with everything in it when the program ends.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zev2-drag-XXXXXX"));
    return root;
}

} // namespace

QString DragOutFolder() { return DragRoot().path(); }

QMimeData* DragOutData(const DragFileWriter& write)
{
    if (!DragRoot().isValid())
        return nullptr;
    // A folder per drag: the same name dragged again never overwrites a file a receiver still reads.
    static int drags = 0;
    // The first drag writes to /1 under the root, the second to /2; the number is used up even
    // when the drag then fails.
    const QString folder = DragOutFolder() + QStringLiteral("/%1").arg(++drags);
    if (!QDir().mkpath(folder))
        return nullptr;
    std::vector<std::string> paths;
    if (!RunGuarded([&] { paths = write(folder.toStdString()); }) || paths.empty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
        if (!urls.contains(url))
            urls.push_back(url);
    }
    data->setUrls(urls);
    if (urls.size() == 1) {
        QFile file(urls.front().toLocalFile());
        if (file.open(QIODevice::ReadOnly)) {
            const QMimeType type = QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
            data->setData(type.isValid() ? type.name() : QStringLiteral("application/octet-stream"), file.readAll());
        }
    }
    // Ownership passes to the caller; until here the unique_ptr frees the data if something
    // throws.
    return data.release();
}

} // namespace zev::editor
