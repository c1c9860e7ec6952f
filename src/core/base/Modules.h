#pragma once
// Parts of the program built as modules beside it (the image kit), loaded the first time they are
// needed. They are looked for in the program's own folder, then in the installed module folder.
#include <string>

namespace zev {

// The path of the module file `fileName` (a library or a helper program); IoError naming it and
// what it is for when it is in none of the folders.
std::string FindModuleFile(const std::string& fileName, const std::string& what);

// The address of `entry` in the module file `fileName`, loading it once. IoError naming the module
// (and `what` it is for) when it is missing or cannot be loaded.
void* ModuleEntry(const std::string& fileName, const std::string& what, const char* entry);

// The folder of the running program.
std::string ProgramFolder();

} // namespace zev
