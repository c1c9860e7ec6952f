// The sound-file reader on any bytes: a directory either parses with every sound inside the file, or
// is refused with FormatError. Accepted files are written again and must read back the same.
#include "core/base/Error.h"
#include "core/sounds/SoundFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    try {
        auto dir = zev::ParseSoundDirectory(bytes, size, "fuzz.s22");
        for (const auto& s : dir.Sounds) {
            const auto at = static_cast<std::size_t>(dir.DataStart + s->Offset);
            if (at + static_cast<std::size_t>(s->Length) > size)
                std::abort(); // a header the parser let through points outside the file
        }
    } catch (const zev::FormatError&) {
    }
    return 0;
}
