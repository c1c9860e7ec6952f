// `zevtool dxa ...` and `zevtool music pack ...`: the source ports' add-on archives and music packs.
#include "tool/Commands.h"

#include "addons/DxaArchive.h"
#include "addons/MusicPack.h"
#include "addons/MusicPackTarget.h"
#include "audio/SongSynth.h"
#include "core/base/Error.h"
#include "core/base/JsonWriter.h"
#include "core/base/OutputTarget.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/hog/SongListFile.h"
#include "tool/audio/PlayInput.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <iostream>
#include <set>
#include <unistd.h>

namespace zev::tool {

namespace {

namespace fs = std::filesystem;

// A folder adds its files under their paths below it (folders joined with '/'), a file its file name.
void AddPath(const std::string& path, std::vector<addons::DxaMember>& members)
{
    // The error_code overloads report failures through ec instead of throwing. A path that does
    // not exist therefore counts as "no folder" and goes on to the regular file check below.
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::vector<fs::path> files;
        // An error while walking ends the loop, and the check after it turns the error into an
        // IoError that names the folder given.
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec))
                files.push_back(it->path());
        if (ec)
            throw IoError(path + ": " + ec.message());
        // A directory walk gives its entries in no set order. Sorting the paths gives the same
        // tree the same member order on each run.
        std::sort(files.begin(), files.end());
        // The folder's own name is not part of the member name: for the folder "pack", the file
        // "pack/music/a.ogg" becomes "music/a.ogg".
        for (const auto& f : files)
            members.push_back({fs::relative(f, path).generic_string(), ReadWholeFile(f.string())});
        return;
    }
    RequireRegularFile(path);
    members.push_back({FileNamePart(path), ReadWholeFile(path)});
}

// The first argument is the add-on to write and the rest are its contents. The inputs are read
// into memory before WriteDxa runs, so an input that cannot be read stops the command while the
// output is still untouched.
int DxaCreate(const Args& args)
{
    const ParsedArgs p = ParseArgs(args, {}, {});
    if (p.Positional.size() < 2)
        throw UsageError("the add-on to write and at least one file or folder expected");
    std::vector<addons::DxaMember> members;
    for (std::size_t i = 1; i < p.Positional.size(); ++i)
        AddPath(p.Positional[i], members);
    addons::WriteDxa(p.Positional[0], members);
    std::cout << "written " << p.Positional[0] << " with " << members.size() << (members.size() == 1 ? " file\n" : " files\n");
    return 0;
}

// Prints name, size and packed size for each member, as text or as one JSON document. Reading the
// list is the same for both forms; they part ways after ListDxa.
int DxaList(const Args& args)
{
    const ParsedArgs p = ParseArgs(args, {}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("one add-on expected");
    RequireRegularFile(p.Positional[0]);
    const auto list = addons::ListDxa(p.Positional[0]);
    // This branch returns by itself, because the rows and the summary line below would spoil the
    // JSON document on standard output.
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Field("file", p.Positional[0]).Key("members").BeginArray();
        for (const auto& m : list)
            json.BeginObject().Field("name", m.Name).Field("size", m.Size).Field("packed_size", m.CompressedSize).EndObject();
        json.EndArray().EndObject();
        return 0;
    }
    // Adds up the unpacked sizes, not the packed ones, in 64 bits so that a sum beyond 4 GiB does
    // not wrap.
    std::uint64_t total = 0;
    for (const auto& m : list) {
        // Tabs separate the columns and newlines the rows, so the name, which comes from the
        // archive, goes through EscapeName first.
        std::cout << EscapeName(m.Name) << '\t' << m.Size << '\t' << m.CompressedSize << '\n';
        total += m.Size;
    }
    std::cout << list.size() << (list.size() == 1 ? " file, " : " files, ") << total << " bytes\n";
    return 0;
}

// Members whose names would leave the folder are skipped with a message, and the run ends with 1.
int DxaExtract(const Args& args)
{
    const ParsedArgs p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 2)
        throw UsageError("an add-on and a folder expected");
    RequireRegularFile(p.Positional[0]);
    const std::string dir = p.Positional[1];
    // The add-on is read whole before the folder is made, so an archive that ReadDxa refuses
    // leaves no empty folder behind.
    const auto members = addons::ReadDxa(p.Positional[0]);
    std::error_code made;
    fs::create_directories(dir, made);
    // The error code is tested, not the return value: create_directories also returns false when
    // the folder is already there, which is fine here.
    if (made)
        throw IoError(dir + ": the folder cannot be made: " + made.message());
    std::size_t written = 0, skipped = 0;
    for (const auto& m : members) {
        std::vector<std::string> parts;
        bool plain = true;
        // Cuts the name at each '/' and checks the parts one at a time, stopping at the first one
        // refused. "music/game01.ogg" has its slash at 5, so the parts are "music" and, from 6 on,
        // "game01.ogg"; finding no further slash ends the loop.
        for (std::size_t at = 0;;) {
            const auto slash = m.Name.find('/', at);
            parts.push_back(m.Name.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
            plain = plain && PlainFileNameOrSay(parts.back(), p.Positional[0]);
            if (slash == std::string::npos || !plain)
                break;
            at = slash + 1;
        }
        // One refused part drops the whole member before a folder is made for it; the members
        // after it are still written.
        if (!plain) {
            ++skipped;
            continue;
        }
        std::string target = dir;
        // Goes over the parts except the last, which is the file name. The folders are made from
        // the outermost inwards because create_directory makes one level at a time, and one that
        // already exists is no error.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            target = JoinPath(target, parts[i]);
            std::error_code ec;
            fs::create_directory(target, ec);
        }
        WriteExportFile(JoinPath(target, parts.back()), m.Data);
        ++written;
    }
    std::cout << CountText(written, "file", "files") << " written\n";
    return skipped == 0 ? 0 : 1;
}

