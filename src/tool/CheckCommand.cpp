#include "core/base/FileIo.h"
#include "core/base/JsonWriter.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "tool/Commands.h"

#include <iostream>

namespace zev::tool {

namespace {
// The first bytes pick the kind whose check may speak (through ShowMsg, standard error here).
// Only the game's files have a check: songs and wave files are no game files to this command.
std::string_view KindOf(const std::string& path)
{
    const FileKindInfo& info = KindInfo(RecogniseFile(path));
    return info.Check ? info.Name : KindInfo(FileKind::Unknown).Name;
}
} // namespace

int CmdCheck(const Args& args)
{
    if (WantsHelp(args)) {
        std::cout << "usage: zevtool check FILE... [--json]\n"
                     "Prints FILE: KIND for each file, KIND one of HOG, PIG, POG, SND, ZEV, HAM or unknown; a file\n"
                     "that is not there is said to be missing, and the status is 1.\n"
                     "--json: {\"files\": [{\"path\", \"kind\"}...]}\n";
        return 0;
    }
    auto parsed = ParseArgs(args, {}, {"--json"});
    if (parsed.Positional.empty())
        throw UsageError("usage: zevtool check FILE... [--json]");
    if (parsed.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Key("files").BeginArray();
        int status = 0;
        for (const auto& path : parsed.Positional) {
            const bool there = IsRegularFile(path);
            status = there ? status : 1;
            json.BeginObject().Field("path", path).Field("kind", there ? KindOf(path) : "missing").EndObject();
        }
        json.EndArray().EndObject();
        return status;
    }
    // A file that is not there is no unknown kind of file: it is said so, and the status is 1.
    int status = 0;
    for (const auto& path : parsed.Positional) {
        if (!IsRegularFile(path)) {
            std::cerr << "zevtool: " << EscapeName(path) << ": " << KindRefusal(path, FileKind::Hog) << '\n';
            status = 1;
            continue;
        }
        std::cout << path << ": " << KindOf(path) << '\n';
    }
    return status;
}

} // namespace zev::tool
