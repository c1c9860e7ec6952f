#include "editor/platform/Buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace zev::editor {

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    // A QPushButton inside a QDialog starts out auto-default, so this has to be switched off
    // explicitly.
    b->setAutoDefault(false);
    return b;
}

QDialogButtonBox* MakeOkCancel(QDialog* dialog, const QString& okText, const QString& cancelText)
{
    // Made inside the dialog: OK is its default only while the dialog knows it (set before, the first
    // button to take the focus and give it up again leaves the dialog without a default).
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(okText, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(cancelText, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace zev::editor
