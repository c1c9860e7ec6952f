// The HOG reader over arbitrary files, then the writer over what it read.
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "../music/FuzzQuiet.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zev::fuzz::Quiet();
    static const std::string dir = [] {
        char tmpl[] = "/tmp/fuzzhog-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    const std::string in = dir + "/in.hog";
    const std::string out = dir + "/out.hog";
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        zev::HogArchive a = zev::ReadHogArchive(in);
        for (const auto& e : a.Entries)
            (void)zev::FormatHogListLine(*e);
        zev::WriteHogArchive(out, in, a);
        if (zev::ReadWholeFile(out) != zev::Bytes(data, data + size))
            __builtin_trap(); // an unchanged archive must come back byte for byte
    } catch (const zev::Error&) {
    }
    return 0;
}
