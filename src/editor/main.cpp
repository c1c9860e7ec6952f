// zev2: the editor. Files named on the command line open as documents once the main files are in.
#include "editor/platform/Prompts.h"
#include "editor/shell/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV2"));
    QApplication::setApplicationVersion(QStringLiteral("1.02"));
    QApplication::setDesktopFileName(QStringLiteral("zev2"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Descent II Music/Image/Sound Editor"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("HOG, POG or ZEV patch files to open."),
                                 QStringLiteral("[FILE...]"));
    parser.process(app);

    zev::editor::RouteCoreMessagesToPrompts();
    zev::editor::StartupOptions options;
    options.Documents = parser.positionalArguments();
    options.ShowWindow = true;
    zev::editor::MainWindow form(std::move(options));
    form.show();
    return QApplication::exec();
}
