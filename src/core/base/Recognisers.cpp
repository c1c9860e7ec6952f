#include "core/base/Recognisers.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Messages.h"

#include <cstring>
#include <optional>

namespace zev {

namespace {

// The first `n` bytes of a regular file, or nothing when it is missing or cannot be read.
// Unreadable files are refused like missing ones: a recogniser answers, it does not raise.
std::optional<Bytes> Head(const std::string& path, std::size_t n)
{
    if (!IsRegularFile(path))
        return std::nullopt;
    try {
        return ReadFileHead(path, n);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool SignatureIs(const Bytes& b, const char* sig)
{
    const std::size_t n = std::strlen(sig);
    return b.size() >= n && std::memcmp(b.data(), sig, n) == 0;
}

std::int32_t CountAt(const Bytes& b, std::size_t offset) { return GetS32LE(b.data() + offset); }

} // namespace

bool IsHogFile(const std::string& path)
{
    auto b = Head(path, 3);
    return b && b->size() >= 3 && SignatureIs(*b, "DHF");
}

bool IsPigFile(const std::string& path)
{
    auto b = Head(path, 12);
    if (!b)
        return false;
    // The count sits at offset 8, so a file that ends before it is too short to be a PIG file.
    if (b->size() < 12) {
        ShowMsg("IsPigFile: fSize");
        return false;
    }
    if (!SignatureIs(*b, "PPIG")) {
        ShowMsg("IsPigFile: fSig");
        return false;
    }
    if (CountAt(*b, 8) > MaxPigBitmaps) {
        ShowMsg("IsPigFile: num");
        return false;
    }
    return true;
}

bool IsPogFile(const std::string& path)
{
    auto b = Head(path, 8);
    if (!b)
        return false;
    if (b->size() < 8) {
        ShowMsg("IsPogFile: fSize");
        return false;
    }
    if (!SignatureIs(*b, "DPOG")) {
        ShowMsg("IsPogFile: fSig");
        return false;
    }
    return true;
}

bool IsSndFile(const std::string& path)
{
    auto b = Head(path, 12);
    if (!b)
        return false;
    if (b->size() < 12) {
        ShowMsg("IsSndFile: fSize");
        return false;
    }
    if (!SignatureIs(*b, "DSND")) {
        ShowMsg("IsSndFile: fSig");
        return false;
    }
    if (CountAt(*b, 8) > MaxSounds) {
        ShowMsg("IsSndFile: num");
        return false;
    }
    return true;
}

bool IsZevFile(const std::string& path)
{
    auto b = Head(path, 8);
    if (!b || b->size() < 4)
        return false;
    if (!SignatureIs(*b, "ZEV2")) {
        ShowMsg("IsZevFile: fSig");
        return false;
    }
    if (b->size() < 8) {
        // The magic is there but the count is not: say why instead of failing on a short read.
        ShowMsg("IsZevFile: the file ends before its sound count");
        return false;
    }
    return CountAt(*b, 4) <= MaxPatchSounds;
}

bool IsHamFile(const std::string& path)
{
    auto size = RegularFileSize(path);
    return size && *size >= 6;
}

} // namespace zev
