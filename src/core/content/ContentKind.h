#pragma once
// What a HOG entry holds, told by its extension: the previews and `hog show` pick their reader by it.
#include <string_view>

namespace zev {

enum class ContentKind {
    Picture,  // .pcx, .bbm, .lbm
    Palette,  // .256
    Font,     // .fnt
    Briefing, // .txb: encoded text
    Text,     // .txt, .msn, .mn2
    Song,     // .hmp, .hmq, .mid
    Other,
};

ContentKind ContentKindOfName(std::string_view name);

// The kinds drawn as a picture: pictures, palettes (a swatch sheet) and fonts (a glyph sheet).
bool IsDrawnKind(ContentKind kind);
// The kinds read as text.
bool IsTextKind(ContentKind kind);

} // namespace zev
