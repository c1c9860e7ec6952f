/*
 * Reads an HMP song into a header and a list of track chunks, and writes the two back in the same
 * order. Parsing checks each length before using it and reports a failure through the reader.
 * Writing takes Header and each Track's Length as they stand, so code that changes the tracks must
 * keep those fields in step itself.
 */
#include "core/music/HmpFile.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"

#include <algorithm>
#include <cstring>

namespace zev {

HmpFile HmpFile::FromBytes(std::span<const std::uint8_t> data, const std::string& name, std::uint64_t baseOffset)
{
    ByteReader r(data, name, baseOffset);
    if (data.size() < HmpHeaderSize)
        r.Fail("HMP song is shorter than its " + std::to_string(HmpHeaderSize) + "-byte header (" +
               std::to_string(data.size()) + " bytes)");
    if (!HasSignature(FileKind::Hmp, data))
        r.Fail("HMP song does not begin with \"HMIMIDIP\"");
    HmpFile song;
    std::copy_n(data.begin(), HmpHeaderSize, song.Header.begin());
    r.Skip(HmpHeaderSize);
    const std::int32_t declared = song.HeaderTrackCount();
    // A negative count is taken as 0 before the cast, which would otherwise turn it into a huge
    // number and so into the maximum. Chunks past the maximum are not read.
    const std::size_t count = declared <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(declared), MaxSongTracks);
    song.Tracks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Kept because the reader is already past the chunk's header when a bad length is found,
        // and the message should point to the chunk's start.
        const std::size_t at = r.Position();
        if (r.Remaining() < 12)
            r.Fail("track chunk " + std::to_string(i) + " header cut short at the end of the file");
        Track t;
        t.Number = r.S32();
        t.Length = r.U32();
        t.Channel = r.S32();
        // Must come before the subtraction below: the length is unsigned, so 5 - 12 would give
        // 4294967289.
        if (t.Length < 12)
            r.FailAt("track chunk " + std::to_string(i) + " length " + std::to_string(t.Length) +
                         " is shorter than its 12-byte header",
                     at);
        if (t.Length - 12 > r.Remaining())
            r.FailAt("track chunk " + std::to_string(i) + " length " + GroupDigits(t.Length) +
                         " runs past the end of the file",
                     at);
        auto body = r.Bytes(t.Length - 12);
        t.Data.assign(body.begin(), body.end());
        // Starts at the header's 776 bytes, so tracks of 100 and 50 bytes give 926.
        song.TotalLength += t.Length;
        song.Tracks.push_back(std::move(t));
    }
    return song;
}

HmpFile HmpFile::CreateFromFile(const std::string& path, std::uint64_t offset)
{
    // The offset is passed on as the base, so error messages give positions in the file and not in
    // the part read.
    return FromBytes(ReadFileFrom(path, offset), FileNamePart(path), offset);
}

std::int32_t HmpFile::HeaderTrackCount() const { return GetS32LE(Header.data() + 48); }
std::int32_t HmpFile::HeaderFileLength() const { return GetS32LE(Header.data() + 32); }
std::int32_t HmpFile::PlayingTime() const { return GetS32LE(Header.data() + 60); }

void HmpFile::WriteTo(std::vector<std::uint8_t>& out) const
{
    ByteWriter w;
    // The caller's buffer is lent to the writer and swapped back at the end, which keeps the
    // memory ToBytes has reserved.
    w.Buffer.swap(out);
    w.Bytes(Header);
    for (const auto& t : Tracks) {
        w.S32(t.Number);
        w.U32(t.Length);
        w.S32(t.Channel);
        w.Bytes(t.Data);
    }
    w.Buffer.swap(out);
}

Bytes HmpFile::ToBytes() const
{
    Bytes out;
    out.reserve(TotalLength);
    WriteTo(out);
    return out;
}

void HmpFile::SaveToFile(const std::string& path) const { WriteWholeFile(path, ToBytes()); }

} // namespace zev
