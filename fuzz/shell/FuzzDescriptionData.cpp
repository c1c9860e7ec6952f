// zev2.dat from outside: parsing must refuse or succeed cleanly, lookups must stay inside the
// tables, and what the text form accepts must come back as the same records.
#include "core/base/Error.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const auto parsed = zev::ParseDescriptionData(bytes, "fuzz.dat");
        const std::string_view probe(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
        (void)zev::LookupImageDesc(parsed.Images, probe);
        (void)zev::LookupSoundDesc(parsed.Sounds, probe);
        (void)zev::LookupMusicDesc(parsed.Music, probe);
        const struct {
            const zev::DescriptionTable* Table;
            zev::DescriptionKind Kind;
        } tables[] = {{&parsed.Images, zev::DescriptionKind::Images},
                      {&parsed.Sounds, zev::DescriptionKind::Sounds},
                      {&parsed.Music, zev::DescriptionKind::Music}};
        for (const auto& t : tables) {
            std::string text;
            try {
                text = zev::FormatDescText(*t.Table, t.Kind);
            } catch (const zev::Error&) {
                continue; // a record the text cannot carry is refused, not changed
            }
            try {
                if (zev::ParseDescText(text, "fuzz.txt", t.Kind) != t.Table->Entries())
                    std::abort();
            } catch (const zev::Error&) {
                // Group letters and prefixes are checked only by the text form.
            }
        }
    } catch (const zev::Error&) {
    }
    try {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        (void)zev::ParseDescText(text, "fuzz.txt", zev::DescriptionKind::Images);
        (void)zev::ParsePaletteText(text, "palette.txt");
    } catch (const zev::Error&) {
    }
    return 0;
}
