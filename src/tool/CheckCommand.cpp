#include "core/base/FileIo.h"
#include "core/base/JsonWriter.h"
#include "core/base/Recognisers.h"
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
                     "Prints FILE: KIND for each file, KIND one of HOG, PIG, POG, SND, ZEV, HAM or unknown.\n"
                     "--json: {\"files\": [{\"path\", \"kind\"}...]}\n";
        return 0;
    }
    auto parsed = ParseArgs(args, {}, {"--json"});
    if (parsed.Positional.empty())
        throw UsageError("usage: zevtool check FILE... [--json]");
    if (parsed.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Key("files").BeginArray();
        for (const auto& path : parsed.Positional)
            json.BeginObject().Field("path", path).Field("kind", KindOf(path)).EndObject();
        json.EndArray().EndObject();
        return 0;
    }
    for (const auto& path : parsed.Positional)
        std::cout << path << ": " << KindOf(path) << '\n';
    return 0;
}

} // namespace zev::tool
