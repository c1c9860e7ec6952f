// The manual pages are written from the programs' --help: every command `zevtool help` lists, and
// every line of its help, must be on zevtool's page.
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using zev::test::RunProgram;

namespace {

// The page's text with roff's escapes undone, as a reader sees it.
std::string PageText(const std::string& name)
{
    // If the page cannot be opened the result is an empty string, which the tests check for before
    // comparing anything.
    std::ifstream in(std::string(ZEV_MAN_DIR) + "/" + name + ".1");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string page = ss.str(), out;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // A backslash takes the next character with it: \- becomes a hyphen, \e a backslash and \&
        // nothing, so \-\-help reads --help. Other escapes are kept as they stand, and so is a
        // lone backslash at the very end.
        if (page[i] == '\\' && i + 1 < page.size()) {
            const char c = page[++i];
            if (c == '-')
                out += '-';
            else if (c == 'e')
                out += '\\';
            else if (c != '&')
                out += std::string("\\") + c;
            continue;
        }
        out += page[i];
    }
    return out;
}

// Drops blank lines and leading spaces, so the page may indent the help differently from the
// program.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(' ') != std::string::npos)
            lines.push_back(line.substr(line.find_first_not_of(' ')));
    return lines;
}

// Collects the first word of each line between "commands:" and the next blank line. Names start at
// column 2: in "  pig  text" the next space is at 5, giving the three characters "pig".
std::vector<std::string> Commands(const std::string& help)
{
    std::vector<std::string> names;
    bool inside = false;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        if (line == "commands:")
            inside = true;
        else if (inside && line.empty())
            break;
        else if (inside)
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

} // namespace

TEST(ManualPage, ZevtoolHoldsEveryCommandAndItsHelp)
{
    const std::string page = PageText("zevtool");
    ASSERT_FALSE(page.empty()) << "no manual page in " ZEV_MAN_DIR;
    const auto help = RunProgram({ZEV_TOOL_PATH, "help"});
    ASSERT_EQ(help.Status, 0);
    const auto commands = Commands(help.Out);
    // Guards against a changed help layout: with no commands parsed, the loop over them would
    // check nothing.
    EXPECT_GE(commands.size(), 10u) << help.Out;
    for (const auto& line : Lines(help.Out))
        EXPECT_NE(page.find(line), std::string::npos) << line;
    for (const auto& command : commands) {
        // The newlines on both sides demand a heading of exactly this name, not one that merely
        // begins with it.
        EXPECT_NE(page.find("\n.SS " + command + "\n"), std::string::npos) << command;
        const auto own = RunProgram({ZEV_TOOL_PATH, command, "--help"});
        EXPECT_EQ(own.Status, 0) << command << ": " << own.Err;
        for (const auto& line : Lines(own.Out))
            EXPECT_NE(page.find(line), std::string::npos) << command << ": " << line;
    }
}

TEST(ManualPage, PatchApplierHoldsItsUsage)
{
    const std::string page = PageText("zev2ptch");
    ASSERT_FALSE(page.empty()) << "no manual page in " ZEV_MAN_DIR;
    // Searching backwards from position 0 can match only at the start, so this tests how the page
    // begins.
    EXPECT_EQ(page.rfind(".TH ZEV2PTCH 1 ", 0), 0u);
    const auto help = RunProgram({ZEV_PATCHER_PATH, "--help"});
    for (const auto& line : Lines(help.Out))
        EXPECT_NE(page.find(line), std::string::npos) << line;
}
