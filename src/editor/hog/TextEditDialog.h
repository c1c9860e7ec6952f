#pragma once
// "Edit text...": a text entry of a HOG archive (a TXB briefing, credits or help text, or a plain
// text) in an editor. OK makes the text, encoded as the entry's kind wants it, the entry's
// replacement, held in memory until the archive is saved.
#include "core/hog/HogArchive.h"

#include <QDialog>

#include <optional>
#include <string>

class QPlainTextEdit;

namespace zev::editor {

class TextEditDialog : public QDialog {
    Q_OBJECT
public:
    // `text`: the entry's text as the game reads it (TXB decoded), a byte a character.
    TextEditDialog(const QString& entryName, bool encoded, const std::string& text, QWidget* owner = nullptr);

    // The stored form of the text after OK (encoded for a TXB; the original's line ends for a text).
    const Bytes& Result() const { return Stored; }
    // Whether the text differs from the one shown at first (OK on an unchanged text stores nothing, so
    // a file of mixed line ends is not rewritten by looking at it).
    bool Changed() const { return IsChanged; }
    void accept() override;

private:
    QString EntryName;
    bool Encoded;
    bool CrLf;
    QString Initial;
    QPlainTextEdit* textEdit = nullptr;
    Bytes Stored;
    bool IsChanged = false;
};

// Whether the HOG Manager offers "Edit text..." for the entry.
bool IsEditableText(const HogEntry& entry);

// Shows the entry's text in the editor; the stored form of the text when OK changed it.
std::optional<Bytes> EditHogText(const HogEntry& entry, const SongList& songs, const std::string& archivePath,
                                 QWidget* owner);

} // namespace zev::editor
