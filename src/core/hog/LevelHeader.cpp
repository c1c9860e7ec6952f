#include "core/hog/LevelHeader.h"

#include "core/base/ByteReader.h"

namespace zev {

std::optional<LevelHeader> ParseLevelHeader(std::span<const std::uint8_t> head)
{
    if (head.size() < 16 || head[0] != 'L' || head[1] != 'V' || head[2] != 'L' || head[3] != 'P')
        return std::nullopt;
    ByteReader r(head, "level");
    r.Skip(4);
    LevelHeader h;
    h.Version = r.S32();
    h.MineOffset = r.S32();
    h.GameOffset = r.S32();
    if (h.Version <= 1)
        return h;
    // Versions before 5 keep a hostage text offset before the name; from 8 seven more bytes come first.
    std::size_t at = std::size_t{16} + (h.Version < 5 ? 4u : 0u) + (h.Version >= 8 ? 7u : 0u);
    std::string name;
    while (at < head.size() && head[at] != '\n' && name.size() < LevelPaletteNameField)
        name += static_cast<char>(head[at++]);
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    h.Palette = name;
    return h;
}

} // namespace zev
