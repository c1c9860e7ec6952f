#pragma once
#include <QMainWindow>

class QMdiArea;

namespace zev::editor {

// The editor's frame window; documents are its multiple-document children.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

private:
    QMdiArea* MdiArea = nullptr;
};

} // namespace zev::editor
