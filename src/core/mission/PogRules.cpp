// A level's POG as the game applies it: signature and version or it is skipped without a word;
// each number used as it stands (no range check) and each picture taken without a colour remap; a
// wall texture must keep the square size of the one it replaces, or merging two of them stops the game.
#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/images/BitmapCodec.h"
#include "core/images/Texture.h"
#include "core/mission/MissionRules.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zev {

namespace {

constexpr std::size_t PaletteBytes6 = 768;
constexpr int ColourTolerance = 2; // in 6-bit steps: what rounding between tools leaves

// The colours the POG's pictures use that `levelPalette` shows otherwise than the stock palette
// POG pictures are drawn on; the game does not remap them.
void CheckColours(MissionCheckState& state, const FoundFile& pog, const Bytes& bytes, std::uint64_t dataStart,
                  const std::vector<Texture>& pictures, const LevelPalette& levelPalette)
{
    const auto stock = state.Sources.Find("groupa.256");
    if (!stock)
        return;
    const Bytes stockBytes = state.Sources.Read(*stock);
    // 768 bytes are 256 colours of three components. A shorter palette on either side ends the
    // check without a finding, because the loop below indexes both.
    if (stockBytes.size() < PaletteBytes6 || levelPalette.Data.size() < PaletteBytes6)
        return;
    std::array<bool, 256> used{};
    const BitmapSource source = BitmapSource::InMemory(std::make_shared<const Bytes>(bytes), dataStart, pog.Name());
    // The decoded values serve as palette indices, not as colours, so an empty palette will do
    // here.
    const GamePaletteData anyPalette;
    for (const Texture& t : pictures)
        for (std::uint8_t index : DecodeToRaw(source, t, anyPalette))
            used[index] = true;
    std::size_t colours = 0, differ = 0;
    for (std::size_t i = 0; i < 254; ++i) { // 254 and 255 are see-through
        if (!used[i])
            continue;
        ++colours;
        // One component off by more than the tolerance is enough: 20 against 23 counts, 20 against
        // 22 does not. The break keeps a colour with several such components from being counted
        // twice.
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int{levelPalette.Data[3 * i + c]} - int{stockBytes[3 * i + c]}) > ColourTolerance) {
                ++differ;
                break;
            }
    }
    if (differ > 0)
        state.Add(FindingSeverity::Warning,
                  std::to_string(differ) + " of the " + std::to_string(colours) + " colours its pictures use look " +
                      "different under the level's palette " + levelPalette.Name +
                      " than under groupa.256: unless they were drawn on " + levelPalette.Name +
                      ", the game shows them in other colours (it does not remap POG pictures)",
                  pog);
}

} // namespace

