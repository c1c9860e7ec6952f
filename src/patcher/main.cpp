// zev2ptch: applies a ZEV patch file to the Descent II sound files in the current directory.
// Exit status 0 after a patch was applied (or the usage shown); 1 after any error.
#include "core/base/Error.h"
#include "core/base/TextFunctions.h"
#include "patcher/Patcher.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return zev::patcher::RunPatcher(args);
    } catch (const zev::Error& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "zev2ptch: %s\n", zev::EscapeName(e.what()).c_str());
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fprintf(stderr, "zev2ptch: out of memory\n");
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "zev2ptch: %s\n", zev::EscapeName(e.what()).c_str());
    }
    return 1;
}
