#include "editor/hog/HogPreview.h"

#include "core/base/Error.h"
#include "core/content/EntryPicture.h"
#include "core/content/PaletteFile.h"
#include "core/content/TxbText.h"
#include "core/hog/HogEditing.h"
#include "core/music/HmpToMidi.h"
#include "editor/hog/DosText.h"
#include "editor/hog/PaletteView.h"
#include "editor/hog/PictureView.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/MediaPlayer.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

QString Name(const HogEntry& e) { return QString::fromStdString(e.Name); }

QString Count(std::uint64_t n) { return QString::fromStdString(GroupDigits(n)); }

QString Minutes(std::uint32_t seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// "00000010  44 48 46 …  DHF…": sixteen bytes a line, printable ASCII beside them.
QString HexDump(const Bytes& bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size() / 16 + 1) * 80);
    for (std::size_t line = 0; line < bytes.size(); line += 16) {
        out += QStringLiteral("%1 ").arg(line, 8, 16, QLatin1Char('0'));
        QString text;
        for (std::size_t i = line; i < line + 16; ++i) {
            if (i < bytes.size()) {
                out += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0'));
                text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? QChar(bytes[i]) : QChar(u'.');
            } else {
                out += QStringLiteral("   ");
            }
        }
        out += QStringLiteral("  ") + text + QLatin1Char('\n');
    }
    return out;
}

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
    lblPreviewInfo = new QLabel(this);
    lblPreviewInfo->setObjectName(QStringLiteral("lblPreviewInfo"));
    lblPreviewInfo->setWordWrap(true);
    lblPreviewInfo->setTextFormat(Qt::PlainText);
    layout->addWidget(lblPreviewInfo);
    stackPreview = new QStackedWidget(this);
    stackPreview->setObjectName(QStringLiteral("stackPreview"));
    layout->addWidget(stackPreview, 1);

    pageNone = new QWidget(stackPreview);
    stackPreview->addWidget(pageNone);

    pagePicture = new QWidget(stackPreview);
    pagePicture->setObjectName(QStringLiteral("pagePicture"));
    auto* pictureLayout = new QVBoxLayout(pagePicture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    scrollPicture = new QScrollArea(pagePicture);
    scrollPicture->setWidgetResizable(true);
    previewPicture = new PictureView(scrollPicture);
    previewPicture->setObjectName(QStringLiteral("previewPicture"));
    scrollPicture->setWidget(previewPicture);
    pictureLayout->addWidget(scrollPicture, 1);
    chkFit = new QCheckBox(QStringLiteral("&Fit to the pane"), pagePicture);
    chkFit->setObjectName(QStringLiteral("chkFit"));
    chkFit->setChecked(true);
    pictureLayout->addWidget(chkFit);
    connect(chkFit, &QCheckBox::toggled, this, [this](bool fit) { previewPicture->SetFit(fit); });
    stackPreview->addWidget(pagePicture);

    pagePalette = new QWidget(stackPreview);
    pagePalette->setObjectName(QStringLiteral("pagePalette"));
    auto* paletteLayout = new QVBoxLayout(pagePalette);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    previewPalette = new PaletteView(pagePalette);
    previewPalette->setObjectName(QStringLiteral("previewPalette"));
    paletteLayout->addWidget(previewPalette, 1);
    lblSwatch = new QLabel(pagePalette);
    lblSwatch->setObjectName(QStringLiteral("lblSwatch"));
    paletteLayout->addWidget(lblSwatch);
    connect(previewPalette, &PaletteView::hovered, this, [this](int index) {
        if (index < 0) {
            lblSwatch->clear();
            return;
        }
        const auto& c = previewPalette->Colours();
        const auto k = static_cast<std::size_t>(3 * index);
        lblSwatch->setText(QStringLiteral("Colour %1: red %2, green %3, blue %4 (of 63)")
                               .arg(index)
                               .arg(c[k])
                               .arg(c[k + 1])
                               .arg(c[k + 2]));
    });
    stackPreview->addWidget(pagePalette);

    previewText = ReadOnlyText("previewText", stackPreview);
    previewText->setLineWrapMode(QPlainTextEdit::NoWrap); // lines as the game lays them out
    stackPreview->addWidget(previewText);

    pageSong = new QWidget(stackPreview);
    pageSong->setObjectName(QStringLiteral("pageSong"));
    auto* songLayout = new QVBoxLayout(pageSong);
    lblSong = new QLabel(pageSong);
    lblSong->setObjectName(QStringLiteral("lblSong"));
    songLayout->addWidget(lblSong);
    previewPlayer = new MediaPlayer(pageSong);
    previewPlayer->setObjectName(QStringLiteral("previewPlayer"));
    previewPlayer->setDeviceType(MediaDevice::Sequencer);
    songLayout->addWidget(previewPlayer, 0, Qt::AlignLeft);
    songLayout->addStretch(1);
    connect(previewPlayer, &MediaPlayer::clicked, this, [this](MediaButton button) {
        if (button == MediaButton::Play)
            RunGuarded([this] { PlayClicked(); });
    });
    connect(previewPlayer, &MediaPlayer::notify, this, [this] {
        previewPlayer->stop();
        previewPlayer->setEnabledButtons({MediaButton::Play});
    });
    stackPreview->addWidget(pageSong);

    previewHex = ReadOnlyText("previewHex", stackPreview);
    previewHex->setLineWrapMode(QPlainTextEdit::NoWrap);
    stackPreview->addWidget(previewHex);

    lblPreviewProblem = new QLabel(stackPreview);
    lblPreviewProblem->setObjectName(QStringLiteral("lblPreviewProblem"));
    lblPreviewProblem->setWordWrap(true);
    lblPreviewProblem->setTextFormat(Qt::PlainText);
    lblPreviewProblem->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    stackPreview->addWidget(lblPreviewProblem);

    Rest = new QTimer(this);
    Rest->setSingleShot(true);
    Rest->setInterval(RestMs);
    connect(Rest, &QTimer::timeout, this, [this] { Decode(); });
}

