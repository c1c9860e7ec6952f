#include "editor/images/ImportBitmapDialog.h"

#include "editor/images/ImportArea.h"
#include "editor/images/TextureImage.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

QString SizeText(int w, int h) { return QStringLiteral("%1 x %2").arg(w).arg(h); }

// Typed values may lie outside the limits for a moment; the change handler brings them back, so
// 700 typed into Width becomes 640 rather than being refused digit by digit.
class ImportSpin final : public QSpinBox {
public:
    ImportSpin(QWidget* parent, int maxChars) : QSpinBox(parent)
    {
        lineEdit()->setMaxLength(maxChars);
        setRange(-9999, 9999);
        setKeyboardTracking(true);
    }
};

} // namespace

QSpinBox* ImportBitmapDialog::Spin(const char* name, const char* panel, const char* caption, int value, QWidget*& panelOut)
{
    panelOut = new QFrame(this);
    panelOut->setObjectName(QString::fromLatin1(panel));
    auto* layout = new QVBoxLayout(panelOut);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(QString::fromLatin1(caption), panelOut);
    // Offsets may be negative: the sign needs a fourth character.
    const bool isSigned = std::string_view(name).find("Ofs") != std::string_view::npos;
    auto* spin = new ImportSpin(panelOut, isSigned ? 4 : 3);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setValue(value);
    label->setBuddy(spin);
    layout->addWidget(label);
    layout->addWidget(spin);
    connect(spin, &QSpinBox::valueChanged, this, [this] { RunGuarded([this] { SpinChange(); }); });
    return spin;
}

