/*
 * Holds what a command says until its outcome is known, then prints it to standard error. The
 * constructor registers the object as the running one, which lets ToolNote reach it without being
 * passed it. Report and ToolNote fill separate lists, and Finish chooses between them by outcome.
 * Text is escaped on the way in, so Finish prints the lists as they are.
 */
#include "tool/ToolMessages.h"

#include "core/base/OutputTarget.h"

#include "core/base/TextFunctions.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace zev::tool {

namespace {
bool VerboseFlag = false;
// Not owned. A newer object takes the place over, so Finish and the destructor clear it only while
// it is still their own.
ToolMessages* Running = nullptr;
} // namespace

ToolMessages::ToolMessages(bool verbose) : Verbose(verbose)
{
    VerboseFlag = verbose;
    Running = this;
}

ToolMessages::~ToolMessages()
{
    if (Running == this)
        Running = nullptr;
}

void ToolNote(std::string_view text)
{
    if (Running)
        Running->Notes.push_back(EscapeName(text));
    else
        std::cerr << EscapeName(text) << '\n';
}

bool VerboseRun() { return VerboseFlag; }

void ToolMessages::Report(MsgKind, std::string_view text) { Held.push_back(EscapeName(text)); }

void ToolMessages::Finish(const std::string& error)
{
    // From here on ToolNote prints directly, since a note added to the list now would not be
    // shown.
    if (Running == this)
        Running = nullptr;
    if (error.empty())
        for (const auto& text : Notes)
            std::cerr << text << '\n';
    if (error.empty() || Verbose)
        for (const auto& text : Held)
            std::cerr << "zevtool: warning: " << text << '\n';
    if (error.empty())
        return;
    std::string line = EscapeName(error);
    // The diagnostics are usually the reason ("... is not a valid GIF file"); the first two the line
    // does not say already join it, unless the warnings above showed them.
    if (!Verbose) {
        std::vector<std::string> reasons;
        std::size_t more = 0;
        for (const auto& text : Held) {
            // Repeats of the line or of a chosen reason are not counted either: A, A, B, C, D
            // gives "(A; B; 2 more with --verbose)".
            if (line.find(text) != std::string::npos ||
                std::find(reasons.begin(), reasons.end(), text) != reasons.end())
                continue;
            if (reasons.size() < 2)
                reasons.push_back(text);
            else
                ++more;
        }
        if (!reasons.empty()) {
            line += " (" + reasons[0];
            if (reasons.size() > 1)
                line += "; " + reasons[1];
            if (more > 0)
                line += "; " + std::to_string(more) + " more with --verbose";
            line += ")";
        }
    }
    std::cerr << "zevtool: " << line << '\n';
}

namespace {
bool TakeFlag(std::vector<std::string>& args, const char* flag)
{
    const auto end = std::find(args.begin(), args.end(), "--");
    // Stops at "--", so "--force x -- --force" leaves "x -- --force".
    const auto kept = std::remove(args.begin(), end, flag);
    const bool found = kept != end;
    args.erase(kept, end);
    return found;
}
} // namespace

bool TakeVerboseFlag(std::vector<std::string>& args) { return TakeFlag(args, "--verbose"); }

bool TakeForceFlag(std::vector<std::string>& args)
{
    const bool force = TakeFlag(args, "--force");
    // Set on false too, so an earlier call's permission does not linger.
    AllowReplacingReadOnlyFiles(force);
    return force;
}

} // namespace zev::tool
