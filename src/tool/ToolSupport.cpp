/*
 * Turns an argument list into a running command and its outcome into an exit status. RunGroup is
 * the outer layer: it collects messages, calls the group's function and maps exceptions to status
 * 1 or 2. RunSubCommand picks a table entry by the first argument and passes on the rest, which a
 * command can split with ParseArgs. A UsageError from a table entry is caught in RunSubCommand,
 * where the usage line is known; others reach RunGroup.
 */
#include "tool/ToolSupport.h"

#include "core/base/Messages.h"
#include "tool/ToolMessages.h"

#include "core/base/Error.h"
#include "core/base/OutputTarget.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/ScratchFiles.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <new>

namespace zev::tool {

bool ParsedArgs::Has(const std::string& flag) const
{
    return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

std::optional<std::string> ParsedArgs::Value(const std::string& option) const
{
    auto it = Values.find(option);
    if (it == Values.end())
        return std::nullopt;
    return it->second;
}

void RequireRegularFile(const std::string& path)
{
    if (IsRegularFile(path))
        return;
    std::error_code ec;
    // With the error code, a lookup that fails reads as "no such file" instead of throwing an
    // exception of its own.
    ThrowIo(path, std::filesystem::exists(platform::FsPath(path), ec) ? "is not a regular file" : "no such file");
}

bool PlainFileNameOrSay(std::string_view name, std::string_view source)
{
    if (IsPlainFileName(name))
        return true;
    try {
        // Called for its exception alone, whose text is the reason to print.
        CheckPlainFileName(name, source);
    } catch (const Error& e) {
        std::cerr << "zevtool: " << e.what() << '\n';
    }
    return false;
}

ParsedArgs ParseArgs(const Args& args, const std::vector<std::string>& valued, const std::vector<std::string>& flags)
{
    ParsedArgs out;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is positional, and so is everything after the first "--", even a second "--".
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out.Positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = a, value;
        bool hasInline = false;
        // Only long options split, and at the first "=": "--pig=a=b" gives the value "a=b".
        // "--pig=" gives an empty value and does not take the next argument.
        if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasInline = true;
        }
        if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
            if (!hasInline) {
                if (i + 1 >= args.size())
                    throw UsageError("option " + name + " needs a value");
                // Takes the next argument whatever it looks like, so "--pig --ham" makes "--ham"
                // the value. Advancing i keeps it from being parsed again.
                value = args[++i];
            }
            // When an option is repeated, the last value wins.
            out.Values[name] = value;
        } else if (std::find(flags.begin(), flags.end(), name) != flags.end() && !hasInline) {
            out.Flags.push_back(name);
        } else {
            throw UsageError("unknown option " + a);
        }
    }
    return out;
}

bool WantsHelp(const Args& args)
{
    return !args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help");
}

int RunSubCommand(const char* group, const std::vector<SubCommand>& table, const Args& args)
{
    auto printUsage = [&](std::ostream& os) {
        os << "usage:\n";
        for (const auto& c : table)
            os << "  zevtool " << group << ' ' << c.Usage << '\n';
    };
    // A missing command is a usage error, on standard error with status 2; asking for help
    // succeeds, on standard output with 0.
    if (args.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    if (WantsHelp(args)) {
        printUsage(std::cout);
        return 0;
    }
    for (const auto& c : table) {
        if (args[0] != c.Name)
            continue;
        Args rest(args.begin() + 1, args.end());
        if (WantsHelp(rest)) {
            std::cout << "usage: zevtool " << group << ' ' << c.Usage << '\n';
            return 0;
        }
        try {
            return c.Run(rest);
        } catch (const UsageError& e) {
            std::cerr << "zevtool " << group << ' ' << c.Name << ": " << e.what() << "\nusage: zevtool " << group
                      << ' ' << c.Usage << '\n';
            return 2;
        }
    }
    std::cerr << "zevtool " << group << ": unknown command '" << args[0] << "'\n";
    printUsage(std::cerr);
    return 2;
}

int RunGroup(const char* group, int (*run)(const Args&), const Args& args, bool verbose)
{
    // Declared before the scope that is handed it, so it is destroyed after that scope.
    ToolMessages messages(verbose);
    ScopedMessages scope(messages);
    // A command is short: each folder it writes into is looked through for stale scratch files once.
    const ScratchSweep sweep;
    // Messages quote names from the files; none may drive the terminal (Finish escapes them).
    try {
        const int status = run(args);
        messages.Finish({});
        return status;
    } catch (const UsageError& e) {
        // Finished as if without error, so held notes and warnings still appear before the usage
        // message.
        messages.Finish({});
        std::cerr << "zevtool " << group << ": " << e.what() << "\n";
        return 2;
    } catch (const ReadOnlyFileError& e) {
        // This handler must stay above the std::exception one, or the --force hint would be lost.
        messages.Finish(std::string(e.what()) + " (--force replaces it)");
        return 1;
    } catch (const zev::Error& e) {
        messages.Finish(e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        messages.Finish("out of memory");
        return 1;
    } catch (const std::exception& e) {
        messages.Finish(e.what());
        return 1;
    }
}

} // namespace zev::tool