// Renders the songs of a HOG and puts them into that HOG, into another one, or into a new add-on.
// The order matters: arguments, archives, target and soundfont are dealt with before the slow
// MakeMusicPack, and the target is written last, so a failure on the way leaves it unwritten.
int MusicPackCmd(const Args& args)
{
    const ParsedArgs p = ParseArgs(args, {"--format", "--soundfont", "--from"}, {"--quiet"});
    if (p.Positional.size() != 1)
        throw UsageError("a mission HOG or an add-on (.dxa) to write expected");
    const std::string target = p.Positional[0];
    const std::string format = p.Value("--format").value_or("ogg");
    if (format != "ogg" && format != "flac")
        throw UsageError("--format must be ogg or flac");
    const auto songFormat = format == "ogg" ? addons::SongFormat::Ogg : addons::SongFormat::Flac;
    // A target without the .DXA extension is taken for a HOG. It must already exist as one, since
    // the pack is added to what it holds.
    const bool intoHog = !HasExtension(target, ".DXA");
    if (intoHog) {
        RequireRegularFile(target);
        if (!IsHogFile(target))
            throw Error(target + " is not a HOG file");
    }
    // The songs come from the HOG named by --from, else from the target HOG itself.
    const std::string from = p.Value("--from").value_or(intoHog ? target : "");
    // With a HOG target the default is the target itself, so it is an add-on without --from that
    // ends up here.
    if (from.empty())
        throw UsageError("an add-on needs --from HOG: the archive whose songs it packs");
    RequireRegularFile(from);
    if (!IsHogFile(from))
        throw Error(from + " is not a HOG file");
    const HogArchive source = ReadHogArchive(from);
    addons::PackSource packSource = addons::PackSourceOf(source, from);
    // This and the references to Songs and Missing below point into packSource, which must stay
    // alive and unmoved until the target is written.
    const std::vector<std::string>& listed = packSource.Listed;
    const std::size_t leftOut = packSource.LeftOut;
    if (leftOut > 0)
        std::cerr << "zevtool: " << leftOut << (leftOut == 1 ? " song" : " songs") << " at the end of the list "
                  << (leftOut == 1 ? "is" : "are") << " not in " << FileNamePart(from) << "; the pack's list ends before "
                  << (leftOut == 1 ? "it" : "them") << '\n';
    const std::vector<addons::PackSong>& songs = packSource.Songs;
    const std::vector<std::string>& missing = packSource.Missing;
    // A warning that does not stop the run. It names the first missing song and counts the others:
    // with three missing it says "and 2 more".
    if (!missing.empty())
        std::cerr << "zevtool: warning: " << FileNamePart(from) << " holds no " << EscapeName(missing.front())
                  << (missing.size() > 1 ? " and " + std::to_string(missing.size() - 1) + " more of the songs its list names" : std::string())
                  << "; " << (missing.size() > 1 ? "their lines stay as they are\n" : "its line stays as it is\n");
    // Minutes of rendering must not end in a refusal to write: the target is asked first.
    OutputTargetFor(target);
    const std::string font = audio::SongSoundFont(p.Value("--soundfont").value_or(""));
    if (font.empty())
        return 1; // said why
    // The progress line redraws itself with '\r', which makes sense on a terminal but would litter
    // a log file.
    const bool showProgress = !p.Has("--quiet") && ::isatty(STDERR_FILENO) != 0;
    // Returning true tells MakeMusicPack to go on; false would cancel it. After the last song the
    // line is wiped, so that the summary starts on a clean line.
    const auto progress = [&](std::size_t done, std::size_t total) {
        if (showProgress)
            std::cerr << "\rmusic pack: " << done << " of " << total << " songs" << (done == total ? "\r\x1b[K" : "")
                      << std::flush;
        return true;
    };
    addons::MusicPackResult made = addons::MakeMusicPack(songs, songFormat, font, progress);
    addons::MusicPack& pack = made.Pack;
    // Adds up the songs as packed. A song that the list names twice is encoded once, so it counts
    // once in this time and in songCount.
    std::int64_t totalMs = 0;
    for (const auto& s : pack.Songs)
        totalMs += s.LengthMs;
    // Taken now because the pack is moved away in both branches below.
    const std::size_t songCount = pack.Songs.size();
    if (intoHog) {
        // The target is read again, not reused from source: with --from they are different
        // archives, and the rendering may have taken long enough for the file to have changed.
        HogArchive archive = ReadHogArchive(target);
        addons::PutMusicPack(archive, target, std::move(pack), listed, songFormat);
        WriteHogArchive(target, target, archive);
    } else {
        addons::WriteDxa(target, addons::MusicPackMembers(std::move(pack), listed, songFormat));
    }
    std::cout << target << ": " << songCount << " songs as " << format << ", " << FormatMinutes(totalMs)
              << ", with " << PortSongListName << '\n';
    return 0;
}

} // namespace

// Hands the arguments to RunSubCommand with a table of name, usage line and handler. A new
// subcommand needs a row here and a function of the same signature.
int CmdDxa(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"create", "create OUT.dxa FILE|FOLDER...   a zip add-on of the files (a folder's files keep their paths)", DxaCreate},
        {"list", "list ADDON.dxa [--json]         the files an add-on holds: name, size, packed size", DxaList},
        {"extract", "extract ADDON.dxa DIR          write every file of the add-on into DIR", DxaExtract},
    };
    return RunSubCommand("dxa", table, args);
}

// MusicPackCmd is local to this source, so this wrapper gives it a name that the "music" table in
// zevtool-audio can link to.
int CmdMusicPack(const Args& args) { return MusicPackCmd(args); }

} // namespace zev::tool
