#include "tool/ProgressLine.h"

#include "core/base/Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zev::tool {

namespace {

bool Quiet = false;

// How long work runs before its line shows; ZEV_PROGRESS_AFTER_MS sets another wait (the tests
// want the line for work of any length).
std::chrono::milliseconds ShowAfter()
{
    static const std::chrono::milliseconds after = [] {
        const char* text = std::getenv("ZEV_PROGRESS_AFTER_MS");
        return std::chrono::milliseconds(text && *text ? std::atol(text) : 500);
    }();
    return after;
}
constexpr auto RedrawEvery = std::chrono::milliseconds(100);

std::string Duration(double seconds)
{
    const auto s = static_cast<long long>(seconds + 0.5);
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

} // namespace

bool TakeQuietFlag(std::vector<std::string>& args)
{
    const auto end = std::find(args.begin(), args.end(), "--");
    const auto kept = std::remove(args.begin(), end, "--quiet");
    const bool found = kept != end;
    args.erase(kept, end);
    Quiet = Quiet || found;
    return found;
}

bool QuietRun() { return Quiet; }

ProgressLine::ProgressLine(std::string what, std::uint64_t total, std::string unit)
    : What(std::move(what)), Unit(std::move(unit)), Total(total), Enabled(!Quiet && platform::ErrorIsConsole()),
      Started(Clock::now())
{
}

ProgressLine::~ProgressLine() { Clear(); }

std::string ProgressLine::Text(const std::string& what, std::uint64_t done, std::uint64_t total,
                               const std::string& unit, double elapsed)
{
    done = std::min(done, total);
    const int percent = total ? static_cast<int>(done * 100 / total) : 0;
    std::string text = what + ": " + std::to_string(percent) + "%";
    if (!unit.empty())
        text += " (" + std::to_string(done) + "/" + std::to_string(total) + " " + unit + ")";
    if (done > 0 && done < total)
        text += ", " + Duration(elapsed * static_cast<double>(total - done) / static_cast<double>(done)) + " left";
    return text;
}

void ProgressLine::Set(std::uint64_t done)
{
    if (!Enabled)
        return;
    const auto now = Clock::now();
    if (now - Started < ShowAfter() || (Drawn && now - LastDrawn < RedrawEvery))
        return;
    LastDrawn = now;
    std::string text = Text(What, done, Total, Unit, std::chrono::duration<double>(now - Started).count());
    // One line of a narrow terminal: a longer one would wrap, and the next draw could not take it back.
    if (text.size() > 79)
        text.resize(79);
    // Spaces, not a terminal's erase code, take back the rest of a longer line: a Windows console
    // knows no such codes unless asked.
    const std::size_t shorter = DrawnLength > text.size() ? DrawnLength - text.size() : 0;
    std::fprintf(stderr, "\r%s%*s", text.c_str(), static_cast<int>(shorter), "");
    std::fflush(stderr);
    DrawnLength = text.size();
    Drawn = true;
}

void ProgressLine::Clear()
{
    if (!Drawn)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(DrawnLength), "");
    std::fflush(stderr);
    Drawn = false;
}

} // namespace zev::tool
