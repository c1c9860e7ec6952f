// `zevtool mission sounds ...`: the mission's own sound pair, put into its HOG.
#include "tool/Commands.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/hog/HogArchive.h"
#include "core/hog/MissionSounds.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"
#include "core/sounds/Wav.h"
#include "tool/ToolMessages.h"

#include <iostream>

namespace zev::tool {

namespace {

// Divides the magnitude and puts the sign back afterwards. Part of a KiB is dropped: 1535 gives "1
// KiB" and -2048 gives "-2 KiB".
std::string FormatKiB(std::int64_t bytes)
{
    const std::int64_t kib = (bytes < 0 ? -bytes : bytes) / 1024;
    return (bytes < 0 ? "-" : "") + std::to_string(kib) + " KiB";
}

} // namespace

// All inputs are checked and the new sound pair is built before the mission's HOG is read for
// changing, so a bad patch, WAV or stock file ends the run with the HOG untouched.
int CmdMissionSounds(const Args& args)
{
    const ParsedArgs p = ParseArgs(args, {"--from"}, {});
    if (p.Positional.size() < 2)
        throw UsageError("a mission HOG and a patch file or at least one NAME=FILE.wav expected");
    const std::string hogPath = p.Positional[0];
    RequireRegularFile(hogPath);
    if (!IsHogFile(hogPath))
        throw Error(hogPath + " is not a HOG file");
    // The stock pair: named, else the one in the folder above the mission's missions/ folder or beside it.
    std::string from = p.Value("--from").value_or("");
    if (from.empty()) {
        const std::string dir = DirectoryPart(hogPath);
        // The folder above is tried first and the first hit ends the search, so a game folder's
        // sounds are preferred to a copy lying beside the mission. The name is matched without
        // regard to case.
        for (const std::string& gameDir : {JoinPath(dir, ".."), dir}) {
            if (auto found = FindFileNoCase(gameDir, "descent2.s22")) {
                from = *found;
                break;
            }
        }
        if (from.empty())
            throw Error("the stock sounds are not beside the mission or in the folder above it; name them with --from");
    }
    MainSounds stock;
    const SoundLoad load = LoadMainSoundFiles(from, stock);
    // A file of the wrong kind gets a message made here; for the other failures the loader's own
    // warning text is used.
    if (load.Result != SoundLoadResult::Loaded)
        throw Error(load.Result == SoundLoadResult::NotSoundFile ? from + " is not a sound file" : load.Warning);

    MissionSoundChanges changes;
    // Declared outside the loop because changes.Patch keeps a pointer to it, which is still needed
    // when BuildMissionSoundPair runs.
    PatchDocument patch;
    for (std::size_t i = 1; i < p.Positional.size(); ++i) {
        const std::string& a = p.Positional[i];
        // The first "=" decides the meaning: without one the argument is a patch file, with one it
        // is a name and a WAV. "NAME=a=b.wav" gives the name "NAME" and the file "a=b.wav".
        const auto eq = a.find('=');
        if (eq == std::string::npos) {
            // The pointer doubles as the record that a patch was already given. WAV arguments have
            // no such limit and may stand before or after the patch.
            if (changes.Patch)
                throw UsageError("one patch file at most");
            patch.SetFileName(a);
            RequireRegularFile(a);
            if (!IsZevFile(a))
                throw Error(a + " is not a ZEV patch file");
            LoadPatchFile(patch);
            changes.Patch = &patch;
        } else {
            const std::string wav = a.substr(eq + 1);
            RequireRegularFile(wav);
            if (!IsWavFile(wav))
                throw Error(wav + " is not a WAV sound file");
            // The name is passed on as typed, in command-line order; it is not compared with the
            // stock sounds or with earlier names here.
            changes.Wavs.emplace_back(a.substr(0, eq), wav);
        }
    }
    MissionSoundPair pair = BuildMissionSoundPair(stock, changes, DirectoryPart(hogPath));
    // The count has to be taken now, since the pair is moved into the archive below and must not
    // be read after that.
    const std::size_t replaced = pair.Replaced.size();
    HogArchive archive = ReadHogArchive(hogPath);
    // The result is the growth in bytes and may be negative or zero, for instance when an earlier
    // pair is replaced; the warning below is for growth alone.
    const std::int64_t grown = PutMissionSounds(archive, std::move(pair));
    WriteHogArchive(hogPath, hogPath, archive);
    std::cout << hogPath << ": descent2.s11 and descent2.s22 put in with " << replaced << " of "
              << stock.SoundList[2].size() << " sounds replaced\n";
    // The pair is the whole stock set again, many times what was changed: say what it costs.
    if (grown > 0)
        std::cerr << "zevtool: warning: the two sound files add " << FormatKiB(grown) << " to " << FileNamePart(hogPath) << '\n';
    return 0;
}

} // namespace zev::tool
