/*
 * Lets the user fit a picture to a bitmap by stretching it or cutting out a piece, choose how
 * colours are matched and dithered, and compare before and after. A changed size or offset passes
 * through ClampSizes and the Stretch button through ChangeStretchMode; like the colour choices,
 * both end in UpdatePreview. AcceptImport converts with the same settings and leaves the result in
 * ImportDib, ImportWidth and ImportHeight. The constructor makes all panels and the first preview
 * before it chooses between the scrolling layout and the small-screen one.
 */
#include "editor/images/ImportBitmapDialog.h"

#include "editor/images/ImportArea.h"
#include "editor/images/TextureImage.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/ScreenFit.h"

#include "core/images/ColourError.h"
#include "core/images/ImageKit.h"

#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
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

// The preview side by side: the picture at 1 x and zoomed so its longer side is about 128 pixels.
constexpr int PreviewSide = 128;

// Both halves show the same top left part of the image, with a gap of 6 pixels between them. A 50
// x 20 image gets zoom 128 / 50 = 2, so the right half is 100 x 40 and the pixmap 156 x 40.
QPixmap PreviewPixmap(const QImage& image)
{
    if (image.isNull())
        return {};
    const int longer = std::max(image.width(), image.height());
    // Whole zoom steps only. A side of 10 would give 12 and is held to 8; a side of 320 gives 0
    // and is raised to 1, and the minimums below then crop it to 128.
    const int zoom = std::clamp(PreviewSide / std::max(longer, 1), 1, 8);
    const int w1 = std::min(image.width(), PreviewSide), h1 = std::min(image.height(), PreviewSide);
    const int wz = std::min(image.width() * zoom, PreviewSide), hz = std::min(image.height() * zoom, PreviewSide);
    QPixmap out(w1 + 6 + wz, std::max(h1, hz));
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), image, QRect(0, 0, w1, h1));
    // Dividing the drawn size by the zoom gives back the source pixels it covers, so a cropped
    // picture is cut and not squeezed.
    painter.drawImage(QRect(w1 + 6, 0, wz, hz), image, QRect(0, 0, wz / zoom, hz / zoom));
    return out;
}

// Typed values may lie outside the limits for a moment; the change handler brings them back, so
// 700 typed into Width becomes 640 rather than being refused digit by digit.
class ImportSpin final : public QSpinBox {
public:
    ImportSpin(QWidget* parent, int maxChars) : QSpinBox(parent)
    {
        lineEdit()->setMaxLength(maxChars);
        setRange(-9999, 9999);
        // valueChanged comes with each keystroke, so the limits and the preview follow the typing
        // without waiting for Enter.
        setKeyboardTracking(true);
    }
};

} // namespace

// Makes one captioned spin box in a frame of its own. The spin box is returned and the frame goes
// out through panelOut, because the two layouts place the frames and not the spin boxes. The
// dialog owns the frame, and the frame owns what is in it.
QSpinBox* ImportBitmapDialog::Spin(const char* name, const char* panel, const char* caption, int value, QWidget*& panelOut)
{
    panelOut = new QFrame(this);
    panelOut->setObjectName(QString::fromLatin1(panel));
    auto* layout = new QVBoxLayout(panelOut);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(QString::fromLatin1(caption), panelOut);
    // Offsets may be negative: the sign needs a fourth character.
    const bool isSigned = std::string_view(name).find("Offset") != std::string_view::npos;
    auto* spin = new ImportSpin(panelOut, isSigned ? 4 : 3);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setValue(value);
    label->setBuddy(spin);
    layout->addWidget(label);
    layout->addWidget(spin);
    // Connected after setValue: otherwise the first value would run ClampSizes while the other
    // spin boxes do not exist yet.
    connect(spin, &QSpinBox::valueChanged, this, [this] { RunGuarded([this] { ClampSizes(); }); });
    return spin;
}

