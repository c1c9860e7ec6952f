#pragma once
// The kinds of the game's files and documents, told from their first bytes. One table pairs each
// kind with its signature and its check, and every caller goes by it: the loaders, the editor's
// open commands, the tools, the patch applier.
//
// A check looks at the file's first bytes and its size and says whether the file is of its kind;
// refusals go through ShowMsg ("IsPigFile: fSig"). The path recognisers (IsPigFile, ...) read the
// first bytes and ask the check; a file that does not exist, is not a regular file or cannot be
// read is refused silently.
#include "core/base/Limits.h"
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zev {

inline constexpr std::uint64_t HamFileSize = 172112;

// Ham is the hoard file; GameTables, Hxm and ExtraHam the game's compiled tables (first bytes "HAM!", "HMX!", "MAHX").
enum class FileKind { Unknown, Hog, Pig, Pog, Sounds, Patch, GameTables, Hxm, ExtraHam, Ham, Hmp, Midi, Wave, Gif, Bmp, Iff };

struct FileKindInfo {
    FileKind Kind;
    std::string_view Name;      // "HOG", "PIG", "POG", "SND", "ZEV", "HAM", "HMP", "MID", "WAV", "GIF", ...
    std::string_view Signature; // the first bytes; empty for the hoard file, which has none
    std::size_t HeadBytes;      // how many first bytes Check needs
    // Whether a file of `fileSize` bytes that starts with `head` is of this kind (nullptr: the kind
    // is only ever sniffed).
    bool (*Check)(std::span<const std::uint8_t> head, std::uint64_t fileSize);
};

// Every kind, in the order the sniff tries them: the game's files and documents, then songs, wave
// files and pictures.
std::span<const FileKindInfo> FileKinds();
const FileKindInfo& KindInfo(FileKind kind);

// Whether `head` starts with the kind's signature.
bool HasSignature(FileKind kind, std::span<const std::uint8_t> head);
// The kind the first bytes announce by their signature (the hoard file by its exact size when
// `fileSize` is given); nothing about the rest of the file is checked.
FileKind SniffFileKind(std::span<const std::uint8_t> head, std::uint64_t fileSize = 0);

// The checks.
bool IsHogBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);
bool IsPigBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);
bool IsPogBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);
bool IsSndBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);
bool IsZevBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);
bool IsHamBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);
// The tables' files: their signature and room for a version.
bool IsTableFileBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);

bool IsHogFile(const std::string& path);
bool IsPigFile(const std::string& path);
bool IsPogFile(const std::string& path);
bool IsSndFile(const std::string& path);
bool IsZevFile(const std::string& path);
bool IsHamFile(const std::string& path);

// Why the file at `path` is not one of `kind`, in words for the user ("no such file", "is too short
// to be a sound file (7 bytes)", "does not begin with \"DSND\"", "holds 401 sounds, more than 400"),
// without the path; empty when it is one. Says nothing through ShowMsg.
std::string KindRefusal(const std::string& path, FileKind kind);
// IoError (missing, unreadable) or FormatError (damaged) "<path>: <reason>" unless the file is one of
// `kind`.
void RequireFileKind(const std::string& path, FileKind kind);
// What a user calls a file of the kind: "sound file", "PIG file", "HOG archive" ...
std::string KindWords(FileKind kind);

// The kind of the file at `path`: sniffed from its first bytes, then that kind's check (which may
// speak); Unknown when nothing fits, the check refuses or the file cannot be read.
FileKind RecogniseFile(const std::string& path);

} // namespace zev