HogPreview::~HogPreview() = default;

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
        Rest->stop();
        Decode();
    }
}

bool HogPreview::Waiting() const { return Rest->isActive(); }

QString HogPreview::Summary() const { return lblPreviewInfo->text(); }

void HogPreview::StopPlaying()
{
    if (previewPlayer->isOpen())
        previewPlayer->close();
}

void HogPreview::ShowPage(PreviewPage page, QWidget* widget, const QString& summary)
{
    Shown = page;
    lblPreviewInfo->setText(summary);
    stackPreview->setCurrentWidget(widget);
}

void HogPreview::ShowHex(const Bytes& head, const QString& summary)
{
    previewHex->setPlainText(HexDump(head));
    ShowPage(PreviewPage::Hex, previewHex, summary);
}

void HogPreview::Decode()
{
    if (!Entry) {
        ShowPage(PreviewPage::None, pageNone, {});
        return;
    }
    ++Decoded;
    const HogEntry& e = *Entry;
    const SongList noSongs;
    const SongList& songs = Songs ? *Songs : noSongs;
    const ContentKind kind = ContentKindOfName(e.Name);
    const QString bytes = Count(e.Size) + QStringLiteral(" bytes");
    try {
        if (IsDrawnKind(kind) && e.Size <= MaxDrawnBytes) {
            const Bytes content = HogEntryData(e, songs, ArchivePath);
            if (kind == ContentKind::Palette) {
                const PaletteFile palette = ReadPaletteFile(content, e.Name);
                previewPalette->SetColours(palette.Colours);
                lblSwatch->clear();
                ShowPage(PreviewPage::Palette, pagePalette,
                         Name(e) + QStringLiteral(": palette of 256 colours and %1 fade tables").arg(palette.FadeTables));
                return;
            }
            const auto drawn = DrawEntry(e.Name, content);
            static const GamePaletteData fallback(FallbackPalette());
            const GamePaletteData& game = Game ? *Game : fallback;
            previewPicture->SetImage(
                ImageOfPicture(drawn->Picture, drawn->OwnPalette ? nullptr : &game.RgbTable(), drawn->TransparentColour),
                kind == ContentKind::Font ? PictureView::BackdropStyle::Dark : PictureView::BackdropStyle::Checkerboard);
            ShowPage(PreviewPage::Picture, pagePicture, Name(e) + QStringLiteral(": ") + QString::fromStdString(drawn->Summary));
            return;
        }
        if (IsTextKind(kind)) {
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
        const Music* song = kind == ContentKind::Song ? FindSongOfEntry(e, songs) : nullptr;
        if (song) {
            lblSong->setText(QStringLiteral("%1 song, %2").arg(song->IsMidiEntry() ? QStringLiteral("MIDI") : QStringLiteral("HMP"),
                                                               Minutes(song->LengthSeconds)));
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
        lblPreviewProblem->setText(QString::fromStdString(error.what()));
        ShowPage(PreviewPage::Problem, lblPreviewProblem, Name(e) + QStringLiteral(": cannot be shown"));
    } catch (const std::bad_alloc&) {
        lblPreviewProblem->setText(QStringLiteral("Not enough memory to show it."));
        ShowPage(PreviewPage::Problem, lblPreviewProblem, Name(e) + QStringLiteral(": cannot be shown"));
    }
}

void HogPreview::PlayClicked()
{
    if (previewPlayer->isOpen() || !Entry)
        return;
    const SongList noSongs;
    const Music* song = FindSongOfEntry(*Entry, Songs ? *Songs : noSongs);
    if (!song)
        return;
    if (previewPlayer->openImage(MusicAsMidiBytes(*song, ArchivePath), Name(*Entry)))
        previewPlayer->setEnabledButtons({MediaButton::Play, MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
}

} // namespace zev::editor
