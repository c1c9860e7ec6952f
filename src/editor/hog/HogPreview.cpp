/*
 * Shows one archive entry at a time in the form that suits its content, on one page of a stack
 * below a summary line. ShowEntry only copies the entry and restarts a short timer; when that runs
 * out, Decode tells the kind from the name, reads the bytes, fills the matching page and switches
 * to it. A song's MIDI bytes are made later still, when Play is pressed. The song list is kept as
 * a bare pointer between these steps, so it must stay alive until another ShowEntry replaces it.
 */
#include "editor/hog/HogPreview.h"

#include "core/base/Error.h"
#include "core/content/EntryPicture.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/content/PaletteFile.h"
#include "core/images/PogSheet.h"
#include "core/content/TxbText.h"
#include "core/hog/HogEditing.h"
#include "core/music/HmpToMidi.h"
#include "editor/hog/DosText.h"
#include "editor/hog/PaletteView.h"
#include "editor/hog/PictureImage.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/MediaPlayer.h"
#include "editor/platform/PictureView.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

QString Name(const HogEntry& e) { return QString::fromStdString(e.Name); }

QString Count(std::uint64_t n) { return QString::fromStdString(GroupDigits(n)); }

// Minutes are not folded into hours, and seconds are padded to two digits: 125 gives "2:05" and
// 3725 gives "62:05".
QString Minutes(std::uint64_t seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// "00000010  44 48 46 …  DHF…": sixteen bytes a line, printable ASCII beside them.
QString HexDump(const Bytes& bytes)
{
    QString out;
    // A full line takes 76 characters: 9 for the offset and its blank, 48 for the bytes, 2 blanks,
    // 16 of text and the line break. Eighty a line is therefore enough, and the + 1 makes room for
    // a last line that is not full.
    out.reserve(static_cast<qsizetype>(bytes.size() / 16 + 1) * 80);
    for (std::size_t line = 0; line < bytes.size(); line += 16) {
        out += QStringLiteral("%1 ").arg(line, 8, 16, QLatin1Char('0'));
        QString text;
        for (std::size_t i = line; i < line + 16; ++i) {
            if (i < bytes.size()) {
                out += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0'));
                text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? QChar(bytes[i]) : QChar(u'.');
            } else {
                // A missing byte takes the same three columns as a real one, so the text of a
                // short last line stays in its column. With 20 bytes the second line holds 4
                // values and then 36 blanks of padding.
                out += QStringLiteral("   ");
            }
        }
        out += QStringLiteral("  ") + text + QLatin1Char('\n');
    }
    return out;
}

// The fixed-pitch font is what makes the columns of HexDump line up; read-only text can still be
// selected and copied.
QPlainTextEdit* ReadOnlyText(const char* name, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return edit;
}

} // namespace

