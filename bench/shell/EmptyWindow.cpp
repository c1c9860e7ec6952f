// The yardstick for the editor's start-up: an empty Qt main window, shown, then the program ends
// (as zev2_startup_probe does once the editor's window is shown). With --menu it has one menu, so
// that it draws text: what the fonts cost shows as the difference.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(640, 480);
    if (argc > 1 && std::strcmp(argv[1], "--menu") == 0)
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
    return 0;
}
