/*
 * Sets up a plain 800 by 600 frame window whose central widget is one multiple-document area.
 */
#include "editor/shell/MainForm.h"

#include <QMdiArea>

namespace zev::editor {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ZEV2"));
    MdiArea = new QMdiArea(this);
    setCentralWidget(MdiArea);
    resize(800, 600);
}

} // namespace zev::editor
