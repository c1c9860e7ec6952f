#pragma once
// Shared plumbing of zevtool's commands: argument parsing and the usage error.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zev::tool {

using Args = std::vector<std::string>;

// Wrong usage: exit status 2, the message and the command's usage on standard error.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits arguments into positional ones and options. `valued` lists the options that take a value
// ("-o", "--palette"); every other argument starting with "-" is a flag. "--" ends the options.
struct ParsedArgs {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Values;
    std::vector<std::string> Flags;

    bool Has(const std::string& flag) const;
    std::optional<std::string> Value(const std::string& option) const;
};
ParsedArgs ParseArgs(const Args& args, const std::vector<std::string>& valued, const std::vector<std::string>& flags);

// A name from a file that is to become a file name: false, with the reason on standard error, when
// it is not a plain one; the caller leaves that one out instead of ending the run half done.
bool PlainFileNameOrSay(std::string_view name, std::string_view source);

// Throws unless `path` is a regular file, saying "no such file" or that it is something else.
void RequireRegularFile(const std::string& path);

// True when the arguments ask for help ("--help", "-h" or "help" first).
bool WantsHelp(const Args& args);

// A subcommand table entry: name, usage line, function.
struct SubCommand {
    const char* Name;
    const char* Usage;
    int (*Run)(const Args& args);
};
// Runs a command group's function, turning what it throws into the exit status and one line on
// standard error; what the core reported meanwhile is shown as ToolMessages says.
int RunGroup(const char* group, int (*run)(const Args&), const Args& args, bool verbose = false);

// Runs args[0] from the table (help and unknown names handled); `group` names the command group.
int RunSubCommand(const char* group, const std::vector<SubCommand>& table, const Args& args);

} // namespace zev::tool
