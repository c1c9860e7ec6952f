/*
 * Drives POG and patch document windows inside a test host through their buttons, commands, undo
 * history and paste, and checks the labels, titles, dialogs and file bytes that result. A test
 * opens a window through Host, changes its document directly or by pasting, then triggers a
 * command. Answers to dialogs are queued in Prompts before the command that asks for them, because
 * the command runs to its end before the test gets control back. Files go to a temporary folder,
 * and the save tests open them again in a second window to show that the bytes read back.
 */
#include "editor/documents/HogDocumentWindow.h"
#include "editor/documents/PogDocumentWindow.h"
#include "editor/documents/PatchDocumentWindow.h"

#include "core/shell/ResourceClipboard.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "editor/platform/DocumentTestHost.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <functional>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

using zev::test::Bytes;

class PogPatchDocumentTest : public testing::Test {
protected:
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    // Guard refers to Prompts, so it must stay declared after it: members are destroyed in reverse
    // order, and Guard then goes while Prompts still exists.
    ScopedPrompts Guard{Prompts};

    // Finds the label by object name below the form. The name must belong to an existing QLabel,
    // since the pointer is used without a check.
    static QString Counter(QWidget* form, const char* name)
    {
        return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // The form is the content of a QMdiSubWindow, so the close request goes to that wrapper. After
    // the call the form may be deleted; hold it in a QPointer to look at it again.
    static void Close(QWidget* form)
    {
        qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
        QApplication::processEvents();
        // Deferred deletes stay queued through processEvents when no event loop is running, so
        // they are flushed by hand. Without this a closed window would still exist when a test
        // checks its QPointer.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(PogPatchDocumentTest, EachKindHasItsBarAndItsManagerButton)
{
    struct Case {
        DocumentWindow* Form;
        const char* Counter;
        const char* Button;
        const char* Hint;
    };
    // Both windows are opened while the table is built, so the checks run with the two side by
    // side and look up counter and button in the form concerned.
    const Case cases[] = {
        {Host.Open(new PogDocumentWindow(Host, {})), "numPogRes", "imageManagerButton", "Image Manager"},
        {Host.Open(new PatchDocumentWindow(Host, {})), "numZevRes", "soundManagerButton", "Sound Manager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        EXPECT_EQ(c.Form->windowTitle(), QStringLiteral("untitled"));
        EXPECT_EQ(Counter(c.Form, c.Counter), QStringLiteral("0"));
        auto* button = c.Form->findChild<QToolButton*>(QString::fromLatin1(c.Button));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.Hint));
        // The manager opens modally on the document.
        QString title;
        // Must be queued before the click: click() returns once the modal dialog has ended, so the
        // dialog can be read and accepted only from inside its own event loop. If no dialog
        // appears, title stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = d->windowTitle();
                d->accept();
            }
        });
        button->click();
        EXPECT_EQ(title, QString::fromLatin1(c.Hint) + QStringLiteral(" - untitled"));
    }
}

TEST_F(PogPatchDocumentTest, SwitchingDocumentKindsSwitchesTheEnabledSaveItems)
{
    HogDocumentWindow* hog = Host.Open(new HogDocumentWindow(Host, {}));
    // Opened second, this window becomes the active one, which is why the HOG items are already
    // off in the next checks.
    PogDocumentWindow* pog = Host.Open(new PogDocumentWindow(Host, {}));
    EXPECT_FALSE(Host.Enabled("saveHogFile"));
    EXPECT_FALSE(Host.Enabled("saveHogFileAs"));
    EXPECT_TRUE(Host.Enabled("savePogFile"));
    EXPECT_TRUE(Host.Enabled("savePogFileAs"));
    // Activation alone, with no change to a document, moves the enabled items back to the HOG
    // kind.
    Host.Area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(hog->parentWidget()));
    EXPECT_TRUE(Host.Enabled("saveHogFile"));
    EXPECT_FALSE(Host.Enabled("savePogFile"));
    PatchDocumentWindow* zev = Host.Open(new PatchDocumentWindow(Host, {}));
    EXPECT_TRUE(Host.Enabled("saveZevFile"));
    EXPECT_FALSE(Host.Enabled("saveHogFile"));
    EXPECT_FALSE(Host.Enabled("savePogFile"));
    (void)pog;
    (void)zev;
}

