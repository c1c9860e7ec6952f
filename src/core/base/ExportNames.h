#pragma once
// File names for resources written into one folder under their own names: a name taken from a
// game file may lead out of the folder, and two names alike but for letter case would overwrite
// each other on some systems (and the game only ever finds the first), so such names are left out
// with the reason and nothing written replaces another.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

struct ExportFileName {
    std::size_t Index = 0; // position in the names given
    std::string FileName;
};

struct ExportNames {
    std::vector<ExportFileName> Files;
    std::vector<std::string> Refused; // one reason per name left out, naming it
};

// names[i] + extension for each i, in order; `source` (the game file) is named in the reasons.
ExportNames NameExportFiles(std::span<const std::string> names, std::string_view extension, std::string_view source);

} // namespace zev
