#pragma once
// The source ports' add-on archives (".dxa"): zip files they mount beside the game's own, so what they
// hold stands in for the game's files of the same names. Written and read with libzip; the archive is
// made in memory and written through the safe writer like every other file we write.
#include "core/base/FileIo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zev::addons {

struct DxaMember {
    std::string Name; // path inside the archive, '/' between folders
    Bytes Data;
};

struct DxaListing {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint64_t CompressedSize = 0;
};

// The zip image of `members`, in their order, each deflated (stored where deflating does not help).
// FormatError for an empty or repeated name.
Bytes BuildDxa(const std::vector<DxaMember>& members);
// Builds and writes it at `path`.
void WriteDxa(const std::string& path, const std::vector<DxaMember>& members);

// What the archive at `path` holds, in its order. FormatError naming the file when it is no zip
// archive or is damaged.
std::vector<DxaListing> ListDxa(const std::string& path);

// Reads every member. Members that are folders are left out. A member larger than `maxMemberSize`
// is a FormatError (a few bytes of zip can claim gigabytes).
std::vector<DxaMember> ReadDxa(const std::string& path, std::uint64_t maxMemberSize = 1ULL << 31);

} // namespace zev::addons
