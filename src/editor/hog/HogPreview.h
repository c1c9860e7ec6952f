#pragma once
// The HOG Manager's preview of the current entry: pictures with their own palette (or the game's),
// palettes as swatches, fonts as their glyph sheet, texts as text, songs with the media player, and
// anything else as the hex of its first bytes. An entry is read and decoded only once the list has
// come to rest on it, so moving through the list never waits for the rows it passes.
#include "core/hog/HogArchive.h"
#include "core/images/GamePaletteData.h"
#include "core/images/Texture.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;

namespace zev::editor {

class MediaPlayer;
class PaletteView;
class PictureView;

enum class PreviewPage { None, Picture, Palette, Text, Song, Hex, Problem };

// The palette a POG entry is shown in (the one of the level it belongs to, when that is found) and
// words saying which.
struct PogPalette {
    std::optional<GamePaletteData> Palette;
    std::string Said;
};
using PogPaletteFinder = std::function<PogPalette(const HogEntry& pog)>;

class HogPreview : public QWidget {
    Q_OBJECT
public:
    // How long the list must rest on a row before its entry is decoded.
    static constexpr int RestMs = 60;
    // Larger pictures and texts are not decoded (texts: only their start is shown).
    static constexpr std::size_t MaxDrawnBytes = 32u << 20;
    static constexpr std::size_t MaxTextBytes = 1u << 20;
    static constexpr std::size_t HexBytes = 4096;

    explicit HogPreview(QWidget* parent = nullptr);
    ~HogPreview() override;

    // Shows `entry` of the archive whose songs are `songs` and whose data lies in `archivePath`
    // (nullptr: nothing). The entry is copied, so it may change or go before the preview decodes it.
    void ShowEntry(const HogEntry* entry, const SongList* songs, const std::string& archivePath);
    // The colours of pictures that have none of their own (our fallback palette until it is set); the
    // palette must outlive the preview.
    void SetGamePalette(const GamePaletteData* palette) { Game = palette; }
    // How POG entries are drawn: the main PIG's bitmaps their numbers point at (nullptr: none loaded,
    // and POGs are shown as bytes) and the palette of each one's level. Both must outlive the preview.
    void SetPogDrawing(const TextureList* pigList, PogPaletteFinder finder)
    {
        PigList = pigList;
        FindPogPalette = std::move(finder);
    }
    // Decodes a waiting entry at once.
    void Flush();
    bool Waiting() const;

    PreviewPage Page() const { return Shown; }
    QString Summary() const;
    // How many entries were decoded since the preview was made.
    int DecodeCount() const { return Decoded; }
    void StopPlaying();

private:
    void Decode();
    void ShowPage(PreviewPage page, QWidget* widget, const QString& summary);
    void ShowHex(const Bytes& head, const QString& summary);
    void PlayClicked();
    void ShowPog(const HogEntry& e, const Bytes& content);

    std::optional<HogEntry> Entry;
    const SongList* Songs = nullptr;
    std::string ArchivePath;
    const GamePaletteData* Game = nullptr;
    const TextureList* PigList = nullptr;
    PogPaletteFinder FindPogPalette;
    PreviewPage Shown = PreviewPage::None;
    int Decoded = 0;

    QTimer* Rest = nullptr;
    QLabel* infoLabel = nullptr;
    QStackedWidget* previewPages = nullptr;
    QWidget* pageNone = nullptr;
    QWidget* pagePicture = nullptr;
    PictureView* previewPicture = nullptr;
    QWidget* pagePalette = nullptr;
    PaletteView* previewPalette = nullptr;
    QLabel* swatchLabel = nullptr;
    QPlainTextEdit* previewText = nullptr;
    QWidget* pageSong = nullptr;
    QLabel* songLabel = nullptr;
    MediaPlayer* previewPlayer = nullptr;
    QPlainTextEdit* previewHex = nullptr;
    QLabel* problemLabel = nullptr;
};

} // namespace zev::editor
