// Any bytes as the hoard file (whose size the loader fixes; the parser takes any), then its bitmaps decoded.
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/BitmapCodec.h"
#include "core/images/HoardHam.h"
#include "core/images/GamePaletteData.h"

#include <cstdint>

namespace {
// Built once, before the first input, and shared by all runs.
const zev::GamePaletteData Palette(zev::FallbackPalette());
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zev::RecordingMessages quiet;
    static zev::ScopedMessages guard(quiet);
    // The recorder is static and so outlives a run; without this, messages would pile up from
    // input to input.
    quiet.Clear();
    try {
        auto file = std::make_shared<zev::Bytes>(data, data + size);
        zev::HoardData hoard = zev::ParseHoardHam(*file, "fuzz.ham");
        zev::BitmapSource src = zev::BitmapSource::InMemory(file, zev::HoardBitmapDataStart, "fuzz.ham");
        for (const auto& t : hoard.Bitmaps)
            zev::DecodeToRaw(src, *t, Palette);
        // Signs are tested before the casts: an Offset of -1 with Length 0 would become 2^64 - 1,
        // and the sum would wrap to one below HoardSoundDataStart and could pass. Ending exactly
        // at size is allowed.
        for (const auto& s : hoard.Sounds)
            if (s->Offset < 0 || s->Length < 0 ||
                zev::HoardSoundDataStart + static_cast<std::uint64_t>(s->Offset) + static_cast<std::uint64_t>(s->Length) > size)
                __builtin_trap();
    } catch (const zev::FormatError&) {
    }
    return 0;
}
