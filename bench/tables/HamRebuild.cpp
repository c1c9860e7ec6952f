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
        // As the editor keeps the main HAM: the sound data stays in the file and is copied on save.
        zev::TableFile f = zev::LoadTableFile(argv[1], zev::SoundDataLoad::LeftInFile);
        zev::SaveTableFile(argv[2], f);
    } catch (const zev::Error& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
