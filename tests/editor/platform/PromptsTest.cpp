#include "editor/platform/Prompts.h"
#include "editor/platform/QtPrompts.h"
#include "editor/platform/ScriptedPrompts.h"

#include "core/base/Messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace zev::editor;

namespace {

// Collects what the scripted prompts report, instead of failing the test that tests them.
class CapturedFailures {
public:
    CapturedFailures()
    {
        // The handler is set through a static call and keeps `this`, so it must be replaced before
        // Items is destroyed.
        ScriptedPrompts::SetFailureHandler([this](const std::string& what) { Items.push_back(what); });
    }
    ~CapturedFailures()
    {
        // This installs a handler that fails the running test, not whichever handler was set
        // before, so two captures cannot be nested.
        ScriptedPrompts::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    std::vector<std::string> Items;
};

} // namespace

TEST(Prompts, FiltersBecomeQtFilters)
{
    // A filter is a list of text and pattern pairs split by `|`, with the patterns split by `;`.
    // The four parts of the Pictures case make two pairs, which Qt wants joined by `;;` with
    // spaces between patterns. In the Sounds case the text names only one of the two patterns, so
    // it stays and the full list is added after it.
    struct Case {
        const char* Filter;
        const char* Expected;
    } cases[] = {
        {"HOG files (*.hog)|*.hog", "HOG files (*.hog)"},
        {"Sound files (*.s22)|*.s22", "Sound files (*.s22)"},
        {"Bitmaps|*.bmp", "Bitmaps (*.bmp)"},
        {"Pictures|*.bmp;*.gif|All files|*.*", "Pictures (*.bmp *.gif);;All files (*.*)"},
        // Patterns the text shows in its own way are shown once, not twice.
        {"Music (*.mid, *.hm?)|*.mid;*.hm?", "Music (*.mid *.hm?)"},
        {"Sounds (*.wav)|*.wav;*.voc", "Sounds (*.wav) (*.wav *.voc)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFilter(QString::fromLatin1(c.Filter)).toStdString(), c.Expected) << c.Filter;
}

TEST(Prompts, OldLineBreaksAreShownAsLineBreaks)
{
    // A lone carriage return, with no line feed after it, is what has to become a newline.
    EXPECT_EQ(DisplayText(QStringLiteral("HOG resources have changed.\rSave main HOG file?")).toStdString(),
              "HOG resources have changed.\nSave main HOG file?");
    EXPECT_EQ(DefaultButtons(MessageKind::Confirmation), PromptButtons::YesNoCancel);
    EXPECT_EQ(DefaultButtons(MessageKind::Warning), PromptButtons::Ok);
    EXPECT_EQ(MsgTypeCaption(MessageKind::Problem), QStringLiteral("Problem"));
}

TEST(ScriptedPrompts, GivesTheScriptedAnswersInOrder)
{
    ScriptedPrompts prompts;
    // Declared after `prompts`, so it is destroyed first, while the object it refers to still
    // exists.
    ScopedPrompts guard(prompts);
    // Expectations are used up in the order they are added. A missing title accepts any title, as
    // the save dialog below shows, and a missing path answers as if the user had cancelled.
    prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Save?"), PromptAnswer::No)
        .ExpectOpen(QStringLiteral("Open HOG file"), QStringLiteral("/tmp/a.hog"))
        .ExpectSave(std::nullopt, std::nullopt)
        .ExpectSaveDir(QStringLiteral("/tmp/out"))
        .ExpectHelp(100);

    EXPECT_EQ(Prompts().Confirm(QStringLiteral("Save?")), PromptAnswer::No);
    EXPECT_EQ(Prompts().OpenFile({QStringLiteral("Open HOG file"), QStringLiteral("HOG files (*.hog)|*.hog")}),
              QStringLiteral("/tmp/a.hog"));
    FileDialog save(QStringLiteral("Save HOG file"), QStringLiteral("HOG files (*.hog)|*.hog"), QStringLiteral("HOG"));
    save.InitialDir = QStringLiteral("/games");
    save.FileName = QStringLiteral("a.hog");
    EXPECT_EQ(Prompts().SaveFile(save), std::nullopt);
    EXPECT_EQ(Prompts().ChooseSaveDir(QStringLiteral("/tmp")), QStringLiteral("/tmp/out"));
    Prompts().Help(100);
    EXPECT_TRUE(prompts.AllMet());
    // The assertion ends the test here if the count is wrong, so the indexing below stays in
    // range. Index 2 is the save dialog, the third prompt shown.
    ASSERT_EQ(prompts.Shown().size(), 5u);
    EXPECT_EQ(prompts.Shown()[2].Dialog.InitialDir, QStringLiteral("/games"));
    EXPECT_EQ(prompts.Shown()[2].Dialog.FileName, QStringLiteral("a.hog"));
}

TEST(ScriptedPrompts, NamesUnexpectedAndMissingPrompts)
{
    // This outlives `prompts`, so the count taken after the inner block also shows that nothing is
    // reported a second time after Finish.
    CapturedFailures failures;
    {
        ScriptedPrompts prompts;
        ScopedPrompts guard(prompts);
        // The queue is still empty here, so the report has no expected box to name.
        Prompts().Information(QStringLiteral("Main HOG file not loaded!"));
        prompts.ExpectMessage(MessageKind::Warning, QStringLiteral("one"));
        // A box that does not match leaves the expectation in the queue. "one" is therefore
        // reported twice: now as what was expected, and at Finish as never shown.
        Prompts().Warning(QStringLiteral("two"));
        prompts.ExpectOpen(QStringLiteral("Open main PIG file"), std::nullopt);
        prompts.Finish();
    }
    ASSERT_EQ(failures.Items.size(), 4u);
    EXPECT_EQ(failures.Items[0], "unexpected information box \"Main HOG file not loaded!\"");
    EXPECT_EQ(failures.Items[1], "unexpected warning box \"two\" (expected warning box \"one\")");
    EXPECT_EQ(failures.Items[2], "expected warning box \"one\", but it was never shown");
    EXPECT_EQ(failures.Items[3], "expected open dialog \"Open main PIG file\", but it was never shown");
}

TEST(ScriptedPrompts, CoreDiagnosticsArriveAsShowMsgBoxes)
{
    ScriptedPrompts prompts;
    ScopedPrompts guard(prompts);
    prompts.ExpectShowMsg(QStringLiteral("IsPigFile: fSig"))
        .ExpectMessage(MessageKind::Warning, QStringLiteral("Sound file x.s11 missing!"));
    zev::ShowMsg("IsPigFile: fSig");
    zev::ReportMessage(zev::MsgKind::Warning, "Sound file x.s11 missing!");
    EXPECT_TRUE(prompts.AllMet());
    // Diagnostics are recorded with a "ShowMsg: <...>" wrapper, which tells them apart from
    // ordinary message boxes, whose text is kept bare.
    EXPECT_EQ(prompts.MessageTexts(),
              (std::vector<std::string>{"ShowMsg: <IsPigFile: fSig>", "Sound file x.s11 missing!"}));
}

TEST(QtPrompts, AFileDialogCarriesItsNameTitleAndFilter)
{
    QtPrompts prompts;
    QString name, title;
    QStringList filters;
    // This must be queued before OpenFile, which does not return while the dialog is up. The
    // captured locals are still alive when it fires, because the test is waiting inside that call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Inside a lambda this returns from the lambda only, not from the test.
        ASSERT_NE(dialog, nullptr);
        name = dialog->objectName();
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // Rejecting ends the modal loop, and the caller sees it as an empty result.
        dialog->reject();
    });
    const auto chosen = prompts.OpenFile(
        {QStringLiteral("Open HOG file"), QStringLiteral("HOG files (*.hog)|*.hog"), {}, QStringLiteral("openHogDlg")});
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(name, QStringLiteral("openHogDlg"));
    EXPECT_EQ(title, QStringLiteral("Open HOG file"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("HOG files (*.hog)")});
}

// Runs `act` on the modal window of kind T that the next prompt shows, once it is up.
template <class T>
void OnceShown(std::function<void(T&)> act)
{
    // The action is moved into the timer's lambda because this function returns before the timer
    // fires. Whatever the action captures by reference must live until the prompt has returned.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        act(*shown);
    });
}

