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

    Label1 = new QLabel(QStringLiteral("Percent of original volume (1 - 300):"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 300);
    Label1->setBuddy(SpinEdit1);

    btnTest = new QPushButton(TestCaption, this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnTest->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    mediaPlay = new MediaPlayer(this);
    mediaPlay->setObjectName(QStringLiteral("mediaPlay"));
    mediaPlay->setDeviceType(device);
    mediaPlay->hide();

    ConnectCommand(btnTest, [this] { btnTestClick(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(SpinEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTest);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The old size is where the dialog starts; a larger font makes it larger, never cut.
    layout->activate();
    setMinimumSize(DefaultClientSize.expandedTo(layout->totalMinimumSize()));
    resize(minimumSize());
}

AdjustVolumeDialog::~AdjustVolumeDialog() { mediaPlay->close(); }

int AdjustVolumeDialog::Percent() const { return SpinEdit1->value(); }

void AdjustVolumeDialog::SetPercent(int percent) { SpinEdit1->setValue(percent); }

bool AdjustVolumeDialog::Testing() const { return btnTest->text() == StopCaption; }

void AdjustVolumeDialog::btnTestClick()
{
    if (Testing()) {
        StopTest();
        return;
    }
    zev::Bytes image;
    {
        Hourglass wait;
        image = MakeTest(Percent());
    }
    // Without an audio device the player has said so once; the dialog carries on without sound.
    if (!mediaPlay->openImage(std::move(image), QStringLiteral("volume test")))
        return;
    btnTest->setText(StopCaption);
    mediaPlay->play();
}

void AdjustVolumeDialog::StopTest()
{
    mediaPlay->stop();
    mediaPlay->close();
    btnTest->setText(TestCaption);
}

void AdjustVolumeDialog::done(int result)
{
    mediaPlay->close();
    QDialog::done(result);
}

} // namespace zev::editor
