/*
 * Checks that an exception thrown by a command ends in an error box and a false result from
 * RunGuarded, and that ConnectCommand puts the same boundary around a QAction's handler. Scripted
 * prompts take the place of real boxes: a test first lists the texts it expects in order, then
 * runs the commands, and AllMet at the end tells whether every expected box came.
 */
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/ScriptedPrompts.h"

#include "core/base/Error.h"

#include <QAction>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace zev::editor;

TEST(CommandGuard, ErrorsEndTheCommandWithTheStandardErrorBox)
{
    ScriptedPrompts prompts;
    ScopedPrompts guard(prompts);
    prompts.ExpectErrorBox(QStringLiteral("groupa.pig: bitmap header 1711 lies beyond the end of the file"))
        .ExpectErrorBox(QStringLiteral("Out of memory."));

    bool after = false;
    EXPECT_FALSE(RunGuarded([&] {
        Hourglass wait;
        throw zev::FormatError("groupa.pig: bitmap header 1711 lies beyond the end of the file");
        // Reached only if the throw failed to end the command, so the flag has to stay false.
        after = true;
    }));
    EXPECT_FALSE(after);
    // The hourglass of the failed command is gone before the user reads the box.
    EXPECT_FALSE(Hourglass::Shown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The box for std::bad_alloc carries the fixed second text of the script.
    EXPECT_FALSE(RunGuarded([] { throw std::bad_alloc(); }));
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_TRUE(prompts.AllMet());
}

TEST(CommandGuard, ActionsRunBehindTheBoundary)
{
    ScriptedPrompts prompts;
    ScopedPrompts guard(prompts);
    prompts.ExpectErrorBox(QStringLiteral("x.hog: cannot be read"));
    QAction action;
    int runs = 0;
    ConnectCommand(&action, [&] {
        ++runs;
        throw zev::IoError("x.hog: cannot be read");
    });
    action.trigger(); // must not escape into the event loop
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompts.AllMet());
}
