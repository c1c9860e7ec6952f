// GUI tests need one QApplication for the whole run; offscreen unless a platform is set.
// No test may open a real box or dialog: every prompt goes to scripted prompts, and a prompt that
// no test expected fails the test that caused it, naming the prompt.
#include "editor/platform/Prompts.h"
#include "editor/platform/ScriptedPrompts.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV2"));
    ::testing::InitGoogleTest(&argc, argv);

    zev::editor::ScriptedPrompts::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    zev::editor::ScriptedPrompts strict; // expects nothing
    zev::editor::ScopedPrompts guard(strict);
    zev::editor::RouteCoreMessagesToPrompts();
    return RUN_ALL_TESTS();
}
