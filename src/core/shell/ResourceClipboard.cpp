/*
 * Keeps copies of the images, sounds or songs last copied, one kind at a time, and hands out
 * further copies on paste. A copy call empties the clipboard, builds the new items aside and sets
 * the kind last; the paste calls look at that kind before they touch the items. Sounds come in
 * pairs held in two lists, matched by index.
 */
#include "core/shell/ResourceClipboard.h"

namespace zev {

void CopiedResources::Clear()
{
    ClipList.clear();
    ClipKind = ClipNone;
    ClipList22.clear();
}

void CopiedResources::CopyImages(std::span<const Texture* const> selected, const BitmapSource& from)
{
    Clear();
    if (selected.empty())
        return;
    // Built aside, so an exception while copying leaves the clipboard empty rather than half
    // filled.
    std::vector<ClipItem> copies;
    copies.reserve(selected.size());
    for (const Texture* t : selected)
        copies.emplace_back(Texture::CreateCopy(*t, from));
    ClipList = std::move(copies);
    ClipKind = ClipImages;
}

void CopiedResources::CopySounds(std::span<const std::pair<const Sound*, const Sound*>> selected,
                                    const SoundSource& from11, const SoundSource& from22)
{
    Clear();
    if (selected.empty())
        return;
    std::vector<ClipItem> copies;
    SoundRecords copies22;
    copies.reserve(selected.size());
    copies22.reserve(selected.size());
    // One pass fills both lists, so index i in either belongs to the same pair; PasteSounds relies
    // on it.
    for (const auto& [s11, s22] : selected) {
        copies.emplace_back(Sound::CreateCopy(*s11, from11));
        copies22.push_back(Sound::CreateCopy(*s22, from22));
    }
    ClipList = std::move(copies);
    ClipList22 = std::move(copies22);
    ClipKind = ClipSounds;
}

void CopiedResources::CopySongs(std::span<const Music* const> selected, const std::string& archivePath)
{
    Clear();
    if (selected.empty())
        return;
    std::vector<ClipItem> copies;
    copies.reserve(selected.size());
    for (const Music* m : selected)
        copies.emplace_back(Music::CreateCopy(*m, archivePath));
    ClipList = std::move(copies);
    ClipKind = ClipMusic;
}

TextureList CopiedResources::PasteImages() const
{
    TextureList out;
    // Another kind gives an empty list. Past this test the items hold Texture pointers, which
    // std::get needs: it throws on another type.
    if (ClipKind != ClipImages)
        return out;
    // The copies own their data, so no file is needed to copy them again.
    const BitmapSource none;
    for (const ClipItem& item : ClipList)
        out.push_back(Texture::CreateCopy(*std::get<std::unique_ptr<Texture>>(item), none));
    return out;
}

std::pair<SoundRecords, SoundRecords> CopiedResources::PasteSounds() const
{
    std::pair<SoundRecords, SoundRecords> out;
    if (ClipKind != ClipSounds)
        return out;
    const SoundSource none;
    for (std::size_t i = 0; i < ClipList.size(); ++i) {
        out.first.push_back(Sound::CreateCopy(*std::get<std::unique_ptr<Sound>>(ClipList[i]), none));
        out.second.push_back(Sound::CreateCopy(*ClipList22[i], none));
    }
    return out;
}

SongCopies CopiedResources::PasteSongs() const
{
    SongCopies out;
    if (ClipKind != ClipMusic)
        return out;
    // The clipboard keeps its own items, so the same songs can be pasted again.
    for (const ClipItem& item : ClipList)
        out.push_back(Music::CreateCopy(*std::get<std::unique_ptr<Music>>(item), std::string()));
    return out;
}

CopiedResources& ResourceClipboard()
{
    static CopiedResources clipboard;
    return clipboard;
}

void ClearResourceClipboard() { ResourceClipboard().Clear(); }

} // namespace zev
