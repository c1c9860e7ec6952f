/*
 * Goes over the list twice: first to get each block, give it a packed offset and build the header
 * table in memory, then to write the table and the blocks in the same order. The new offsets wait
 * in a separate array, because the second pass still needs the old ones to find blocks in the old
 * file. The records take them over only after Commit.
 */
#include "core/images/PigRebuild.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/SourceFile.h"

#include <memory>

namespace zev {

void RebuildMainPig(MainPig& pig, const std::string& path, const PigProgress& progress)
{
    const std::size_t n = pig.PigList.size();
    bool needFile = false;
    // A record without Data exists only in the old file; when all have Data, that file is not
    // opened.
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
        const Texture& t = *pig.PigList[i];
        blocks[i] = source.Block(t, scratch[i]);
        // Tested before the cast, as a block's start must fit the signed 32-bit Offset.
        if (total > 0x7FFFFFFF)
            ThrowFormat(FileNamePart(path), "data passes 2 GB");
        offsets[i] = static_cast<std::int32_t>(total);
        total += blocks[i].size();
        auto h = t.HeaderBytes();
        // Bytes 14 to 17 hold the offset, lowest byte first: 0x12345 becomes 45 23 01 00. Only the
        // copy `h` is patched.
        for (int k = 0; k < 4; ++k)
            h[static_cast<std::size_t>(14 + k)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(offsets[i]) >> (8 * k));
        head.Bytes(h);
    }

    // Bitmaps from the old file go from file to file; those that follow one another there, as one range.
    std::unique_ptr<SourceFile> from = needFile ? std::make_unique<SourceFile>(pig.PigPath) : nullptr;
    SafeFileWriter out(path, SafeFileWriter::Placement::RenameUnnamed);
    out.Write(head.Buffer);
    std::uint64_t runFrom = 0;
    std::uint64_t runSize = 0;
    // A pending range has to go out before anything else is written, or the blocks would no longer
    // lie where the table says.
    auto flushRun = [&]() {
        if (runSize > 0)
            out.CopyFrom(*from, runFrom, runSize);
        runSize = 0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Texture& t = *pig.PigList[i];
        const auto& b = blocks[i];
        if (t.Data) {
            flushRun();
            out.Write(b);
        } else {
            const std::uint64_t at = pig.PigDataStart + static_cast<std::uint32_t>(t.Offset);
            // A block of 50 bytes at 100 followed by one of 20 at 150 becomes a single copy of 70
            // bytes from 100.
            if (runSize > 0 && runFrom + runSize == at) {
                runSize += b.size();
            } else {
                flushRun();
                runFrom = at;
                runSize = b.size();
            }
        }
        if (progress && i % 10 == 0)
            progress(i);
    }
    // The last range has no later block to push it out.
    flushRun();
    // The old file is let go before Commit, which may put the new one in its place.
    from.reset();
    out.Commit();

    for (std::size_t i = 0; i < n; ++i) {
        Texture& t = *pig.PigList[i];
        t.Offset = offsets[i];
        // The span's length stays usable even though the bytes it points to are freed just below.
        t.DataSize = static_cast<std::uint32_t>(blocks[i].size());
        t.SaveOffset = 0;
        t.Data.reset();
    }
    pig.PigDataStart = PigHeaderSize + BitmapHeaderSize * n;
    pig.PigPath = path;
    pig.PigChanged = false;
}

} // namespace zev
