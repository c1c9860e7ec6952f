/*
 * Builds a form with two independent radio choices, the song format and where the pack goes, and
 * turns them into enum values for the caller. The constructor sets up both groups and derives the
 * starting target from the archive name. Format() and Destination() read the buttons live, so the
 * caller asks them after exec() has returned Accepted, while the dialog object still exists.
 */
#include "editor/music/MusicPackDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zev::editor {

MusicPackDialog::MusicPackDialog(const QString& archiveName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MusicPackDialog"));
    setWindowTitle(QStringLiteral("Make music pack"));
    auto* formatBox = new QGroupBox(QStringLiteral("Format"), this);
    formatBox->setObjectName(QStringLiteral("formatBox"));
    // Radio buttons exclude each other among siblings of one parent, so parenting each pair to its
    // own group box keeps the format choice from clearing the target choice.
    oggButton = new QRadioButton(QStringLiteral("&Ogg Vorbis"), formatBox);
    oggButton->setObjectName(QStringLiteral("oggButton"));
    flacButton = new QRadioButton(QStringLiteral("&FLAC (lossless, larger)"), formatBox);
    flacButton->setObjectName(QStringLiteral("flacButton"));
    oggButton->setChecked(true);
    auto* formatLayout = new QVBoxLayout(formatBox);
    formatLayout->addWidget(oggButton);
    formatLayout->addWidget(flacButton);

    auto* targetBox = new QGroupBox(QStringLiteral("Put the pack"), this);
    targetBox->setObjectName(QStringLiteral("targetBox"));
    archiveButton = new QRadioButton(archiveName.isEmpty() ? QStringLiteral("&Into this HOG file")
                                                           : QStringLiteral("&Into %1").arg(archiveName),
                                     targetBox);
    archiveButton->setObjectName(QStringLiteral("archiveButton"));
    // A main file of the game is never changed for a mission's music.
    archiveButton->setEnabled(!archiveName.isEmpty());
    addonButton = new QRadioButton(QStringLiteral("Into an &add-on (.dxa)..."), targetBox);
    addonButton->setObjectName(QStringLiteral("addonButton"));
    (archiveName.isEmpty() ? addonButton : archiveButton)->setChecked(true);
    auto* targetLayout = new QVBoxLayout(targetBox);
    targetLayout->addWidget(archiveButton);
    targetLayout->addWidget(addonButton);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formatBox);
    layout->addWidget(targetBox);
    layout->addWidget(buttons);
}

addons::SongFormat MusicPackDialog::Format() const
{
    return flacButton->isChecked() ? addons::SongFormat::Flac : addons::SongFormat::Ogg;
}

MusicPackDialog::Target MusicPackDialog::Destination() const
{
    // With an empty archive name the archive button is disabled and the add-on button checked, so
    // the answer is Target::Addon. The isEnabled() test keeps that answer even if the disabled
    // button were checked from code.
    return archiveButton->isChecked() && archiveButton->isEnabled() ? Target::Archive : Target::Addon;
}

} // namespace zev::editor
