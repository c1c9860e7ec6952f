#include "patcher/PatcherConsole.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace zev::patcher {

namespace {
bool IsAnswer(int c) { return c == 'Y' || c == 'y' || c == 'N' || c == 'n'; }

// Raw, silent key reading for as long as it lives; the terminal is restored afterwards.
class RawKeys {
public:
    RawKeys()
    {
        if (::tcgetattr(STDIN_FILENO, &Saved) == 0) {
            termios raw = Saved;
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            Active = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
        }
    }
    ~RawKeys()
    {
        if (Active)
            ::tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    }
    RawKeys(const RawKeys&) = delete;
    RawKeys& operator=(const RawKeys&) = delete;

private:
    termios Saved{};
    bool Active = false;
};
} // namespace

void Out(std::string_view text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stdout);
}

void Line(std::string_view text)
{
    Out(text);
    Out("\n");
}

void Beep() { Out("\a"); }

void Yellow(bool on)
{
    if (::isatty(STDOUT_FILENO))
        Out(on ? "\x1b[1;33m" : "\x1b[0m");
}

std::optional<char> ReadYesNo()
{
    std::fflush(stdout);
    if (::isatty(STDIN_FILENO)) {
        RawKeys raw;
        for (;;) {
            unsigned char c = 0;
            const ssize_t got = ::read(STDIN_FILENO, &c, 1);
            if (got <= 0)
                return std::nullopt;
            if (IsAnswer(c))
                return static_cast<char>(c);
        }
    }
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
