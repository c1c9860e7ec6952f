// zev2: the editor. Files named on the command line open as documents once the main files are in.
#include "core/base/BuildVersion.h"
#include "editor/platform/Prompts.h"
#include "editor/shell/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <string_view>

namespace {

void Describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Descent II Music/Image/Sound Editor"));
    parser.addHelpOption();
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        QStringLiteral("Displays version information.")));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("HOG, POG or ZEV patch files to open."),
                                 QStringLiteral("[FILE...]"));
}

} // namespace

int main(int argc, char** argv)
{
    // The version and the help are answered before any window system is asked for: they work on
    // a console without a display, and the build writes the manual page from the help.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg == "-v" || arg == "--version") {
            std::printf("%s\n", zev::VersionLine("zev2").c_str());
            return 0;
        }
        if (arg == "-h" || arg == "--help" || arg == "--help-all") {
            QCoreApplication console(argc, argv);
            QCommandLineParser parser;
            Describe(parser);
            parser.process(console);
            parser.showHelp(0);
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV2"));
    QApplication::setApplicationVersion(QStringLiteral("1.02"));
    QApplication::setDesktopFileName(QStringLiteral("zev2"));

    QCommandLineParser parser;
    Describe(parser);
    parser.process(app);

    zev::editor::RouteCoreMessagesToPrompts();
    zev::editor::StartupOptions options;
    options.Documents = parser.positionalArguments();
    options.ShowWindow = true;
    zev::editor::MainWindow form(std::move(options));
    form.show();
    return QApplication::exec();
}
