#include "tool/Commands.h"

#include <iostream>

namespace zev::tool {

int CmdPigReplace(const Args&)
{
    std::cerr << "zevtool: this command is not part of this version yet\n";
    return 1;
}

int CmdPogBuild(const Args&)
{
    std::cerr << "zevtool: this command is not part of this version yet\n";
    return 1;
}

} // namespace zev::tool
