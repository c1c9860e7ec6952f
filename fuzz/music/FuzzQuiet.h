#pragma once
// Diagnostics would only slow the fuzzer down.
#include "core/base/Messages.h"

namespace zev::fuzz {

class QuietMessages final : public Messages {
public:
    void Report(MsgKind, std::string_view) override {}
};

inline void Quiet()
{
    static QuietMessages sink;
    SetMessages(&sink);
}

} // namespace zev::fuzz