TEST_F(PogPatchDocumentTest, AnEmptyPogIsSavedAsTwelveBytesAndOpensAgain)
{
    PogDocumentWindow* pog = Host.Open(new PogDocumentWindow(Host, {}));
    // An untitled document starts unmodified, so it is marked here to give the IsModified check
    // after saving something to prove.
    pog->Document().MarkModified();
    Prompts.ExpectSave(QStringLiteral("Save POG file"), QString::fromStdString(Dir.File("mine.pog")));
    Host.Command(QStringLiteral("savePogFile"))->trigger();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("untitled.pog"));
    EXPECT_EQ(Prompts.Shown().back().Dialog.Filter, QStringLiteral("POG files (*.pog)|*.pog"));
    // Four letters and two little-endian 32-bit values, 1 and 0, make 4 + 4 + 4 = 12 bytes.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("mine.pog")), Bytes({'D', 'P', 'O', 'G', 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pog->toolTip().toStdString(), Dir.File("mine.pog"));
    EXPECT_FALSE(pog->IsModified());
    EXPECT_EQ(Host.Recent.back().toStdString(), Dir.File("mine.pog"));

    PogDocumentWindow* again = Host.Open(new PogDocumentWindow(Host, QString::fromStdString(Dir.File("mine.pog"))));
    EXPECT_EQ(Counter(again, "numPogRes"), QStringLiteral("0"));
    EXPECT_FALSE(again->IsModified());
}

TEST_F(PogPatchDocumentTest, APatchDocumentSavesItsSoundsAndCountsThem)
{
    PatchDocumentWindow* zev = Host.Open(new PatchDocumentWindow(Host, {}));
    PatchDocument& doc = zev->Document();
    // The lists are filled directly, past the undo history, so MarkModified has to be called by
    // hand afterwards.
    doc.PatchSounds[1].push_back(Sound::CreateWithData("laser", Bytes(3, 0x80)));
    doc.PatchSounds[2].push_back(Sound::CreateWithData("laser", Bytes(6, 0x81)));
    doc.MarkModified();
    Prompts.ExpectSave(QStringLiteral("Save ZEV patch file"), QString::fromStdString(Dir.File("p.zev")));
    Host.Command(QStringLiteral("saveZevFile"))->trigger();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("untitled.zev"));
    EXPECT_EQ(Prompts.Shown().back().Dialog.DefaultExt, QStringLiteral("zev"));
    // The two lists hold one "laser" each, yet the counter shows 1: the pair counts as a single
    // resource.
    EXPECT_EQ(Counter(zev, "numZevRes"), QStringLiteral("1"));
    // The last term is the sample data, 3 + 6 = 9 bytes, so the file has 57 bytes in total.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("p.zev")).size(), 8u + 40u + 9u);

    PatchDocumentWindow* again = Host.Open(new PatchDocumentWindow(Host, QString::fromStdString(Dir.File("p.zev"))));
    EXPECT_EQ(Counter(again, "numZevRes"), QStringLiteral("1"));
    EXPECT_EQ(again->Document().PatchSounds[2][0]->Name, "laser");
}

