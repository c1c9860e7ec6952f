#pragma once
// Reading files whole or in part, with the size checks every loader needs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zev {

using Bytes = std::vector<std::uint8_t>;

// Size of a regular file, or nothing when it does not exist or is not a regular file.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);
bool IsRegularFile(const std::string& path);

// Whole file; IoError when it cannot be opened or read (directories included).
Bytes ReadWholeFile(const std::string& path);
// Up to `maxBytes` from the start: recognisers need only a header.
Bytes ReadFileHead(const std::string& path, std::size_t maxBytes);
// Exactly [offset, offset + length); FormatError when the range passes the end of the file.
Bytes ReadFileRange(const std::string& path, std::uint64_t offset, std::uint64_t length);

// From `offset` to the end of the file; FormatError when the offset lies beyond the end.
Bytes ReadFileFrom(const std::string& path, std::uint64_t offset);

// Writes a whole file safely (through SafeFileWriter).
void WriteWholeFile(const std::string& path, const Bytes& data);
// The same for a file the user can make again (an exported picture or sound): linked in place of
// an existing one instead of renamed over it (SafeFileWriter::Placement::Relink).
void WriteExportFile(const std::string& path, const Bytes& data);

} // namespace zev
