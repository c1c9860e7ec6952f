#pragma once
// Exporting every bitmap of a file into one folder: which file each bitmap becomes, in list order,
// with names that import back by name and never overwrite one another, and the bitmaps left out
// (data past the end of a damaged file, or a name that cannot be a file name). The writing itself
// is SaveTexture's.
#include "core/images/ImageExport.h"

#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// Engine: whole names, NAME#N for frames (pog build and pig replace take each back without doubt).
// Short: the Image Manager's suggested names, which two bitmaps may share.
enum class ExportNaming { Engine, Short };

struct BitmapExportStep {
    enum class What { Write, Damaged, Refused };
    What Kind = What::Write;
    const Texture* Bitmap = nullptr;
    ImageRow Row = ImageRow::Bitmap;
    std::string FileName;            // Write: the file's name in the folder
    const Texture* Missing = nullptr; // Damaged: the bitmap whose data lies past the end (a frame of an animation, or Bitmap)
    std::string Reason;              // Refused: why the name cannot be a file name
};

struct BitmapExportPlan {
    std::vector<BitmapExportStep> Steps;
    // Files given another name than their own because an earlier file had it.
    std::size_t Renamed = 0;
};

// With options.Animations an animation is one step (its first frame's), else every frame is one.
// `damaged`: the bitmaps whose data cannot be read; `names`: only the bitmaps of these names (any
// case), or every bitmap when empty. `source` names the file in the reasons.
BitmapExportPlan PlanBitmapExport(const TextureList& bitmaps, const ExportOptions& options, std::string_view source,
                                  const std::set<const Texture*>& damaged, ExportNaming naming,
                                  std::span<const std::string> names = {});

} // namespace zev
