#include "editor/shell/MainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV2"));
    zev::editor::TMainForm form;
    form.show();
    return QApplication::exec();
}
