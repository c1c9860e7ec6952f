// A POG file held in memory against a main PIG of 50 bitmaps, then written back both ways.
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/BitmapCodec.h"
#include "core/images/PogFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The recorder takes the place of the usual message sink. It is static, so it is cleared on
    // each run to stop messages piling up.
    static zev::RecordingMessages quiet;
    static zev::ScopedMessages guard(quiet);
    quiet.Clear();
    // Built on the first run and kept: the names are b0 to b49, and frame is 64 for 0, 3, 6 and so
    // on up to 48, otherwise 0.
    static zev::TextureList pig = [] {
        zev::TextureList l;
        for (int i = 0; i < 50; ++i) {
            auto t = std::make_unique<zev::Texture>();
            t->SetName("b" + std::to_string(i));
            t->frame = static_cast<std::uint8_t>(i % 3 ? 0 : 64);
            l.push_back(std::move(t));
        }
        return l;
    }();
    try {
        auto file = std::make_shared<zev::Bytes>(data, data + size);
        std::uint64_t start = 0;
        // ParsePog fills start, which the bitmap source needs, so it has to run first.
        zev::TextureList list = zev::ParsePog(*file, "fuzz.pog", pig, &start);
        zev::BitmapSource src = zev::BitmapSource::InMemory(file, start, "fuzz.pog");
        std::size_t pixels = 0;
        for (auto& t : list) {
            pixels += std::size_t{t->Width} * t->Height;
            // The sum covers the whole list: 4096 x 4096 in total still passes, one pixel more
            // ends the run.
            if (pixels > (std::size_t{1} << 24))
                return 0;
            try {
                zev::Bytes scratch;
                // The block may lie in scratch, which dies with this pass, so the bytes are copied
                // into the texture.
                auto block = src.Block(*t, scratch);
                t->Data = zev::Bytes(block.begin(), block.end());
            } catch (const zev::FormatError&) {
                return 0;
            }
        }
        zev::PogDocument doc;
        doc.PogBitmaps = std::move(list);
        for (bool raw : {false, true}) {
            // Each form has its own try, so a refusal of the first does not skip the second.
            try {
                zev::PogImage image = zev::BuildPogImage(doc, raw);
                zev::ParsePog(image.File, "again.pog", pig);
            } catch (const zev::FormatError&) {
            }
        }
    } catch (const zev::FormatError&) {
    }
    return 0;
}
