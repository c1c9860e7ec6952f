/*
 * A fixed table ties each file kind to its signature, the number of first bytes its check needs,
 * and the check itself; the lookups here all go through that table. Path functions read a file's
 * size and first bytes once, then hand both to a check that sees only those two values. Sniffing
 * goes by signature or exact size alone, and RecogniseFile follows it with the kind's check. The
 * refusal functions apply the same limits again in their own code to build a sentence instead of a
 * yes or no, so a limit changed in a check must be changed in RefusalOf too.
 */
#include "core/base/Recognisers.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Messages.h"
#include "core/base/Platform.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

namespace zev {

namespace {

// Does no bounds check: the caller must have made sure that `b` holds at least offset + 4 bytes.
// Reading at offset 8 therefore needs 12 bytes.
std::int32_t CountAt(std::span<const std::uint8_t> b, std::size_t offset) { return GetS32LE(b.data() + offset); }

// The length test must come first, because std::equal would read past a short `b`. An empty `sig`
// matches everything, so callers rule that out themselves. The cast makes the comparison
// independent of whether char is signed.
bool StartsWith(std::span<const std::uint8_t> b, std::string_view sig)
{
    return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin(),
                                                 [](char c, std::uint8_t u) { return static_cast<std::uint8_t>(c) == u; });
}

// Row order decides a sniff, since the first match wins. The HAM row matches by size, so a file of
// exactly 172112 bytes that starts with "RIFF" is sniffed as Ham and never reaches the WAV row.
const std::array<FileKindInfo, 15> Table = {{
    {FileKind::Hog, "HOG", "DHF", 3, &IsHogBytes},
    {FileKind::Pig, "PIG", "PPIG", 12, &IsPigBytes},
    {FileKind::Pog, "POG", "DPOG", 8, &IsPogBytes},
    {FileKind::Sounds, "SND", "DSND", 12, &IsSndBytes},
    {FileKind::Patch, "ZEV", "ZEV2", 8, &IsZevBytes},
    // Before the hoard file, which only its size tells: a table file of that size is still one.
    {FileKind::GameTables, "HAM (tables)", "HAM!", 8, &IsTableFileBytes},
    {FileKind::Hxm, "HXM", "HMX!", 8, &IsTableFileBytes},
    {FileKind::ExtraHam, "XHAM", "MAHX", 8, &IsTableFileBytes},
    {FileKind::Ham, "HAM", "", 0, &IsHamBytes},
    {FileKind::Hmp, "HMP", "HMIMIDIP", 8, nullptr},
    {FileKind::Midi, "MID", "MThd", 4, nullptr},
    {FileKind::Wave, "WAV", "RIFF", 4, nullptr},
    {FileKind::Gif, "GIF", "GIF", 3, nullptr},
    {FileKind::Bmp, "BMP", "BM", 2, nullptr},
    {FileKind::Iff, "IFF", "FORM", 4, nullptr},
}};

// Its empty signature and null check let callers use the result of KindInfo without testing for a
// failed lookup.
const FileKindInfo UnknownKind{FileKind::Unknown, "unknown", "", 0, nullptr};

// The first `n` bytes of a regular file and its size, or nothing when it is missing or cannot be
// read. Unreadable files are refused like missing ones: a recogniser answers, it does not raise.
struct Head {
    Bytes Data;
    std::uint64_t Size = 0;
};
std::optional<Head> ReadHead(const std::string& path, std::size_t n)
{
    const auto size = RegularFileSize(path);
    if (!size)
        return std::nullopt;
    // The hoard file's row asks for no first bytes, so its size is enough and the contents are not
    // read.
    if (n == 0)
        return Head{{}, *size};
    try {
        // Size and Data come from separate calls and need not agree if the file changes in
        // between; the checks that read a count test both lengths.
        return Head{ReadFileHead(path, n), *size};
    } catch (const Error&) {
        return std::nullopt;
    }
}

// `kind` must have a Check, which is called here without a null test. The six callers below pass
// only kinds that have one.
bool IsKindFile(const std::string& path, FileKind kind)
{
    const FileKindInfo& info = KindInfo(kind);
    const auto head = ReadHead(path, info.HeadBytes);
    return head && info.Check(head->Data, head->Size);
}

} // namespace

std::span<const FileKindInfo> FileKinds() { return Table; }

// The reference points into static data and stays valid for the whole run.
const FileKindInfo& KindInfo(FileKind kind)
{
    for (const FileKindInfo& info : Table)
        if (info.Kind == kind)
            return info;
    return UnknownKind;
}

