/*
 * Asks for an image format and the options that go with it, and returns them as ExportOptions.
 * Transparency, animations and the delay apply to GIF only, so each click on a format runs
 * UpdateForFormat, which sets or clears those choices and enables or greys their boxes. Within
 * GIF, the animation choice alone switches the delay field. Options() reads the widgets directly,
 * so it relies on these updates having cleared whatever the chosen format cannot use.
 */
#include "editor/images/ExportFormatDialog.h"

#include "editor/platform/Help.h"
#include "editor/platform/QtText.h"
#include "editor/platform/ScreenFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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
    // The choices scroll on a screen too small for them; OK and Cancel stay below them, in sight.
    auto* layout = new QVBoxLayout(ScrollingBody(*this));

    auto* formatBox = new QGroupBox(QStringLiteral("Image format"), this);
    formatBox->setObjectName(QStringLiteral("formatBox"));
    auto* formatLayout = new QVBoxLayout(formatBox);
    formats = new QButtonGroup(this);
    bmpButton = Radio("bmpButton", "BMP (Windows Bitmap)", formatBox);
    gifButton = Radio("gifButton", "GIF (CompuServe Graphics Interchange Format)", formatBox);
    pcxButton = Radio("pcxButton", "PCX (PC Paintbrush)", formatBox);
    tgaButton = Radio("tgaButton", "TGA (Truevision Targa)", formatBox);
    pngButton = Radio("pngButton", "PNG (Portable Network Graphics)", formatBox);
    // The ids follow this order: BMP 0, GIF 1, PCX 2, TGA 3, PNG 4. Options() turns them back into
    // formats, so a format added or moved here must be changed there too.
    int id = 0;
    for (QRadioButton* r : {bmpButton, gifButton, pcxButton, tgaButton, pngButton}) {
        formats->addButton(r, id++);
        formatLayout->addWidget(r);
    }
    layout->addWidget(formatBox);

    backgroundBox = new QGroupBox(QStringLiteral("Background"), this);
    backgroundBox->setObjectName(QStringLiteral("backgroundBox"));
    auto* backLayout = new QVBoxLayout(backgroundBox);
    transparentCheck = new QCheckBox(QStringLiteral("Make background transparent"), backgroundBox);
    transparentCheck->setObjectName(QStringLiteral("transparentCheck"));
    backLayout->addWidget(transparentCheck);
    layout->addWidget(backgroundBox);

    animationsBox = new QGroupBox(QStringLiteral("Animations"), this);
    animationsBox->setObjectName(QStringLiteral("animationsBox"));
    auto* animLayout = new QVBoxLayout(animationsBox);
    animations = new QButtonGroup(this);
    animationsButton = Radio("animationsButton", "Save as animations", animationsBox);
    separateButton = Radio("separateButton", "Save as separate images", animationsBox);
    animations->addButton(animationsButton, 0);
    animations->addButton(separateButton, 1);
    animLayout->addWidget(animationsButton);
    animLayout->addWidget(separateButton);
    delayPanel = new QWidget(animationsBox);
    delayPanel->setObjectName(QStringLiteral("delayPanel"));
    auto* delayLayout = new QHBoxLayout(delayPanel);
    delayLayout->setContentsMargins(0, 0, 0, 0);
    delayLabel = new QLabel(QStringLiteral("Animation delay:"), delayPanel);
    delayLabel->setObjectName(QStringLiteral("delayLabel"));
    delayEdit = new QLineEdit(QStringLiteral("10"), delayPanel);
    delayEdit->setObjectName(QStringLiteral("delayEdit"));
    // Five digits are enough for 65535, the largest value the 16-bit Delay can hold.
    delayEdit->setMaxLength(5);
    delayEdit->setMinimumWidth(delayEdit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    delayEdit->setMaximumWidth(delayEdit->minimumWidth() + 16);
    delayLabel->setBuddy(delayEdit);
    delaySpin = new QWidget(delayPanel);
    delaySpin->setObjectName(QStringLiteral("delaySpin"));
    auto* spinLayout = new QVBoxLayout(delaySpin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    for (const DelayStep step : {DelayStep::Up, DelayStep::Down}) {
        const bool up = step == DelayStep::Up;
        auto* b = new QToolButton(delaySpin);
        b->setObjectName(up ? QStringLiteral("delaySpinUp") : QStringLiteral("delaySpinDown"));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        // Holding an arrow down keeps stepping the delay.
        b->setAutoRepeat(true);
        b->setFixedHeight(std::max(8, delayEdit->sizeHint().height() / 2));
        // `step` is captured by value, since the loop variable is gone by the time of a click.
        connect(b, &QToolButton::clicked, this, [this, step] { StepDelay(step); });
        spinLayout->addWidget(b);
    }
    delayUnitLabel = new QLabel(QStringLiteral("1/100ths of a second"), delayPanel);
    delayUnitLabel->setObjectName(QStringLiteral("delayUnitLabel"));
    delayLayout->addWidget(delayLabel);
    delayLayout->addWidget(delayEdit);
    delayLayout->addWidget(delaySpin);
    delayLayout->addWidget(delayUnitLabel);
    delayLayout->addStretch();
    animLayout->addWidget(delayPanel);
    layout->addWidget(animationsBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    const QStyle* st = style();
    buttons->setContentsMargins(st->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                                st->pixelMetric(QStyle::PM_LayoutRightMargin),
                                st->pixelMetric(QStyle::PM_LayoutBottomMargin));
    // The button row goes into the outer frame, not the scrolling body. The cast is unchecked, so
    // the frame's layout has to stay a box layout.
    static_cast<QBoxLayout*>(BodyFrameLayout(*this))->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, [this] {
        // Tidied before closing, so the field shows the same delay that Options() will return.
        NormaliseDelayText();
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(delayEdit, &QLineEdit::editingFinished, this, [this] { NormaliseDelayText(); });

    // setChecked does not emit idClicked, so these defaults trigger no update by themselves; the
    // UpdateForFormat call further down brings the boxes into line with them.
    gifButton->setChecked(true);
    transparentCheck->setChecked(true);
    animationsButton->setChecked(true);
    connect(formats, &QButtonGroup::idClicked, this, [this] { UpdateForFormat(); });
    connect(animations, &QButtonGroup::idClicked, this, [this] { UpdateForAnimationChoice(); });
    // With no current bitmap GIF stays available. Where it is not allowed, BMP takes over as the
    // choice, so the dialog does not open with a disabled format selected.
    if (current && !GifAllowed(*current)) {
        gifButton->setEnabled(false);
        bmpButton->setChecked(true);
    }
    UpdateForFormat();
    // The wanted height is body, gap and button row together, because the row lies outside the
    // body: 300 + 6 + 30 would give 336. The smaller size passed first is three button rows high,
    // which leaves some height for the scrolling choices.
    const QSize body = layout->parentWidget()->sizeHint().expandedTo(WholeMinimumSize(*this));
    const QSize row = buttons->totalSizeHint();
    const int gap = BodyFrameLayout(*this)->spacing();
    FitOnScreen(*this, QSize(row.width(), row.height() * 3),
                QSize(std::max(body.width(), row.width()), body.height() + gap + row.height()));
}

// Null clears both buttons. Exclusivity has to be off meanwhile, as an exclusive group ignores
// unchecking its checked button, and is restored so that later clicks again leave just one chosen.
void ExportFormatDialog::SetAnimationChoice(QRadioButton* choice)
{
    // An exclusive group cannot be emptied; the dialog shows neither choice while they mean nothing.
    animations->setExclusive(false);
    animationsButton->setChecked(choice == animationsButton);
    separateButton->setChecked(choice == separateButton);
    animations->setExclusive(true);
}

void ExportFormatDialog::SetDelayEnabled(bool enabled)
{
    // Disabling the panel also disables the label, field, arrows and unit text inside it.
    delayPanel->setEnabled(enabled);
    // Button face while the delay means nothing, white when it can be typed.
    QPalette p = delayEdit->palette();
    p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette().color(QPalette::Button));
    delayEdit->setPalette(p);
}

// Each click on GIF, even when it is already chosen, resets the options to transparent and
// animated, whatever was picked before.
void ExportFormatDialog::UpdateForFormat()
{
    if (gifButton->isChecked()) {
        backgroundBox->setEnabled(true);
        transparentCheck->setChecked(true);
        animationsBox->setEnabled(true);
        SetAnimationChoice(animationsButton);
        SetDelayEnabled(true);
    } else {
        transparentCheck->setChecked(false);
        backgroundBox->setEnabled(false);
        // "Separate images" survives a change to another format, while "animations" is cleared.
        // From GIF with separate images to PNG, the separate button stays checked but greyed;
        // going back to GIF then selects animations.
        SetAnimationChoice(separateButton->isChecked() ? separateButton : nullptr);
        animationsBox->setEnabled(false);
        SetDelayEnabled(false);
    }
}

// Reached by clicks in the animations box, which is enabled for GIF alone, so the format needs no
// test here.
void ExportFormatDialog::UpdateForAnimationChoice() { SetDelayEnabled(animationsButton->isChecked()); }

void ExportFormatDialog::NormaliseDelayText() { delayEdit->setText(FromStd(NormaliseDelay(ToStd(delayEdit->text())))); }

void ExportFormatDialog::StepDelay(DelayStep step) { delayEdit->setText(FromStd(SpinDelay(ToStd(delayEdit->text()), step))); }

ExportOptions ExportFormatDialog::Options() const
{
    ExportOptions o;
    const int id = formats->checkedId();
    // GIF is the fallback: it covers its own id, 1, and the -1 that checkedId gives when nothing
    // is checked.
    o.Format = id == 0 ? ExportFormat::Bmp
             : id == 2 ? ExportFormat::Pcx
             : id == 3 ? ExportFormat::Tga
             : id == 4 ? ExportFormat::Png
                       : ExportFormat::Gif;
    o.Transparent = transparentCheck->isChecked();
    // Both flags can be false: BMP chosen straight after opening leaves neither button checked.
    o.Animations = animationsButton->isChecked();
    o.Separate = separateButton->isChecked();
    // std::stoi throws on text without a leading number, so the field is normalised first, even if
    // it was never left after typing. The initial "10" means a tenth of a second.
    o.Delay = static_cast<std::uint16_t>(std::stoi(NormaliseDelay(ToStd(delayEdit->text()))));
    return o;
}

} // namespace zev::editor
