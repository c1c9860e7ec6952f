/*
 * Sorts content names into kinds by extension alone, and groups the kinds that are drawn and those
 * that are read as text.
 */
#include "core/content/ContentKind.h"

#include "core/base/Paths.h"

#include <string>

namespace zev {

ContentKind ContentKindOfName(std::string_view name)
{
    // The extension is compared in capitals with its dot, so "brief.txb" gives ".TXB" and
    // Briefing; a name that matches none of the lists falls through to Other.
    const std::string ext = ExtensionUpper(std::string(name));
    if (ext == ".PCX" || ext == ".BBM" || ext == ".LBM")
        return ContentKind::Picture;
    if (ext == ".256")
        return ContentKind::Palette;
    if (ext == ".FNT")
        return ContentKind::Font;
    if (ext == ".TXB")
        return ContentKind::Briefing;
    if (ext == ".TXT" || ext == ".MSN" || ext == ".MN2")
        return ContentKind::Text;
    if (ext == ".HMP" || ext == ".HMQ" || ext == ".MID")
        return ContentKind::Song;
    return ContentKind::Other;
}

bool IsDrawnKind(ContentKind kind)
{
    return kind == ContentKind::Picture || kind == ContentKind::Palette || kind == ContentKind::Font;
}

bool IsTextKind(ContentKind kind) { return kind == ContentKind::Briefing || kind == ContentKind::Text; }

} // namespace zev
