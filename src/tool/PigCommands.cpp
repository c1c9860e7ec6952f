// zevtool pig, pog and ham: list, rebuild; export, replace and build live in their own files.
#include "tool/Commands.h"
#include "tool/ProgressLine.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/JsonWriter.h"
#include "core/base/TextFunctions.h"
#include "core/base/Paths.h"
#include "core/images/HoardHam.h"
#include "core/images/PigFile.h"
#include "core/images/PigRebuild.h"
#include "core/images/PogFile.h"
#include "core/base/Recognisers.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace zev::tool {

namespace {

// Gives a fixed four-character field in which each bit has its own place and a dash stands for an
// unset one, so the columns of a listing stay aligned. A transparent, compressed bitmap gives
// "T-C-".
std::string Flags(std::uint8_t type1)
{
    std::string f;
    f += (type1 & TypeTransparent) ? 'T' : '-';
    f += (type1 & TypeSeeThrough) ? 'S' : '-';
    f += (type1 & TypeCompressed) ? 'C' : '-';
    f += (type1 & TypeWideTable) ? 'W' : '-';
    return f;
}

// Formats one line for the PIG, POG and hoard listings. The prefix goes between index and name,
// which is where PogList puts its extra column. Changing a width here means changing the heading
// lines in all three callers.
std::string Row(std::size_t index, const Texture& t, const std::string& prefix = {})
{
    // snprintf never writes past the buffer, so an overlong name shortens the line instead of
    // overrunning it.
    char buf[160];
    // Joined into one string first, so that "64 x 64" can be padded as a single column of 11.
    std::string size = std::to_string(t.Width) + " x " + std::to_string(t.Height);
    // The brace casts turn the small integer fields into the unsigned type that %u and %X expect,
    // and would not compile if a field became wider or signed. The temporaries behind c_str() live
    // until the call has returned.
    std::snprintf(buf, sizeof buf, "%5zu  %s%-8s  %3u  %-11s  0x%02X %s  %d", index, prefix.c_str(), EscapeName(t.Name).c_str(),
                  unsigned{t.frame}, size.c_str(), unsigned{t.type1}, Flags(t.type1).c_str(), t.Offset);
    return buf;
}

// A bitmap's fields as --json gives them; the type bits also by name.
void BitmapJson(JsonWriter& json, std::size_t index, const Texture& t)
{
    // Adds fields to an object that the caller has opened and must close. That lets PigList append
    // "damaged" and PogList put "replaces" in front within the same object.
    json.Field("index", index)
        .Field("name", t.Name)
        .Field("frame", unsigned{t.frame})
        .Field("width", t.Width)
        .Field("height", t.Height)
        .Field("type1", unsigned{t.type1})
        .Field("transparent", (t.type1 & TypeTransparent) != 0)
        .Field("see_through", (t.type1 & TypeSeeThrough) != 0)
        .Field("compressed", (t.type1 & TypeCompressed) != 0)
        .Field("wide_table", (t.type1 & TypeWideTable) != 0)
        .Field("offset", t.Offset);
}

// The kind is checked before parsing, so a file of another type is refused for what it is rather
// than failing somewhere in its headers.
PigContents ReadPigOrFail(const std::string& path)
{
    RequireFileKind(path, FileKind::Pig);
    return ReadPigFile(path);
}

int PigList(const Args& args)
{
    auto p = ParseArgs(args, {}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("one PIG file, please");
    PigContents pig = ReadPigOrFail(p.Positional[0]);
    // The directory is listed whole; a block the file does not hold is marked, not a reason to stop.
    const std::vector<const Texture*> damaged =
        UnreadableBitmaps(pig.Bitmaps, BitmapSource(p.Positional[0], pig.DataStart));
    // Compares addresses, not contents, so it works for references to the textures in pig.Bitmaps
    // and would answer false for a copy. Each call searches the whole list of damaged bitmaps.
    const auto isDamaged = [&](const Texture& t) {
        return std::find(damaged.begin(), damaged.end(), &t) != damaged.end();
    };
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Field("file", p.Positional[0]).Field("data_start", pig.DataStart);
        json.Key("bitmaps").BeginArray();
        for (std::size_t i = 0; i < pig.Bitmaps.size(); ++i) {
            json.BeginObject();
            BitmapJson(json, i, *pig.Bitmaps[i]);
            json.Field("damaged", isDamaged(*pig.Bitmaps[i]));
            json.EndObject();
        }
        json.EndArray().EndObject();
    } else {
        std::cout << "index  name      frame  size         type1       offset\n";
        for (std::size_t i = 0; i < pig.Bitmaps.size(); ++i)
            std::cout << Row(i, *pig.Bitmaps[i]) << (isDamaged(*pig.Bitmaps[i]) ? "  damaged" : "") << '\n';
        std::cout << pig.Bitmaps.size() << " bitmaps, data start " << pig.DataStart << '\n';
    }
    // The summary goes to stderr, which keeps the JSON or table on stdout whole. Damage does not
    // change the exit status: a listing that could be made gives 0.
    if (!damaged.empty())
        std::cerr << "zevtool: "
                  << EscapeName(UnreadableBitmapsText(FileNamePart(p.Positional[0]), damaged, pig.Bitmaps.size()))
                  << '\n';
    return 0;
}

// Loads the PIG and writes it out again to the second path, reporting progress through a callback
// from RebuildMainPig.
int PigRebuild(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 2)
        throw UsageError("a PIG file and the file to write, please");
    MainPig pig;
    RequireFileKind(p.Positional[0], FileKind::Pig);
    // The loader reports failure by returning false, so it has to be turned into an exception here
    // before the lists in pig are used.
    if (!LoadMainPig(pig, p.Positional[0]))
        ThrowFormat(p.Positional[0], "not a PIG file");
    {
        // The inner block makes sure the progress line is destroyed before the summary below is
        // printed.
        ProgressLine progress("writing " + FileNamePart(p.Positional[1]), pig.PigList.size(), "bitmaps");
        // The callback receives an index from 0, while the progress line counts finished bitmaps:
        // index 0 shows as 1, and the last one equals the total.
        RebuildMainPig(pig, p.Positional[1], [&](std::size_t index) { progress.Set(index + 1); });
    }
    std::cout << p.Positional[1] << ": " << pig.PigList.size() << " bitmaps written\n";
    return 0;
}

