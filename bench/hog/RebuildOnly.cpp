// The HOG rebuild alone, as a small program: zevtool also loads the audio and image libraries at
// start, which costs more than the rebuild itself; this shows the rebuild's own share.
#include "core/base/Error.h"
#include "core/hog/HogArchive.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: bench_hog_rebuild HOG OUT\n";
        return 2;
    }
    try {
        zev::HogArchive a = zev::ReadHogArchive(argv[1]);
        zev::WriteHogArchive(argv[2], argv[1], a);
    } catch (const zev::Error& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
