/*
 * Reads, writes and merges patch files, which hold an 8-byte header, the 11 kHz sound headers, the
 * 22 kHz sound headers and then the samples. Reading takes in the headers alone; a sound without
 * samples in memory is found in the document's file at PatchDataStart plus its Offset.
 * SavePatchFile gathers samples from memory and from that file into a new one, and only after the
 * commit points the sounds at it. Pasting works on the lists in memory and touches no patch file.
 */
#include "core/sounds/PatchFile.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/SafeFileWriter.h"
#include "core/sounds/SampleFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zev {

// The set points into this document, which must outlive it. File name and data start are taken as
// they are now, so a set obtained before a save no longer matches the document after it.
SoundSet PatchDocument::SoundLists()
{
    SoundSet set;
    for (std::size_t k = 1; k <= 2; ++k) {
        set.List[k] = &PatchSounds[k];
        set.Source[k] = {IsUntitled() ? std::string() : FileName(), PatchDataStart};
    }
    return set;
}

PatchDirectory ParsePatchDirectory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                    std::string_view name)
{
    ByteReader r(head, std::string(name));
    r.Require(PatchFileHeaderSize, "patch file header");
    auto magic = r.Bytes(4);
    if (!HasSignature(FileKind::Patch, magic))
        r.FailAt("not a ZEV patch file (no ZEV2 signature)", 0);
    const std::int32_t count = r.S32();
    if (count < 0)
        r.FailAt("negative sound count " + std::to_string(count), 4);
    // Widened to 64 bits before multiplying, so no count can overflow it. With 20-byte headers, 3
    // pairs need 3 * 2 * 20 = 120 bytes and the samples start at 128.
    const auto tableSize = static_cast<std::uint64_t>(count) * 2 * SoundHeaderSize;
    // The size is tested first because the unsigned difference would wrap round for a file shorter
    // than its header.
    if (fileSize < PatchFileHeaderSize || tableSize > fileSize - PatchFileHeaderSize)
        r.FailAt("the headers of " + GroupDigits(static_cast<std::uint64_t>(count)) +
                     " sound pairs run past the end of the file",
                 4);
    PatchDirectory dir;
    dir.DataStart = static_cast<std::int64_t>(PatchFileHeaderSize + tableSize);
    const std::uint64_t dataArea = fileSize - static_cast<std::uint64_t>(dir.DataStart);
    for (std::size_t k = 1; k <= 2; ++k) {
        // The count has been checked against the file size by now, so a damaged one cannot reserve
        // far more than the file could describe.
        dir.Sounds[k].reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            // Taken before the header is read, so the check below gets the position where this
            // header starts.
            const std::uint64_t at = r.Position();
            auto s = Sound::CreateFromFile(r);
            CheckSoundFits(*s, dataArea, name, at);
            dir.Sounds[k].push_back(std::move(s));
        }
    }
    return dir;
}

PatchDirectory ReadPatchDirectory(const std::string& path)
{
    const std::string name = FileNamePart(path);
    auto size = RegularFileSize(path);
    if (!size)
        ThrowIo(name, "cannot be opened for reading (" + path + ")");
    // The first read fetches just the count, the second the full tables. If the file is too short
    // or the count is negative or too large for it, the short head goes on to ParsePatchDirectory,
    // which raises the error.
    Bytes head = ReadFileHead(path, PatchFileHeaderSize);
    if (head.size() >= PatchFileHeaderSize) {
        const std::int32_t count = GetS32LE(head.data() + 4);
        if (count > 0) {
            const auto want = PatchFileHeaderSize + static_cast<std::uint64_t>(count) * 2 * SoundHeaderSize;
            if (want <= *size)
                head = ReadFileHead(path, static_cast<std::size_t>(want));
        }
    }
    return ParsePatchDirectory(head, *size, name);
}

void LoadPatchFile(PatchDocument& doc)
{
    // Everything is parsed before `doc` is touched, so a file that fails to load leaves the
    // document as it was.
    PatchDirectory dir = ReadPatchDirectory(doc.FileName());
    doc.PatchSounds[1] = std::move(dir.Sounds[1]);
    doc.PatchSounds[2] = std::move(dir.Sounds[2]);
    doc.PatchDataStart = dir.DataStart;
    doc.ClearModified();
}

