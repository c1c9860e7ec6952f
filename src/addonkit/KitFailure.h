#pragma once
// A failure inside the add-on kit. It never leaves the module: the entry points hand back its text,
// and the program throws its own error with it.
#include <stdexcept>

namespace zev::addons {

class KitFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zev::addons
