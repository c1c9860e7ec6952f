/*
 * Reads, checks, lays out and writes sound files, and loads the 11 kHz and 22 kHz files as a pair.
 * Saving runs in a fixed order: LayOutSoundFile computes the new offsets and header bytes without
 * touching the records, WriteSoundFile emits them and the samples, and AdoptSoundFile updates the
 * records once the new file is committed. Until then the old offsets are still needed to find
 * samples in their source files. Loading parses both directories before it replaces anything in
 * MainSounds.
 */
#include "core/sounds/SoundFile.h"

#include "core/base/Error.h"
#include "core/base/PairCommitRecord.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/TextFunctions.h"
#include "core/sounds/SampleFile.h"

#include <cstring>
#include <limits>

namespace zev {

// `head` needs to hold only the file header and the table of sound headers; the sample ranges are
// checked against `fileSize`, so the samples themselves need not be read.
SoundDirectory ParseSoundDirectory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                    std::string_view name)
{
    ByteReader r(head, std::string(name));
    r.Require(SoundFileHeaderSize, "sound file header");
    auto sig = r.Bytes(4);
    if (!HasSignature(FileKind::Sounds, sig))
        r.FailAt("not a sound file (no DSND signature)", 0);
    SoundDirectory dir;
    dir.Version = r.S32();
    const std::int32_t count = r.S32();
    if (count < 0)
        r.FailAt("negative sound count " + std::to_string(count), 8);
    // Computed in 64 bits, since a large count times 20 does not fit in 32.
    const auto tableSize = static_cast<std::uint64_t>(count) * SoundHeaderSize;
    // The file size is tested first so that the subtraction cannot wrap below zero.
    if (fileSize < SoundFileHeaderSize || tableSize > fileSize - SoundFileHeaderSize)
        r.FailAt("the headers of " + GroupDigits(static_cast<std::uint64_t>(count)) +
                     " sounds run past the end of the file",
                 8);
    // Samples start right after the table: with 3 sounds, 60 bytes past the file header. Every
    // sound's Offset counts from here.
    dir.DataStart = static_cast<std::int64_t>(SoundFileHeaderSize + tableSize);
    const std::uint64_t dataArea = fileSize - static_cast<std::uint64_t>(dir.DataStart);
    // The count is known by now to fit the file, so a damaged one cannot ask for an outsized
    // allocation.
    dir.Sounds.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // Noted before the header is read, so that an error points at the start of the header at
        // fault.
        const std::uint64_t at = r.Position();
        auto s = Sound::CreateFromFile(r);
        CheckSoundFits(*s, dataArea, name, at);
        dir.Sounds.push_back(std::move(s));
    }
    return dir;
}

SoundDirectory ReadSoundDirectory(const std::string& path)
{
    const std::string name = FileNamePart(path);
    // A pair commit that a killed writer left is finished before the file is read.
    FinishPairCommits(DirectoryPart(path));
    auto size = RegularFileSize(path);
    if (!size)
        ThrowIo(name, "cannot be opened for reading (" + path + ")");
    // Reads in two steps: the fixed header first, to learn the count, then the header together
    // with the table.
    Bytes head = ReadFileHead(path, SoundFileHeaderSize);
    if (head.size() >= SoundFileHeaderSize) {
        // Used only to size the second read. The signature and the count are judged in
        // ParseSoundDirectory.
        const std::int32_t count = GetS32LE(head.data() + 8);
        if (count > 0) {
            const auto want = SoundFileHeaderSize + static_cast<std::uint64_t>(count) * SoundHeaderSize;
            // A table larger than the file is not read; the short head goes on to the parser,
            // which rejects the count with a proper message.
            if (want <= *size)
                head = ReadFileHead(path, static_cast<std::size_t>(want));
        }
    }
    return ParseSoundDirectory(head, *size, name);
}

// Replaces the last two characters, so "game.s22" becomes "game.s11". A path shorter than two
// characters becomes just "11".
std::string SoundPartnerPath(std::string_view path22)
{
    const std::size_t keep = path22.size() >= 2 ? path22.size() - 2 : 0;
    return std::string(path22.substr(0, keep)) + "11";
}