// The target is read only for its width and height, which become the opening size; no reference to
// it is kept here.
ImportBitmapDialog::ImportBitmapDialog(ImportPicture picture, const Texture& target, GamePaletteData game, QWidget* parent,
                                       MatchOptions matching)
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
    importArea = new ImportArea(importPanel);
    importArea->SetPicture(PictureImage(Picture.Picture));
    areaLayout->addWidget(importArea);

    widthSpin = Spin("widthSpin", "widthPanel", "Width", target.Width, widthPanel);
    heightSpin = Spin("heightSpin", "heightPanel", "Height", target.Height, heightPanel);
    xOffsetSpin = Spin("xOffsetSpin", "xOffsetPanel", "X offset", 0, xOffsetPanel);
    yOffsetSpin = Spin("yOffsetSpin", "yOffsetPanel", "Y offset", 0, yOffsetPanel);

    buttonPanel = new QFrame(this);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    auto* buttonLayout = new QVBoxLayout(buttonPanel);
    buttonLayout->setContentsMargins(4, 4, 4, 4);
    stretchButton = new QPushButton(QStringLiteral("Stretch"), buttonPanel);
    stretchButton->setObjectName(QStringLiteral("stretchButton"));
    stretchButton->setCheckable(true);
    // Stretch starts pressed, so the offsets begin disabled and the whole picture is scaled to the
    // target's size.
    stretchButton->setChecked(true);
    okButton = new QPushButton(QStringLiteral("&OK"), buttonPanel);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), buttonPanel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttonLayout->addWidget(stretchButton);
    buttonLayout->addWidget(okButton);
    buttonLayout->addWidget(cancelButton);
    connect(stretchButton, &QPushButton::clicked, this, [this] { ChangeStretchMode(); });
    ConnectCommand(okButton, [this] { AcceptImport(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    matchPanel = new QFrame(this);
    matchPanel->setObjectName(QStringLiteral("matchPanel"));
    auto* matchLayout = new QVBoxLayout(matchPanel);
    matchLayout->setContentsMargins(4, 4, 4, 4);
    auto* matchLabel = new QLabel(QStringLiteral("Colours"), matchPanel);
    matchCombo = new QComboBox(matchPanel);
    matchCombo->setObjectName(QStringLiteral("matchCombo"));
    matchCombo->addItems({QStringLiteral("Nearest"), QStringLiteral("Perceptual")});
    matchLabel->setBuddy(matchCombo);
    auto* ditherLabel = new QLabel(QStringLiteral("Dithering"), matchPanel);
    ditherCombo = new QComboBox(matchPanel);
    ditherCombo->setObjectName(QStringLiteral("ditherCombo"));
    // Matching and SetMatching go by the positions in these two lists, so a new or moved item must
    // be changed there too.
    ditherCombo->addItems({QStringLiteral("None"), QStringLiteral("Floyd-Steinberg"), QStringLiteral("Ordered")});
    ditherLabel->setBuddy(ditherCombo);
    for (QWidget* w : std::initializer_list<QWidget*>{matchLabel, matchCombo, ditherLabel, ditherCombo})
        matchLayout->addWidget(w);
    // Set before the connections below, so the opening choices start no conversion of their own.
    SetMatching(matching);
    for (QComboBox* combo : {matchCombo, ditherCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { UpdatePreview(); }); });

    previewPanel = new QFrame(this);
    previewPanel->setObjectName(QStringLiteral("previewPanel"));
    auto* previewLayout = new QHBoxLayout(previewPanel);
    previewLayout->setContentsMargins(4, 4, 4, 4);
    beforeView = new QLabel(previewPanel);
    beforeView->setObjectName(QStringLiteral("beforeView"));
    afterView = new QLabel(previewPanel);
    afterView->setObjectName(QStringLiteral("afterView"));
    errorLabel = new QLabel(previewPanel);
    errorLabel->setObjectName(QStringLiteral("errorLabel"));
    // 2 * 128 + 6 = 262 by 128 is the largest pixmap PreviewPixmap makes, so the layout need not
    // grow when the bitmap's size changes.
    for (QLabel* view : {beforeView, afterView})
        view->setMinimumSize(2 * PreviewSide + 6, PreviewSide);
    previewLayout->addWidget(new QLabel(QStringLiteral("Before:"), previewPanel), 0, Qt::AlignTop);
    previewLayout->addWidget(beforeView, 0, Qt::AlignTop);
    previewLayout->addWidget(new QLabel(QStringLiteral("After:"), previewPanel), 0, Qt::AlignTop);
    previewLayout->addWidget(afterView, 0, Qt::AlignTop);
    previewLayout->addWidget(errorLabel, 1, Qt::AlignTop);

    pictureSizeLabel = new QLabel(SizeText(Picture.Picture.Width, Picture.Picture.Height), this);
    pictureSizeLabel->setObjectName(QStringLiteral("pictureSizeLabel"));
    bitmapSizeLabel = new QLabel(SizeText(target.Width, target.Height), this);
    bitmapSizeLabel->setObjectName(QStringLiteral("bitmapSizeLabel"));

    // The preview's texts first: the room the dialog takes is measured with them in place.
    ApplyStretchMode();
    // Called directly because no spin box has signalled yet. It brings the target's size within
    // the limits, gives the working area its first settings and makes the first preview.
    ClampSizes();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = ScreenSize(parent ? *parent : static_cast<QWidget&>(*this));
    // Both must hold: a small screen that cannot take the working area whole gets the scrolling
    // layout instead.
    if (IsSmallScreen(screenSize) && HoldsWorkingArea(screenSize)) {
        UseSmallScreenLayout();
    } else {
        // The working area and its settings scroll on a screen too small for them; OK and Cancel stay in sight.
        auto* buttons = new QVBoxLayout;
        buttons->addStretch();
        buttons->addWidget(buttonPanel);
        auto* outer = new QVBoxLayout(ScrollingBody(*this, buttons));
        outer->setContentsMargins(0, 0, 0, 0);
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        outer->addWidget(frame);
        auto* layout = new QHBoxLayout(frame);
        auto* main = new QVBoxLayout;
        main->addWidget(importPanel, 0, Qt::AlignTop);
        main->addWidget(previewPanel);
        layout->addLayout(main);
        auto* side = new QVBoxLayout;
        for (QWidget* w : {widthPanel, heightPanel, xOffsetPanel, yOffsetPanel, matchPanel})
            side->addWidget(w);
        auto* sizes = new QLabel(QStringLiteral("Imported bitmap size:"), this);
        side->addWidget(sizes);
        side->addWidget(pictureSizeLabel);
        side->addWidget(new QLabel(QStringLiteral("Original bitmap size:"), this));
        side->addWidget(bitmapSizeLabel);
        side->addStretch();
        layout->addLayout(side);
        // The larger value counts in each direction: contents needing 800 x 500 give 800 x 568.
        const QSize least = QSize(769, 568).expandedTo(WholeMinimumSize(*this));
        FitOnScreen(*this, least, least);
        // A dialog is a window of its own, so move takes screen coordinates; subtracting its own
        // centre puts the two centres together.
        if (screen)
            move(screen->geometry().center() - rect().center());
    }
}

// Places the panels by hand, without a layout. It also copes with a dialog that already has the
// roomy layout: every panel in use is made a direct child of the dialog before the old containers
// are deleted, since a deleted widget takes its children with it.
void ImportBitmapDialog::UseSmallScreenLayout()
{
    // The working area fills the dialog; the controls float over its edges.
    setMinimumSize(0, 0);
    // A layout left in place would go on moving the panels. Deleting it leaves its widgets alive.
    if (layout())
        delete layout();
    // Comes before the placing of the panels, which reads this size back through width() and
    // height().
    setFixedSize(ImportAreaWidth, ImportAreaHeight);
    move(0, 0);
    importPanel->setParent(this);
    static_cast<QFrame*>(importPanel)->setFrameStyle(QFrame::NoFrame);
    importPanel->layout()->setContentsMargins(0, 0, 0, 0);
    importPanel->setGeometry(0, 0, ImportAreaWidth, ImportAreaHeight);
    importPanel->show();
    for (QWidget* w : {widthPanel, heightPanel, xOffsetPanel, yOffsetPanel, buttonPanel}) {
        // Changing the parent hides a widget, hence the show() at the end; raise() keeps the panel
        // above the working area that fills the dialog.
        w->setParent(this);
        // The cast holds because each of these panels was made as a QFrame.
        static_cast<QFrame*>(w)->setFrameStyle(QFrame::Panel | QFrame::Raised);
        w->setAutoFillBackground(true);
        w->adjustSize();
        w->raise();
        w->show();
    }
    const int m = 4;
    // The X offset runs along the top edge and the Y offset down the left one, each starting past
    // the other's extent, so they do not overlap. With an X offset panel 40 high, the Y offset
    // panel starts at 4 + 40 + 4 = 48.
    yOffsetPanel->move(m, m + xOffsetPanel->height() + m);
    xOffsetPanel->move(m + yOffsetPanel->width() + m, m);
    // Sits in the bottom left corner, at least 42 high: a panel of 30 is stretched to 42 and
    // starts at 480 - 4 - 42 = 434.
    widthPanel->setGeometry(m, height() - m - std::max(42, widthPanel->height()), widthPanel->width(),
                          std::max(42, widthPanel->height()));
    heightPanel->move(width() - m - heightPanel->width(), m);
    auto* buttons = static_cast<QBoxLayout*>(buttonPanel->layout());
    buttons->setDirection(QBoxLayout::LeftToRight);
    // Measured again because the loop above sized the panel while its buttons still stood in a
    // column.
    buttonPanel->adjustSize();
    const int h = std::max(42, buttonPanel->height());
    buttonPanel->setGeometry(width() - m - buttonPanel->width(), height() - m - h, buttonPanel->width(), h);
    // No room for the colour choices and the preview: the import keeps the choices it was opened with.
    for (QWidget* w : {static_cast<QWidget*>(pictureSizeLabel), static_cast<QWidget*>(bitmapSizeLabel), matchPanel,
                       previewPanel}) {
        // Hidden but kept alive: Matching still reads the combo boxes and UpdatePreview still
        // writes to the labels.
        w->setParent(this);
        w->hide();
    }
    // What held the roomy layout goes with everything left in it.
    for (const char* name : {"bodyScroll", "buttonColumn"})
        delete findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// The working area, the preview and the accepted bitmap all take their values from here, so they
// agree as long as the controls do not change between the calls.
ImportSettings ImportBitmapDialog::Settings() const
{
    ImportSettings s;
    s.Width = widthSpin->value();
    s.Height = heightSpin->value();
    s.XOffset = xOffsetSpin->value();
    s.YOffset = yOffsetSpin->value();
    s.Stretch = stretchButton->isChecked();
    return s;
}

// An index that is not tested for, such as -1 for no selection, falls back to Nearest and None.
MatchOptions ImportBitmapDialog::Matching() const
{
    MatchOptions o;
    o.Match = matchCombo->currentIndex() == 1 ? MatchRule::Perceptual : MatchRule::Nearest;
    o.Dither = ditherCombo->currentIndex() == 1   ? DitherRule::FloydSteinberg
               : ditherCombo->currentIndex() == 2 ? DitherRule::Ordered
                                                  : DitherRule::None;
    return o;
}

// Once the combo boxes are connected, each index that really changes runs UpdatePreview, so
// changing both converts twice.
void ImportBitmapDialog::SetMatching(const MatchOptions& matching)
{
    matchCombo->setCurrentIndex(matching.Match == MatchRule::Perceptual ? 1 : 0);
    ditherCombo->setCurrentIndex(matching.Dither == DitherRule::FloydSteinberg ? 1
                                 : matching.Dither == DitherRule::Ordered     ? 2
                                                                              : 0);
}

// Runs the real conversion, not an estimate, and samples the picture with the same settings, so
// both views and the error compare the same pixels at the same size.
void ImportBitmapDialog::UpdatePreview()
{
    if (!afterView)
        return; // still being built
    const ImportSettings s = Settings();
    const Dib after = MakeImportDib(Picture, s, ColourMatcher(Palette, Matching()));
    const ImportSample before = SampleImportPicture(Picture, s);
    KitPicture shown;
    shown.Width = static_cast<int>(before.Width);
    shown.Height = static_cast<int>(before.Height);
    shown.BitsPerPixel = 24;
    shown.Pixels = before.Rgb;
    beforeView->setPixmap(PreviewPixmap(PictureImage(shown)));
    afterView->setPixmap(PreviewPixmap(PictureImage(PictureFromDib(after))));
    // Packs the rows without anything a row holds beyond s.Width, the row length MeanColourError
    // is given. At width 64, pixel (3, 2) is at 2 * 64 + 3 = 131.
    std::vector<std::uint8_t> indices;
    for (unsigned y = 0; y < after.Height(); ++y)
        indices.insert(indices.end(), after.TopRow(y).begin(), after.TopRow(y).begin() + s.Width);
    ShownError = MeanColourError(before.Rgb, before.Alpha, before.Width, before.Height, indices,
                                 static_cast<std::size_t>(s.Width), Palette)
                     .Seen;
    // Only the text is rounded to two decimals; ShownError keeps the full value.
    errorLabel->setText(QStringLiteral("Mean colour error:\n%1 (CIEDE2000)").arg(ShownError, 0, 'f', 2));
}

// Changes only the look and state of the offset boxes; redrawing is left to the caller. Their
// values stay while Stretch is down and count again when it is released.
void ImportBitmapDialog::ApplyStretchMode()
{
    const bool cut = !stretchButton->isChecked();
    for (QSpinBox* spin : {xOffsetSpin, yOffsetSpin}) {
        spin->setEnabled(cut);
        // Button face while the offsets mean nothing, white when they count.
        QPalette p = spin->palette();
        p.setColor(QPalette::Base, cut ? QColor(Qt::white) : palette().color(QPalette::Button));
        spin->setPalette(p);
    }
}

// Brings the four values within their limits, then refreshes the working area and the preview
// once. setValue signals at once and so calls this method again; the flag makes that inner call
// return. For 700 in Width, the call it starts sets 640, the nested one does nothing, and the
// outer one goes on to refresh.
void ImportBitmapDialog::ClampSizes()
{
    if (Clamping)
        return;
    Clamping = true;
    const struct {
        QSpinBox* Spin;
        int (*Clamp)(int);
    } spins[] = {{widthSpin, ClampImportWidth},
                 {heightSpin, ClampImportHeight},
                 {xOffsetSpin, ClampImportXOffset},
                 {yOffsetSpin, ClampImportYOffset}};
    for (const auto& s : spins)
        if (s.Spin->value() != s.Clamp(s.Spin->value()))
            s.Spin->setValue(s.Clamp(s.Spin->value()));
    // Lowered only after the last setValue; left up, it would make every later change return
    // without clamping or redrawing.
    Clamping = false;
    importArea->SetSettings(Settings());
    UpdatePreview();
}

// No clamping is needed here, as pressing the button changes no spin box value.
void ImportBitmapDialog::ChangeStretchMode()
{
    ApplyStretchMode();
    importArea->SetSettings(Settings());
    UpdatePreview();
}

// Converts afresh from the controls as they stand. The three results are stored before accept()
// ends the dialog, ready for whoever opened it; if the conversion throws, accept() is not reached.
// Cancel goes straight to reject and sets none of them.
void ImportBitmapDialog::AcceptImport()
{
    Hourglass wait;
    const ImportSettings s = Settings();
    ImportDib = MakeImportDib(Picture, s, ColourMatcher(Palette, Matching()));
    ImportWidth = s.Width;
    ImportHeight = s.Height;
    accept();
}

} // namespace zev::editor
