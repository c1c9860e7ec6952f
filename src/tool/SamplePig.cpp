#include "tool/Commands.h"

namespace zev::tool {

void MakeSamplePig(const std::string&) {}

} // namespace zev::tool
