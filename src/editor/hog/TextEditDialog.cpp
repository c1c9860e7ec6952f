/*
 * Edits one text entry of an archive and hands back its new stored bytes. EditHogText decodes the
 * entry, runs the dialog and returns a result only if the bytes differ. In between, the text is
 * Unicode with LF line ends; accept() turns it back into DOS characters and then into either the
 * TXB form or plain bytes. A text that cannot be stored keeps the dialog open, with a message
 * naming the place.
 */
#include "editor/hog/TextEditDialog.h"

#include "core/base/Error.h"
#include "core/content/ContentKind.h"
#include "core/content/TxbText.h"
#include "core/hog/HogEditing.h"
#include "editor/hog/DosText.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/ScreenFit.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

// A line and column for the user, from a position in the text.
QString PlaceOf(const QString& text, qsizetype at)
{
    const QStringView before = QStringView(text).left(at);
    const qsizetype line = before.count(QLatin1Char('\n')) + 1;
    const qsizetype column = at - (before.lastIndexOf(QLatin1Char('\n')) + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

// A single CR LF sets CrLf for the whole text, so a file of mixed line ends gets CR LF throughout
// once it is edited.
TextEditDialog::TextEditDialog(const QString& entryName, bool encoded, const std::string& text, QWidget* owner)
    : QDialog(owner), EntryName(entryName), Encoded(encoded), CrLf(text.find("\r\n") != std::string::npos)
{
    setObjectName(QStringLiteral("TextEditDialog"));
    setWindowTitle(QStringLiteral("Edit text - ") + entryName);
    textEdit = new QPlainTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The editor keeps lines apart by LF; the stored line ends are put back on OK.
    QString shown = FromDosText(text);
    if (CrLf)
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    textEdit->setPlainText(shown);
    // Read back from the editor rather than taken from `shown`, because the editor may normalise
    // characters; only the user's edits then count as a change.
    Initial = textEdit->toPlainText();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textEdit, 1);
    layout->addWidget(buttons);
    const QFontMetrics metrics(textEdit->font());
    // Room for a line of 84 characters and 30 lines, where the screen has it; the editor scrolls.
    FitOnScreen(*this, layout->totalMinimumSize(),
                QSize(metrics.horizontalAdvance(QLatin1Char('M')) * 84, metrics.lineSpacing() * 30));
}

void TextEditDialog::accept()
{
    const QString text = textEdit->toPlainText();
    IsChanged = text != Initial;
    // Stored stays empty on this path, so callers must ask Changed() before they use Result().
    if (!IsChanged) {
        QDialog::accept();
        return;
    }
    qsizetype bad = 0;
    const auto dos = ToDosText(text, &bad);
    if (!dos) {
        // A character outside the 16-bit range takes two QChars; both are quoted, or the message
        // would show half of it.
        Prompts().Error(QStringLiteral("The character \"%1\" at %2 has no place in a DOS text; the game cannot show it.")
                            .arg(text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1), PlaceOf(text, bad)));
        return;
    }
    if (Encoded) {
        try {
            Stored = EncodeTxb(*dos, EntryName.toStdString());
        } catch (const Error&) {
            // The character is looked up by its DOS byte, 0x8F, because the message needs its
            // position in the Unicode text.
            const qsizetype at = text.indexOf(FromDosText("\x8F"));
            Prompts().Error(
                QStringLiteral("The character \"%1\" at %2 cannot be stored in a TXB text: the game would read a line break.")
                    .arg(text.mid(at, 1), PlaceOf(text, at)));
            return;
        }
    } else {
        std::string lines = *dos;
        if (CrLf) {
            std::string withCr;
            // "a\nb" is stored as the four bytes a, CR, LF, b.
            for (const char c : lines) {
                if (c == '\n')
                    withCr.push_back('\r');
                withCr.push_back(c);
            }
            lines = std::move(withCr);
        }
        Stored.assign(lines.begin(), lines.end());
    }
    QDialog::accept();
}

// Decided by the entry's name alone; its data is not read.
bool IsEditableText(const HogEntry& entry) { return IsTextKind(ContentKindOfName(entry.Name)); }

std::optional<Bytes> EditHogText(const HogEntry& entry, const SongList& songs, const std::string& archivePath,
                                 QWidget* owner)
{
    if (!IsEditableText(entry))
        return std::nullopt;
    const Bytes before = HogEntryData(entry, songs, archivePath);
    const bool encoded = ContentKindOfName(entry.Name) == ContentKind::Briefing;
    const std::string text = encoded ? DecodeTxb(before) : std::string(before.begin(), before.end());
    TextEditDialog form(QString::fromStdString(entry.Name), encoded, text, owner);
    // The last test catches edits that end in the same bytes, so the entry does not get a
    // replacement equal to what it holds.
    if (form.exec() != QDialog::Accepted || !form.Changed() || form.Result() == before)
        return std::nullopt;
    return form.Result();
}

} // namespace zev::editor
