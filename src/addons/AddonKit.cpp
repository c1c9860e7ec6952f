/*
 * Fetches the add-on kit module's table of functions on the first call, checks it, and gives the
 * same table to later callers.
 */
#include "addons/AddonKit.h"

#include "core/base/Error.h"
#include "core/base/Modules.h"

#include <atomic>

namespace zev::addons {

const AddonKitModule& AddonKit()
{
    // A failure is reported each time the kit is needed.
    static std::atomic<const AddonKitModule*> module{nullptr};
    if (!module.load()) {
        using Entry = const AddonKitModule* (*)();
        const auto entry = reinterpret_cast<Entry>(ModuleEntry(AddonKitModuleFile, "add-on kit", AddonKitModuleEntry));
        const AddonKitModule* m = entry();
        if (!m || m->Version != AddonKitModuleVersion || !m->BuildZip || !m->ListZip || !m->ReadZip || !m->Encode)
            ThrowIo(AddonKitModuleFile, "the add-on kit module is of another version than the program");
        // Stored only after the checks pass, so another thread sees either null or a table that is
        // complete.
        module = m;
    }
    return *module.load();
}

} // namespace zev::addons
