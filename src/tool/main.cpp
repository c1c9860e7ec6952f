// zevtool: batch commands over the core (check, list, extract, export, replace, convert, render, play,
// make sample data). Exit status: 0 success, 1 error (one line on standard error), 2 wrong usage.
// --verbose anywhere before "--" also shows the diagnostics that came before an error.
#include "core/base/BuildVersion.h"
#include "tool/ProgressLine.h"
#include "tool/ToolMessages.h"
#include "tool/Commands.h"

#include <iostream>
#include <vector>

namespace {

// One top-level command. The table built from these serves both the help text and the dispatch in
// main, so the two cannot drift apart.
struct Group {
    // Compared exactly, case included, with the first argument.
    const char* Name;
    // The line shown in the help; it repeats the name because PrintHelp does not print Name.
    const char* Summary;
    // Gets the arguments after the command's name and returns the exit status.
    int (*Run)(const zev::tool::Args&);
};

// The rows appear in the help in this order. The table is built on the first call and lives until
// the program ends, so references to it stay valid.
const std::vector<Group>& Groups()
{
    using namespace zev::tool;
    static const std::vector<Group> groups = {
        {"check", "check FILE... [--json]   say what kind of game file each file is", CmdCheck},
        {"dat", "dat build|dump ...       compile or print the description data zev2.dat", CmdDat},
        {"hog", "hog list|show|extract|add|remove|rebuild ...   HOG archives", CmdHog},
        {"dxa", "dxa create|list|extract ...   the source ports' zip add-ons", CmdDxa},
        {"msn", "msn show MN2|MSN [--hog HOG]   the mission file after reading and reconciling", CmdMsn},
        {"mission", "mission check|diff|sounds ...   a mission as the game loads it, and what it changes", CmdMission},
        {"music", "music info|tomidi|tohmp|volume|render ...   songs", CmdMusic},
        {"pig", "pig list|export|replace|rebuild ...   PIG bitmap files", CmdPig},
        {"pog", "pog list|build ...        POG replacement bitmap files", CmdPog},
        {"ham", "ham list|dump|build|check ...   the hoard data file; the game's tables (HAM)", CmdHam},
        {"hxm", "hxm dump|build|check ...  a level's robot replacements (HXM)", CmdHxm},
        {"image", "image quantize IN OUT     a picture on the game palette, as an import would make it", CmdImage},
        {"sound", "sound list|export|replace|volume|rebuild ...   sound files", CmdSound},
        {"patch", "patch list|make ...       ZEV sound patch files", CmdPatch},
        {"play", "play FILE                 play a WAV, a song, a HOG entry or a sound", CmdPlay},
        {"txb", "txb decode|encode IN OUT  the game's encoded texts (briefings, credits, help)", CmdTxb},
        {"sample", "sample DIR                write a small, valid set of sample game files", CmdSample},
    };
    return groups;
}

// The caller picks the stream: standard output when help was asked for, standard error when it
// follows a usage mistake.
void PrintHelp(std::ostream& os)
{
    os << "usage: zevtool COMMAND [ARGS...]\n\ncommands:\n";
    for (const auto& g : Groups())
        os << "  " << g.Summary << '\n';
    os << "\n'zevtool COMMAND --help' describes one command. --verbose shows, before an error, the\n"
          "diagnostics that led to it. --json, where a command's usage shows it, prints one JSON document\n"
          "(fields named, names as UTF-8 strings) in place of the text. --force lets a command replace a\n"
          "read-only output file. Long work shows its progress on standard error when that is a terminal;\n"
          "--quiet leaves it out. 'zevtool --version' prints the version.\n";
}

} // namespace

// Takes out the global flags, answers help and version itself, and passes the rest to RunGroup
// with the matching handler.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // The three flags are taken out of args before anything looks at args[0]. Thus "zevtool
    // --verbose hog list" still finds "hog" in first place.
    const bool verbose = zev::tool::TakeVerboseFlag(args);
    zev::tool::TakeQuietFlag(args);
    zev::tool::TakeForceFlag(args);
    // Must come before the uses of args[0] below. It also catches a command line that held nothing
    // but global flags.
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << zev::VersionLine("zevtool") << '\n';
        return 0;
    }
    // Handled apart from the table, so it works without being listed in the help.
    if (args[0] == "complete-names")
        return zev::tool::RunGroup("complete-names", zev::tool::CmdCompleteNames,
                                   zev::tool::Args(args.begin() + 1, args.end()), verbose);
    // For "hog list a.hog" this finds the "hog" row and runs it with "list" and "a.hog". Names in
    // the table are unique, so the order does not affect which one runs.
    for (const auto& g : Groups()) {
        if (args[0] != g.Name)
            continue;
        return zev::tool::RunGroup(g.Name, g.Run, zev::tool::Args(args.begin() + 1, args.end()), verbose);
    }
    // Reached when no row matched; status 2 marks wrong usage, as it does for an empty command
    // line.
    std::cerr << "zevtool: unknown command '" << args[0] << "'\n";
    PrintHelp(std::cerr);
    return 2;
}