TEST(QtPrompts, TheMainFileDialogSaysWhichFileItWants)
{
    QtPrompts prompts;
    QString hint;
    OnceShown<QFileDialog>([&](QFileDialog& dialog) {
        // The hint is copied only from a label that is visible, so a hidden one leaves the string
        // empty and fails the comparison below.
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("hintLabel")); label && label->isVisible())
            hint = label->text();
        dialog.reject();
    });
    FileDialog d(QStringLiteral("Open main HOG file"), QStringLiteral("HOG files (*.hog)|*.hog"), {},
                  QStringLiteral("openMainHogDlg"));
    d.Hint = QStringLiteral("Locate DESCENT2.HOG in your Descent II folder");
    prompts.OpenFile(d);
    EXPECT_EQ(hint, QStringLiteral("Locate DESCENT2.HOG in your Descent II folder"));
}

TEST(QtPrompts, AYesCancelQuestionHasThoseTwoButtonsOnly)
{
    QtPrompts prompts;
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The `&` that marks a keyboard shortcut is removed, so only the words are compared.
            for (QAbstractButton* b : box->buttons())
                buttons.push_back(b->text().remove(QLatin1Char('&')));
            box->button(yes ? QMessageBox::Yes : QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(prompts.Message(MessageKind::Confirmation, QStringLiteral("Go on?"), PromptButtons::YesCancel),
                  yes ? PromptAnswer::Yes : PromptAnswer::Cancel);
        // The order of the buttons in a message box depends on the platform, so the names are
        // sorted before comparing.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Yes")}));
    }
}

TEST(QtPrompts, AYesNoQuestionKeepsNoAsTheDefaultAndTheShowMsgCaptionIsWhole)
{
    QtPrompts prompts;
    QString defaultButton;
    OnceShown<QMessageBox>([&](QMessageBox& box) {
        ASSERT_NE(box.defaultButton(), nullptr);
        defaultButton = box.defaultButton()->text();
        box.defaultButton()->click(); // what Enter does
    });
    // The timer clicks the default button, so a false result also proves that the default declines
    // the deletion.
    EXPECT_FALSE(prompts.ConfirmDelete(3));
    EXPECT_EQ(defaultButton, QStringLiteral("&No"));

    // A short diagnostic must not make a box too narrow for its "ShowMsg:" caption.
    int boxWidth = 0;
    int captionWidth = 0;
    OnceShown<QMessageBox>([&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("ShowMsg:"));
        boxWidth = box.width();
        // Measured in the box's own font. The check below wants more than twice this width, so a
        // caption of 60 pixels needs a box wider than 120.
        captionWidth = box.fontMetrics().horizontalAdvance(box.windowTitle());
        box.accept();
    });
    prompts.ShowMsg(QStringLiteral("x"));
    EXPECT_GT(boxWidth, captionWidth * 2);
}
