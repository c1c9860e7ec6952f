/*
 * Sends messages to one process-wide sink, or to standard error when none is installed. The sink
 * is looked up for each message, so a change applies from the next one. Installed sinks are not
 * owned and must outlive their use.
 */
#include "core/base/Messages.h"

#include <iostream>

namespace zev {

namespace {
StderrMessages DefaultSink;
Messages* Sink = nullptr;
} // namespace

void StderrMessages::Report(MsgKind kind, std::string_view text)
{
    switch (kind) {
    case MsgKind::Diagnostic: std::cerr << "ShowMsg: <" << text << ">\n"; break;
    case MsgKind::Information: std::cerr << text << '\n'; break;
    case MsgKind::Warning:
    case MsgKind::Problem: std::cerr << "warning: " << text << '\n'; break;
    case MsgKind::Error: std::cerr << "error: " << text << '\n'; break;
    }
}

std::vector<std::string> RecordingMessages::Texts() const
{
    std::vector<std::string> out;
    for (const auto& item : Items)
        out.push_back(item.second);
    return out;
}

Messages& CurrentMessages() { return Sink ? *Sink : DefaultSink; }
void SetMessages(Messages* sink) { Sink = sink; }

// Previous is saved before Sink changes, so guards can nest; they must end in reverse order.
ScopedMessages::ScopedMessages(Messages& sink) : Previous(Sink) { Sink = &sink; }
ScopedMessages::~ScopedMessages() { Sink = Previous; }

void ShowMsg(std::string_view text) { CurrentMessages().Report(MsgKind::Diagnostic, text); }
void ReportMessage(MsgKind kind, std::string_view text) { CurrentMessages().Report(kind, text); }

} // namespace zev