bool HasSignature(FileKind kind, std::span<const std::uint8_t> head)
{
    const FileKindInfo& info = KindInfo(kind);
    // Without the empty test, Ham and Unknown would match any bytes, as every range starts with an
    // empty signature.
    return !info.Signature.empty() && StartsWith(head, info.Signature);
}

// Left at its default of 0, `fileSize` can never equal HamFileSize, so Ham is then never returned.
FileKind SniffFileKind(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    for (const FileKindInfo& info : Table) {
        // The hoard file has no signature; only its exact size tells it apart.
        if (info.Signature.empty() ? fileSize == HamFileSize : StartsWith(head, info.Signature))
            return info.Kind;
    }
    return FileKind::Unknown;
}

bool IsHogBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    return fileSize >= 3 && HasSignature(FileKind::Hog, head);
}

bool IsPigBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    // The count sits at offset 8, so a file that ends before it is too short to be a PIG file.
    if (fileSize < 12 || head.size() < 12) {
        ShowMsg("IsPigFile: fSize");
        return false;
    }
    if (!HasSignature(FileKind::Pig, head)) {
        ShowMsg("IsPigFile: fSig");
        return false;
    }
    // The limit is inclusive: a count equal to MaxPigBitmaps passes.
    if (CountAt(head, 8) > MaxPigBitmaps) {
        ShowMsg("IsPigFile: num");
        return false;
    }
    return true;
}

bool IsPogBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    if (fileSize < 8 || head.size() < 8) {
        ShowMsg("IsPogFile: fSize");
        return false;
    }
    if (!HasSignature(FileKind::Pog, head)) {
        ShowMsg("IsPogFile: fSig");
        return false;
    }
    return true;
}

bool IsSndBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    if (fileSize < 12 || head.size() < 12) {
        ShowMsg("IsSndFile: fSize");
        return false;
    }
    if (!HasSignature(FileKind::Sounds, head)) {
        ShowMsg("IsSndFile: fSig");
        return false;
    }
    if (CountAt(head, 8) > MaxSounds) {
        ShowMsg("IsSndFile: num");
        return false;
    }
    return true;
}

bool IsZevBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    // Fewer than four bytes cannot hold the signature, and such a file is refused without a
    // message. A 6-byte file that starts with "ZEV2" gets further and is refused below with one.
    if (fileSize < 4 || head.size() < 4)
        return false;
    if (!HasSignature(FileKind::Patch, head)) {
        ShowMsg("IsZevFile: fSig");
        return false;
    }
    if (fileSize < 8 || head.size() < 8) {
        // The magic is there but the count is not: say why instead of failing on a short read.
        ShowMsg("IsZevFile: the file ends before its sound count");
        return false;
    }
    // The count follows the 4-byte signature directly, at offset 4 rather than 8. Too high a count
    // is refused without a message.
    return CountAt(head, 4) <= MaxPatchSounds;
}

// Looser than the sniff: a 100-byte file passes here, while SniffFileKind wants exactly
// HamFileSize.
bool IsHamBytes(std::span<const std::uint8_t>, std::uint64_t fileSize) { return fileSize >= 6; }

// The three table kinds share this check, so it accepts any of their signatures and does not tell
// which one matched; SniffFileKind does that.
bool IsTableFileBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    return fileSize >= 8 && head.size() >= 4 &&
           (HasSignature(FileKind::GameTables, head) || HasSignature(FileKind::Hxm, head) ||
            HasSignature(FileKind::ExtraHam, head));
}

bool IsHogFile(const std::string& path) { return IsKindFile(path, FileKind::Hog); }
bool IsPigFile(const std::string& path) { return IsKindFile(path, FileKind::Pig); }
bool IsPogFile(const std::string& path) { return IsKindFile(path, FileKind::Pog); }
bool IsSndFile(const std::string& path) { return IsKindFile(path, FileKind::Sounds); }
bool IsZevFile(const std::string& path) { return IsKindFile(path, FileKind::Patch); }
bool IsHamFile(const std::string& path) { return IsKindFile(path, FileKind::Ham); }

std::string KindWords(FileKind kind)
{
    switch (kind) {
    case FileKind::Hog: return "HOG archive";
    case FileKind::Pig: return "PIG file";
    case FileKind::Pog: return "POG file";
    case FileKind::Sounds: return "sound file";
    case FileKind::Patch: return "ZEV patch file";
    case FileKind::Ham: return "hoard file";
    // Name is a string_view, which has no + with a literal, hence the std::string. Hmp becomes
    // "HMP file".
    default: return std::string(KindInfo(kind).Name) + " file";
    }
}

