#pragma once
// What the Sound Manager window shows and does, without the window: row texts, durations, the
// categories of its "Show:" group, hoard pairs, and Copy, Paste and Delete of sound pairs.
#include "core/base/ListChanges.h"
#include "core/sounds/SoundSet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

struct SoundCategory {
    const char* Caption; // "&Weapons"
    char Letter;         // group letter from the description data; 0 for the hoard item
    bool Hoard;
};
inline constexpr int SoundCategoryCount = 7;
inline constexpr int HoardCategoryIndex = 5;
inline constexpr int DoorsCategoryIndex = 4;
const std::array<SoundCategory, SoundCategoryCount>& SoundCategories();
// The item after the categories that shows every sound of the list.
inline constexpr int AllSoundsIndex = SoundCategoryCount;

// Tab stops of the sound list, in dialog units.
inline constexpr std::array<int, 4> SoundListTabStops = {128, 160, 200, 248};

// Duration to the hundredth of a second, halves to even, in the program's one form of times:
// 11025 bytes at 11025 Hz give "0:01.00", 123.45 s "2:03.45".
std::string FormatSoundLength(std::int64_t length, int rate);
// description TAB length TAB name TAB ("R" when the sound carries Data).
std::string SoundRowText(const Sound& sound, int rateIndex, std::string_view description);
// The position of the Sound Manager's player, in the same form as the lengths (the Music
// Manager's leaves out the hundredths): 1234 ms gives "0:01.23".
std::string FormatSoundPlayTime(std::int64_t milliseconds);

// Positions in `list` of the sounds of a (non-hoard) category, or of all for AllSoundsIndex, in list order; `groupOf` gives a
// sound's group letter from the description data.
std::vector<std::size_t> SoundsInCategory(const SoundRecords& list, int categoryIndex,
                                          const std::function<char(const Sound&)>& groupOf);
// Entries of the hoard list shown at rate index k: 2i + k - 1 for every complete pair i.
std::vector<std::size_t> HoardEntriesForRate(std::size_t hoardCount, int rateIndex);

// Position of a sound (by identity) in a list.
std::optional<std::size_t> FindSoundPosition(const SoundRecords& list, const Sound* sound);

// The clipboard's sound lists: entry i of List11 and List22 is one sound at the two rates.
struct SoundClip {
    SoundRecords List11; // ClipList
    SoundRecords List22; // ClipList22
};

// Deep copies of the pairs at `positions` (both rates always together), samples in memory.
SoundClip CopySoundPairs(const SoundSet& set, const std::vector<std::size_t>& positions);
// Each clipboard pair replaces the sound of the same name in place (same position in its list) or,
// for a new name, is appended to both lists. The clipboard keeps its own copies.
void PasteSoundPairs(SoundSet& set, const SoundRecords& clip11, const SoundRecords& clip22);
// Removes the pairs at `positions` from both lists.
void DeleteSoundPairs(SoundSet& set, std::vector<std::size_t> positions);
// The same two, each change made through `changes`, which keeps the records taken out.
void PasteSoundPairs(SoundSet& set, const SoundRecords& clip11, const SoundRecords& clip22,
                     ListChanges<SoundRecords>& changes);
void DeleteSoundPairs(SoundSet& set, std::vector<std::size_t> positions, ListChanges<SoundRecords>& changes);

} // namespace zev
