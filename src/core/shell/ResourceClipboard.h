#pragma once
// The editor's own clipboard for resources: complete copies of bitmaps, sounds (with their 22 kHz
// partners) or songs, each owning its data, so a paste never depends on the file the resources came
// from and the same content can be pasted any number of times. The system clipboard is never used.
//
//   ResourceClipboard().CopyImages(selected, pig.Source());                 // a manager's Copy
//   if (ResourceClipboard().CanPaste(ClipImages))
//       for (auto& copy : ResourceClipboard().PasteImages()) ...             // a window's Paste
#include "core/hog/HogArchive.h"
#include "core/images/Texture.h"
#include "core/sounds/Sound.h"

#include <memory>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace zev {

// ClipKind: what the clipboard holds.
inline constexpr char ClipNone = ' ';
inline constexpr char ClipImages = 'I';
inline constexpr char ClipSounds = 'S';
inline constexpr char ClipMusic = 'M';

using ClipItem = std::variant<std::unique_ptr<Texture>, std::unique_ptr<Sound>, std::unique_ptr<Music>>;

class CopiedResources {
public:
    // In selection order: Texture, Music, or the 11 kHz Sound copies.
    std::vector<ClipItem> ClipList;
    // For sounds only: the 22 kHz copy of each sound, at the same index as its 11 kHz copy.
    SoundRecords ClipList22;
    char ClipKind = ClipNone;

    // Destroys every copy; the kind becomes blank.
    void Clear();
    bool Empty() const { return ClipList.empty(); }
    std::size_t Count() const { return ClipList.size(); }
    // Whether a window that accepts `kind` may paste now.
    bool CanPaste(char kind) const { return !ClipList.empty() && ClipKind == kind; }

    // Each Copy first clears the clipboard, always, even with nothing selected; with nothing
    // selected it stays empty. The copies read their data from the given file (or take the
    // pending replacement). Should reading fail, the clipboard is left empty.
    void CopyImages(std::span<const Texture* const> selected, const BitmapSource& from);
    // Pairs at the same list position: the 11 kHz sound and its 22 kHz partner.
    void CopySounds(std::span<const std::pair<const Sound*, const Sound*>> selected, const SoundSource& from11,
                    const SoundSource& from22);
    void CopySongs(std::span<const Music* const> selected, const std::string& archivePath);

    // Fresh deep copies of the content for a Paste; the clipboard keeps its own. Empty when the
    // clipboard holds another kind.
    TextureList PasteImages() const;
    std::pair<SoundRecords, SoundRecords> PasteSounds() const; // 11 kHz, 22 kHz
    SongCopies PasteSongs() const;
};

// The clipboard of the running program: empty at start, cleared for good at exit.
CopiedResources& ResourceClipboard();
void ClearResourceClipboard();

} // namespace zev
