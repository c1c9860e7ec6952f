// bench_images_quality SOURCE MATCHED: the mean CIEDE2000 error of a picture on a palette (ours or
// another program's, read as colours) against the true-colour picture it was made from, as seen
// through a small blur and pixel by pixel. Both pictures must be of one size.
#include "core/images/ColourError.h"
#include "core/images/ImageKit.h"

#include <cstdio>
#include <exception>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_images_quality SOURCE MATCHED\n");
        return 2;
    }
    try {
        const zev::KitPicture source = zev::ReadGraphicFile(argv[1]);
        const zev::KitPicture matched = zev::ReadGraphicFile(argv[2]);
        if (source.Width != matched.Width || source.Height != matched.Height) {
            std::fprintf(stderr, "the pictures differ in size\n");
            return 1;
        }
        const auto e = zev::MeanColourError(zev::PictureColours(source), {}, static_cast<unsigned>(source.Width),
                                            static_cast<unsigned>(source.Height), zev::PictureColours(matched));
        std::printf("%.3f %.3f\n", e.Seen, e.Plain);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
