#include "core/base/Modules.h"

#include "core/base/Error.h"

#include <dlfcn.h>
#include <mutex>
#include <unistd.h>
#include <vector>

#ifndef ZEV_MODULE_INSTALL_DIR
#define ZEV_MODULE_INSTALL_DIR "../lib/zev2"
#endif

namespace zev {

std::string ProgramFolder()
{
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return ".";
    std::string path(buf.data(), static_cast<std::size_t>(n));
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string FindModuleFile(const std::string& fileName, const std::string& what)
{
    const std::string folder = ProgramFolder();
    const std::vector<std::string> places = {folder + "/" + fileName,
                                             folder + "/" ZEV_MODULE_INSTALL_DIR "/" + fileName};
    for (const auto& place : places)
        if (::access(place.c_str(), F_OK) == 0)
            return place;
    ThrowIo(fileName, "the " + what + " module is missing (looked for " + places[0] + " and " + places[1] + ")");
}

void* ModuleEntry(const std::string& fileName, const std::string& what, const char* entry)
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const std::string place = FindModuleFile(fileName, what);
    // dlopen keeps count: a module asked for again comes back as the one already loaded.
    void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        ThrowIo(fileName, "the " + what + " module cannot be loaded: " + (why ? why : "unknown reason"));
    }
    void* address = ::dlsym(handle, entry);
    if (!address)
        ThrowIo(fileName, "the " + what + " module has no entry " + entry + " (" + place + ")");
    return address;
}

} // namespace zev