HogPreview::HogPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HogPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    infoLabel = new QLabel(this);
    infoLabel->setObjectName(QStringLiteral("infoLabel"));
    infoLabel->setWordWrap(true);
    // Names and error messages come from data, and a label left to detect the format itself could
    // take a "<" in them for markup.
    infoLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(infoLabel);
    previewPages = new QStackedWidget(this);
    previewPages->setObjectName(QStringLiteral("previewPages"));
    layout->addWidget(previewPages, 1);

    // The first page added to a stack is the one it shows, so the preview starts out blank, in
    // step with Shown being None.
    pageNone = new QWidget(previewPages);
    previewPages->addWidget(pageNone);

    pagePicture = new QWidget(previewPages);
    pagePicture->setObjectName(QStringLiteral("pagePicture"));
    auto* pictureLayout = new QVBoxLayout(pagePicture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    previewPicture = new PictureView(pagePicture);
    previewPicture->setObjectName(QStringLiteral("previewPicture"));
    previewPicture->SetZoom(PictureView::Fit);
    pictureLayout->addWidget(previewPicture, 1);
    previewPages->addWidget(pagePicture);

    pagePalette = new QWidget(previewPages);
    pagePalette->setObjectName(QStringLiteral("pagePalette"));
    auto* paletteLayout = new QVBoxLayout(pagePalette);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    previewPalette = new PaletteView(pagePalette);
    previewPalette->setObjectName(QStringLiteral("previewPalette"));
    paletteLayout->addWidget(previewPalette, 1);
    swatchLabel = new QLabel(pagePalette);
    swatchLabel->setObjectName(QStringLiteral("swatchLabel"));
    paletteLayout->addWidget(swatchLabel);
    connect(previewPalette, &PaletteView::hovered, this, [this](int index) {
        if (index < 0) {
            swatchLabel->clear();
            return;
        }
        const auto& c = previewPalette->Colours();
        // The colours lie as red, green, blue one after another, so colour 10 has its parts at 30,
        // 31 and 32.
        const auto k = static_cast<std::size_t>(3 * index);
        swatchLabel->setText(QStringLiteral("Colour %1: red %2, green %3, blue %4 (of 63)")
                               .arg(index)
                               .arg(c[k])
                               .arg(c[k + 1])
                               .arg(c[k + 2]));
    });
    previewPages->addWidget(pagePalette);

    previewText = ReadOnlyText("previewText", previewPages);
    previewText->setLineWrapMode(QPlainTextEdit::NoWrap); // lines as the game lays them out
    previewPages->addWidget(previewText);

    pageSong = new QWidget(previewPages);
    pageSong->setObjectName(QStringLiteral("pageSong"));
    auto* songLayout = new QVBoxLayout(pageSong);
    songLabel = new QLabel(pageSong);
    songLabel->setObjectName(QStringLiteral("songLabel"));
    songLayout->addWidget(songLabel);
    previewPlayer = new MediaPlayer(pageSong);
    previewPlayer->setObjectName(QStringLiteral("previewPlayer"));
    previewPlayer->setDeviceType(MediaDevice::Sequencer);
    songLayout->addWidget(previewPlayer, 0, Qt::AlignLeft);
    songLayout->addStretch(1);
    connect(previewPlayer, &MediaPlayer::clicked, this, [this](MediaButton button) {
        if (button == MediaButton::Play)
            RunGuarded([this] { PlayClicked(); });
    });
    // The end of the song leaves the player open, with Play as the only button; it is closed when
    // another entry is shown.
    connect(previewPlayer, &MediaPlayer::notify, this, [this] {
        previewPlayer->stop();
        previewPlayer->setEnabledButtons({MediaButton::Play});
    });
    previewPages->addWidget(pageSong);

    previewHex = ReadOnlyText("previewHex", previewPages);
    previewHex->setLineWrapMode(QPlainTextEdit::NoWrap);
    previewPages->addWidget(previewHex);

    problemLabel = new QLabel(previewPages);
    problemLabel->setObjectName(QStringLiteral("problemLabel"));
    problemLabel->setWordWrap(true);
    problemLabel->setTextFormat(Qt::PlainText);
    problemLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    previewPages->addWidget(problemLabel);

    Rest = new QTimer(this);
    // Single shot: one ShowEntry leads to at most one Decode, and the timer then stays idle until
    // the next move.
    Rest->setSingleShot(true);
    Rest->setInterval(RestMs);
    connect(Rest, &QTimer::timeout, this, [this] { Decode(); });
}

HogPreview::~HogPreview() = default;

// The page and summary of the previous entry stay up until Decode runs, so Page and Summary are
// current only once Waiting is false. With moves at 0, 40 and 80 ms, nothing is decoded until
// about 140 ms, and then only the third entry. A null entry takes the same way and ends on the
// blank page.
void HogPreview::ShowEntry(const HogEntry* entry, const SongList* songs, const std::string& archivePath)
{
    StopPlaying();
    if (entry)
        Entry.emplace(*entry);
    else
        Entry.reset();
    Songs = songs;
    ArchivePath = archivePath;
    Rest->start(); // restarted by every move, so only the row the list rests on is decoded
}

void HogPreview::Flush()
{
    if (Rest->isActive()) {
        // Stopped first, or the timer would run out later and decode the same entry a second time.
        Rest->stop();
        Decode();
    }
}

bool HogPreview::Waiting() const { return Rest->isActive(); }

QString HogPreview::Summary() const { return infoLabel->text(); }

void HogPreview::StopPlaying()
{
    // Closed, not merely stopped: PlayClicked does nothing while the player is open, so the next
    // entry's song could not be loaded.
    if (previewPlayer->isOpen())
        previewPlayer->close();
}