namespace {
// Whether the file exists at all, and what is in the way when it is no regular file.
std::string AbsenceOf(const std::string& path)
{
    std::error_code ec;
    const auto st = std::filesystem::status(platform::FsPath(path), ec);
    if (!std::filesystem::exists(st))
        return "no such file";
    if (std::filesystem::is_directory(st))
        return "is a folder";
    if (!std::filesystem::is_regular_file(st))
        return "is not a regular file";
    return "cannot be read";
}

// An empty Reason means the file is accepted. Missing also covers folders and unreadable files,
// and makes RequireFileKind raise an IoError instead of a FormatError.
struct Refusal {
    std::string Reason;
    bool Missing = false;
};

Refusal RefusalOf(const std::string& path, FileKind kind)
{
    const FileKindInfo& info = KindInfo(kind);
    const auto head = ReadHead(path, std::max<std::size_t>(info.HeadBytes, info.Signature.size()));
    if (!head)
        return {AbsenceOf(path), true};
    const std::string words = KindWords(kind);
    // The values chosen here for other kinds are never used, because the count is read only for
    // Pig, Sounds and Patch.
    const auto countAt = kind == FileKind::Patch ? std::size_t{4} : std::size_t{8};
    const std::int64_t most = kind == FileKind::Pig ? MaxPigBitmaps : kind == FileKind::Sounds ? MaxSounds : MaxPatchSounds;
    const std::string items = kind == FileKind::Pig ? " bitmaps" : " sounds";
    if (kind == FileKind::Ham) {
        if (head->Size < 6)
            return {"is too short to be a " + words + " (" + std::to_string(head->Size) + " bytes)"};
        return {};
    }
    // The signature is judged before the full head length. Seven bytes starting with "DSND" pass
    // here and are called too short below (7 < 12); seven other bytes are told what the file
    // should begin with.
    if (!info.Signature.empty() && !StartsWith(head->Data, info.Signature))
        return {head->Size < info.Signature.size()
                    ? "is too short to be a " + words + " (" + std::to_string(head->Size) + " bytes)"
                    : "is not a " + words + " (it does not begin with \"" + std::string(info.Signature) + "\")"};
    if (head->Size < info.HeadBytes || head->Data.size() < info.HeadBytes)
        return {"is too short to be a " + words + " (" + std::to_string(head->Size) + " bytes)"};
    // The length test above makes this read possible: HeadBytes is 12 for a count at offset 8 and
    // 8 for one at offset 4.
    if (kind == FileKind::Pig || kind == FileKind::Sounds || kind == FileKind::Patch) {
        const std::int32_t count = CountAt(head->Data, countAt);
        if (count > most)
            return {"is a damaged " + words + ": it says it holds " + std::to_string(count) + items + ", more than " +
                    std::to_string(most) + " (offset " + std::to_string(countAt) + ")"};
    }
    return {};
}
} // namespace

std::string KindRefusal(const std::string& path, FileKind kind) { return RefusalOf(path, kind).Reason; }

void RequireFileKind(const std::string& path, FileKind kind)
{
    const Refusal r = RefusalOf(path, kind);
    if (r.Reason.empty())
        return;
    if (r.Missing)
        ThrowIo(path, r.Reason);
    ThrowFormat(path, r.Reason);
}

FileKind RecogniseFile(const std::string& path)
{
    // The kind is not known yet, so one read takes the largest head any row needs, 12 bytes with
    // the present table. A new row raises this by itself.
    std::size_t most = 0;
    for (const FileKindInfo& info : Table)
        most = std::max({most, info.HeadBytes, info.Signature.size()});
    const auto head = ReadHead(path, most);
    if (!head)
        return FileKind::Unknown;
    const FileKind kind = SniffFileKind(head->Data, head->Size);
    const FileKindInfo& info = KindInfo(kind);
    if (!info.Check)
        return kind;
    // Cuts the head to what the check would get from IsKindFile, so a HOG check sees 3 of the 12
    // bytes. The min keeps the span inside Data when the file is shorter.
    const std::span<const std::uint8_t> first(head->Data.data(), std::min(head->Data.size(), info.HeadBytes));
    return info.Check(first, head->Size) ? kind : FileKind::Unknown;
}

} // namespace zev
