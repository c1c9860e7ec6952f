// Mission details: the dialog edits the mission of a HOG document; its changes reach the MSN file
// through the mission writer when the document is closed, and read back the same.
#include "editor/documents/HogDocumentWindow.h"
#include "editor/hog/HogManager.h"
#include "editor/hog/MissionDetailsDialog.h"

#include "core/base/FileIo.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/platform/DocumentTestHost.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

class MissionDetailsDialogTest : public testing::Test {
protected:
    // Declared first and so destroyed last: the folder outlives the host and the prompts that work
    // on files in it.
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    ScopedPrompts Guard{Prompts};

    // Returns the full path, so that a file can be written inside the expression that opens it.
    std::string Write(const std::string& name, const zev::test::Bytes& data)
    {
        zev::test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
    // Finds a widget by object name and type together. If either does not match, the result is
    // null, so a renamed widget shows up as a crash or a failed assertion at its first use.
    template <class T>
    static T* Child(QWidget& w, const char* name)
    {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    // The level names in row order, which is the order the mission file lists them in.
    static std::vector<std::string> Levels(QWidget& form)
    {
        std::vector<std::string> out;
        auto* list = Child<QListWidget>(form, "levelList");
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    }
};

TEST_F(MissionDetailsDialogTest, EditsReachTheMsnFileAndReadBackTheSame)
{
    // The MSN file has to be there before the HOG file of the same base name is opened, since the
    // document takes up its mission while loading.
    Write("m.msn", zev::test::ToBytes("name = Old\r\ntype = normal\r\nnum_levels = 3\r\na.rdl\r\nb.rdl\r\nc.rdl\r\n"
                                      "num_secrets = 1\r\ns1.rdl,2\r\n"));
    HogDocumentWindow* doc = Host.Open(new HogDocumentWindow(
        Host, QString::fromStdString(Write("m.hog", zev::test::MakeHog({{"a.rdl", {1}}, {"b.rdl", {2}}, {"c.rdl", {3}}})))));
    // Reading a mission must not count as changing it; otherwise closing an untouched document
    // would ask to save.
    ASSERT_FALSE(doc->Document().Mission.MissionModified);

    // From the document's HOG Manager, whose Mission details button now works.
    bool edited = false;
    // Three steps nest here: the tool button opens the manager, the manager's button opens the
    // form, and each opening call blocks. So each piece of code is queued before the click that
    // makes its window appear.
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
        ASSERT_TRUE(manager);
        auto* button = Child<QPushButton>(*manager, "missionButton");
        ASSERT_TRUE(button->isEnabled());
        // Capturing `manager` by reference is sound because button->click() below does not return
        // before the form is closed, so the outer lambda is still on the stack when this one runs.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<MissionDetailsDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            EXPECT_EQ(Child<QLineEdit>(*form, "nameEdit")->text(), QStringLiteral("Old"));
            EXPECT_EQ(Levels(*form), (std::vector<std::string>{"a.rdl", "b.rdl", "c.rdl"}));
            auto* secrets = Child<QTableWidget>(*form, "secretTable");
            ASSERT_EQ(secrets->rowCount(), 1);
            EXPECT_EQ(secrets->item(0, 0)->text(), QStringLiteral("s1.rdl"));
            // Column 1 holds a spin box as a cell widget, not an item, so its number is read from
            // the widget: the 2 in "s1.rdl,2".
            EXPECT_EQ(static_cast<QSpinBox*>(secrets->cellWidget(0, 1))->value(), 2);

            Child<QLineEdit>(*form, "nameEdit")->setText(QStringLiteral("My Mission"));
            Child<QComboBox>(*form, "typeCombo")->setCurrentText(QStringLiteral("anarchy"));
            // c.rdl to the front, two steps up; the top level cannot go higher.
            Child<QListWidget>(*form, "levelList")->setCurrentRow(2);
            // The selection has to travel with the moved level. After this click the order is a,
            // c, b; if row 2 stayed selected, the next click would move b.rdl and not c.rdl.
            Child<QPushButton>(*form, "upButton")->click();
            Child<QPushButton>(*form, "upButton")->click();
            EXPECT_FALSE(Child<QPushButton>(*form, "upButton")->isEnabled());
            EXPECT_EQ(Levels(*form), (std::vector<std::string>{"c.rdl", "a.rdl", "b.rdl"}));
            // A second secret level, reached from level 3.
            Child<QPushButton>(*form, "addSecretButton")->click();
            // The table is the one fetched before the edits; the added row appears in it at index
            // 1.
            ASSERT_EQ(secrets->rowCount(), 2);
            secrets->item(1, 0)->setText(QStringLiteral("s2.rdl"));
            static_cast<QSpinBox*>(secrets->cellWidget(1, 1))->setValue(3);
            Child<QPushButton>(*form, "okButton")->click();
            edited = true;
            // Neither dialog returns from its event loop until this lambda has ended. Then the
            // form unwinds first, the manager second, and the tool button's click last.
            Child<QPushButton>(*manager, "okButton")->click();
        });
        button->click();
    });
    doc->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click();
    ASSERT_TRUE(edited);
    const MissionFile& m = doc->Document().Mission;
    // At this point the edit lives in the document only; the MSN file is still the old one until
    // the window is closed.
    EXPECT_TRUE(m.MissionModified);
    EXPECT_EQ(m.MissionName, "My Mission");

    // Closing offers to write the MSN file; what it holds reads back as edited.
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
    // Scripted before close(), which asks the question. With no text given, the wording is not
    // compared.
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes);
    sub->close();
    QApplication::processEvents();
    Prompts.Finish();
    // Compared byte for byte, so the CR LF line ends, the order of the keys and the count raised
    // to num_secrets = 2 are all covered.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("m.msn")),
              zev::test::ToBytes("name = My Mission\r\ntype = anarchy\r\nnum_levels = 3\r\nc.rdl\r\na.rdl\r\nb.rdl\r\n"
                                 "num_secrets = 2\r\ns1.rdl,2\r\ns2.rdl,3\r\n"));
    // Read afresh from disk, independent of the document's memory, so that writer and reader are
    // tested against each other.
    const MissionFile again = ReadMissionFile(Dir.File("m.hog"), ReadHogArchive(Dir.File("m.hog")).Entries);
    EXPECT_EQ(again.MissionName, "My Mission");
    EXPECT_EQ(again.MissionType, "anarchy");
    EXPECT_EQ(again.Levels, (std::vector<std::string>{"c.rdl", "a.rdl", "b.rdl"}));
    EXPECT_EQ(again.NumSecrets, 2);
    EXPECT_EQ(again.SecretLines, (std::vector<std::string>{"s1.rdl,2", "s2.rdl,3"}));
    EXPECT_FALSE(again.MissionModified);
}

