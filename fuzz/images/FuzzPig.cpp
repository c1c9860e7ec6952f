// A PIG file held in memory: its headers, then every bitmap decoded in both forms and encoded again
// (both ways).
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/BitmapCodec.h"
#include "core/images/PigFile.h"
#include "core/images/GamePaletteData.h"

#include <cstdint>
#include <cstdlib>

namespace {
const zev::GamePaletteData Palette(zev::FallbackPalette());
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zev::RecordingMessages quiet;
    static zev::ScopedMessages guard(quiet);
    quiet.Clear();
    try {
        auto file = std::make_shared<zev::Bytes>(data, data + size);
        zev::PigContents pig = zev::ParsePigHeaders(*file, "fuzz.pig");
        zev::BitmapSource src = zev::BitmapSource::InMemory(file, pig.DataStart, "fuzz.pig");
        std::size_t pixels = 0;
        for (const auto& t : pig.Bitmaps) {
            // Bitmaps may be 4095 x 4095; keep each run's memory in bounds.
            pixels += std::size_t{t->Width} * t->Height;
            if (pixels > (std::size_t{1} << 24))
                break;
            try {
                quiet.Clear();
                zev::Bytes raw = zev::DecodeToRaw(src, *t, Palette);
                auto said = quiet.Texts();
                if (t->IsCompressed()) {
                    // The row-size table may speed decoding up but never change what comes out.
                    zev::Bytes scratch;
                    auto block = src.Block(*t, scratch);
                    zev::Texture blind = *t;
                    blind.Data = zev::Bytes(block.begin(), block.end());
                    std::size_t table = std::size_t{t->Height} * (t->HasWideTable() ? 2 : 1);
                    for (std::size_t i = 4; i < 4 + table && i < blind.Data->size(); ++i)
                        (*blind.Data)[i] = 0;
                    quiet.Clear();
                    if (zev::DecodeToRaw(zev::BitmapSource(), blind, Palette) != raw || quiet.Texts() != said)
                        std::abort();
                }
                zev::Dib dib = zev::TextureToDib(src, *t, Palette);
                zev::EncodedBitmap e = zev::EncodePixels(raw, t->Width, t->Height);
                zev::EncodedBitmap plain = zev::EncodePixels(raw, t->Width, t->Height, zev::EncoderRows::Plain);
                if (e.Block != plain.Block || e.ApplyFlags(t->type1) != plain.ApplyFlags(t->type1))
                    std::abort(); // the row loops must agree byte for byte
                zev::Texture back = *t;
                back.type1 = e.ApplyFlags(t->type1);
                back.Data = e.Block;
                zev::Bytes again = zev::DecodeToRaw(zev::BitmapSource(), back, Palette);
                if (again != raw)
                    std::abort(); // encoding must round-trip
            } catch (const zev::FormatError&) {
            }
        }
    } catch (const zev::FormatError&) {
    }
    return 0;
}
