/*
 * Checks the chain from a help context number to the page the user sees. HelpTopicUrl turns a
 * number into a page in the resources with an anchor made from that number, SetHelpContext ties a
 * number to a widget, and F1 asks for the topic of the nearest widget around the focus that has
 * one. ShowHelpTopic opens the page in a browser window, which the tests find by its object name.
 * That window's parent depends on whether a modal dialog is open.
 */
#include "editor/platform/Help.h"
#include "editor/platform/ScriptedPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QFile>
#include <QTextBrowser>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zev::editor;

TEST(Help, EveryTopicHasItsPageAndAnchor)
{
    // The list is kept by hand: a new topic is checked once it is added here.
    for (int context : {int(HelpContents), int(HelpOptions), int(HelpSaveResources), int(HelpHogManager),
                        int(HelpMusicManager), int(HelpSoundManager), int(HelpImageManager), int(HelpGameTables),
                        int(HelpMissionCheck), int(HelpUndoHistory), int(HelpFind), int(HelpHogDocument), int(HelpPogDocument),
                        int(HelpZevDocument)}) {
        const QUrl url(HelpTopicUrl(context));
        ASSERT_EQ(url.fragment().toStdString(), "ctx-" + std::to_string(context));
        // QFile wants the resource path with a leading colon instead of the qrc scheme, so
        // /help/index.html becomes :/help/index.html.
        QFile page(QLatin1Char(':') + url.path());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << url.toString().toStdString();
        // Searches the raw HTML for the name attribute, for example name="ctx-110" for
        // HelpOptions. An anchor written with id instead would not be found.
        EXPECT_TRUE(page.readAll().contains(("name=\"ctx-" + std::to_string(context) + "\"").c_str()))
            << url.toString().toStdString();
    }
    // A number without a page of its own opens the contents.
    EXPECT_EQ(HelpTopicUrl(999), QStringLiteral("qrc:/help/index.html#ctx-100"));
}

TEST(Help, F1OpensTheTopicOfTheInnermostWindowWithAContext)
{
    QWidget frame;
    SetHelpContext(&frame, HelpContents);
    auto* layout = new QVBoxLayout(&frame);
    auto* plain = new QLineEdit;
    auto* document = new QWidget;
    auto* docEdit = new QLineEdit(document);
    SetHelpContext(document, HelpHogDocument);
    // This edit has no context and sits directly in the frame, so F1 in it gives the frame's
    // topic. The edit inside the document meets the document's context first.
    layout->addWidget(plain);
    layout->addWidget(document);
    frame.show();

    ScriptedPrompts prompts;
    ScopedPrompts guard(prompts);
    prompts.ExpectHelp(HelpContents).ExpectHelp(HelpHogDocument);
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_F1);
    docEdit->setFocus();
    QTest::keyClick(docEdit, Qt::Key_F1);
    EXPECT_TRUE(prompts.AllMet());
}

TEST(Help, TheHelpWindowShowsTheTopicsPage)
{
    ShowHelpTopic(HelpOptions);
    QTextBrowser* browser = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("helpBrowser"))
            browser = qobject_cast<QTextBrowser*>(w);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("ctx-110"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Always save uncompressed POG files")));
    ShowHelpTopic(HelpContents); // the same window, another page
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Main PIG file")));
    browser->close();
}

TEST(Help, F1InAModalWindowOpensHelpTheDialogDoesNotBlock)
{
    QDialog dialog;
    SetHelpContext(&dialog, HelpOptions);
    auto* edit = new QLineEdit(&dialog);
    bool checked = false;
    // Queued before exec(), which does not return until the dialog closes; the lambda then runs in
    // the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        ShowHelpTopic(HelpOptions);
        // Looking among the dialog's children proves the parent: a modal dialog blocks other
        // windows, but not those that descend from it.
        auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        ASSERT_NE(browser, nullptr); // the modal window's own, so it takes input
        EXPECT_TRUE(browser->isWindow());
        EXPECT_TRUE(browser->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(browser->geometry()));
        // Set after the checks, so the test body can tell that they were reached.
        checked = true;
        dialog.reject();
    });
    edit->setFocus();
    dialog.exec();
    EXPECT_TRUE(checked);
    // Outside the dialog, help is a window of its own again.
    ShowHelpTopic(HelpContents);
    QTextBrowser* browser = nullptr;
    // The dialog still exists here, and a browser it owns is a top-level window of the same name,
    // so the one without a parent has to be picked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("helpBrowser") && !w->parentWidget())
            browser = qobject_cast<QTextBrowser*>(w);
    ASSERT_NE(browser, nullptr);
    browser->close();
}
