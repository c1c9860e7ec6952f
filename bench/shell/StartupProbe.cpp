// Starts the editor's main window as zev2 does and prints, once the window is shown, the time since
// main() began and the resident memory:  zev2_startup_probe INI PROGRAMDIR [HOLD-MS [options]]
// Every dialog start-up would show is answered with Cancel (and OK), as a user who has no game files.
// With HOLD-MS the window stays up that long (for screenshots), with "options" the Options dialog
// open over it.
#include "editor/platform/Prompts.h"
#include "editor/platform/ScriptedPrompts.h"
#include "editor/shell/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: zev2_startup_probe INI PROGRAMDIR [HOLD-MS [options]]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const auto appMade = std::chrono::steady_clock::now();
    QApplication::setApplicationName(QStringLiteral("ZEV2"));
    zev::editor::ScriptedPrompts::SetFailureHandler([](const std::string&) {});
    zev::editor::ScriptedPrompts prompts; // nothing expected: every dialog is cancelled
    zev::editor::ScopedPrompts guard(prompts);
    zev::editor::RouteCoreMessagesToPrompts();

    zev::editor::StartupOptions options;
    options.IniPath = QString::fromLocal8Bit(argv[1]);
    options.ProgramDir = QString::fromLocal8Bit(argv[2]);
    zev::editor::MainWindow form(options);
    const auto formMade = std::chrono::steady_clock::now();
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
    const auto shown = std::chrono::steady_clock::now();
    auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::printf("startup_ms=%.2f rss_kib=%ld prompts=%zu (application %.2f ms, main window %.2f ms, shown %.2f ms)\n",
                ms(start, shown), ResidentKiB(), prompts.Shown().size(), ms(start, appMade), ms(appMade, formMade),
                ms(formMade, shown));
    std::fflush(stdout);
    if (argc >= 4) {
        const int hold = std::atoi(argv[3]);
        QTimer::singleShot(hold, &app, [] { QApplication::exit(0); });
        if (argc == 5 && std::string(argv[4]) == "options")
            QTimer::singleShot(200, &form, [&form] { form.ShowOptions(); });
        QTimer::singleShot(hold, &app, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        return QApplication::exec();
    }
    return 0;
}