// Decode and its helpers switch pages only through here, which keeps Shown, the summary and the
// visible page in agreement. The widget must be a page of the stack itself, so a picture passes
// pagePicture and not the view inside it.
void HogPreview::ShowPage(PreviewPage page, QWidget* widget, const QString& summary)
{
    Shown = page;
    infoLabel->setText(summary);
    previewPages->setCurrentWidget(widget);
}

// Callers cut the bytes to length beforehand; the 4096 that Decode asks for make 256 lines.
void HogPreview::ShowHex(const Bytes& head, const QString& summary)
{
    previewHex->setPlainText(HexDump(head));
    ShowPage(PreviewPage::Hex, previewHex, summary);
}

// Tries the forms from the most specific to the hex dump, which takes whatever no earlier test
// accepted. Each branch fills its widgets first and calls ShowPage last, so an entry that fails
// halfway never has its half-filled page brought up.
void HogPreview::Decode()
{
    if (!Entry) {
        ShowPage(PreviewPage::None, pageNone, {});
        return;
    }
    // Counted before anything is read, so entries that end on the problem page count too; the
    // blank page does not.
    ++Decoded;
    const HogEntry& e = *Entry;
    // As a named object the empty list lets the choice below bind a reference; a temporary there
    // would make it copy the whole song list.
    const SongList noSongs;
    const SongList& songs = Songs ? *Songs : noSongs;
    const ContentKind kind = ContentKindOfName(e.Name);
    const QString bytes = Count(e.Size) + QStringLiteral(" bytes");
    try {
        // Without the PIG's bitmaps, or above the size limit, a POG goes on to the tests below.
        // The limit is inclusive: an entry of exactly 33,554,432 bytes is still drawn.
        if (PigList && ExtensionUpper(e.Name) == ".POG" && e.Size <= MaxDrawnBytes) {
            ShowPog(e, HogEntryData(e, songs, ArchivePath));
            return;
        }
        if (IsDrawnKind(kind) && e.Size <= MaxDrawnBytes) {
            const Bytes content = HogEntryData(e, songs, ArchivePath);
            if (kind == ContentKind::Palette) {
                const PaletteFile palette = ReadPaletteFile(content, e.Name);
                previewPalette->SetColours(palette.Colours);
                // The label may still name a colour of the palette shown before.
                swatchLabel->clear();
                ShowPage(PreviewPage::Palette, pagePalette,
                         Name(e) + QStringLiteral(": palette of 256 colours and %1 fade tables").arg(palette.FadeTables));
                return;
            }
            const auto drawn = DrawEntry(e.Name, content);
            // Made once, on first use, and kept for later entries and previews.
            static const GamePaletteData fallback(FallbackPalette());
            const GamePaletteData& game = Game ? *Game : fallback;
            // The view marks the transparent colour itself, so the line below still names its colour.
            PictureMarks marks;
            marks.Transparent = drawn->TransparentColour;
            marks.ColourSteps = drawn->OwnPalette ? PictureMarks::Steps::Eight : PictureMarks::Steps::Six;
            marks.Backdrop = kind == ContentKind::Font ? PictureMarks::Ground::Dark : PictureMarks::Ground::Checkerboard;
            previewPicture->SetMarks(marks);
            // A picture with its own palette needs no table; one without is drawn in the game's
            // colours, or the fallback's while no game palette is set.
            previewPicture->SetImage(ImageOfPicture(drawn->Picture, drawn->OwnPalette ? nullptr : &game.RgbTable(), -1));
            ShowPage(PreviewPage::Picture, pagePicture, Name(e) + QStringLiteral(": ") + QString::fromStdString(drawn->Summary));
            return;
        }
        if (IsTextKind(kind)) {
            // Only the start is read, so a huge text costs no more than 1,048,576 bytes; the
            // summary still gives the entry's full size.
            const Bytes head = HogEntryHead(e, songs, ArchivePath, MaxTextBytes);
            const std::string text = kind == ContentKind::Briefing ? DecodeTxb(head) : std::string(head.begin(), head.end());
            previewText->setPlainText(FromDosText(text));
            QString summary = Name(e) + (kind == ContentKind::Briefing ? QStringLiteral(": encoded text, ")
                                                                          : QStringLiteral(": text, ")) + bytes;
            if (e.Size > MaxTextBytes)
                summary += QStringLiteral(" (the first %1 shown)").arg(Count(MaxTextBytes));
            ShowPage(PreviewPage::Text, previewText, summary);
            return;
        }
        // A song entry with no match in the song list leaves this null and is shown as hex
        // instead.
        const Music* song = kind == ContentKind::Song ? FindSongOfEntry(e, songs) : nullptr;
        if (song) {
            songLabel->setText(QStringLiteral("%1 song, %2").arg(song->IsMidiEntry() ? QStringLiteral("MIDI") : QStringLiteral("HMP"),
                                                               Minutes(song->LengthSeconds)));
            // Only the name and the Play button are set here; converting and opening the song
            // waits for PlayClicked.
            previewPlayer->setFileName(Name(e));
            previewPlayer->setEnabledButtons({MediaButton::Play});
            ShowPage(PreviewPage::Song, pageSong, Name(e) + QStringLiteral(": ") + bytes);
            return;
        }
        QString summary = Name(e) + QStringLiteral(": ") + bytes;
        if (e.Size > HexBytes)
            summary += QStringLiteral(", the first %1 shown").arg(Count(HexBytes));
        ShowHex(HogEntryHead(e, songs, ArchivePath, HexBytes), summary);
    } catch (const Error& error) {
        problemLabel->setText(QString::fromStdString(error.what()));
        ShowPage(PreviewPage::Problem, problemLabel, Name(e) + QStringLiteral(": cannot be shown"));
    } catch (const std::bad_alloc&) {
        problemLabel->setText(QStringLiteral("Not enough memory to show it."));
        ShowPage(PreviewPage::Problem, problemLabel, Name(e) + QStringLiteral(": cannot be shown"));
    }
}

