#include "core/sounds/SoundSet.h"

#include "core/base/Error.h"

namespace zev {

void TSoundSet::CheckPosition(std::size_t position) const
{
    if (!List[1] || !List[2] || position >= List[1]->size() || position >= List[2]->size())
        throw Error("the 11 kHz and 22 kHz sound lists do not hold the same sounds (no pair at position " +
                    std::to_string(position) + ")");
}

} // namespace zev
