#include "editor/platform/SaveResourcesDialog.h"

#include "common/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zev::editor;

TEST(SaveResourcesDialog, ShowsAndAnswersTheChosenDirectory)
{
    zev::test::TempDir dir;
    std::filesystem::create_directories(dir.File("out/sub"));
    const QString start = QString::fromStdString(dir.File("out"));
    SaveResourcesDialog form(start);
    auto* label = form.findChild<QLabel*>(QStringLiteral("saveDirLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QDir::toNativeSeparators(start));
    EXPECT_EQ(form.ChosenDir(), start);
    EXPECT_NE(form.findChild<QTreeView*>(QStringLiteral("saveDirList")), nullptr);
    EXPECT_NE(form.findChild<QComboBox*>(QStringLiteral("saveDriveList")), nullptr);
    EXPECT_EQ(form.findChild<QAbstractButton*>(QStringLiteral("okButton"))->text(), QStringLiteral("&OK"));
    EXPECT_EQ(form.findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->text(), QStringLiteral("&Cancel"));

    const QString sub = QString::fromStdString(dir.File("out/sub"));
    form.SelectDir(sub);
    EXPECT_EQ(form.ChosenDir(), sub);
    EXPECT_EQ(label->text(), QDir::toNativeSeparators(sub));

    // A remembered folder that has gone starts the list somewhere that exists.
    SaveResourcesDialog gone(QString::fromStdString(dir.File("vanished")));
    EXPECT_TRUE(QDir(gone.ChosenDir()).exists());
}

TEST(SaveResourcesDialog, TheListShowsWholeFolderNamesRightBelowItsCaption)
{
    zev::test::TempDir dir;
    const std::string longName = "a-folder-whose-name-is-far-too-long-for-the-list-to-show-at-its-width";
    std::filesystem::create_directories(dir.File(longName));
    SaveResourcesDialog form(QString::fromStdString(dir.Path()));
    form.show();
    auto* list = form.findChild<QTreeView*>(QStringLiteral("saveDirList"));
    ASSERT_NE(list, nullptr);
    QLabel* caption = nullptr;
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->buddy() == list)
            caption = l;
    ASSERT_NE(caption, nullptr);

    // The folder model reads the disk in the background; the column follows once the name is in.
    const int needed = list->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->columnWidth(0) >= needed; }, 5000))
        << list->columnWidth(0) << " < " << needed;
    // However many folders arrive, the chosen one stays in view.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect row = list->visualRect(list->currentIndex());
            return row.isValid() && row.top() >= 0 && row.bottom() <= list->viewport()->height();
        },
        5000));
    // The caption's text is centred in its row: its row must not take the room the list should have.
    const int textBottom = caption->geometry().center().y() + caption->fontMetrics().height() / 2;
    EXPECT_LE(list->geometry().top() - textBottom, 12) << textBottom << " " << list->geometry().top();
}
