#pragma once
// Sound files ("DSND"): the directory of headers, writing a list out again, and the main pair.
#include "core/sounds/Sound.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zev {

class SafeFileWriter;

inline constexpr std::size_t SoundFileHeaderSize = 12;

struct SoundDirectory {
    std::int32_t Version = 0;
    SoundRecords Sounds;
    std::int64_t DataStart = 0; // 12 + 20n
};

// Parses the header table at the start of a sound file of `fileSize` bytes; `head` holds at least
// the first 12 + 20n bytes. Negative counts, tables that pass the end and samples that pass the end
// are FormatErrors naming `name`.
SoundDirectory ParseSoundDirectory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                    std::string_view name);
// Reads the directory of a sound file on disk (only its header table is read).
SoundDirectory ReadSoundDirectory(const std::string& path);

// The 11 kHz partner of a 22 kHz file: the path without its last two characters, then "11".
std::string SoundPartnerPath(std::string_view path22);

// Progress of a long write: Start(text, count), Set(position), End(). Any may be empty.
struct SoundProgress {
    std::function<void(const std::string&, int)> Start;
    std::function<void(int)> Set;
    std::function<void()> End;
};

// Writes `list` as a sound file at `target` (samples from memory or from `source`), in list order
// without gaps, then, once the file is in place, points every sound at it and releases its Data.
// Returns the new data start. On failure nothing in `list` has changed and `target` is untouched.
std::int64_t SaveSoundFile(SoundRecords& list, const SoundSource& source, const std::string& target,
                           const SoundProgress& progress = {});

// The pieces of SaveSoundFile, for writers that put several files in place together.
struct SoundFileLayout {
    Bytes Head;                          // signature, version, count and the header table
    std::vector<std::int32_t> NewOffsets; // of each sound in the new file
    std::int64_t DataStart = 0;
    std::uint64_t FileSize = 0;
};
// The new file's headers; FormatError naming `targetName` for a list that cannot be one file.
SoundFileLayout LayOutSoundFile(const SoundRecords& list, std::string_view targetName);
// Where the samples of the sound at a position come from when it holds no Data of its own.
using SoundSourceOf = std::function<const SoundSource&(std::size_t position)>;
// Writes the headers and samples into `out` (not committed); progress is set every tenth sound.
void WriteSoundFile(const SoundRecords& list, const SoundSourceOf& sourceOf, const SoundFileLayout& layout,
                    SafeFileWriter& out, const SoundProgress& progress = {});
// Once the file is in place: every sound points at it and releases its Data.
void AdoptSoundFile(SoundRecords& list, const SoundFileLayout& layout);

// The main sound pair, indexed by rate index 1 and 2 (element 0 is unused).
struct MainSounds {
    std::array<std::string, 3> SoundPath;
    std::array<SoundRecords, 3> SoundList;
    std::array<std::int64_t, 3> SoundDataStart{};
    bool SoundsChanged = false;
    std::string GameDir; // directory of the loaded pair, for the save dialogs

    bool PairLoaded = false; // false again after a load whose 11 kHz partner was missing
    // Not empty when the two lists do not hold the same sounds at the same positions: what says so.
    std::string PairMismatch;
    SoundSource Source(std::size_t rateIndex) const { return {SoundPath[rateIndex], SoundDataStart[rateIndex]}; }
};

enum class SoundLoadResult {
    NotSoundFile,   // the 22 kHz file failed IsSndFile (its diagnostics were shown); nothing changed
    PartnerMissing, // the 11 kHz file failed IsSndFile; lists unchanged, the pair counts as not loaded
    Loaded,
};

struct SoundLoad {
    SoundLoadResult Result = SoundLoadResult::NotSoundFile;
    std::string PartnerPath;
    std::string Warning; // "Sound file <path> missing!" for PartnerMissing, or the pair's mismatch
};

// Empty when both lists hold the same number of sounds with the same names position by position;
// else a message naming both files and the first position where they differ.
std::string SoundPairMismatch(const SoundRecords& list11, const SoundRecords& list22, const std::string& path11,
                              const std::string& path22);
// FormatError with that message unless the pair agrees; for everything that needs both rates.
void CheckSoundPair(const MainSounds& sounds);

// Loads the pair named by its 22 kHz member. Both files are read before either list is installed,
// so a read error leaves `sounds` as it was. A pair whose lists disagree is loaded (each list is
// right for its own file) with PairMismatch and Warning set; writers of the pair refuse it.
SoundLoad LoadMainSoundFiles(const std::string& fileName, MainSounds& sounds);

} // namespace zev
