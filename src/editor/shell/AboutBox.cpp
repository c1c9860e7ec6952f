/*
 * Builds the About box in its constructor: the icon at the left, the name, version and build texts
 * beside it and an OK button below. The widgets are made without a parent and pass to the dialog
 * through its layout, so it deletes them with itself.
 */
#include "editor/shell/AboutBox.h"

#include "core/base/BuildVersion.h"
#include "editor/platform/Icons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev::editor {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));

    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(ProgramIcon().pixmap(64, 64));
    auto* product = new QLabel(QStringLiteral("Descent II Music/Image/Sound Editor"));
    product->setObjectName(QStringLiteral("ProductName"));
    // A changed copy: the label takes the bold font only through setFont.
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    auto* version = new QLabel;
    version->setObjectName(QStringLiteral("Version"));
    version->setText(QStringLiteral("Version 1.02"));
    // The build: the project's version and the commit it was built from.
    auto* build = new QLabel(QString::fromStdString(VersionLine("ZEV2")));
    build->setObjectName(QStringLiteral("BuildVersion"));
    build->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    // OK is the only button; Escape and the window's close button go through QDialog's own reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addWidget(build);
    // Keeps the three lines together at the top when the icon is taller than they are.
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // A box of fixed size, as its texts need it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace zev::editor
