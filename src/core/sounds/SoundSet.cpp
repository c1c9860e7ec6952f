/*
 * Guards work on sound pairs: a position passes only when both lists exist, reach that far and
 * carry the same name there.
 */
#include "core/sounds/SoundSet.h"

#include "core/base/Error.h"
#include "core/base/TextFunctions.h"

namespace zev {

void SoundSet::CheckPosition(std::size_t position) const
{
    if (!List[1] || !List[2] || position >= List[1]->size() || position >= List[2]->size())
        throw Error("the 11 kHz and 22 kHz sound lists do not hold the same sounds (no pair at position " +
                    std::to_string(position) + ")");
    // Only this one position is compared, so passing proves nothing about the rest of the lists.
    const std::string& a = (*List[1])[position]->Name;
    const std::string& b = (*List[2])[position]->Name;
    if (a != b)
        throw Error("the 11 kHz and 22 kHz sound lists do not hold the same sounds: at position " +
                    std::to_string(position) + ", " + EscapeName(a) + " at 11 kHz but " + EscapeName(b) + " at 22 kHz");
}

} // namespace zev
