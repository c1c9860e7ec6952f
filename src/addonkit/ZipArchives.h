#pragma once
// The zip work behind the add-on archives (DxaArchive.h), over bytes in memory. KitFailure with what
// is wrong; the texts of the readers are said of the archive's file by the caller.
#include "addons/DxaArchive.h"

#include <cstdint>
#include <vector>

namespace zev::addons {

Bytes BuildZip(const std::vector<DxaMember>& members);
std::vector<DxaListing> ListZip(const Bytes& archive);
std::vector<DxaMember> ReadZip(const Bytes& archive, std::uint64_t maxMemberSize);

} // namespace zev::addons
