// The patch-file reader on any bytes; accepted sounds must lie inside the file.
#include "core/base/Error.h"
#include "core/sounds/PatchFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        auto dir = zev::ParsePatchDirectory(std::span<const std::uint8_t>(data, size), size, "fuzz.zev");
        // Both lists must hold the same number of sounds.
        if (dir.Sounds[1].size() != dir.Sounds[2].size())
            std::abort();
        for (std::size_t k = 1; k <= 2; ++k)
            for (const auto& s : dir.Sounds[k]) {
                const auto at = static_cast<std::size_t>(dir.DataStart + s->Offset);
                // A sound may end exactly at the end of the file: with size 100, one at 90 with
                // Length 10 passes and Length 11 aborts.
                if (at + static_cast<std::size_t>(s->Length) > size)
                    std::abort();
            }
    } catch (const zev::FormatError&) {
    }
    return 0;
}
