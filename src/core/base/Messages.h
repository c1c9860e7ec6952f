#pragma once
// Non-fatal diagnostics ("ShowMsg:" boxes, "Error reading compressed bitmap! ..."). The editor shows
// them as message boxes, the tools print them to standard error, tests record them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zev {

// Problem: a warning the editor shows in a box captioned "Problem" (a picture it cannot take).
enum class MsgKind { Diagnostic, Information, Warning, Error, Problem };

class Messages {
public:
    virtual ~Messages() = default;
    virtual void Report(MsgKind kind, std::string_view text) = 0;
};

// Prints "ShowMsg: <text>" and the like to standard error.
class StderrMessages final : public Messages {
public:
    void Report(MsgKind kind, std::string_view text) override;
};

// Keeps every message, for tests.
class RecordingMessages final : public Messages {
public:
    void Report(MsgKind kind, std::string_view text) override { Items.emplace_back(kind, std::string(text)); }
    std::vector<std::pair<MsgKind, std::string>> Items;
    std::vector<std::string> Texts() const;
    void Clear() { Items.clear(); }
};

// The sink used by core code; standard error until someone installs another.
Messages& CurrentMessages();
void SetMessages(Messages* sink); // nullptr restores standard error

// Installs a sink for the lifetime of the guard.
class ScopedMessages {
public:
    explicit ScopedMessages(Messages& sink);
    ~ScopedMessages();
    ScopedMessages(const ScopedMessages&) = delete;
    ScopedMessages& operator=(const ScopedMessages&) = delete;

private:
    Messages* Previous;
};

// The diagnostic box of the recognisers: caption "ShowMsg:", text shown between "<" and ">".
void ShowMsg(std::string_view text);
// A message of one of the four box types through the current sink.
void ReportMessage(MsgKind kind, std::string_view text);

} // namespace zev
