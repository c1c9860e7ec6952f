// A level's POG as the game applies it: signature and version or it is skipped without a word;
// each number used as it stands (no range check) and each picture taken without a colour remap; a
// wall texture must keep the square size of the one it replaces, or merging two of them stops the game.
#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/images/Texture.h"
#include "core/mission/MissionRules.h"

#include <algorithm>

namespace zev {

void CheckLevelPog(MissionCheckState& state, const MissionLevel& level, const FoundFile& pog,
                   const std::shared_ptr<const PigContents>& pig, const std::string& pigName)
{
    (void)level;
    const Bytes bytes = state.Sources.Read(pog);
    if (bytes.size() < 12 || bytes[0] != 'D' || bytes[1] != 'P' || bytes[2] != 'O' || bytes[3] != 'G' ||
        bytes[4] != 1 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0) {
        state.Add(FindingSeverity::Warning,
                  "not a \"DPOG\" file of version 1: the game skips it without a word and shows the stock bitmaps", pog, 0);
        return;
    }
    ByteReader r(bytes, pog.Entry.empty() ? pog.File : pog.Entry);
    r.Skip(8);
    const std::uint32_t count = r.U32();
    if (static_cast<std::uint64_t>(count) * (2 + BitmapHeaderSize) > r.Remaining()) {
        state.Add(FindingSeverity::Error, "the POG's tables of " + std::to_string(count) + " bitmaps run past its end",
                  pog, 8);
        return;
    }
    std::vector<std::uint16_t> numbers(count);
    for (auto& n : numbers)
        n = r.U16();
    const std::uint64_t dataStart = 12 + std::uint64_t{count} * (2 + BitmapHeaderSize);
    const std::uint64_t dataSize = bytes.size() - dataStart;
    if (!pig && !state.Sources.GameDir().empty())
        state.Add(FindingSeverity::Note, "no PIG for this level: the POG's numbers were not checked", pog);
    if (!state.Ham)
        state.Add(FindingSeverity::Note, "no table file: the sizes of replaced wall textures were not checked", pog);

    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint64_t numberAt = 12 + std::uint64_t{k} * 2;
        const std::uint64_t headerAt = r.Position();
        const Texture t = Texture::CreateFromFile(r);
        const std::uint16_t n = numbers[k];
        if (n == 0 || n >= MaxBitmapFiles) {
            state.Add(FindingSeverity::Error,
                      "bitmap number " + std::to_string(n) + " is outside the game's table (1 to 2619): the game writes "
                      "past the table, which may go unseen or break the game later",
                      pog, numberAt);
            continue;
        }
        if (pig && n > pig->Bitmaps.size()) {
            state.Add(FindingSeverity::Error,
                      "bitmap number " + std::to_string(n) + " is past the " + std::to_string(pig->Bitmaps.size()) +
                          " bitmaps of " + pigName + ": it replaces nothing the game shows",
                      pog, numberAt);
            continue;
        }
        const std::uint64_t blockSize = t.IsCompressed() ? 4 : std::uint64_t{t.Width} * t.Height;
        if (t.Offset < 0 || static_cast<std::uint64_t>(t.Offset) + blockSize > dataSize) {
            state.Add(FindingSeverity::Error, "the data of bitmap " + t.Name + " lies past the end of the POG", pog,
                      headerAt);
            continue;
        }
        if (!pig || !state.Ham)
            continue;
        const Texture& old = *pig->Bitmaps[n - 1];
        const auto& walls = state.Ham->TextureBitmaps;
        if (std::find(walls.begin(), walls.end(), n) == walls.end())
            continue;
        if (t.Width != t.Height || t.Width != old.Width || t.Height != old.Height)
            state.Add(FindingSeverity::Error,
                      "wall texture " + old.Name + " (" + std::to_string(n) + ") becomes " + std::to_string(t.Width) + "x" +
                          std::to_string(t.Height) + " where the game's is " + std::to_string(old.Width) + "x" +
                          std::to_string(old.Height) + ": the game stops when it merges it with another texture",
                      pog, headerAt);
    }
}

} // namespace zev