SoundFileLayout LayOutSoundFile(const SoundRecords& list, std::string_view targetName)
{
    SoundFileLayout layout;
    layout.DataStart = static_cast<std::int64_t>(SoundFileHeaderSize + list.size() * SoundHeaderSize);
    layout.NewOffsets.resize(list.size());
    // The running offset is 64-bit so that it can pass the 32-bit limit and be caught. Lengths of
    // 100, 50 and 30 get the offsets 0, 100 and 150 and leave 180 as the size of the data area.
    std::int64_t r = 0;
    ByteWriter head;
    head.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("DSND"), 4));
    head.S32(1);
    head.S32(static_cast<std::int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Sound& s = *list[i];
        if (s.Length < 0)
            ThrowFormat(targetName, "sound " + s.Name + " has a negative length");
        // Tests where a sound starts, because only that has to fit the 32-bit header field; the
        // last sound may end beyond the limit.
        if (r > std::numeric_limits<std::int32_t>::max())
            ThrowFormat(targetName, "the sounds do not fit in one sound file (over 2 GB)");
        layout.NewOffsets[i] = static_cast<std::int32_t>(r);
        // The header is written from a temporary, so the record keeps its old offset, which
        // WriteSoundFile needs to find the samples.
        Sound h = {};
        h.DiskName = s.DiskName;
        h.Length = s.Length;
        h.DataLength = s.DataLength;
        h.Offset = layout.NewOffsets[i];
        h.WriteHeader(head);
        r += s.Length;
    }
    layout.Head = std::move(head.Buffer);
    layout.FileSize = static_cast<std::uint64_t>(layout.DataStart) + static_cast<std::uint64_t>(r);
    return layout;
}

// Expects a layout made from the same, unchanged list: the samples must follow in that order and
// with those lengths for the offsets in the head to hold.
void WriteSoundFile(const SoundRecords& list, const SoundSourceOf& sourceOf, const SoundFileLayout& layout,
                    SafeFileWriter& out, const SoundProgress& progress)
{
    if (progress.Start)
        progress.Start("Saving main sound file", static_cast<int>(list.size()));
    std::unique_ptr<SampleFile> from;
    const SoundSource* fromSource = nullptr;
    out.Write(layout.Head);
    auto report = [&](std::size_t i) {
        if (i % 10 == 0 && progress.Set)
            progress.Set(static_cast<int>(i));
    };
    for (std::size_t i = 0; i < list.size();) {
        const Sound& s = *list[i];
        if (s.Data) {
            // Exactly Length bytes must go out whatever the buffer holds, or every later sound
            // would be out of step with its offset. Excess data is cut and a shortage is filled
            // with zeros.
            if (s.Data->size() >= static_cast<std::size_t>(s.Length)) {
                out.Write(std::span<const std::uint8_t>(s.Data->data(), static_cast<std::size_t>(s.Length)));
            } else {
                out.Write(*s.Data);
                Bytes fill(static_cast<std::size_t>(s.Length) - s.Data->size(), 0);
                out.Write(fill);
            }
            report(i++);
            continue;
        }
        if (s.Length == 0) {
            report(i++);
            continue;
        }
        const SoundSource& source = sourceOf(i);
        // Sounds that lie one after another in the same source are copied as one range, in one call.
        std::size_t j = i + 1;
        std::int64_t run = s.Length;
        // With offsets 0, 100 and 150 and lengths 100, 50 and 30, one copy of 180 bytes serves
        // three sounds. Sources are compared by address, so `sourceOf` must return references to
        // lasting objects, and the same one for sounds that share a source. A gap, an empty sound
        // or one with its own Data ends the run.
        while (j < list.size() && !list[j]->Data && list[j]->Length > 0 &&
               static_cast<std::int64_t>(list[j]->Offset) == s.Offset + run && &sourceOf(j) == &source) {
            run += list[j]->Length;
            ++j;
        }
        // The open file is kept for as long as the path stays the same, even if the source object
        // differs; the copy below uses the current source's own DataStart.
        if (!from || fromSource->File != source.File) {
            from = std::make_unique<SampleFile>(source.File);
            fromSource = &source;
        }
        from->CopyTo(out, source.DataStart + s.Offset, run);
        // Steps through the run one sound at a time, so that the progress report at every tenth
        // sound is not jumped over.
        while (i < j)
            report(i++);
    }
}

// To be called only once the new file is in place. Dropping Data makes the records depend on that
// file, and the new offsets are right only together with the layout's DataStart.
void AdoptSoundFile(SoundRecords& list, const SoundFileLayout& layout)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        Sound& s = *list[i];
        s.Offset = layout.NewOffsets[i];
        s.SaveOffset = 0;
        s.Data.reset();
    }
}

