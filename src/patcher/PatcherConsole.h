#pragma once
// The console of zev2ptch: text, the bell, yellow text on a terminal, and one-key answers.
#include <optional>
#include <string_view>

namespace zev::patcher {

void Out(std::string_view text);
void Line(std::string_view text = {});
void Beep();
// Yellow (and back) only when standard output is a terminal.
void Yellow(bool on);
// Waits for Y, y, N or n, ignoring other keys; on a terminal a key press is enough, otherwise
// lines are read. Nothing when the input ends first.
std::optional<char> ReadYesNo();

} // namespace zev::patcher
