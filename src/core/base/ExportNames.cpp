/*
 * Sorts resource names, in their given order, into file names that can share one folder and
 * reasons for those left out; a bad name never stops the rest.
 */
#include "core/base/ExportNames.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"

#include <set>

namespace zev {

ExportNames NameExportFiles(std::span<const std::string> names, std::string_view extension, std::string_view source)
{
    ExportNames out;
    std::set<std::string> taken;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string file = names[i] + std::string(extension);
        if (names[i].empty()) {
            out.Refused.push_back(Describe(source, "resource " + std::to_string(i) + " has no name"));
            continue;
        }
        if (!IsPlainFileName(file)) {
            try {
                // The exception's text becomes the reason, so the wording stays with the check.
                CheckPlainFileName(file, source);
            } catch (const Error& e) {
                out.Refused.push_back(e.what());
            }
            continue;
        }
        // Compared in lower case with the extension on: "DOOR1" after "door1" fails to insert.
        // Refused names are never entered, so they block nothing.
        if (!taken.insert(LowerCase(file)).second) {
            out.Refused.push_back(Describe(source, "\"" + names[i] + "\" is named like an earlier one; only the first is written"));
            continue;
        }
        out.Files.push_back({i, std::move(file)});
    }
    return out;
}

} // namespace zev
