#pragma once
// The push buttons the windows build their own rows and columns of.
//
//   saveButton = MakeButton(this, "saveButton", QStringLiteral("&Save..."));
//   layout->addWidget(MakeOkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel")));
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QString;
class QWidget;

namespace zev::editor {

// A command button of a manager window: it never takes Enter for itself, so Enter stays with the
// window's default button whichever button last had the focus.
QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text);

// The OK and Cancel row of a dialog (`okButton`, the default, accepts; `cancelButton` rejects).
QDialogButtonBox* MakeOkCancel(QDialog* dialog, const QString& okText, const QString& cancelText);

} // namespace zev::editor
