#pragma once
// The version every program reports: the project's, and the git commit it was built from when
// built from a checkout.
#include <string>

namespace zev {

// "1.0.2", or "1.0.2 (git 0123456789ab)" when the build knew its commit.
std::string VersionText();
// What `PROGRAM --version` prints: "zevtool 1.0.2 (git 0123456789ab)".
std::string VersionLine(const std::string& program);

} // namespace zev
