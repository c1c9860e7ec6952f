#include "editor/platform/DocumentHost.h"

namespace zev::editor {

const GamePaletteData& DocumentHost::GamePalette() const
{
    static const GamePaletteData fallback(FallbackPalette());
    return fallback;
}

} // namespace zev::editor
