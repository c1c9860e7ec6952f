#pragma once
// What the image kit module (the one place GraphicsMagick is linked) offers the core. Programs load
// it on first use, so that everything not reading or writing PCX, TGA or PNG starts without it.
#include "core/base/ImageKitPicture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zev {

inline constexpr int ImageKitModuleVersion = 1;
inline constexpr const char* ImageKitModuleFile = "libzevimagekit.so";
inline constexpr const char* ImageKitModuleEntry = "ZevImageKitModule";

struct ImageKitModule {
    int Version = ImageKitModuleVersion;
    // Each returns an empty text on success, or what went wrong ("cannot read the picture: ...").
    // `coder` is "PCX", "TGA" or "PNG", or empty for a file that names its own format.
    std::string (*Read)(std::span<const std::uint8_t> bytes, const std::string& coder, KitPicture& out) = nullptr;
    std::string (*Encode)(const KitPicture& picture, const std::string& coder, std::vector<std::uint8_t>& out) =
        nullptr;
};

} // namespace zev

// The module's one exported function.
extern "C" const zev::ImageKitModule* ZevImageKitModule();
