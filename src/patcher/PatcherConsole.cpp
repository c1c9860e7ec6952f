#include "patcher/PatcherConsole.h"

#include <array>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace zev::patcher {

namespace {
bool IsAnswer(int c) { return c == 'Y' || c == 'y' || c == 'N' || c == 'n'; }

// Raw, silent key reading for as long as it lives; the terminal is restored afterwards. Signal keys
// arrive as bytes too: a Ctrl-C that killed the program here would leave the terminal without echo.
class RawKeys {
public:
    RawKeys()
    {
        if (::tcgetattr(STDIN_FILENO, &Saved) == 0) {
            termios raw = Saved;
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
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

    // The interrupt, quit and end-of-input keys give up waiting.
    bool IsGiveUp(unsigned char c) const
    {
        if (!Active)
            return false;
        constexpr std::array<int, 3> keys = {VINTR, VQUIT, VEOF};
        for (int key : keys)
            if (Saved.c_cc[key] != _POSIX_VDISABLE && c == Saved.c_cc[key])
                return true;
        return false;
    }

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
    if (::isatty(STDIN_FILENO)) {
        // Raw before the question shows, so a key pressed the moment it appears is read as a key.
        RawKeys raw;
        std::fflush(stdout);
        for (;;) {
            unsigned char c = 0;
            const ssize_t got = ::read(STDIN_FILENO, &c, 1);
            if (got <= 0 || raw.IsGiveUp(c))
                return std::nullopt;
            if (IsAnswer(c))
                return static_cast<char>(c);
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
