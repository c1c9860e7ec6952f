#include "core/images/PigRebuild.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/SafeFileWriter.h"

namespace zev {

void RebuildMainPig(MainPig& pig, const std::string& path, const PigProgress& progress)
{
    const std::size_t n = pig.PigList.size();
    std::shared_ptr<const Bytes> old;
    bool needFile = false;
    for (const auto& t : pig.PigList)
        needFile |= !t->Data;
    BitmapSource source;
    if (needFile) {
        // One read of the old file; the new one may replace it, so it is read before anything is written.
        old = std::make_shared<const Bytes>(ReadWholeFile(pig.PigPath));
        source = BitmapSource::InMemory(old, pig.PigDataStart, FileNamePart(pig.PigPath));
    }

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
        TTexture h = t;
        h.Data.reset();
        h.Offset = offsets[i];
        h.WriteHeader(head.Buffer);
    }

    SafeFileWriter out(path);
    out.Write(head.Buffer);
    for (std::size_t i = 0; i < n; ++i) {
        out.Write(blocks[i]);
        if (progress && i % 10 == 0)
            progress(i);
    }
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
