/*
 * Checks how DragOutData turns the files a callback writes into mime data for a drag. The callback
 * gets a folder, writes into it and returns the paths, which become file URLs; a single sound file
 * is also offered as bytes under an audio type. A callback that throws leads to an error box and
 * no data, and one that returns no paths gives no data either. The last test takes the same path
 * through a TabStopList, whose model is asked for its mime data without a drag being run.
 */
#include "editor/platform/DragOut.h"

#include "core/base/Error.h"
#include "editor/platform/ScriptedPrompts.h"
#include "editor/platform/TabStopList.h"

#include "editor/platform/DragTestSupport.h"
#include "common/TestSupport.h"

#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace zev::editor {
namespace {

// Returns the full path, which is what the callbacks have to hand back. The stream is a temporary,
// so the file is flushed and closed when the statement ends, before DragOutData can look at it.
std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(DragOut, OneFileGivesItsUrlAndItsBytesUnderItsType)
{
    // Filled by the callback while DragOutData runs, so it can be compared with the URL
    // afterwards.
    std::string written;
    std::unique_ptr<QMimeData> data(DragOutData([&](const std::string& folder) {
        written = WriteFile(folder, "laser.wav", "RIFF....WAVE");
        return std::vector<std::string>{written};
    }));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    const QString path = data->urls().front().toLocalFile();
    EXPECT_EQ(path.toStdString(), written);
    EXPECT_TRUE(path.startsWith(DragOutFolder() + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("laser.wav"));
    // The bytes themselves, for receivers that take data.
    const QStringList formats = data->formats().filter(QStringLiteral("audio/"));
    // The exact audio subtype is left open; there must be just one, and the next line reads the
    // bytes under whatever name it has.
    ASSERT_EQ(formats.size(), 1) << data->formats().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(data->data(formats.front()), QByteArray("RIFF....WAVE"));
}

TEST(DragOut, EachDragHasAFolderOfItsOwnAndSeveralFilesGiveTheirUrls)
{
    auto drag = [] {
        return std::unique_ptr<QMimeData>(DragOutData([](const std::string& folder) {
            return std::vector<std::string>{WriteFile(folder, "a.txt", "first"), WriteFile(folder, "b.txt", "second"),
                                            folder + "/a.txt"}; // named twice: one URL
        }));
    };
    const auto one = drag();
    const auto two = drag();
    ASSERT_TRUE(one && two);
    ASSERT_EQ(one->urls().size(), 2);
    ASSERT_EQ(two->urls().size(), 2);
    // Both drags write an a.txt, so equal URLs would mean that the second had overwritten the
    // first one's file.
    EXPECT_NE(one->urls().front(), two->urls().front());
    // The first drag's files are still there for a receiver that reads late.
    EXPECT_EQ(zev::test::ReadBytes(one->urls()[1].toLocalFile().toStdString()), (zev::test::Bytes{'s', 'e', 'c', 'o', 'n', 'd'}));
}

TEST(DragOut, AWriterThatFailsOrWritesNothingStartsNoDrag)
{
    ScriptedPrompts prompts;
    ScopedPrompts guard(prompts);
    prompts.ExpectErrorBox(QStringLiteral("the sound's data lies past the end of the file"));
    // The return type is spelled out because the body only throws: it would otherwise be deduced
    // as void and not fit a callback that returns paths.
    const std::unique_ptr<QMimeData> failed(DragOutData([](const std::string&) -> std::vector<std::string> {
        throw FormatError("the sound's data lies past the end of the file");
    }));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(prompts.AllMet());
    // An empty list is not an error, so no further box is scripted for it.
    const std::unique_ptr<QMimeData> none(DragOutData([](const std::string&) { return std::vector<std::string>{}; }));
    EXPECT_FALSE(none);
}

TEST(DragOut, AListDragsItsSelectedRowsAsTheFilesItsOwnerWrites)
{
    TabStopList list;
    list.AddRow(QStringLiteral("first"));
    list.AddRow(QStringLiteral("second"));
    list.SetDragOut([&](const std::string& folder) {
        std::vector<std::string> files;
        // The selection is read when the data is asked for, not when the callback is set, so the
        // row selected further down is the one written.
        for (int row : list.SelectedRows())
            files.push_back(WriteFile(folder, list.RowText(row).toStdString() + ".txt", "row"));
        return files;
    });
    EXPECT_TRUE(list.dragEnabled());
    list.SelectRow(1);
    const auto data = test::DragDataOf(list);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(QFileInfo(data->urls().front().toLocalFile()).fileName(), QStringLiteral("second.txt"));
}

} // namespace
} // namespace zev::editor
