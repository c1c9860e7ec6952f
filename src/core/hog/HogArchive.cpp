#include "core/hog/HogArchive.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Platform.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/SourceFile.h"
#include "core/base/TextFunctions.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

namespace zev {


HogEntry::HogEntry(std::string_view name, std::uint32_t size, std::uint32_t offset) : Size(size), Offset(offset)
{
    const std::size_t n = std::min<std::size_t>(name.size(), 12);
    std::copy_n(name.begin(), n, NameZ.begin());
    Name.assign(name.substr(0, n));
}

namespace {

// Opens the archive and checks its signature; a file that is not a HOG archive at all fails here.
std::uint64_t CheckHogSignature(const SourceFile& in, const std::string& label)
{
    const std::uint64_t size = in.Size();
    if (size < 3)
        ThrowFormat(label, "not a HOG archive: shorter than its signature");
    std::uint8_t sig[3];
    in.ReadAt(0, sig, 3);
    if (!HasSignature(FileKind::Hog, sig))
        ThrowFormat(label, "not a HOG archive: it does not begin with \"DHF\"", 0);
    return size;
}

// Adds the entries after the signature to `archive`, each only once it has passed every check, so
// that a fault leaves the archive holding exactly the entries before it.
void ReadHogEntries(const SourceFile& in, const std::string& label, std::uint64_t size, HogArchive& archive)
{
    // Only the 17-byte headers (and song headers) are read: listing an archive never reads the data.
    archive.Entries.reserve(160);
    std::uint64_t pos = 3;
    while (pos < size) {
        if (size - pos < HogEntryHeaderSize)
            ThrowFormat(label, "entry header cut short at the end of the file (" + std::to_string(size - pos) +
                                   " of 17 bytes)", pos);
        std::uint8_t head[HogEntryHeaderSize];
        in.ReadAt(pos, head, HogEntryHeaderSize);
        const auto* nameEnd = static_cast<const std::uint8_t*>(std::memchr(head, 0, HogNameField));
        if (!nameEnd)
            ThrowFormat(label, "entry name has no terminating zero within its 13 bytes", pos);
        const std::string name(reinterpret_cast<const char*>(head), static_cast<std::size_t>(nameEnd - head));
        const std::uint32_t entrySize = GetU32LE(head + HogNameField);
        const std::uint64_t data = pos + HogEntryHeaderSize;
        if (entrySize > size - data)
            ThrowFormat(label, "entry \"" + name + "\" size " + GroupDigits(entrySize) +
                                   " runs past the end of the file", pos + HogNameField);
        if (data > 0xFFFFFFFFu)
            ThrowFormat(label, "entry \"" + name + "\" lies beyond 4 GB", pos);
        auto entry = std::make_unique<HogEntry>(name, entrySize, static_cast<std::uint32_t>(data));
        std::copy_n(head, HogNameField, entry->NameZ.begin());
        if (IsSongEntryName(entry->Name)) {
            Bytes song(Music::EntryBytesNeeded(entry->Name, entrySize));
            in.ReadAt(data, song.data(), song.size());
            archive.Songs.push_back(Music::FromEntryData(name, entrySize, static_cast<std::uint32_t>(data), song,
                                                          label + ": " + entry->Name));
        }
        archive.Entries.push_back(std::move(entry));
        pos = data + entrySize;
    }
}

} // namespace

HogArchive ReadHogArchive(const std::string& path)
{
    const SourceFile in(path);
    const std::string label = FileNamePart(path);
    const std::uint64_t size = CheckHogSignature(in, label);
    HogArchive archive;
    ReadHogEntries(in, label, size, archive);
    return archive;
}

HogReading ReadReadableHogEntries(const std::string& path)
{
    const SourceFile in(path);
    const std::string label = FileNamePart(path);
    const std::uint64_t size = CheckHogSignature(in, label);
    HogReading reading;
    try {
        ReadHogEntries(in, label, size, reading.Archive);
    } catch (const FormatError& e) {
        reading.Fault = e.what();
    }
    return reading;
}

std::optional<HogArchive> LoadMainHog(const std::string& path)
{
    if (!IsHogFile(path))
        return std::nullopt;
    return ReadHogArchive(path);
}

Music* FindSongOfEntry(const HogEntry& entry, const SongList& songs) { return songs.Find(entry.Name); }

HogEntry* FindEntry(const HogEntryList& entries, std::string_view name) { return entries.Find(name); }

HogEntry* FindPaletteEntry(const HogEntryList& entries, std::string_view pigFileName)
{
    std::string base = FileNamePart(pigFileName);
    if (UpperCase(RightStr(base, 4)) == ".PIG")
        base.resize(base.size() - 4);
    return entries.FindNoCase(base + ".256");
}

void WriteHogArchive(const std::string& target, const std::string& sourcePath, HogArchive& archive,
                     const HogProgress& progress)
{
    struct Placed {
        std::uint32_t Offset;
        std::uint32_t Size;
        Music* Song;
        bool FromSong;
    };
    std::vector<Placed> placed;
    placed.reserve(archive.Entries.size());

    std::unique_ptr<SourceFile> source;
    if (!sourcePath.empty())
        source = std::make_unique<SourceFile>(sourcePath);

    SafeFileWriter out(target);
    const std::uint8_t sig[3] = {'D', 'H', 'F'};
    std::uint64_t written = sizeof sig;
    // Entries copied unchanged that lie one after another in the source, with the headers between
    // them, go out as one range: an untouched archive is copied in one piece. Such an entry's header
    // in the source is the one it would get, since its name and size are those it was read with.
    // The source's own signature starts the first run, so that such a copy is aligned as the file's
    // pages are (the kernel copies a shifted range at half the speed).
    std::uint64_t runFrom = 0;
    std::uint64_t runSize = 0;
    std::uint8_t sourceSig[3] = {};
    if (source && source->Size() >= sizeof sig) {
        source->ReadAt(0, sourceSig, sizeof sig);
        if (HasSignature(FileKind::Hog, sourceSig))
            runSize = sizeof sig;
    }
    if (runSize == 0)
        out.Write(sig);
    auto flushRun = [&]() {
        if (runSize > 0)
            out.CopyFrom(*source, runFrom, runSize);
        runSize = 0;
    };
    Bytes buffer;
    std::uint8_t head[HogEntryHeaderSize];

    auto checkRoom = [&](std::uint64_t size) {
        if (size > 0xFFFFFFFFu || written + HogEntryHeaderSize > 0xFFFFFFFFu ||
            size > 0xFFFFFFFFu - written - HogEntryHeaderSize)
            ThrowIo(target, "the archive would pass 4 GB");
    };
    auto writeHeader = [&](const HogEntry& e, std::uint64_t size) {
        checkRoom(size);
        flushRun();
        std::copy_n(e.NameZ.begin(), HogNameField, head);
        const auto n = static_cast<std::uint32_t>(size);
        for (int b = 0; b < 4; ++b)
            head[HogNameField + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(n >> (8 * b));
        out.Write(head);
        written += HogEntryHeaderSize;
        return static_cast<std::uint32_t>(written);
    };

    for (std::size_t i = 0; i < archive.Entries.size(); ++i) {
        const HogEntry& e = *archive.Entries[i];
        Music* song = IsSongEntryName(e.Name) ? FindSongOfEntry(e, archive.Songs) : nullptr;
        const bool midi = IsMidiName(e.Name);
        const bool fromSong = song && (midi ? song->ReplacementMidi != nullptr : song->ReplacementHmp != nullptr);
        if (fromSong) {
            buffer.clear();
            if (midi) {
                song->ReplacementMidi->WriteTo(buffer);
            } else {
                song->ReplacementHmp->WriteTo(buffer);
                buffer.insert(buffer.end(), HmpTrailerSize, 0);
            }
            const std::uint32_t offset = writeHeader(e, buffer.size());
            out.Write(buffer);
            written += buffer.size();
            placed.push_back({offset, static_cast<std::uint32_t>(buffer.size()), song, true});
        } else if (e.RepData) {
            const std::uint32_t offset = writeHeader(e, e.RepData->size());
            out.Write(*e.RepData);
            written += e.RepData->size();
            placed.push_back({offset, static_cast<std::uint32_t>(e.RepData->size()), song, false});
        } else if (!e.RepFile.empty()) {
            if (e.RepFile == DummyRepFile)
                ThrowFormat(e.Name, "the entry's song replacement is missing");
            // Straight from the file, by the kernel where it is large.
            const SourceFile file(e.RepFile);
            if (file.Size() < e.Size)
                ThrowFormat(FileNamePart(e.RepFile),
                            "block of " + GroupDigits(e.Size) + " bytes lies beyond the end of the file (" +
                                GroupDigits(file.Size()) + " bytes)",
                            0);
            const std::uint32_t offset = writeHeader(e, e.Size);
            out.CopyFrom(file, 0, e.Size);
            written += e.Size;
            placed.push_back({offset, e.Size, song, false});
        } else {
            if (!source)
                ThrowFormat(e.Name, "the entry has no data: the archive has no file and the entry no replacement");
            const std::uint64_t from = e.Offset;
            if (from > source->Size() || e.Size > source->Size() - from)
                ThrowFormat(FileNamePart(sourcePath) + ": " + e.Name,
                            "entry of " + GroupDigits(e.Size) + " bytes runs past the end of the archive", from);
            std::uint32_t offset = 0;
            if (runSize > 0 && from >= HogEntryHeaderSize && runFrom + runSize == from - HogEntryHeaderSize) {
                checkRoom(e.Size);
                runSize += HogEntryHeaderSize + e.Size;
                written += HogEntryHeaderSize;
                offset = static_cast<std::uint32_t>(written);
            } else {
                offset = writeHeader(e, e.Size);
                runFrom = from;
                runSize = e.Size;
            }
            written += e.Size;
            placed.push_back({offset, e.Size, song, false});
        }
        if (progress && i % 5 == 0)
            progress(i);
    }
    flushRun();
    source.reset();
    out.Commit();

    // The new file is in place: only now do the records move to it.
    for (std::size_t i = 0; i < archive.Entries.size(); ++i) {
        HogEntry& e = *archive.Entries[i];
        const Placed& p = placed[i];
        e.Offset = p.Offset;
        e.Size = p.Size;
        e.RepFile.clear();
        e.RepData.reset();
        if (p.Song) {
            p.Song->DataOffset = p.Offset;
            p.Song->Size = p.Size;
            if (p.FromSong)
                p.Song->FreeReplacements();
        }
    }
}

HogArchive RebuildHogArchive(const std::string& source, const std::string& target, const HogCopyProgress& progress)
{
    auto from = std::make_unique<SourceFile>(source);
    // Past 4 GB the archive cannot be written; the ordinary path says where.
    if (from->Size() > 0xFFFFFFFFu) {
        from.reset();
        HogArchive archive = ReadHogArchive(source);
        WriteHogArchive(target, source, archive);
        return archive;
    }
    // WriteHogArchive copies such an archive as one range from its signature on: entries read
    // from the file lie one after another up to its end, with the headers they were read with.
    std::optional<SafeFileWriter> out;
    std::exception_ptr copyFailed;
    HogArchive archive;
    platform::RunBeside(
        [&] {
            try {
                out.emplace(target);
                const std::uint64_t size = from->Size();
                if (!progress) {
                    out->CopyFrom(*from, 0, size);
                } else {
                    constexpr std::uint64_t Step = std::uint64_t{64} << 20; // whole pages: the kernel's copy stays as fast
                    for (std::uint64_t at = 0; at < size; at += Step) {
                        out->CopyFrom(*from, at, std::min(Step, size - at));
                        progress(std::min(at + Step, size), size);
                    }
                }
                out->Finish();
            } catch (...) {
                copyFailed = std::current_exception();
            }
        },
        [&] { archive = ReadHogArchive(source); });
    // A broken archive is reported as before, whatever the copy met; its scratch file goes.
    if (copyFailed)
        std::rethrow_exception(copyFailed);
    from.reset(); // closed before the rename, which Windows refuses over an open file
    out->PutInPlace();
    return archive;
}

} // namespace zev
