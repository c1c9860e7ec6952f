/*
 * Asks for a percentage and lets the user hear its effect before accepting it. The spin box holds
 * the value; each change of it refreshes an optional preview line through a function the caller
 * gives. The test button turns the value into bytes with MakeTest and hands them to a hidden
 * player, and its caption doubles as the record of whether a test is on. Both done() and the
 * destructor close the player.
 */
#include "editor/platform/AdjustVolumeDialog.h"

#include "editor/platform/CommandGuard.h"
#include "editor/platform/Hourglass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

const QString TestCaption = QStringLiteral("&Test");
const QString StopCaption = QStringLiteral("&Stop");
constexpr QSize DefaultClientSize(305, 81);

} // namespace

AdjustVolumeDialog::AdjustVolumeDialog(QWidget* owner, MediaDevice device, std::function<zev::Bytes(int)> makeTest)
    : QDialog(owner), MakeTest(std::move(makeTest))
{
    setObjectName(QStringLiteral("AdjustVolumeDialog"));
    setWindowTitle(QStringLiteral("Adjust volume"));

    volumeLabel = new QLabel(QStringLiteral("Percent of original volume (1 - 300):"), this);
    volumeLabel->setObjectName(QStringLiteral("volumeLabel"));
    volumeSpin = new QSpinBox(this);
    volumeSpin->setObjectName(QStringLiteral("volumeSpin"));
    volumeSpin->setRange(1, 300);
    volumeLabel->setBuddy(volumeSpin);
    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    previewLabel->hide();
    connect(volumeSpin, &QSpinBox::valueChanged, this, [this] { ShowPreview(); });

    testButton = new QPushButton(TestCaption, this);
    testButton->setObjectName(QStringLiteral("testButton"));
    // As auto-default buttons, Test and Cancel would take over Enter when focused; with that
    // switched off, Enter stays with OK.
    testButton->setAutoDefault(false);
    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);

    player = new MediaPlayer(this);
    player->setObjectName(QStringLiteral("player"));
    player->setDeviceType(device);
    player->hide();

    ConnectCommand(testButton, [this] { TestVolume(); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(volumeLabel);
    top->addWidget(volumeSpin);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(testButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(previewLabel);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The old size is where the dialog starts; a larger font makes it larger, never cut.
    layout->activate();
    // Each side takes the larger value: a layout needing 290 by 100 gives 305 by 100.
    setMinimumSize(DefaultClientSize.expandedTo(layout->totalMinimumSize()));
    resize(minimumSize());
}

// Covers a dialog destroyed without passing through done(). The player is a child of the dialog,
// deleted later by the base class, so the pointer still holds here.
AdjustVolumeDialog::~AdjustVolumeDialog() { player->close(); }

int AdjustVolumeDialog::Percent() const { return volumeSpin->value(); }

// The spin box clamps to its range, so 500 becomes 300 and 0 becomes 1; Percent() returns the
// clamped value.
void AdjustVolumeDialog::SetPercent(int percent) { volumeSpin->setValue(percent); }

void AdjustVolumeDialog::SetPreview(std::function<QString(int)> preview)
{
    Preview = std::move(preview);
    previewLabel->setVisible(static_cast<bool>(Preview));
    // Installing a function changes no value, so the spin box sends no signal and the first text
    // must be set here.
    ShowPreview();
    // The line may need more room than the dialog had.
    layout()->activate();
    setMinimumSize(minimumSize().expandedTo(layout()->totalMinimumSize()));
    resize(size().expandedTo(minimumSize()));
}

QString AdjustVolumeDialog::PreviewText() const { return previewLabel->text(); }

void AdjustVolumeDialog::ShowPreview()
{
    if (Preview)
        previewLabel->setText(Preview(Percent()));
}

bool AdjustVolumeDialog::Testing() const { return testButton->text() == StopCaption; }

void AdjustVolumeDialog::TestVolume()
{
    if (Testing()) {
        StopTest();
        return;
    }
    zev::Bytes image;
    {
        Hourglass wait;
        // If MakeTest throws, the caption still reads Test, so the next press starts a new test
        // instead of stopping one.
        image = MakeTest(Percent());
    }
    // Without an audio device the player has said so once; the dialog carries on without sound.
    if (!player->openImage(std::move(image), QStringLiteral("volume test")))
        return;
    testButton->setText(StopCaption);
    player->play();
}

void AdjustVolumeDialog::StopTest()
{
    player->stop();
    player->close();
    testButton->setText(TestCaption);
}

void AdjustVolumeDialog::done(int result)
{
    // accept() and reject() both end here, so a running test is closed whichever way the dialog is
    // left.
    player->close();
    QDialog::done(result);
}

} // namespace zev::editor
