#include "core/base/BuildVersion.h"

// Written by the build at every run; only this file is compiled again when the commit changes.
#include "zev/BuildVersion.h"

namespace zev {

std::string VersionText()
{
    const std::string commit = ZEV_GIT_COMMIT;
    return commit.empty() ? std::string(ZEV_VERSION) : std::string(ZEV_VERSION) + " (git " + commit + ")";
}

std::string VersionLine(const std::string& program) { return program + ' ' + VersionText(); }

} // namespace zev
