#pragma once
// The progress of long work on standard error: "exporting: 42% (120/284 bitmaps), 0:03 left",
// redrawn in place and gone when the work is done. Only on a terminal, without --quiet, and only
// once the work has taken half a second (most commands end sooner and show nothing).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zev::tool {

class ProgressLine {
public:
    // `what` leads the line ("rendering"); `unit` names what is counted ("bitmaps"), or nothing
    // for a plain percentage.
    ProgressLine(std::string what, std::uint64_t total, std::string unit = {});
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Set(std::uint64_t done);
    // Whether the line may show at all (a terminal, no --quiet): work that costs something to
    // report asks first.
    bool Wanted() const { return Enabled; }
    void SetTotal(std::uint64_t total) { Total = total; }
    // Takes the line away now (before the command prints its result, say).
    void Clear();

    // The line itself, for `done` of `total` after `elapsed` seconds.
    static std::string Text(const std::string& what, std::uint64_t done, std::uint64_t total,
                            const std::string& unit, double elapsed);

private:
    using Clock = std::chrono::steady_clock;
    std::string What, Unit;
    std::uint64_t Total;
    bool Enabled;
    bool Drawn = false;
    std::size_t DrawnLength = 0;
    Clock::time_point Started;
    Clock::time_point LastDrawn;
};

// Takes every "--quiet" before a "--" out of `args`; true when there was one. From then on no
// progress line is drawn.
bool TakeQuietFlag(std::vector<std::string>& args);
// Whether the running command was given --quiet (for handing it on to zevtool-audio).
bool QuietRun();

} // namespace zev::tool
