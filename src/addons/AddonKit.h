#pragma once
// The add-on kit module, loaded the first time it is needed. IoError naming it when it is missing,
// cannot be loaded or is of another version than the program.
#include "addons/AddonKitModule.h"

namespace zev::addons {

const AddonKitModule& AddonKit();

} // namespace zev::addons