TEST_F(MissionDetailsDialogTest, CancelAndUnchangedOkLeaveTheMissionAloneAndEmptySecretsAreRefused)
{
    MissionFile mission;
    mission.Levels = {"a.rdl"};
    {
        // The form keeps what is typed in its own fields; rejecting it must leave the mission it
        // was given as it was.
        MissionDetailsDialog form(mission);
        Child<QLineEdit>(form, "nameEdit")->setText(QStringLiteral("Changed"));
        form.reject();
    }
    // The name a MissionFile starts with, since this test never sets one.
    EXPECT_EQ(mission.MissionName, "untitled");
    {
        MissionDetailsDialog form(mission);
        // Applying without an edit succeeds but must not raise MissionModified, so OK alone never
        // leads to a question about saving.
        EXPECT_TRUE(form.Apply());
    }
    EXPECT_FALSE(mission.MissionModified);
    {
        MissionDetailsDialog form(mission);
        // The new row starts without a file name. The message counts from 1, so row 0 is "Secret
        // level 1".
        Child<QPushButton>(form, "addSecretButton")->click();
        Prompts.ExpectMessage(MessageKind::Error, QStringLiteral("Secret level 1 needs a file name (without \",\" or \";\")."));
        EXPECT_FALSE(form.Apply());
    }
    // A refused Apply must leave nothing half done: neither the flag nor the secret lines may
    // change.
    EXPECT_FALSE(mission.MissionModified);
    EXPECT_TRUE(mission.SecretLines.empty());
}

// Return in the name field presses OK, as in every dialog of the program.
TEST_F(MissionDetailsDialogTest, ReturnInTheNameFieldIsOk)
{
    MissionFile mission;
    mission.MissionName = "Old";
    MissionDetailsDialog form(mission);
    // Shown without exec(), so the test keeps control and can send the key and read the result
    // itself.
    form.show();
    auto* name = Child<QLineEdit>(form, "nameEdit");
    name->setFocus();
    name->setText(QStringLiteral("New"));
    QTest::keyClick(name, Qt::Key_Return);
    // Both are checked: Accepted tells that Return went the way of OK, and the hidden form tells
    // that it really closed.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace zev::editor
