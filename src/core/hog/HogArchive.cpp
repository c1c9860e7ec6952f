#include "core/hog/HogArchive.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/TextFunctions.h"
#include "core/base/Recognisers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zev {

namespace {

// A read-only file kept open for one operation.
// A read-only file kept open for one operation. Archives are walked front to back in small pieces
// (17-byte headers, song headers, entry data), so reads go through a window of the file.
class InputFile {
public:
    explicit InputFile(const std::string& path) : Path(path)
    {
        auto size = RegularFileSize(path);
        if (!size)
            ThrowIo(path, "cannot open the file");
        File = std::fopen(path.c_str(), "rb");
        if (!File)
            ThrowIo(path, "cannot open the file");
        std::setvbuf(File, nullptr, _IONBF, 0); // the window is the buffer
        Length = *size;
    }
    ~InputFile()
    {
        if (File)
            std::fclose(File);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::uint64_t Size() const { return Length; }
    void ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
    {
        if (offset > Length || count > Length - offset)
            ThrowFormat(FileNamePart(Path), "read of " + GroupDigits(count) + " bytes passes the end of the file", offset);
        if (count == 0)
            return;
        if (count >= WindowSize) {
            Raw(offset, out, count);
            return;
        }
        if (offset < WindowStart || offset - WindowStart > Window.size() ||
            count > Window.size() - (offset - WindowStart)) {
            Window.resize(static_cast<std::size_t>(std::min<std::uint64_t>(WindowSize, Length - offset)));
            Raw(offset, Window.data(), Window.size());
            WindowStart = offset;
        }
        std::copy_n(Window.data() + (offset - WindowStart), count, out);
    }

private:
    static constexpr std::size_t WindowSize = 16 << 10; // headers and small entries; larger reads go straight through

    void Raw(std::uint64_t offset, std::uint8_t* out, std::size_t count)
    {
        if (offset != Position && fseeko(File, static_cast<off_t>(offset), SEEK_SET) != 0)
            ThrowIo(Path, "cannot seek in the file");
        if (std::fread(out, 1, count, File) != count)
            ThrowIo(Path, "cannot read the file");
        Position = offset + count;
    }

    std::string Path;
    std::FILE* File = nullptr;
    std::uint64_t Length = 0;
    std::uint64_t Position = 0;
    std::vector<std::uint8_t> Window;
    std::uint64_t WindowStart = 0;
};

constexpr std::size_t CopyBlock = 1 << 20;

} // namespace

THogDirEntry::THogDirEntry(std::string_view name, std::uint32_t size, std::uint32_t offset) : Size(size), Offset(offset)
{
    const std::size_t n = std::min<std::size_t>(name.size(), 12);
    std::copy_n(name.begin(), n, NameZ.begin());
    Name.assign(name.substr(0, n));
}

THogArchive ReadHogArchive(const std::string& path)
{
    InputFile in(path);
    const std::string label = FileNamePart(path);
    const std::uint64_t size = in.Size();
    if (size < 3)
        ThrowFormat(label, "not a HOG archive: shorter than its signature");
    std::uint8_t sig[3];
    in.ReadAt(0, sig, 3);
    if (std::memcmp(sig, "DHF", 3) != 0)
        ThrowFormat(label, "not a HOG archive: it does not begin with \"DHF\"", 0);
    THogArchive archive;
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
        auto entry = std::make_unique<THogDirEntry>(name, entrySize, static_cast<std::uint32_t>(data));
        std::copy_n(head, HogNameField, entry->NameZ.begin());
        if (IsSongEntryName(entry->Name)) {
            Bytes song(TMusic::EntryBytesNeeded(entry->Name, entrySize));
            in.ReadAt(data, song.data(), song.size());
            archive.Songs.push_back(TMusic::FromEntryData(name, entrySize, static_cast<std::uint32_t>(data), song,
                                                          label + ": " + entry->Name));
        }
        archive.Entries.push_back(std::move(entry));
        pos = data + entrySize;
    }
    return archive;
}

std::optional<THogArchive> LoadMainHog(const std::string& path)
{
    if (!IsHogFile(path))
        return std::nullopt;
    return ReadHogArchive(path);
}

TMusic* FindSongOfEntry(const THogDirEntry& entry, const SongList& songs)
{
    for (const auto& s : songs)
        if (s->Name == entry.Name)
            return s.get();
    return nullptr;
}

THogDirEntry* FindEntry(const HogEntryList& entries, std::string_view name)
{
    for (const auto& e : entries)
        if (e->Name == name)
            return e.get();
    return nullptr;
}

THogDirEntry* FindPaletteEntry(const HogEntryList& entries, std::string_view pigFileName)
{
    std::string base = FileNamePart(pigFileName);
    if (UpperCase(RightStr(base, 4)) == ".PIG")
        base.resize(base.size() - 4);
    const std::string wanted = UpperCase(base) + ".256";
    for (const auto& e : entries)
        if (UpperCase(e->Name) == wanted)
            return e.get();
    return nullptr;
}

