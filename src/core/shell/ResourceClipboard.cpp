/*
 * Holds copies of textures, sounds or songs, one kind at a time, and hands out new copies of them.
 * Each copy method empties the clipboard first and sets ClipKind last; a paste method for another
 * kind returns an empty result. Sounds fill a second list, ClipList22, in step with ClipList.
 */
#include "core/shell/ResourceClipboard.h"

namespace zev {

void TResourceClipboard::Clear()
{
    ClipList.clear();
    ClipKind = ClipNone;
    ClipList22.clear();
}

void TResourceClipboard::CopyImages(std::span<const TTexture* const> selected, const BitmapSource& from)
{
    // Comes before the test for an empty selection, so copying nothing still empties the
    // clipboard.
    Clear();
    if (selected.empty())
        return;
    // Gathered in a local list first: if a copy throws, the clipboard stays empty instead of half
    // filled.
    std::vector<TClipItem> copies;
    copies.reserve(selected.size());
    for (const TTexture* t : selected)
        copies.emplace_back(TTexture::CreateCopy(*t, from));
    ClipList = std::move(copies);
    ClipKind = ClipImages;
}

void TResourceClipboard::CopySounds(std::span<const std::pair<const TSound*, const TSound*>> selected,
                                    const TSoundSource& from11, const TSoundSource& from22)
{
    Clear();
    if (selected.empty())
        return;
    std::vector<TClipItem> copies;
    TSoundList copies22;
    copies.reserve(selected.size());
    copies22.reserve(selected.size());
    // Both sounds of a pair are added in the same step, so index i means the same pair in both
    // lists, which PasteSounds relies on. Both pointers are dereferenced, so neither may be null.
    for (const auto& [s11, s22] : selected) {
        copies.emplace_back(TSound::CreateCopy(*s11, from11));
        copies22.push_back(TSound::CreateCopy(*s22, from22));
    }
    ClipList = std::move(copies);
    ClipList22 = std::move(copies22);
    ClipKind = ClipSounds;
}

void TResourceClipboard::CopySongs(std::span<const TMusic* const> selected, const std::string& archivePath)
{
    Clear();
    if (selected.empty())
        return;
    std::vector<TClipItem> copies;
    copies.reserve(selected.size());
    for (const TMusic* m : selected)
        copies.emplace_back(TMusic::CreateCopy(*m, archivePath));
    ClipList = std::move(copies);
    ClipKind = ClipMusic;
}

TextureList TResourceClipboard::PasteImages() const
{
    TextureList out;
    // Also protects the std::get below, which throws when an item holds another type.
    if (ClipKind != ClipImages)
        return out;
    // The copies own their data, so no file is needed to copy them again.
    const BitmapSource none;
    // Copies are handed out and the originals stay, so the same content can be pasted repeatedly.
    for (const TClipItem& item : ClipList)
        out.push_back(TTexture::CreateCopy(*std::get<std::unique_ptr<TTexture>>(item), none));
    return out;
}

std::pair<TSoundList, TSoundList> TResourceClipboard::PasteSounds() const
{
    std::pair<TSoundList, TSoundList> out;
    if (ClipKind != ClipSounds)
        return out;
    const TSoundSource none;
    for (std::size_t i = 0; i < ClipList.size(); ++i) {
        out.first.push_back(TSound::CreateCopy(*std::get<std::unique_ptr<TSound>>(ClipList[i]), none));
        out.second.push_back(TSound::CreateCopy(*ClipList22[i], none));
    }
    return out;
}

SongCopies TResourceClipboard::PasteSongs() const
{
    SongCopies out;
    if (ClipKind != ClipMusic)
        return out;
    for (const TClipItem& item : ClipList)
        out.push_back(TMusic::CreateCopy(*std::get<std::unique_ptr<TMusic>>(item), std::string()));
    return out;
}

TResourceClipboard& ResourceClipboard()
{
    // Created on the first call and shared by all callers from then on.
    static TResourceClipboard clipboard;
    return clipboard;
}

void ClearResourceClipboard() { ResourceClipboard().Clear(); }

} // namespace zev
