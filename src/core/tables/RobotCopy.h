#pragma once
// A robot of the main file put into a level's robot file (HXM), as modders carry a changed robot
// into a mission: the robot's row, the joints its animations use and its model (with the model's
// dying and dead numbers), each replacing the main file's row of the same number. Rows already
// replaced in the HXM are replaced again, so copying twice leaves one copy.
#include "core/tables/TableFile.h"

#include <cstddef>

namespace zev {

// FormatError when `hxm` is no HXM, `ham` no main file or `robot` not one of its robots.
void CopyRobotIntoHxm(TableFile& hxm, const TableFile& ham, std::size_t robot);

} // namespace zev
