/*
 * Sorts names into content kinds by extension alone, without looking at the data, and groups the
 * kinds into drawn ones and text ones.
 */
#include "core/content/ContentKind.h"

#include "core/base/Paths.h"

#include <string>

namespace zev {

TContentKind ContentKindOfName(std::string_view name)
{
    // The literals below are upper case and include the dot, so the extension is brought to that
    // form first.
    const std::string ext = ExtensionUpper(std::string(name));
    if (ext == ".PCX" || ext == ".BBM" || ext == ".LBM")
        return TContentKind::Picture;
    if (ext == ".256")
        return TContentKind::Palette;
    if (ext == ".FNT")
        return TContentKind::Font;
    if (ext == ".TXB")
        return TContentKind::Briefing;
    if (ext == ".TXT" || ext == ".MSN" || ext == ".MN2")
        return TContentKind::Text;
    if (ext == ".HMP" || ext == ".HMQ" || ext == ".MID")
        return TContentKind::Song;
    return TContentKind::Other;
}

// DrawEntry has a case for exactly these kinds; one added here needs a case there too, or it
// yields no picture.
bool IsDrawnKind(TContentKind kind)
{
    return kind == TContentKind::Picture || kind == TContentKind::Palette || kind == TContentKind::Font;
}

bool IsTextKind(TContentKind kind) { return kind == TContentKind::Briefing || kind == TContentKind::Text; }

} // namespace zev
