#include "core/images/PigRebuild.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/SafeFileWriter.h"

namespace zev {

void RebuildMainPig(MainPig& pig, const std::string& path, const PigProgress& progress)
{
    const std::size_t n = pig.PigList.size();
    bool needFile = false;
    for (const auto& t : pig.PigList)
        needFile |= !t->Data;
    // One read of the old file; the new one may replace it, so it is read before anything is written.
    BitmapSource source = needFile ? BitmapSource::WholeFile(pig.PigPath, pig.PigDataStart) : BitmapSource();

    std::vector<std::span<const std::uint8_t>> blocks(n);
    std::vector<Bytes> scratch(n);
    std::vector<std::int32_t> offsets(n);
    std::uint64_t total = 0;
    ByteWriter head;
    head.Buffer.reserve(PigHeaderSize + BitmapHeaderSize * n);
    head.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("PPIG"), 4));
    head.S32(PigWriteVersion);
    head.S32(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const TTexture& t = *pig.PigList[i];
        blocks[i] = source.Block(t, scratch[i]);
        if (total > 0x7FFFFFFF)
            ThrowFormat(FileNamePart(path), "data passes 2 GB");
        offsets[i] = static_cast<std::int32_t>(total);
        total += blocks[i].size();
        auto h = t.HeaderBytes();
        for (int k = 0; k < 4; ++k)
            h[static_cast<std::size_t>(14 + k)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(offsets[i]) >> (8 * k));
        head.Bytes(h);
    }

    SafeFileWriter out(path);
    out.Write(head.Buffer);
    // Blocks that follow one another in the old file go out in one piece.
    std::span<const std::uint8_t> pending;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& b = blocks[i];
        if (!pending.empty() && pending.data() + pending.size() == b.data()) {
            pending = std::span<const std::uint8_t>(pending.data(), pending.size() + b.size());
        } else {
            if (!pending.empty())
                out.Write(pending);
            pending = b;
        }
        if (progress && i % 10 == 0)
            progress(i);
    }
    if (!pending.empty())
        out.Write(pending);
    out.Commit();

    for (std::size_t i = 0; i < n; ++i) {
        TTexture& t = *pig.PigList[i];
        t.Offset = offsets[i];
        t.DataSize = static_cast<std::uint32_t>(blocks[i].size());
        t.SaveOffset = 0;
        t.Data.reset();
    }
    pig.PigDataStart = PigHeaderSize + BitmapHeaderSize * n;
    pig.PigPath = path;
    pig.PigChanged = false;
}

} // namespace zev
