#pragma once
// "Make music pack...": the format the songs are encoded in and where the pack goes (into the
// archive the Music Manager shows, when that is a document, or into an add-on).
#include "addons/SongEncoder.h"

#include <QDialog>

class QRadioButton;

namespace zev::editor {

class MusicPackDialog : public QDialog {
    Q_OBJECT
public:
    enum class Target { Archive, Addon };
    // `archiveName`: the archive the pack may go into; empty when it may not (a main file).
    MusicPackDialog(const QString& archiveName, QWidget* parent = nullptr);

    addons::SongFormat Format() const;
    Target Destination() const;

private:
    QRadioButton* oggButton = nullptr;
    QRadioButton* flacButton = nullptr;
    QRadioButton* archiveButton = nullptr;
    QRadioButton* addonButton = nullptr;
};

} // namespace zev::editor
