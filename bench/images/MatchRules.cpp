// bench_images_rules PICTURE PALETTE [RUNS]: the time each colour rule takes to bring a picture
// (scaled to 640 x 480 by the import's own sampling) onto a palette (768 bytes of 6-bit values), in
// the process, against today's plain rule. Every run starts from a new palette, so no lookup table
// is warm: what one import of such a picture costs.
#include "core/base/FileIo.h"
#include "core/images/ColourMatcher.h"
#include "core/images/ImageImport.h"
#include "core/images/ImageKit.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_images_rules PICTURE PALETTE [RUNS]\n");
        return 2;
    }
    try {
        const int runs = argc > 3 ? std::stoi(argv[3]) : 10;
        zev::ImportPicture picture;
        picture.Picture = zev::ReadGraphicFile(argv[1]);
        const zev::Bytes six = zev::ReadWholeFile(argv[2]);
        if (six.size() < zev::PaletteBytes)
            throw std::runtime_error("palette too short");
        zev::ImportSettings size;
        size.Width = 640;
        size.Height = 480;
        const zev::MatchOptions rules[] = {
            {zev::MatchRule::Nearest, zev::DitherRule::None},
            {zev::MatchRule::Nearest, zev::DitherRule::Ordered},
            {zev::MatchRule::Nearest, zev::DitherRule::FloydSteinberg},
            {zev::MatchRule::Perceptual, zev::DitherRule::None},
            {zev::MatchRule::Perceptual, zev::DitherRule::Ordered},
            {zev::MatchRule::Perceptual, zev::DitherRule::FloydSteinberg},
        };
        // Cold: a new palette each time, as the first import after loading; warm: the palette's
        // lookup tables kept from the run before, as every later import in the editor.
        double plainCold = 0, plainWarm = 0;
        std::printf("%-10s %-16s %10s %8s %10s %8s\n", "rule", "dither", "cold ms", "x plain", "warm ms", "x plain");
        for (const auto& rule : rules) {
            double cold = 1e30, warm = 1e30;
            for (int r = 0; r < runs; ++r) {
                const zev::GamePaletteData palette(std::span<const std::uint8_t, zev::PaletteBytes>(six.data(), zev::PaletteBytes));
                for (int pass = 0; pass < 2; ++pass) {
                    const auto t0 = std::chrono::steady_clock::now();
                    const zev::Dib dib = zev::MakeImportDib(picture, size, zev::ColourMatcher(palette, rule));
                    const auto t1 = std::chrono::steady_clock::now();
                    double& best = pass == 0 ? cold : warm;
                    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
                    if (dib.Pixels.empty())
                        return 1;
                }
            }
            if (rule == zev::MatchOptions{}) {
                plainCold = cold;
                plainWarm = warm;
            }
            std::printf("%-10s %-16s %10.2f %8.2f %10.2f %8.2f\n", std::string(zev::TextOf(rule.Match)).c_str(),
                        std::string(zev::TextOf(rule.Dither)).c_str(), cold, cold / plainCold, warm, warm / plainWarm);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
