#include "core/sounds/SoundRebuild.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/SafeFilePair.h"


namespace zev {

void RebuildMainSounds(MainSounds& sounds, const std::string& target22, const SoundProgress& progress)
{
    const std::string target11 = SoundPartnerPath(target22);
    // A name ending in "11" would write both rates into one file and lose the 11 kHz sounds.
    if (SameFile(target11, target22))
        throw Error("cannot save the sound pair as " + target22 +
                    ": the 11 kHz file would have the same name; choose a name that does not end in \"11\"");
    CheckSoundPair(sounds);
    const std::array<std::string, 3> targets = {std::string(), target11, target22};
    std::array<SoundFileLayout, 3> layout;
    for (std::size_t k = 1; k <= 2; ++k)
        layout[k] = LayOutSoundFile(sounds.SoundList[k], FileNamePart(targets[k]));
    // Both files are written before either is put in place, so the pair is never split; the space
    // for both is there before the first byte goes out.
    CheckFreeSpace(target22, layout[1].FileSize + layout[2].FileSize,
                   FileNamePart(target11) + " and " + FileNamePart(target22));
    {
        SafeFileWriter out11(target11);
        SafeFileWriter out22(target22);
        std::array<SafeFileWriter*, 3> out = {nullptr, &out11, &out22};
        for (std::size_t k = 1; k <= 2; ++k) {
            const SoundSource source = sounds.Source(k);
            WriteSoundFile(sounds.SoundList[k], [&](std::size_t) -> const SoundSource& { return source; }, layout[k],
                           *out[k], {progress.Start, progress.Set, {}});
            if (progress.End)
                progress.End();
            out[k]->StartWriteOut();
        }
        CommitPair(out11, out22);
    }
    for (std::size_t k = 1; k <= 2; ++k) {
        AdoptSoundFile(sounds.SoundList[k], layout[k]);
        sounds.SoundDataStart[k] = layout[k].DataStart;
        sounds.SoundPath[k] = targets[k];
    }
    sounds.SoundsChanged = false;
    sounds.PairLoaded = true;
}

std::string MainSoundStatusText(const std::string& path) { return "Main sound file: " + path + " (version 1.x)"; }

} // namespace zev
