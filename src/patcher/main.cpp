// zev2ptch: applies a ZEV patch file to the Descent II sound files in the current directory.
// Exit status 0, also after the program's own error messages; 1 when reading or writing fails.
#include "core/base/Error.h"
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
        std::fprintf(stderr, "zev2ptch: %s\n", e.what());
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fprintf(stderr, "zev2ptch: out of memory\n");
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "zev2ptch: %s\n", e.what());
    }
    return 1;
}