// A POG is read against the bitmaps of the PIG it belongs to, which is why --pig is required and
// why the PIG is loaded first.
int PogList(const Args& args)
{
    auto p = ParseArgs(args, {"--pig"}, {"--json"});
    if (p.Positional.size() != 1 || !p.Value("--pig"))
        throw UsageError("a POG file and --pig PIG, please");
    PigContents pig = ReadPigOrFail(*p.Value("--pig"));
    PogDocument doc;
    // The document carries its own path, and LoadPogDocument gets no other, so the name must be
    // set before the load.
    doc.SetFileName(p.Positional[0]);
    RequireFileKind(doc.FileName(), FileKind::Pog);
    if (!LoadPogDocument(doc, pig.Bitmaps))
        ThrowFormat(doc.FileName(), "not a POG file");
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Field("file", p.Positional[0]).Field("data_start", doc.PogDataStart);
        json.Key("bitmaps").BeginArray();
        for (std::size_t i = 0; i < doc.PogBitmaps.size(); ++i) {
            const Texture& t = *doc.PogBitmaps[i];
            // oldIndex counts from 0 and is shown counting from 1, so 0 is listed as 1. "index",
            // written next by BitmapJson, is the position within the POG and starts at 0. The text
            // table below follows the same rule.
            json.BeginObject().Field("replaces", unsigned{t.oldIndex} + 1);
            BitmapJson(json, i, t);
            json.EndObject();
        }
        json.EndArray().EndObject();
        return 0;
    }
    std::cout << "index  replaces  name      frame  size         type1       offset\n";
    for (std::size_t i = 0; i < doc.PogBitmaps.size(); ++i) {
        const Texture& t = *doc.PogBitmaps[i];
        char num[16];
        // Eight digits and two spaces match the heading "replaces  ". Even a ten-digit number
        // takes 12 characters and the terminator, so 16 bytes are enough.
        std::snprintf(num, sizeof num, "%8u  ", unsigned{t.oldIndex} + 1);
        std::cout << Row(i, t, num) << '\n';
    }
    std::cout << doc.PogBitmaps.size() << " bitmaps, data start " << doc.PogDataStart << '\n';
    return 0;
}

