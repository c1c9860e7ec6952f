// zevtool image quantize: a picture brought onto the game palette by the import's matcher and
// written as a paletted picture, so a modder can look at the result before importing it.
#include "tool/Commands.h"
#include "tool/ImageKitTool.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/images/BmpFile.h"
#include "core/images/ColourError.h"
#include "core/images/ImageImport.h"
#include "core/images/ImageKit.h"

#include <cstdio>
#include <iostream>

namespace zev::tool {

namespace {

int ImageQuantize(const Args& args)
{
    auto p = ParseArgs(args, {"--palette", "--match", "--dither"}, {"--error"});
    if (p.Positional.size() != 2)
        throw UsageError("a picture and the picture to write, please");
    const std::string in = p.Positional[0];
    const std::string out = p.Positional[1];
    const std::string ext = UpperCase(RightStr(out, 4));
    if (ext != ".BMP" && !KitWritesExtension(ext))
        throw UsageError("the picture to write is a .png, .pcx, .tga or .bmp file");
    RequireRegularFile(in);
    // A HOG without an entry named gives the palette of the game's main PIG. Only a picture to look
    // at is written, so without --palette our own colours do.
    const GamePaletteData palette = ToolPalette(p.Value("--palette"), "", PaletteUse::Export);
    const ColourMatcher matcher(palette, ToolMatchOptions(p));
    const ImportPicture picture = LoadImportPicture(in, palette, true);
    ImportSettings size;
    size.Width = picture.Picture.Width;
    size.Height = picture.Picture.Height;
    const Dib dib = MakeImportDib(picture, size, matcher);
    if (ext == ".BMP")
        WriteWholeFile(out, DibToBmpBytes(dib));
    else
        WriteGraphicFile(out, dib);
    std::cout << out << ": " << size.Width << " x " << size.Height << ", " << TextOf(matcher.Options().Match) << ", "
              << TextOf(matcher.Options().Dither);
    if (p.Has("--error")) {
        std::vector<std::uint8_t> indices;
        for (unsigned y = 0; y < dib.Height(); ++y)
            indices.insert(indices.end(), dib.TopRow(y).begin(), dib.TopRow(y).begin() + size.Width);
        const auto e = MeanColourError(PictureColours(picture.Picture), picture.Picture.Alpha,
                                       static_cast<unsigned>(size.Width), static_cast<unsigned>(size.Height), indices,
                                       static_cast<std::size_t>(size.Width), palette);
        char buf[128];
        std::snprintf(buf, sizeof buf, ", mean colour error %.3f as seen, %.3f pixel by pixel (CIEDE2000)", e.Seen,
                      e.Plain);
        std::cout << buf;
    }
    std::cout << '\n';
    return 0;
}

} // namespace

int CmdImage(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"quantize",
         "quantize IN OUT.png|pcx|tga|bmp [--palette HOG[:ENTRY]|FILE] [--match nearest|perceptual] "
         "[--dither none|floyd-steinberg|ordered] [--error]",
         ImageQuantize},
    };
    return RunSubCommand("image", table, args);
}

} // namespace zev::tool