void WriteHogArchive(const std::string& target, const std::string& sourcePath, THogArchive& archive,
                     const HogProgress& progress)
{
    struct Placed {
        std::uint32_t Offset;
        std::uint32_t Size;
        TMusic* Song;
        bool FromSong;
    };
    std::vector<Placed> placed;
    placed.reserve(archive.Entries.size());

    std::unique_ptr<InputFile> source;
    if (!sourcePath.empty())
        source = std::make_unique<InputFile>(sourcePath);

    SafeFileWriter out(target);
    // Headers and small entries are gathered into blocks, so the new file is written in few calls.
    std::vector<std::uint8_t> pending;
    pending.reserve(CopyBlock);
    std::uint64_t written = 0;
    auto flush = [&]() {
        if (!pending.empty())
            out.Write(pending);
        pending.clear();
    };
    auto emit = [&](std::span<const std::uint8_t> bytes) {
        if (pending.size() + bytes.size() > CopyBlock)
            flush();
        if (bytes.size() >= CopyBlock)
            out.Write(bytes);
        else
            pending.insert(pending.end(), bytes.begin(), bytes.end());
        written += bytes.size();
    };
    const std::uint8_t sig[3] = {'D', 'H', 'F'};
    emit(sig);
    std::vector<std::uint8_t> buffer;
    std::uint8_t head[HogEntryHeaderSize];

    auto writeHeader = [&](const THogDirEntry& e, std::uint64_t size) {
        if (size > 0xFFFFFFFFu || written + HogEntryHeaderSize > 0xFFFFFFFFu ||
            size > 0xFFFFFFFFu - written - HogEntryHeaderSize)
            ThrowIo(target, "the archive would pass 4 GB");
        std::copy_n(e.NameZ.begin(), HogNameField, head);
        const auto n = static_cast<std::uint32_t>(size);
        for (int b = 0; b < 4; ++b)
            head[HogNameField + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(n >> (8 * b));
        emit(head);
        return static_cast<std::uint32_t>(written);
    };

    for (std::size_t i = 0; i < archive.Entries.size(); ++i) {
        const THogDirEntry& e = *archive.Entries[i];
        TMusic* song = IsSongEntryName(e.Name) ? FindSongOfEntry(e, archive.Songs) : nullptr;
        const bool midi = IsMIDIName(e.Name);
        const bool fromSong = song && (midi ? song->ReplacementMID != nullptr : song->ReplacementHMP != nullptr);
        if (fromSong) {
            buffer.clear();
            if (midi) {
                song->ReplacementMID->WriteTo(buffer);
            } else {
                song->ReplacementHMP->WriteTo(buffer);
                buffer.insert(buffer.end(), HmpTrailerSize, 0);
            }
            const std::uint32_t offset = writeHeader(e, buffer.size());
            emit(buffer);
            placed.push_back({offset, static_cast<std::uint32_t>(buffer.size()), song, true});
        } else if (!e.RepFile.empty()) {
            if (e.RepFile == DummyRepFile)
                ThrowFormat(e.Name, "the entry's song replacement is missing");
            const Bytes data = ReadFileRange(e.RepFile, 0, e.Size);
            const std::uint32_t offset = writeHeader(e, e.Size);
            emit(data);
            placed.push_back({offset, e.Size, song, false});
        } else {
            if (!source)
                ThrowFormat(e.Name, "the entry has no data: the archive has no file and the entry no replacement");
            std::uint64_t from = e.Offset;
            std::uint64_t left = e.Size;
            if (from > source->Size() || left > source->Size() - from)
                ThrowFormat(FileNamePart(sourcePath) + ": " + e.Name,
                            "entry of " + GroupDigits(left) + " bytes runs past the end of the archive", from);
            const std::uint32_t offset = writeHeader(e, e.Size);
            if (left < CopyBlock) {
                // Read straight into the block being gathered.
                if (pending.size() + left > CopyBlock)
                    flush();
                const std::size_t at = pending.size();
                pending.resize(at + static_cast<std::size_t>(left));
                source->ReadAt(from, pending.data() + at, static_cast<std::size_t>(left));
                written += left;
            } else {
                flush();
                buffer.resize(CopyBlock);
                while (left > 0) {
                    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, CopyBlock));
                    source->ReadAt(from, buffer.data(), n);
                    out.Write(std::span<const std::uint8_t>(buffer.data(), n));
                    written += n;
                    from += n;
                    left -= n;
                }
            }
            placed.push_back({offset, e.Size, song, false});
        }
        if (progress && i % 5 == 0)
            progress(i);
    }
    flush();
    source.reset();
    out.Commit();

    // The new file is in place: only now do the records move to it.
    for (std::size_t i = 0; i < archive.Entries.size(); ++i) {
        THogDirEntry& e = *archive.Entries[i];
        const Placed& p = placed[i];
        e.Offset = p.Offset;
        e.Size = p.Size;
        e.RepFile.clear();
        if (p.Song) {
            p.Song->DataOffset = p.Offset;
            p.Song->Size = p.Size;
            if (p.FromSong)
                p.Song->FreeReplacements();
        }
    }
}

} // namespace zev
