/*
 * Finds a module file from the place of the running program, loads it and hands back the address
 * of one entry in it. ModuleEntry gets the path from FindModuleFile, which builds its two
 * candidates on ProgramFolder. Failures go through ThrowIo, so an address that is returned is not
 * null.
 */
#include "core/base/Modules.h"

#include "core/base/Error.h"
#include "core/base/Platform.h"

#include <mutex>
#include <vector>

#ifndef ZEV_MODULE_INSTALL_DIR
#define ZEV_MODULE_INSTALL_DIR "../lib/zev2"
#endif

namespace zev {

std::string ProgramFolder()
{
    const std::string path = platform::ProgramPath();
    const auto slash = path.find_last_of('/');
    // "/opt/zev/prog" gives "/opt/zev"; a path without a slash, such as the empty one of an
    // unknown program, gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string FindModuleFile(const std::string& fileName, const std::string& what)
{
    if (!platform::ModulesAvailable)
        ThrowIo("", "the " + what + " module is not available in this build");
    const std::string folder = ProgramFolder();
    const std::vector<std::string> places = {folder + "/" + fileName,
                                             folder + "/" ZEV_MODULE_INSTALL_DIR "/" + fileName};
    for (const auto& place : places)
        if (platform::Exists(place))
            return place;
    ThrowIo(fileName, "the " + what + " module is missing (looked for " + places[0] + " and " + places[1] + ")");
}

void* ModuleEntry(const std::string& fileName, const std::string& what, const char* entry)
{
    // Shared by all callers, so one thread at a time searches, loads and looks up.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const std::string place = FindModuleFile(fileName, what);
    std::string why;
    void* handle = platform::LoadModule(place, why);
    if (!handle)
        ThrowIo(fileName, "the " + what + " module cannot be loaded: " + why);
    void* address = platform::ModuleSymbol(handle, entry);
    if (!address)
        ThrowIo(fileName, "the " + what + " module has no entry " + entry + " (" + place + ")");
    return address;
}

} // namespace zev