// PigList must be set, which Decode checks before it calls. Errors thrown here are caught by
// Decode's handlers, as the call lies inside its try block.
void HogPreview::ShowPog(const HogEntry& e, const Bytes& content)
{
    const PogSheet sheet = DrawPogSheet(content, e.Name, *PigList);
    // Calling an empty std::function would throw, so without a finder an empty result stands in
    // and the palette choice below moves on.
    PogPalette found = FindPogPalette ? FindPogPalette(e) : PogPalette{};
    static const GamePaletteData fallback(FallbackPalette());
    // The level's palette comes first, then the game's, then the fallback. The reference may point
    // into found, which therefore has to live until the image is made.
    const GamePaletteData& palette = found.Palette ? *found.Palette : Game ? *Game : fallback;
    PictureMarks marks;
    marks.Transparent = 255; // between the bitmaps, and their own see-through pixels
    previewPicture->SetMarks(marks);
    previewPicture->SetImage(ImageOfPicture(sheet.Picture, &palette.RgbTable(), -1));
    QString summary = Name(e) + QStringLiteral(": ") + QString::fromStdString(CountText(sheet.Bitmaps, "bitmap", "bitmaps"));
    // With 40 bitmaps, 32 of them shown and 2 damaged, the summary goes on with " (the first 32
    // shown), 2 damaged".
    if (sheet.Shown < sheet.Bitmaps)
        summary += QStringLiteral(" (the first %1 shown)").arg(Count(sheet.Shown));
    if (sheet.Damaged)
        summary += QStringLiteral(", %1 damaged").arg(Count(sheet.Damaged));
    if (!found.Said.empty())
        summary += QStringLiteral(", ") + QString::fromStdString(found.Said);
    ShowPage(PreviewPage::Picture, pagePicture, summary);
}

void HogPreview::PlayClicked()
{
    // An open player already has its song, so a further click on Play must not load it again.
    if (previewPlayer->isOpen() || !Entry)
        return;
    const SongList noSongs;
    // Looked up anew from the copied entry, so no pointer into the song list has to be kept from
    // Decode until the click.
    const Music* song = FindSongOfEntry(*Entry, Songs ? *Songs : noSongs);
    if (!song)
        return;
    // The other buttons are enabled only when opening succeeds; otherwise Play stays the only one.
    if (previewPlayer->openImage(MusicAsMidiBytes(*song, ArchivePath), Name(*Entry)))
        previewPlayer->setEnabledButtons({MediaButton::Play, MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
}

} // namespace zev::editor