// Serves two kinds of file. A game table file is passed on with the original arguments, so
// GameTableList has to accept what is accepted here; anything else is treated as a hoard file.
int HamList(const Args& args)
{
    auto p = ParseArgs(args, {}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("one hoard file, please");
    // The game's own tables are told from the hoard file by their first bytes.
    if (IsRegularFile(p.Positional[0]) && IsGameTableFile(p.Positional[0]))
        return GameTableList(args);
    // A missing path also arrives here, because the test above skips anything that is not a
    // regular file, and this call is what reports it.
    RequireRegularFile(p.Positional[0]);
    // An empty result means the file is not a hoard file, and hoard must not be dereferenced
    // before that is tested.
    auto hoard = LoadHoardHam(p.Positional[0]);
    if (!hoard)
        ThrowFormat(p.Positional[0], "not a hoard file (it has to be exactly " + GroupDigits(HamFileSize) + " bytes)");
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        // Bitmaps and sounds go into two arrays of one object, each with its own index from 0, as
        // in the two text tables below.
        json.BeginObject().Field("file", p.Positional[0]).Key("bitmaps").BeginArray();
        for (std::size_t i = 0; i < hoard->Bitmaps.size(); ++i) {
            json.BeginObject();
            BitmapJson(json, i, *hoard->Bitmaps[i]);
            json.EndObject();
        }
        json.EndArray().Key("sounds").BeginArray();
        for (std::size_t i = 0; i < hoard->Sounds.size(); ++i) {
            const auto& s = hoard->Sounds[i];
            json.BeginObject().Field("index", i).Field("name", s->Name).Field("samples", s->Length).Field("offset", s->Offset);
            json.EndObject();
        }
        json.EndArray().EndObject();
        return 0;
    }
    std::cout << "index  name      frame  size         type1       offset\n";
    for (std::size_t i = 0; i < hoard->Bitmaps.size(); ++i)
        std::cout << Row(i, *hoard->Bitmaps[i]) << '\n';
    std::cout << "index  name      samples  offset\n";
    for (std::size_t i = 0; i < hoard->Sounds.size(); ++i) {
        const auto& s = hoard->Sounds[i];
        // A long name is cut off at the end of the buffer, as in Row. Offset comes last, so it is
        // the first thing lost.
        char buf[96];
        std::snprintf(buf, sizeof buf, "%5zu  %-8s  %7d  %d", i, EscapeName(s->Name).c_str(), s->Length, s->Offset);
        std::cout << buf << '\n';
    }
    std::cout << hoard->Bitmaps.size() << " bitmaps, " << hoard->Sounds.size() << " sounds\n";
    return 0;
}

} // namespace

// The table ties each word to its handler; list and rebuild are defined above, export and replace
// elsewhere.
int CmdPig(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"list", "list PIG [--json]", PigList},
        {"export",
         "export PIG DIR [--palette HOG[:ENTRY]|FILE] [--format bmp|gif|pcx|tga|png] [--animations [--delay N] | "
         "--separate] [--names engine|short] [NAME...]",
         CmdPigExport},
        {"replace",
         "replace PIG NAME[:FRAME|#N] PICTURE [--size WxH] [--offset X,Y] [--palette HOG[:ENTRY]|FILE] "
         "[--match nearest|perceptual] [--dither none|floyd-steinberg|ordered] [-o OUT]",
         CmdPigReplace},
        {"rebuild", "rebuild PIG OUT", PigRebuild},
    };
    return RunSubCommand("pig", table, args);
}

// Both forms of build, one POG or one per level with --mission, go to the same handler, so the
// choice between them is made there and not in this table.
int CmdPog(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"list", "list POG --pig PIG [--json]", PogList},
        {"build",
         "build OUT.pog --pig PIG [--palette HOG[:ENTRY]|FILE] [--match nearest|perceptual] "
         "[--dither none|floyd-steinberg|ordered] PICTURE...\n"
         "  zevtool pog build --mission MISSION.mn2 [--hog HOG] --pig PIG [--match ...] [--dither ...] PICTURE...   one POG "
         "per level into the mission's HOG, matched to the palette each level is drawn in",
         CmdPogBuild},
    };
    return RunSubCommand("pog", table, args);
}

int CmdHam(const Args& args)
{
    // The lambda runs once, on the first call, because the table is static. It lets the list be
    // put together from two sources and still be const afterwards: "list" comes first, followed by
    // the entries of HamTableCommands in their own order.
    static const std::vector<SubCommand> table = [] {
        std::vector<SubCommand> t = {{"list", "list HAM [--json]   (the hoard file, or the tables of a game HAM)", HamList}};
        const auto& more = HamTableCommands();
        t.insert(t.end(), more.begin(), more.end());
        return t;
    }();
    return RunSubCommand("ham", table, args);
}

} // namespace zev::tool
