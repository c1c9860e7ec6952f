#pragma once
// The two parallel lists a Sound Manager works on (main pair or patch document), with the files
// their file-backed samples come from. Indexed by rate index 1 and 2.
#include "core/sounds/Sound.h"

#include <array>
#include <cstddef>

namespace zev {

struct SoundSet {
    std::array<SoundRecords*, 3> List{};    // [1] 11 kHz, [2] 22 kHz; [0] unused
    std::array<SoundSource, 3> Source{}; // file and data start of each list

    // Throws Error unless both lists hold `position` under the same name (the lists must be parallel).
    void CheckPosition(std::size_t position) const;
};

} // namespace zev