// Works from the outside in: signature, table size, then each bitmap's number, data range and
// size, and last the colours of the pictures that passed. A bad signature or table ends the check;
// a bad bitmap is reported and the loop goes on with the next.
void CheckLevelPog(MissionCheckState& state, const MissionLevel& level, const FoundFile& pog,
                   const std::shared_ptr<const PigContents>& pig, const std::string& pigName,
                   const std::optional<LevelPalette>& palette)
{
    (void)level;
    const Bytes bytes = state.Sources.Read(pog);
    // The 12 bytes are the signature, the version and the bitmap count, 4 each.
    if (bytes.size() < 12 || bytes[0] != 'D' || bytes[1] != 'P' || bytes[2] != 'O' || bytes[3] != 'G' ||
        bytes[4] != 1 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0) {
        state.Add(FindingSeverity::Warning,
                  "not a \"DPOG\" file of version 1: the game skips it without a word and shows the stock bitmaps", pog, 0);
        return;
    }
    ByteReader r(bytes, pog.Entry.empty() ? pog.File : pog.Entry);
    r.Skip(8);
    const std::uint32_t count = r.U32();
    // Each bitmap takes a 2-byte number and a header. The product is made in 64 bits so that a
    // huge count cannot wrap round and pass; this test also bounds the vector below and keeps
    // dataSize from going under zero.
    if (static_cast<std::uint64_t>(count) * (2 + BitmapHeaderSize) > r.Remaining()) {
        state.Add(FindingSeverity::Error, "the POG's tables of " + std::to_string(count) + " bitmaps run past its end",
                  pog, 8);
        return;
    }
    // The numbers of all bitmaps come first and the headers follow as a second table, so
    // numbers[k] belongs to the k-th header read in the loop.
    std::vector<std::uint16_t> numbers(count);
    for (auto& n : numbers)
        n = r.U16();
    const std::uint64_t dataStart = 12 + std::uint64_t{count} * (2 + BitmapHeaderSize);
    const std::uint64_t dataSize = bytes.size() - dataStart;
    if (!pig && !state.Sources.GameDir().empty())
        state.Add(FindingSeverity::Note, "no PIG for this level: the POG's numbers were not checked", pog);
    if (!state.Ham)
        state.Add(FindingSeverity::Note, "no table file: the sizes of replaced wall textures were not checked", pog);

    std::vector<Texture> pictures;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint64_t numberAt = 12 + std::uint64_t{k} * 2;
        const std::uint64_t headerAt = r.Position();
        // Read before any test can skip the bitmap, since the reader must move on to the next
        // header whatever happens to this one.
        const Texture t = Texture::CreateFromFile(r);
        const std::uint16_t n = numbers[k];
        if (n == 0 || n >= MaxBitmapFiles) {
            state.Add(FindingSeverity::Error,
                      "bitmap number " + std::to_string(n) + " is outside the game's table (1 to 2619): the game writes "
                      "past the table, which may go unseen or break the game later",
                      pog, numberAt);
            continue;
        }
        // Bitmap numbers count from 1: with 100 bitmaps in the PIG, number 100 is the last one,
        // Bitmaps[99], and 101 is reported.
        if (pig && n > pig->Bitmaps.size()) {
            state.Add(FindingSeverity::Error,
                      "bitmap number " + std::to_string(n) + " is past the " + std::to_string(pig->Bitmaps.size()) +
                          " bitmaps of " + pigName + ": it replaces nothing the game shows",
                      pog, numberAt);
            continue;
        }
        // An uncompressed picture takes one byte per pixel, 4096 for 64x64. A compressed one's
        // length does not follow from its size, so just its first 4 bytes are required to lie
        // inside the file.
        const std::uint64_t blockSize = t.IsCompressed() ? 4 : std::uint64_t{t.Width} * t.Height;
        // The sign is tested before the cast: an offset of -1 would become the largest 64-bit
        // value, and adding 4 would wrap it round to 3, which looks valid.
        if (t.Offset < 0 || static_cast<std::uint64_t>(t.Offset) + blockSize > dataSize) {
            state.Add(FindingSeverity::Error, "the data of bitmap " + t.Name + " lies past the end of the POG", pog,
                      headerAt);
            continue;
        }
        // Kept before the PIG and table file are asked for, so the colours are checked even when
        // the wall sizes cannot be.
        pictures.push_back(t);
        if (!pig || !state.Ham)
            continue;
        const Texture& old = *pig->Bitmaps[n - 1];
        const auto& walls = state.Ham->TextureBitmaps;
        // The size rule holds for wall textures; a bitmap that is not in the table file's list may
        // change its size.
        if (std::find(walls.begin(), walls.end(), n) == walls.end())
            continue;
        // Being square is not enough: a 32x32 picture in place of a 64x64 one is an error too.
        if (t.Width != t.Height || t.Width != old.Width || t.Height != old.Height)
            state.Add(FindingSeverity::Error,
                      "wall texture " + old.Name + " (" + std::to_string(n) + ") becomes " + std::to_string(t.Width) + "x" +
                          std::to_string(t.Height) + " where the game's is " + std::to_string(old.Width) + "x" +
                          std::to_string(old.Height) + ": the game stops when it merges it with another texture",
                      pog, headerAt);
    }
    if (palette && !pictures.empty())
        CheckColours(state, pog, bytes, dataStart, pictures, *palette);
}

} // namespace zev
