#include "tool/Commands.h"

namespace zev::tool {

void MakeSampleHog(const std::string&) {}

} // namespace zev::tool
