// A table file read into its tables and written back, as a small program: what reading and
// writing the main HAM costs, set beside cp of the same bytes.
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/tables/TableFile.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: bench_ham_rebuild HAM OUT\n";
        return 2;
    }
    try {
        const zev::TableFile f = zev::LoadTableFile(argv[1]);
        zev::WriteWholeFile(argv[2], zev::EncodeTableFile(f));
    } catch (const zev::Error& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
