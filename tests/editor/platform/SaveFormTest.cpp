/*
 * Checks that the save form starts in the folder it is given, follows SelectDir in both its answer
 * and its label, and finds its child widgets by object names that must therefore stay as they are.
 */
#include "editor/platform/SaveForm.h"

#include "common/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zev::editor;

TEST(SaveForm, ShowsAndAnswersTheChosenDirectory)
{
    zev::test::TempDir dir;
    std::filesystem::create_directories(dir.File("out/sub"));
    const QString start = QString::fromStdString(dir.File("out"));
    TSaveForm form(start);
    auto* label = form.findChild<QLabel*>(QStringLiteral("saveDirLabel"));
    ASSERT_NE(label, nullptr);
    // The label shows the platform's own separators, while ChosenDir keeps forward slashes.
    EXPECT_EQ(label->text(), QDir::toNativeSeparators(start));
    EXPECT_EQ(form.ChosenDir(), start);
    EXPECT_NE(form.findChild<QTreeView*>(QStringLiteral("saveDirList")), nullptr);
    EXPECT_NE(form.findChild<QComboBox*>(QStringLiteral("saveDriveList")), nullptr);
    EXPECT_EQ(form.findChild<QAbstractButton*>(QStringLiteral("btnOk"))->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(form.findChild<QAbstractButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("&Cancel"));

    const QString sub = QString::fromStdString(dir.File("out/sub"));
    form.SelectDir(sub);
    EXPECT_EQ(form.ChosenDir(), sub);
    EXPECT_EQ(label->text(), QDir::toNativeSeparators(sub));

    // A remembered folder that has gone starts the list somewhere that exists.
    TSaveForm gone(QString::fromStdString(dir.File("vanished")));
    // "vanished" was never created, so the form has to fall back; the test leaves open which
    // existing folder it picks.
    EXPECT_TRUE(QDir(gone.ChosenDir()).exists());
}