std::int64_t SaveSoundFile(SoundRecords& list, const SoundSource& source, const std::string& target,
                           const SoundProgress& progress)
{
    // New offsets are worked out aside; the records change only once the file is in place.
    const SoundFileLayout layout = LayOutSoundFile(list, FileNamePart(target));
    {
        // If writing or committing throws, AdoptSoundFile is not reached and the records still
        // describe the old file.
        SafeFileWriter out(target);
        // The lambda returns the same object for every index, which lets neighbouring sounds be
        // joined by address.
        WriteSoundFile(list, [&](std::size_t) -> const SoundSource& { return source; }, layout, out,
                       {progress.Start, progress.Set, {}});
        out.Commit();
    }
    AdoptSoundFile(list, layout);
    if (progress.End)
        progress.End();
    // The data start moves with the number of sounds, so the caller needs this value along with
    // the new offsets.
    return layout.DataStart;
}

// Reports the first difference only, with positions counted from 0. Names are compared over the
// common part before the counts, so lists of 3 and 5 sounds that agree so far are said to differ
// from position 3.
std::string SoundPairMismatch(const SoundRecords& list11, const SoundRecords& list22, const std::string& path11,
                              const std::string& path22)
{
    const std::string a = FileNamePart(path11), b = FileNamePart(path22);
    const std::size_t n = std::min(list11.size(), list22.size());
    for (std::size_t i = 0; i < n; ++i)
        if (list11[i]->Name != list22[i]->Name)
            return a + " and " + b + " do not hold the same sounds: at position " + std::to_string(i) + ", " +
                   EscapeName(list11[i]->Name) + " in " + a + " but " + EscapeName(list22[i]->Name) + " in " + b;
    if (list11.size() != list22.size())
        return a + " and " + b + " do not hold the same sounds: " + a + " has " + std::to_string(list11.size()) +
               ", " + b + " has " + std::to_string(list22.size()) + " (they differ from position " +
               std::to_string(n) + ")";
    return {};
}

// Makes an error of a mismatch that LoadMainSoundFiles merely passes on as a warning.
void CheckSoundPair(const MainSounds& sounds)
{
    const std::string why = SoundPairMismatch(sounds.SoundList[1], sounds.SoundList[2], sounds.SoundPath[1],
                                              sounds.SoundPath[2]);
    if (!why.empty())
        throw FormatError(why);
}

SoundLoad LoadMainSoundFiles(const std::string& fileName, MainSounds& sounds)
{
    SoundLoad load;
    // Done before the partner is examined, as an unfinished commit could still change either file
    // of the pair.
    FinishPairCommits(DirectoryPart(fileName));
    if (!IsSndFile(fileName))
        return load;
    load.PartnerPath = SoundPartnerPath(fileName);
    // Missing or damaged, as the case is (a damaged file is no missing one); the warning says why.
    if (const std::string why = KindRefusal(load.PartnerPath, FileKind::Sounds); !why.empty()) {
        load.Result = SoundLoadResult::PartnerMissing;
        load.Warning = why == "no such file" ? "Sound file " + load.PartnerPath + " missing!"
                                             : "Sound file " + load.PartnerPath + " " + why;
        // The old lists stay with their files, but the pair no longer counts as loaded.
        sounds.PairLoaded = false;
        return load;
    }
    // Both directories are read into locals first. If either read throws, `sounds` keeps its
    // former lists, paths and data starts together.
    SoundDirectory d11 = ReadSoundDirectory(load.PartnerPath);
    SoundDirectory d22 = ReadSoundDirectory(fileName);
    sounds.SoundPath[1] = load.PartnerPath;
    sounds.SoundPath[2] = fileName;
    sounds.SoundList[1] = std::move(d11.Sounds);
    sounds.SoundList[2] = std::move(d22.Sounds);
    sounds.SoundDataStart[1] = d11.DataStart;
    sounds.SoundDataStart[2] = d22.DataStart;
    sounds.SoundsChanged = false;
    sounds.PairLoaded = true;
    sounds.GameDir = DirectoryPart(fileName);
    // Compares the lists in their new place, since the locals were emptied by the moves above.
    sounds.PairMismatch = SoundPairMismatch(sounds.SoundList[1], sounds.SoundList[2], sounds.SoundPath[1],
                                            sounds.SoundPath[2]);
    // A mismatched pair still counts as loaded; the text is kept in `sounds` as well as returned
    // as the warning.
    load.Warning = sounds.PairMismatch;
    load.Result = SoundLoadResult::Loaded;
    return load;
}

} // namespace zev
