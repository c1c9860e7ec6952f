#include "editor/images/ExportFormatDialog.h"

#include "editor/platform/Help.h"
#include "editor/platform/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

QRadioButton* Radio(const char* name, const char* text, QWidget* parent)
{
    auto* r = new QRadioButton(QString::fromLatin1(text), parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

ExportFormatDialog::ExportFormatDialog(const Texture* current, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportFormatDialog"));
    setWindowTitle(QStringLiteral("Select Image Format"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto* grpFormat = new QGroupBox(QStringLiteral("Image format"), this);
    grpFormat->setObjectName(QStringLiteral("grpFormat"));
    auto* formatLayout = new QVBoxLayout(grpFormat);
    formats = new QButtonGroup(this);
    radBmp = Radio("radBmp", "BMP (Windows Bitmap)", grpFormat);
    radGif = Radio("radGif", "GIF (CompuServe Graphics Interchange Format)", grpFormat);
    radPcx = Radio("radPcx", "PCX (PC Paintbrush)", grpFormat);
    radTga = Radio("radTga", "TGA (Truevision Targa)", grpFormat);
    radPng = Radio("radPng", "PNG (Portable Network Graphics)", grpFormat);
    int id = 0;
    for (QRadioButton* r : {radBmp, radGif, radPcx, radTga, radPng}) {
        formats->addButton(r, id++);
        formatLayout->addWidget(r);
    }
    layout->addWidget(grpFormat);

    grpBackground = new QGroupBox(QStringLiteral("Background"), this);
    grpBackground->setObjectName(QStringLiteral("grpBackground"));
    auto* backLayout = new QVBoxLayout(grpBackground);
    chkTransparent = new QCheckBox(QStringLiteral("Make background transparent"), grpBackground);
    chkTransparent->setObjectName(QStringLiteral("chkTransparent"));
    backLayout->addWidget(chkTransparent);
    layout->addWidget(grpBackground);

    grpAnimations = new QGroupBox(QStringLiteral("Animations"), this);
    grpAnimations->setObjectName(QStringLiteral("grpAnimations"));
    auto* animLayout = new QVBoxLayout(grpAnimations);
    animations = new QButtonGroup(this);
    radAnimations = Radio("radAnimations", "Save as animations", grpAnimations);
    radSeparate = Radio("radSeparate", "Save as separate images", grpAnimations);
    animations->addButton(radAnimations, 0);
    animations->addButton(radSeparate, 1);
    animLayout->addWidget(radAnimations);
    animLayout->addWidget(radSeparate);
    pnlDelay = new QWidget(grpAnimations);
    pnlDelay->setObjectName(QStringLiteral("pnlDelay"));
    auto* delayLayout = new QHBoxLayout(pnlDelay);
    delayLayout->setContentsMargins(0, 0, 0, 0);
    lblDelay = new QLabel(QStringLiteral("Animation delay:"), pnlDelay);
    lblDelay->setObjectName(QStringLiteral("lblDelay"));
    animDelay = new QLineEdit(QStringLiteral("10"), pnlDelay);
    animDelay->setObjectName(QStringLiteral("animDelay"));
    animDelay->setMaxLength(5);
    animDelay->setMinimumWidth(animDelay->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    animDelay->setMaximumWidth(animDelay->minimumWidth() + 16);
    lblDelay->setBuddy(animDelay);
    SpinButton1 = new QWidget(pnlDelay);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    auto* spinLayout = new QVBoxLayout(SpinButton1);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    for (bool up : {true, false}) {
        auto* b = new QToolButton(SpinButton1);
        b->setObjectName(up ? QStringLiteral("SpinButton1Up") : QStringLiteral("SpinButton1Down"));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFixedHeight(std::max(8, animDelay->sizeHint().height() / 2));
        connect(b, &QToolButton::clicked, this, [this, up] { SpinButton1Click(up); });
        spinLayout->addWidget(b);
    }
    lblDelay2 = new QLabel(QStringLiteral("1/100ths of a second"), pnlDelay);
    lblDelay2->setObjectName(QStringLiteral("lblDelay2"));
    delayLayout->addWidget(lblDelay);
    delayLayout->addWidget(animDelay);
    delayLayout->addWidget(SpinButton1);
    delayLayout->addWidget(lblDelay2);
    delayLayout->addStretch();
    animLayout->addWidget(pnlDelay);
    layout->addWidget(grpAnimations);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        animDelayExit();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(animDelay, &QLineEdit::editingFinished, this, [this] { animDelayExit(); });

    radGif->setChecked(true);
    chkTransparent->setChecked(true);
    radAnimations->setChecked(true);
    connect(formats, &QButtonGroup::idClicked, this, [this] { FormatClick(); });
    connect(animations, &QButtonGroup::idClicked, this, [this] { AnimationsClick(); });
    if (current && !GifAllowed(*current)) {
        radGif->setEnabled(false);
        radBmp->setChecked(true);
    }
    FormatClick();
}

void ExportFormatDialog::SetAnimationChoice(QRadioButton* choice)
{
    // An exclusive group cannot be emptied; the dialog shows neither choice while they mean nothing.
    animations->setExclusive(false);
    radAnimations->setChecked(choice == radAnimations);
    radSeparate->setChecked(choice == radSeparate);
    animations->setExclusive(true);
}

void ExportFormatDialog::SetDelayEnabled(bool enabled)
{
    pnlDelay->setEnabled(enabled);
    // Button face while the delay means nothing, white when it can be typed.
    QPalette p = animDelay->palette();
    p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette().color(QPalette::Button));
    animDelay->setPalette(p);
}

void ExportFormatDialog::FormatClick()
{
    if (radGif->isChecked()) {
        grpBackground->setEnabled(true);
        chkTransparent->setChecked(true);
        grpAnimations->setEnabled(true);
        SetAnimationChoice(radAnimations);
        SetDelayEnabled(true);
    } else {
        chkTransparent->setChecked(false);
        grpBackground->setEnabled(false);
        SetAnimationChoice(radSeparate->isChecked() ? radSeparate : nullptr);
        grpAnimations->setEnabled(false);
        SetDelayEnabled(false);
    }
}

void ExportFormatDialog::AnimationsClick() { SetDelayEnabled(radAnimations->isChecked()); }

void ExportFormatDialog::animDelayExit() { animDelay->setText(FromStd(NormaliseDelay(ToStd(animDelay->text())))); }

void ExportFormatDialog::SpinButton1Click(bool up) { animDelay->setText(FromStd(SpinDelay(ToStd(animDelay->text()), up))); }

ExportOptions ExportFormatDialog::Options() const
{
    ExportOptions o;
    const int id = formats->checkedId();
    o.Format = id == 0 ? ExportFormat::Bmp
             : id == 2 ? ExportFormat::Pcx
             : id == 3 ? ExportFormat::Tga
             : id == 4 ? ExportFormat::Png
                       : ExportFormat::Gif;
    o.Transparent = chkTransparent->isChecked();
    o.Animations = radAnimations->isChecked();
    o.Separate = radSeparate->isChecked();
    o.Delay = static_cast<std::uint16_t>(std::stoi(NormaliseDelay(ToStd(animDelay->text()))));
    return o;
}

} // namespace zev::editor
