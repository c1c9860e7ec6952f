// Closing: documents first, then one question per changed main file; nothing is lost unasked.
#include "MainWindowFixture.h"

#include "editor/documents/HogDocumentWindow.h"

#include <QMdiArea>

using namespace zev::editor;
using namespace zev::editor::test;

namespace {

// Drives the main window's close() through scripted answers. Each test marks main files or a
// document as changed, queues the questions it expects together with their answers, and then reads
// the outcome from close(): true when the window went, false when an answer held it back. The
// expectations have to be queued before close(), because the questions come up while it runs.
class Closing : public MainWindowTest {
protected:
    void SetUp() override
    {
        MakeMainFiles();
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        Start().show();
    }
    const QString HogQuestion = QStringLiteral("HOG resources have changed.\rSave main HOG file before closing?");
    const QString PigQuestion = QStringLiteral("PIG resources have changed.\rSave main PIG file before closing?");
    const QString SndQuestion = QStringLiteral("Sound resources have changed.\rSave main sound files before closing?");
};

} // namespace

TEST_F(Closing, UnchangedFilesCloseWithoutAQuestion)
{
    EXPECT_TRUE(Form->close());
}

TEST_F(Closing, CancelToOneQuestionKeepsTheWindowButTheOthersAreStillAsked)
{
    // Two marks give two questions. Cancel on the HOG question already decides that the window
    // stays, yet the PIG question still follows in the same attempt.
    Form->MarkHogChanged();
    Form->MarkPigChanged();
    Prompts.ExpectMessage(MessageKind::Confirmation, HogQuestion, PromptAnswer::Cancel)
        .ExpectMessage(MessageKind::Confirmation, PigQuestion, PromptAnswer::No);
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Prompts.AllMet());

    // PIG is asked about again although it was answered No a moment ago: an attempt that fails
    // leaves the changed marks as they were.
    Prompts.ExpectMessage(MessageKind::Confirmation, HogQuestion, PromptAnswer::No)
        .ExpectMessage(MessageKind::Confirmation, PigQuestion, PromptAnswer::No);
    EXPECT_TRUE(Form->close());
}

TEST_F(Closing, AYesWhoseSaveIsCancelledKeepsTheWindow)
{
    Form->MarkSoundsChanged();
    // The std::nullopt stands for a file dialog closed without a name. The Yes then saved nothing,
    // so the sounds must still count as changed and the window must stay.
    Prompts.ExpectMessage(MessageKind::Confirmation, SndQuestion, PromptAnswer::Yes)
        .ExpectSave(QStringLiteral("Save main sound file"), std::nullopt);
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->SoundsChanged());
    EXPECT_TRUE(Prompts.AllMet());
}

TEST_F(Closing, ChangedDocumentsAreAskedFirstAndTheirCancelEndsTheClosing)
{
    Command("newHogFile")->trigger();
    auto* doc = Form->findChild<HogDocumentWindow*>();
    ASSERT_NE(doc, nullptr);
    doc->Document().MarkModified();
    Form->MarkHogChanged();
    // A document's question opens with its title and an empty line, which tells it from the main
    // file's question about HOG resources.
    const QString docQuestion = QStringLiteral("untitled\r\rHOG resources have changed.\rSave HOG file before closing?");
    // Cancel on the document: the main file is not asked about.
    Prompts.ExpectMessage(MessageKind::Confirmation, docQuestion, PromptAnswer::Cancel);
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Prompts.AllMet());
    // The cancelled close must not have taken the document away either; the second attempt below
    // needs it still open.
    EXPECT_EQ(Form->DocumentArea()->subWindowList().size(), 1);

    // No on the document, then the main file's question, each once.
    Prompts.ExpectMessage(MessageKind::Confirmation, docQuestion, PromptAnswer::No)
        .ExpectMessage(MessageKind::Confirmation, HogQuestion, PromptAnswer::No);
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Prompts.AllMet());
}
