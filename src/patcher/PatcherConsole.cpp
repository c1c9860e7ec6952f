#include "patcher/PatcherConsole.h"

#include "core/base/Platform.h"
#include "core/base/TextFunctions.h"

#include <cstdio>

namespace zev::patcher {

namespace {
bool IsAnswer(int c) { return c == 'Y' || c == 'y' || c == 'N' || c == 'n'; }
} // namespace

namespace {
void Raw(std::string_view text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stdout);
}
} // namespace

// Names from the files and paths from the user pass through the one escaping rule of every message,
// so none can drive the terminal; only the bell and the line ends are written as they are.
void Out(std::string_view text) { Raw(EscapeName(text)); }

void Line(std::string_view text)
{
    Out(text);
    Raw("\n");
}

void Beep() { Raw("\a"); }

void Yellow(bool on) { platform::ConsoleYellow(on); }

std::optional<char> ReadYesNo()
{
    if (platform::InputIsConsole()) {
        // Raw before the question shows, so a key pressed the moment it appears is read as a key.
        platform::ConsoleKeys keys;
        std::fflush(stdout);
        for (;;) {
            const auto c = keys.Next();
            if (!c || IsAnswer(*c))
                return c;
        }
    }
    std::fflush(stdout);
    // Piped input: the first answer letter of the first line that has one; the rest of that line goes.
    for (;;) {
        int c = std::getchar();
        if (c == EOF)
            return std::nullopt;
        if (IsAnswer(c)) {
            const char answer = static_cast<char>(c);
            while (c != '\n' && c != EOF)
                c = std::getchar();
            return answer;
        }
    }
}

} // namespace zev::patcher
