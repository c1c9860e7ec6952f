#include "tool/Commands.h"

namespace zev::tool {

void MakeSampleSounds(const std::string&) {}

} // namespace zev::tool
