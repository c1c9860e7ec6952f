#pragma once
// What the core reports while a command runs (recogniser diagnostics, "Error in chunk signature!"
// and the like) is held back until the command ends: a command that fails says so in one line,
// with the first of them as its reason, and shows them all as "warning:" lines only with --verbose;
// a command that succeeds shows them as warnings.
#include "core/base/Messages.h"

#include <string>
#include <vector>

namespace zev::tool {

class ToolMessages final : public Messages {
public:
    explicit ToolMessages(bool verbose);
    ~ToolMessages() override;
    ToolMessages(const ToolMessages&) = delete;
    ToolMessages& operator=(const ToolMessages&) = delete;
    void Report(MsgKind kind, std::string_view text) override;

    // Prints what was held back, then "zevtool: <error>" in one line when `error` is not empty.
    void Finish(const std::string& error);

private:
    friend void ToolNote(std::string_view text);
    bool Verbose;
    std::vector<std::string> Held;
    std::vector<std::string> Notes;
};

// A line about how the command went ("palette: groupa.256 from descent2.hog"), printed as it stands
// when the command succeeds; a failure stays one line.
void ToolNote(std::string_view text);

// Takes every "--verbose" before a "--" out of `args`; true when there was one.
bool TakeVerboseFlag(std::vector<std::string>& args);
// The same for "--force" (read-only output files may be replaced), which it also sets for the run.
bool TakeForceFlag(std::vector<std::string>& args);
// Whether the running command was given --verbose (for handing it on to zevtool-audio).
bool VerboseRun();

} // namespace zev::tool