TEST_F(PogPatchDocumentTest, TheCloseQuestionNamesTheKind)
{
    PatchDocumentWindow* zev = Host.Open(new PatchDocumentWindow(Host, {}));
    zev->Document().MarkModified();
    // The questions are queued in the order in which the windows are closed below, patch first and
    // POG second.
    Prompts.ExpectMessage(MessageKind::Confirmation,
                          QStringLiteral("untitled\r\rZEV patch resources have changed.\rSave ZEV patch file before closing?"),
                          PromptAnswer::No);
    PogDocumentWindow* pog = Host.Open(new PogDocumentWindow(Host, {}));
    pog->Document().MarkModified();
    Prompts.ExpectMessage(MessageKind::Confirmation,
                          QStringLiteral("untitled\r\rPOG resources have changed.\rSave POG file before closing?"),
                          PromptAnswer::No);
    // The raw pointers dangle once the windows are deleted, whereas a QPointer turns null, which
    // is what the last two checks read.
    QPointer<PatchDocumentWindow> z = zev;
    QPointer<PogDocumentWindow> p = pog;
    Close(zev);
    Close(pog);
    Prompts.Finish();
    EXPECT_FALSE(z);
    EXPECT_FALSE(p);
}

// Paste into a POG or patch document is a step of the document's history: undone (from wherever),
// the counter and the title's "*" follow, and the records are the ones before.
TEST_F(PogPatchDocumentTest, PasteIntoADocumentIsUndoneWithItsCounterAndTitle)
{
    TextureList pig;
    pig.push_back(std::make_unique<Texture>());
    pig.back()->SetName("rock021");
    pig.back()->SetSize(2, 2);
    pig.back()->Data = Bytes(4, 7);
    // These are plain pointers into pig, which keeps ownership and must outlive the copying in the
    // loop.
    const std::vector<const Texture*> images = {pig.back().get()};
    PatchDocument sounds;
    // List 1 gets 4 bytes and list 2 gets 8, so the two versions of "laser" differ in length.
    for (std::size_t k = 1; k <= 2; ++k)
        sounds.PatchSounds[k].push_back(Sound::CreateWithData("laser", Bytes(k * 4, 0x80)));
    const std::vector<std::pair<const Sound*, const Sound*>> pair = {
        {sounds.PatchSounds[1][0].get(), sounds.PatchSounds[2][0].get()}};
    struct Case {
        const char* What;
        // A function rather than a window, so that a document is opened when its case is reached
        // and is the newest one during the paste.
        std::function<DocumentWindow*()> Open;
        std::function<void()> Copy;
        QString Step;
        const char* Counter;
    };
    const Case cases[] = {
        {"POG", [this] { return Host.Open(new PogDocumentWindow(Host, {})); },
         [&] { ResourceClipboard().CopyImages(images, BitmapSource()); }, QStringLiteral("Paste rock021"), "numPogRes"},
        {"patch, sounds", [this] { return Host.Open(new PatchDocumentWindow(Host, {})); },
         [&] { ResourceClipboard().CopySounds(pair, {}, {}); }, QStringLiteral("Paste laser"), "numZevRes"},
        {"patch, images", [this] { return Host.Open(new PatchDocumentWindow(Host, {})); },
         [&] { ResourceClipboard().CopyImages(images, BitmapSource()); }, QStringLiteral("Paste rock021"), "numZevRes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DocumentWindow* doc = c.Open();
        c.Copy();
        doc->PasteResources();
        EXPECT_EQ(doc->History()->undoText(), c.Step);
        EXPECT_EQ(Counter(doc, c.Counter), QStringLiteral("1"));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->windowTitle(), QStringLiteral("untitled*"));
        doc->History()->undo();
        EXPECT_EQ(Counter(doc, c.Counter), QStringLiteral("0"));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->windowTitle(), QStringLiteral("untitled"));
        doc->History()->redo();
        EXPECT_EQ(Counter(doc, c.Counter), QStringLiteral("1"));
        EXPECT_TRUE(doc->IsModified());
    }
    // The copied resources outlive the temporary ResourceClipboard objects used above, so they are
    // cleared here to keep them from reaching later tests.
    ResourceClipboard().Clear();
}

} // namespace
} // namespace zev::editor