ImportBitmapDialog::ImportBitmapDialog(ImportPicture picture, const Texture& target, GamePaletteData game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Picture(std::move(picture)), Palette(std::move(game))
{
    Hourglass wait;
    setObjectName(QStringLiteral("ImportBitmapDialog"));
    setWindowTitle(QStringLiteral("Bitmap To Import"));
    SetHelpContext(this, HelpImageImport);

    importPanel = new QFrame(this);
    importPanel->setObjectName(QStringLiteral("importPanel"));
    static_cast<QFrame*>(importPanel)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* areaLayout = new QVBoxLayout(importPanel);
    areaLayout->setContentsMargins(2, 2, 2, 2);
    importBmp = new ImportArea(importPanel);
    importBmp->SetPicture(PictureImage(Picture.Picture));
    areaLayout->addWidget(importBmp);

    xSpin = Spin("xSpin", "pnlWidth", "Width", target.Width, pnlWidth);
    ySpin = Spin("ySpin", "pnlHeight", "Height", target.Height, pnlHeight);
    xOfsSpin = Spin("xOfsSpin", "pnlXOffset", "X offset", 0, pnlXOffset);
    yOfsSpin = Spin("yOfsSpin", "pnlYOffset", "Y offset", 0, pnlYOffset);

    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttonLayout = new QVBoxLayout(pnlButtons);
    buttonLayout->setContentsMargins(4, 4, 4, 4);
    stretchBtn = new QPushButton(QStringLiteral("Stretch"), pnlButtons);
    stretchBtn->setObjectName(QStringLiteral("stretchBtn"));
    stretchBtn->setCheckable(true);
    stretchBtn->setChecked(true);
    btnOk = new QPushButton(QStringLiteral("&OK"), pnlButtons);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(stretchBtn);
    buttonLayout->addWidget(btnOk);
    buttonLayout->addWidget(btnCancel);
    connect(stretchBtn, &QPushButton::clicked, this, [this] { stretchBtnClick(); });
    ConnectCommand(btnOk, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    offScreenSize = new QLabel(SizeText(Picture.Picture.Width, Picture.Picture.Height), this);
    offScreenSize->setObjectName(QStringLiteral("offScreenSize"));
    oldBitmapSize = new QLabel(SizeText(target.Width, target.Height), this);
    oldBitmapSize->setObjectName(QStringLiteral("oldBitmapSize"));

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen && IsSmallScreen(screen->geometry().size())) {
        UseSmallScreenLayout();
    } else {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(frame);
        auto* layout = new QHBoxLayout(frame);
        layout->addWidget(importPanel, 0, Qt::AlignTop);
        auto* side = new QVBoxLayout;
        for (QWidget* w : {pnlWidth, pnlHeight, pnlXOffset, pnlYOffset})
            side->addWidget(w);
        auto* sizes = new QLabel(QStringLiteral("Imported bitmap size:"), this);
        side->addWidget(sizes);
        side->addWidget(offScreenSize);
        side->addWidget(new QLabel(QStringLiteral("Original bitmap size:"), this));
        side->addWidget(oldBitmapSize);
        side->addStretch();
        side->addWidget(pnlButtons);
        layout->addLayout(side);
        setMinimumSize(QSize(769, 568).expandedTo(sizeHint()));
        resize(minimumSize());
        if (screen)
            move(screen->geometry().center() - rect().center());
    }
    ApplyStretchMode();
    SpinChange();
}

void ImportBitmapDialog::UseSmallScreenLayout()
{
    // The working area fills the dialog; the controls float over its edges.
    setMinimumSize(0, 0);
    if (layout())
        delete layout();
    setFixedSize(ImportAreaWidth, ImportAreaHeight);
    move(0, 0);
    importPanel->setParent(this);
    static_cast<QFrame*>(importPanel)->setFrameStyle(QFrame::NoFrame);
    importPanel->layout()->setContentsMargins(0, 0, 0, 0);
    importPanel->setGeometry(0, 0, ImportAreaWidth, ImportAreaHeight);
    importPanel->show();
    for (QWidget* w : {pnlWidth, pnlHeight, pnlXOffset, pnlYOffset, pnlButtons}) {
        w->setParent(this);
        static_cast<QFrame*>(w)->setFrameStyle(QFrame::Panel | QFrame::Raised);
        w->setAutoFillBackground(true);
        w->adjustSize();
        w->raise();
        w->show();
    }
    const int m = 4;
    pnlYOffset->move(m, m + pnlXOffset->height() + m);
    pnlXOffset->move(m + pnlYOffset->width() + m, m);
    pnlWidth->setGeometry(m, height() - m - std::max(42, pnlWidth->height()), pnlWidth->width(),
                          std::max(42, pnlWidth->height()));
    pnlHeight->move(width() - m - pnlHeight->width(), m);
    auto* buttons = static_cast<QBoxLayout*>(pnlButtons->layout());
    buttons->setDirection(QBoxLayout::LeftToRight);
    pnlButtons->adjustSize();
    const int h = std::max(42, pnlButtons->height());
    pnlButtons->setGeometry(width() - m - pnlButtons->width(), height() - m - h, pnlButtons->width(), h);
    offScreenSize->hide();
    oldBitmapSize->hide();
}

ImportSettings ImportBitmapDialog::Settings() const
{
    ImportSettings s;
    s.Width = xSpin->value();
    s.Height = ySpin->value();
    s.XOffset = xOfsSpin->value();
    s.YOffset = yOfsSpin->value();
    s.Stretch = stretchBtn->isChecked();
    return s;
}

void ImportBitmapDialog::ApplyStretchMode()
{
    const bool cut = !stretchBtn->isChecked();
    for (QSpinBox* spin : {xOfsSpin, yOfsSpin}) {
        spin->setEnabled(cut);
        // Button face while the offsets mean nothing, white when they count.
        QPalette p = spin->palette();
        p.setColor(QPalette::Base, cut ? QColor(Qt::white) : palette().color(QPalette::Button));
        spin->setPalette(p);
    }
}

void ImportBitmapDialog::SpinChange()
{
    if (Clamping)
        return;
    Clamping = true;
    const struct {
        QSpinBox* Spin;
        int (*Clamp)(int);
    } spins[] = {{xSpin, ClampImportWidth},
                 {ySpin, ClampImportHeight},
                 {xOfsSpin, ClampImportXOffset},
                 {yOfsSpin, ClampImportYOffset}};
    for (const auto& s : spins)
        if (s.Spin->value() != s.Clamp(s.Spin->value()))
            s.Spin->setValue(s.Clamp(s.Spin->value()));
    Clamping = false;
    importBmp->SetSettings(Settings());
}

void ImportBitmapDialog::stretchBtnClick()
{
    ApplyStretchMode();
    importBmp->SetSettings(Settings());
}

void ImportBitmapDialog::btnOkClick()
{
    Hourglass wait;
    const ImportSettings s = Settings();
    ImportDib = MakeImportDib(Picture, s, Palette);
    ImportWidth = s.Width;
    ImportHeight = s.Height;
    accept();
}

} // namespace zev::editor
