/*
 * Holds the list logic of the Sound Manager: it formats row texts and times, picks the positions
 * that a category shows, and copies, pastes and deletes sounds as pairs. Positions are the common
 * currency: the selection functions return them and the pair functions take them. Copy and Delete
 * pass each one through CheckPosition, which makes sure that both lists hold the same name there
 * before either is used.
 */
#include "core/sounds/SoundManagerLogic.h"

#include "core/base/TextFunctions.h"

#include <algorithm>

namespace zev {

const std::array<SoundCategory, SoundCategoryCount>& SoundCategories()
{
    // The order matters: DoorsCategoryIndex and HoardCategoryIndex are positions in this table,
    // and AllSoundsIndex is the one just after its end.
    static const std::array<SoundCategory, SoundCategoryCount> table = {{
        {"&Weapons", 'W', false},
        {"E&nemies", 'E', false},
        {"&Voices", 'V', false},
        {"E&ffects", 'F', false},
        {"D&oors", 'D', false},
        {"&Hoard mode", 0, true},
        {"O&ther", '?', false},
    }};
    return table;
}

std::string FormatSoundLength(std::int64_t length, int rate)
{
    if (length < 0)
        length = 0;
    // Hundredths of a second, rounded halves to even, in integers so nothing drifts.
    const std::int64_t scaled = length * 100;
    // 100 bytes at 11025 Hz give 10000 / 11025 = 0 with a rest of 10000; twice that exceeds the
    // rate, so the result is one hundredth. The rate must not be zero.
    std::int64_t d = scaled / rate;
    const std::int64_t rest = scaled % rate;
    if (rest * 2 > rate || (rest * 2 == rate && (d & 1) != 0))
        ++d;
    return FormatTime(static_cast<std::uint64_t>(d), TimeDigits::Hundredths);
}

std::string SoundRowText(const Sound& sound, int rateIndex, std::string_view description)
{
    std::string row(description);
    row += '\t';
    row += FormatSoundLength(sound.Length, SoundRateOf(rateIndex));
    row += '\t';
    row += sound.Name;
    row += '\t';
    if (sound.HasData())
        row += 'R';
    return row;
}

std::string FormatSoundPlayTime(std::int64_t milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    // Cuts to whole hundredths where FormatSoundLength rounds: 1239 ms becomes 123 hundredths.
    return FormatTime(static_cast<std::uint64_t>(milliseconds / 10), TimeDigits::Hundredths);
}

std::vector<std::size_t> SoundsInCategory(const SoundRecords& list, int categoryIndex,
                                          const std::function<char(const Sound&)>& groupOf)
{
    std::vector<std::size_t> out;
    if (categoryIndex == AllSoundsIndex) {
        for (std::size_t i = 0; i < list.size(); ++i)
            out.push_back(i);
        return out;
    }
    if (categoryIndex < 0 || categoryIndex >= SoundCategoryCount)
        return out;
    const auto& cat = SoundCategories()[static_cast<std::size_t>(categoryIndex)];
    // Hoard entries are not chosen by group letter; HoardEntriesForRate gives their positions.
    if (cat.Hoard)
        return out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (groupOf(*list[i]) == cat.Letter)
            out.push_back(i);
    return out;
}

std::vector<std::size_t> HoardEntriesForRate(std::size_t hoardCount, int rateIndex)
{
    std::vector<std::size_t> out;
    // With five entries, rate index 1 gives 0 and 2, rate index 2 gives 1 and 3; the fifth has no
    // partner and is left out.
    for (std::size_t i = 0; i < hoardCount / 2; ++i)
        out.push_back(2 * i + static_cast<std::size_t>(rateIndex) - 1);
    return out;
}

std::optional<std::size_t> FindSoundPosition(const SoundRecords& list, const Sound* sound)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == sound)
            return i;
    return std::nullopt;
}

SoundClip CopySoundPairs(const SoundSet& set, const std::vector<std::size_t>& positions)
{
    SoundClip clip;
    for (auto i : positions) {
        set.CheckPosition(i);
        clip.List11.push_back(Sound::CreateCopy(*(*set.List[1])[i], set.Source[1]));
        clip.List22.push_back(Sound::CreateCopy(*(*set.List[2])[i], set.Source[2]));
    }
    return clip;
}

void PasteSoundPairs(SoundSet& set, const SoundRecords& clip11, const SoundRecords& clip22)
{
    ListChanges<SoundRecords> changes;
    PasteSoundPairs(set, clip11, clip22, changes);
}

void PasteSoundPairs(SoundSet& set, const SoundRecords& clip11, const SoundRecords& clip22,
                     ListChanges<SoundRecords>& changes)
{
    // Entries of the longer list that have no partner are ignored.
    const std::size_t n = std::min(clip11.size(), clip22.size());
    // All copies first: a failure leaves both lists as they were.
    std::array<SoundRecords, 3> copies;
    for (std::size_t i = 0; i < n; ++i) {
        copies[1].push_back(Sound::CreateCopy(*clip11[i], SoundSource{}));
        copies[2].push_back(Sound::CreateCopy(*clip22[i], SoundSource{}));
    }
    for (int k = 1; k <= 2; ++k) {
        SoundRecords& list = *set.List[static_cast<std::size_t>(k)];
        for (auto& copy : copies[static_cast<std::size_t>(k)]) {
            // Each list is searched on its own, so a pair lands at one position only if the lists
            // are parallel and both halves of the clipboard entry carry the same name.
            auto same = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->Name == copy->Name; });
            if (same != list.end())
                changes.Put(list, static_cast<std::size_t>(same - list.begin()), std::move(copy));
            else
                changes.Append(list, std::move(copy));
        }
    }
}

void DeleteSoundPairs(SoundSet& set, std::vector<std::size_t> positions)
{
    ListChanges<SoundRecords> changes;
    DeleteSoundPairs(set, std::move(positions), changes);
}

void DeleteSoundPairs(SoundSet& set, std::vector<std::size_t> positions, ListChanges<SoundRecords>& changes)
{
    // Without this a position given twice would be removed twice, and the second removal would
    // take the sound that had moved into its place. All positions are then checked before the
    // first removal.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (auto i : positions)
        set.CheckPosition(i);
    // Goes from the highest position down, so that a removal does not shift those still to come:
    // for 1 and 3, removing 3 first leaves 1 valid.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        changes.Remove(*set.List[1], *it);
        changes.Remove(*set.List[2], *it);
    }
}

} // namespace zev