void SavePatchFile(PatchDocument& doc, const std::string& newFileName)
{
    const std::size_t n = doc.PatchSounds[1].size();
    // The file stores a single count for both tables, so lists of unequal length could not be read
    // back.
    if (doc.PatchSounds[2].size() != n)
        throw Error("the 11 kHz and 22 kHz sound lists of " + FileNamePart(doc.FileName()) +
                    " do not hold the same number of sounds");
    ByteWriter head;
    head.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("ZEV2"), 4));
    head.S32(static_cast<std::int32_t>(n));
    std::array<std::vector<std::int32_t>, 3> newOffsets;
    // Runs on from the 11 kHz list into the 22 kHz list, as both share one data area: lengths 100
    // and 50, then 200 and 100, get the offsets 0, 100, 150 and 350.
    std::int64_t r = 0;
    for (std::size_t k = 1; k <= 2; ++k) {
        for (const auto& s : doc.PatchSounds[k]) {
            if (s->Length < 0)
                ThrowFormat(FileNamePart(newFileName), "sound " + s->Name + " has a negative length");
            if (r > std::numeric_limits<std::int32_t>::max())
                ThrowFormat(FileNamePart(newFileName), "the sounds do not fit in one patch file (over 2 GB)");
            newOffsets[k].push_back(static_cast<std::int32_t>(r));
            // The header is written from a temporary, because the document's sounds must keep
            // their old offsets: the copying below still reads by them, and they have to hold if
            // saving fails.
            Sound h;
            h.DiskName = s->DiskName;
            h.Length = s->Length;
            h.DataLength = s->DataLength;
            h.Offset = newOffsets[k].back();
            h.WriteHeader(head);
            r += s->Length;
        }
    }
    {
        std::unique_ptr<SampleFile> from;
        SafeFileWriter out(newFileName);
        out.Write(head.Buffer);
        // Must follow the same order as the header loop, since the offsets were worked out from
        // it. A sound of length 0 without samples writes nothing.
        for (std::size_t k = 1; k <= 2; ++k) {
            for (const auto& s : doc.PatchSounds[k]) {
                if (s->Data) {
                    Bytes samples = ReadSoundSamples(*s, std::string(), 0);
                    out.Write(samples);
                } else if (s->Length > 0) {
                    // The old file is opened at the first sound that needs it, so a document with
                    // all its samples in memory can be saved without one.
                    if (!from) {
                        if (doc.IsUntitled())
                            throw Error("sound " + s->Name + " has neither samples nor a file to read them from");
                        from = std::make_unique<SampleFile>(doc.FileName());
                    }
                    from->CopyTo(out, doc.PatchDataStart + s->Offset, s->Length);
                }
            }
        }
        // The source may be the very file about to be replaced, and Windows can refuse to replace
        // a file that is still open.
        from.reset();
        out.Commit();
    }
    // From here the sounds refer to the new file, so their offsets, the data start and the file
    // name have to change together.
    for (std::size_t k = 1; k <= 2; ++k) {
        for (std::size_t i = 0; i < doc.PatchSounds[k].size(); ++i) {
            Sound& s = *doc.PatchSounds[k][i];
            s.Offset = newOffsets[k][i];
            s.SaveOffset = 0;
            s.Data.reset();
        }
    }
    doc.PatchDataStart = static_cast<std::int64_t>(PatchFileHeaderSize + 2 * n * SoundHeaderSize);
    doc.MarkSaved(newFileName);
}

void PastePatchSounds(PatchDocument& doc, const SoundRecords& clip11, const SoundRecords& clip22)
{
    // This record of the changes is dropped on return, so callers that want to undo the paste need
    // the other overload.
    ListChanges<SoundRecords> changes;
    PastePatchSounds(doc, clip11, clip22, changes);
    doc.MarkModified();
}

void PastePatchSounds(PatchDocument& doc, const SoundRecords& clip11, const SoundRecords& clip22,
                      ListChanges<SoundRecords>& changes)
{
    // Only complete pairs are pasted; what the longer list has beyond the shorter one is ignored.
    const std::size_t n = std::min(clip11.size(), clip22.size());
    // All copies are made before the document's lists are touched, so a copy that fails leaves
    // them intact. The source given is empty, so the clipboard's sounds must hold their samples
    // themselves.
    std::array<SoundRecords, 3> copies;
    for (std::size_t i = 0; i < n; ++i) {
        copies[1].push_back(Sound::CreateCopy(*clip11[i], SoundSource{}));
        copies[2].push_back(Sound::CreateCopy(*clip22[i], SoundSource{}));
    }
    for (std::size_t k = 1; k <= 2; ++k) {
        SoundRecords& list = doc.PatchSounds[k];
        for (auto& copy : copies[k]) {
            // Searches the list as changed so far: pasting B into A, B, C gives A, C, B, and of
            // two clipboard sounds with the same name the later one remains.
            auto same = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->Name == copy->Name; });
            if (same != list.end())
                changes.Remove(list, static_cast<std::size_t>(same - list.begin()));
            changes.Append(list, std::move(copy));
        }
    }
}

} // namespace zev
