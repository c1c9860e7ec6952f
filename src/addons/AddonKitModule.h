#pragma once
// What the add-on kit module (the one place libzip, libvorbisenc and libFLAC are linked) offers the
// add-ons. Programs load it on first use, so that an editor or tool that makes no add-on or music
// pack starts without those libraries.
#include "addons/DxaArchive.h"
#include "addons/SongEncoder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zev::addons {

inline constexpr int AddonKitModuleVersion = 1;
inline constexpr const char* AddonKitModuleFile = "libzevaddonkit.so";
inline constexpr const char* AddonKitModuleEntry = "ZevAddonKitModule";

// Each returns an empty text on success, or what went wrong. The zip readers' texts are about the
// archive and are said of its file by the caller.
struct AddonKitModule {
    int Version = AddonKitModuleVersion;
    std::string (*BuildZip)(const std::vector<DxaMember>& members, Bytes& out) = nullptr;
    std::string (*ListZip)(const Bytes& archive, std::vector<DxaListing>& out) = nullptr;
    std::string (*ReadZip)(const Bytes& archive, std::uint64_t maxMemberSize, std::vector<DxaMember>& out) = nullptr;
    std::string (*Encode)(std::span<const std::int16_t> interleavedStereo, int rate, SongFormat format, Bytes& out) =
        nullptr;
};

} // namespace zev::addons

// The module's one exported function.
extern "C" const zev::addons::AddonKitModule* ZevAddonKitModule();
