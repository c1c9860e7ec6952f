#pragma once
// POG files carry replacement bitmaps: "DPOG", version 1, count N, N 16-bit numbers (the main-PIG
// position of the bitmap each replaces, plus 1), N bitmap headers, then the data blocks packed from
// the data start 12 + 20 x N.
#include "core/base/DocumentState.h"
#include "core/images/Texture.h"

#include <span>
#include <string>

namespace zev {

inline constexpr std::int32_t PogWriteVersion = 1;
struct PogDocument : DocumentState {
    TextureList PogBitmaps;
    std::uint64_t PogDataStart = 0;

    BitmapSource Source() const;
};

// The records of a POG held in memory, named after the main-PIG bitmaps they replace. FormatError
// when a number is 0 or past the main PIG's count, or the tables run past the end.
TextureList ParsePog(std::span<const std::uint8_t> bytes, const std::string& name, const TextureList& pigList,
                     std::uint64_t* dataStart = nullptr);

// Reads the file named by FileName() when IsPogFile accepts it (false otherwise). Needs the main
// PIG: without one, or with a number it does not have, an Error and the document stays as it was.
bool LoadPogDocument(PogDocument& document, const TextureList& pigList);

// Writes the document to `path` (which may be its own file). With noPogCompression every compressed
// bitmap is stored uncompressed. The records change (Data released, Offset, flags, the file name) only
// once the new file is in place.
void SavePogDocument(PogDocument& document, const std::string& path, bool noPogCompression);

// The bytes SavePogDocument would write, and the new record fields, without touching the document.
struct PogImage {
    Bytes File;
    std::vector<std::int32_t> Offsets;
    std::vector<std::uint32_t> Sizes;
    std::vector<std::uint8_t> Type1;
};
PogImage BuildPogImage(const PogDocument& document, bool noPogCompression);

} // namespace zev
