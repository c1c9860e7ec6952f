/*
 * Keeps song entries of an archive and gives access to their music. An entry holds only its name,
 * size, offset and length; the song itself is read from the archive when LoadHmp or LoadMidi is
 * called, unless a replacement is held, which then takes precedence. The last three characters of
 * the name decide which of the two formats applies throughout. IsMidiFile and IsHmpFile stand
 * apart from the entries and judge files on disk by their first bytes and size.
 */
#include "core/music/Music.h"

#include "core/music/SongLength.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"

#include <algorithm>
#include <cstring>

namespace zev {

namespace {

// Keeps both forms of the name in step. At most 12 characters are copied into the 13 zeroed bytes,
// so a terminating zero always remains.
void SetNames(Music& m, std::string_view name)
{
    m.NameZ.fill(0);
    const std::size_t n = std::min<std::size_t>(name.size(), 12);
    std::copy_n(name.begin(), n, m.NameZ.begin());
    m.Name.assign(name.substr(0, n));
}

// Gives messages a form such as "songs.hog: title.mid", without the archive's directory.
std::string EntryLabel(const std::string& archivePath, std::string_view entry)
{
    return FileNamePart(archivePath) + ": " + std::string(entry);
}

std::uint32_t ReadU32BE(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

} // namespace

bool IsSongEntryName(std::string_view name)
{
    const std::string ext = UpperCase(RightStr(name, 3));
    return ext == "HMP" || ext == "HMQ" || ext == "MID";
}

bool IsMidiName(std::string_view name) { return UpperCase(RightStr(name, 3)) == "MID"; }

Music::Music(std::string_view name) { SetNames(*this, name); }

bool Music::IsMidiEntry() const { return IsMidiName(Name); }

// Drops only the songs. Size, LengthSeconds and DataOffset keep their values, so a caller that
// goes on using the entry must see to them.
void Music::FreeReplacements()
{
    ReplacementHmp.reset();
    ReplacementMidi.reset();
}

Bytes ReadEntryBytes(const std::string& archivePath, std::string_view entryName, std::uint64_t offset,
                     std::uint64_t size)
{
    auto fileSize = RegularFileSize(archivePath);
    if (!fileSize)
        ThrowIo(archivePath, "cannot open the archive");
    // Comparing with the space left avoids a sum that could overflow, and the first test keeps the
    // subtraction from going below 0. In a file of 1000 bytes, offset 900 leaves 100, so a size of
    // 200 is refused.
    if (offset > *fileSize || size > *fileSize - offset)
        ThrowFormat(EntryLabel(archivePath, entryName),
                    "entry of " + GroupDigits(size) + " bytes runs past the end of the archive", offset);
    return ReadFileRange(archivePath, offset, size);
}

// The whole entry is needed, since the length depends on events that may stand anywhere in it.
std::uint32_t Music::EntryBytesNeeded(std::string_view, std::uint32_t size) { return size; }

std::unique_ptr<Music> Music::FromEntryData(std::string_view name, std::uint32_t size, std::uint32_t dataOffset,
                                              std::span<const std::uint8_t> data, const std::string& label)
{
    auto m = std::make_unique<Music>(name);
    m->Size = size;
    m->DataOffset = dataOffset;
    // One damaged song must not make its whole archive unreadable: it lists with length 0 and
    // says why; playing it says so again, and rewriting the archive copies it as it is.
    try {
        // The data offset goes along with the bytes because they are only a slice of the archive.
        m->LengthSeconds = m->IsMidiEntry() ? MidiFile::FromBytes(data, label, dataOffset).SongLength
                                            : SongSeconds(HmpFile::FromBytes(data, label, dataOffset));
    } catch (const Error& e) {
        m->LengthSeconds = 0;
        ReportMessage(MsgKind::Warning, std::string(e.what()) + "; the song is listed with length 0");
    }
    return m;
}

// Only a song that cannot be parsed is forgiven, in FromEntryData. An archive that cannot be
// opened or an entry that runs past its end still throws from here.
std::unique_ptr<Music> Music::Create(std::string_view name, std::uint32_t size, const std::string& archivePath,
                                       std::uint32_t dataOffset)
{
    const std::string n(name.substr(0, std::min<std::size_t>(name.size(), 12)));
    const Bytes data = ReadEntryBytes(archivePath, n, dataOffset, EntryBytesNeeded(n, size));
    return FromEntryData(name, size, dataOffset, data, EntryLabel(archivePath, n));
}

HmpFile Music::LoadHmp(const std::string& archivePath) const
{
    // The caller gets a copy, so changing it does not touch the replacement the entry holds.
    if (ReplacementHmp)
        return ReplacementHmp->CreateCopy();
    const Bytes data = ReadEntryBytes(archivePath, Name, DataOffset, Size);
    return HmpFile::FromBytes(data, EntryLabel(archivePath, Name), DataOffset);
}

MidiFile Music::LoadMidi(const std::string& archivePath) const
{
    if (ReplacementMidi)
        return ReplacementMidi->CreateCopy();
    const Bytes data = ReadEntryBytes(archivePath, Name, DataOffset, Size);
    return MidiFile::FromBytes(data, EntryLabel(archivePath, Name), DataOffset);
}

// The copy always ends up with a replacement, read from the archive if the source has none. That
// is why its offset can be 0.
std::unique_ptr<Music> Music::CreateCopy(const Music& source, const std::string& archivePath)
{
    auto m = std::make_unique<Music>();
    m->NameZ = source.NameZ;
    m->Name = source.Name;
    m->Size = source.Size;
    m->LengthSeconds = source.LengthSeconds;
    m->DataOffset = 0;
    if (source.IsMidiEntry())
        m->ReplacementMidi = std::make_unique<MidiFile>(source.LoadMidi(archivePath));
    else
        m->ReplacementHmp = std::make_unique<HmpFile>(source.LoadHmp(archivePath));
    return m;
}

bool IsMidiFile(const std::string& path, RefusalMessage refusal)
{
    const bool showMessage = refusal == RefusalMessage::Shown;
    const auto size = RegularFileSize(path);
    Bytes head;
    if (size && *size >= 14) {
        try {
            head = ReadFileHead(path, 14);
        } catch (const Error&) {
            // A file that cannot be read counts as one that is not MIDI; the empty head fails the
            // next test.
            head.clear();
        }
    }
    // The header length must be exactly 6 here, while ReadMidiTiming also accepts longer headers.
    if (head.size() < 14 || !HasSignature(FileKind::Midi, head) || ReadU32BE(head.data() + 4) != 6) {
        if (showMessage)
            ReportMessage(MsgKind::Information, path + " is not a MIDI sound file");
        return false;
    }
    // Format 0 is split into one track per channel when it is read.
    if (const int format = (head[8] << 8) | head[9]; format != 0 && format != 1) {
        ReportMessage(MsgKind::Information, "Only format 0 and 1 MIDI files supported");
        return false;
    }
    return true;
}

bool IsHmpFile(const std::string& path, RefusalMessage refusal)
{
    const bool showMessage = refusal == RefusalMessage::Shown;
    const auto size = RegularFileSize(path);
    bool ok = false;
    if (size && *size >= HmpHeaderSize) {
        try {
            // 36 bytes reach just to the end of the length word at offset 32.
            const Bytes head = ReadFileHead(path, 36);
            // The stored length is a lower limit, not an exact size, so a file with a trailer
            // after its chunks, as MidiToHmpBytes writes, passes.
            ok = head.size() == 36 && HasSignature(FileKind::Hmp, head) &&
                 static_cast<std::int64_t>(*size) >= static_cast<std::int64_t>(GetS32LE(head.data() + 32));
        } catch (const Error&) {
            ok = false;
        }
    }
    if (!ok && showMessage)
        ReportMessage(MsgKind::Information, path + " is not a HMP sound file");
    return ok;
}

} // namespace zev
