/*
 * Builds a mission's pair of sound files from the stock sounds and puts them into a HOG archive.
 * The stock pair is copied, the patch and then the WAV files are applied to the copy, and the
 * result is written to a scratch folder and read back as bytes. Slots 1 and 2 of the sound lists
 * hold the two rates throughout, and a sound has the same position in both. Putting the pair into
 * the archive is a separate step that also reports the change in size.
 */
#include "core/hog/MissionSounds.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/hog/HogEditing.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundManagerLogic.h"
#include "core/sounds/SoundRebuild.h"
#include "core/sounds/SoundSet.h"
#include "core/sounds/Wav.h"

#include <filesystem>

namespace zev {

namespace {

// Names are compared with regard to case. The patch loop calls this just for the exception, the
// WAV loop for the position too.
std::size_t StockPosition(const MainSounds& sounds, const std::string& name)
{
    const SoundRecords& list = sounds.SoundList[2];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->Name == name)
            return i;
    throw FormatError(name + ": the stock sounds hold no sound of this name, and a mission's sound files "
                             "can only replace sounds, never add them");
}

// Every sound as a copy with its samples in memory, so the copies can be written anywhere.
MainSounds CopyOf(const MainSounds& stock)
{
    SoundSet set;
    // The casts are needed because a SoundSet holds non-const lists; this one serves as the source
    // of a copy. Slot 0 has no list.
    set.List = {nullptr, const_cast<SoundRecords*>(&stock.SoundList[1]), const_cast<SoundRecords*>(&stock.SoundList[2])};
    set.Source = {SoundSource{}, stock.Source(1), stock.Source(2)};
    // Selects the positions 0, 1, 2 and so on, so the copy keeps the stock order.
    std::vector<std::size_t> all(stock.SoundList[2].size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    SoundClip clip = CopySoundPairs(set, all);
    MainSounds copy;
    copy.SoundList[1] = std::move(clip.List11);
    copy.SoundList[2] = std::move(clip.List22);
    copy.PairLoaded = true;
    return copy;
}

// Owns a new folder and removes it with its contents on destruction, also when an exception
// passes. It cannot be copied, as two owners would remove the same folder.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent)
    {
        for (int attempt = 0;; ++attempt) {
            Path = JoinPath(parent, ".zev-mission-sounds-" + std::to_string(platform::ProcessId()) + "-" + std::to_string(attempt));
            std::error_code ec;
            // A folder that already exists gives false without an error, so the next number is
            // tried: "-0", then "-1". A real error ends the search at once.
            if (std::filesystem::create_directory(Path, ec))
                return;
            if (ec || attempt > 100)
                ThrowIo(parent, "a scratch folder cannot be made there: " + ec.message());
        }
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path;
};

} // namespace

MissionSoundPair BuildMissionSoundPair(const MainSounds& stock, const MissionSoundChanges& changes,
                                       const std::string& scratchDir)
{
    CheckSoundPair(stock);
    MissionSoundPair result;
    MainSounds pair = CopyOf(stock);
    SoundSet set;
    // The set points into `pair`, so edits made through it change the copy that is rebuilt below.
    set.List = {nullptr, &pair.SoundList[1], &pair.SoundList[2]};
    if (changes.Patch) {
        const PatchDocument& patch = *changes.Patch;
        // All patch names are checked before anything is pasted, so an unknown one cannot add a
        // sound.
        for (const auto& s : patch.PatchSounds[2]) {
            StockPosition(stock, s->Name);
            result.Replaced.push_back(s->Name);
        }
        SoundSet patchSet = const_cast<PatchDocument&>(patch).SoundLists();
        std::vector<std::size_t> all(patch.PatchSounds[2].size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        SoundClip clip = CopySoundPairs(patchSet, all);
        PasteSoundPairs(set, clip.List11, clip.List22);
    }
    // Runs after the patch, so a WAV wins over a patch sound of the same name, which is then
    // listed twice in Replaced. The position found in the stock list is used on the copy, so both
    // must stay in the same order.
    for (const auto& [name, wav] : changes.Wavs) {
        ReplaceSoundFromWav(set, StockPosition(stock, name), wav);
        result.Replaced.push_back(name);
    }
    ScratchFolder scratch(scratchDir);
    const std::string target22 = JoinPath(scratch.Path, std::string(MissionSound22Name));
    // Both paths must point into the scratch folder before the rebuild; the files are read back
    // before `scratch` goes out of scope and deletes them.
    pair.SoundPath[1] = JoinPath(scratch.Path, std::string(MissionSound11Name));
    pair.SoundPath[2] = target22;
    RebuildMainSounds(pair, target22);
    result.Sounds11 = ReadWholeFile(pair.SoundPath[1]);
    result.Sounds22 = ReadWholeFile(pair.SoundPath[2]);
    return result;
}

std::int64_t MissionSoundsGrowth(const HogArchive& archive, const MissionSoundPair& pair)
{
    // Entry headers count on both sides: replacing a pair of 5000 data bytes by one of 4200 gives
    // -800, while a first pair adds its data plus two headers.
    std::int64_t before = 0;
    for (const auto& e : archive.Entries)
        if (EqualsNoCase(e->Name, MissionSound11Name) || EqualsNoCase(e->Name, MissionSound22Name))
            before += static_cast<std::int64_t>(e->Size) + static_cast<std::int64_t>(HogEntryHeaderSize);
    const auto added = static_cast<std::int64_t>(pair.Sounds11.size() + pair.Sounds22.size() + 2 * HogEntryHeaderSize);
    return added - before;
}

std::int64_t PutMissionSounds(HogArchive& archive, MissionSoundPair pair)
{
    // Measured first, because the puts replace the old entries and the moves empty the pair.
    const std::int64_t grown = MissionSoundsGrowth(archive, pair);
    PutHogEntryData(archive, MissionSound11Name, std::move(pair.Sounds11));
    PutHogEntryData(archive, MissionSound22Name, std::move(pair.Sounds22));
    return grown;
}

} // namespace zev
