// zevtool ham dump|build|check and hxm dump|build|check: the game's compiled tables as text, and
// their checks against the engine. A file's kind comes from its first bytes.
#include "tool/Commands.h"
#include "tool/ToolSupport.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/JsonWriter.h"
#include "core/images/PigFile.h"
#include "core/tables/TableChecks.h"
#include "core/tables/TableFile.h"
#include "core/tables/TableText.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace zev::tool {

namespace {

// Names[i] belongs to bitmap number i, so the vector is one longer than the PIG's own list: a PIG
// of 3 bitmaps gives 4 entries, numbered 0 to 3.
struct PigNames {
    std::vector<std::string> Names; // by the tables' bitmap number: 0 is the engine's own stand-in
};

std::optional<PigNames> LoadPigNames(const std::string& path)
{
    const PigContents pig = ReadPigFile(path);
    PigNames n;
    n.Names.reserve(pig.Bitmaps.size() + 1);
    // The empty entry takes slot 0, which puts the PIG's first bitmap on number 1. Without it
    // every name would be off by one.
    n.Names.emplace_back();
    for (const auto& t : pig.Bitmaps) {
        std::string name = t->Name;
        // Only entries with the FirstFrame bit set get a suffix, made of the bits below that bit:
        // with 5 in them, "door" becomes "door#5". Other bitmaps keep the bare name.
        if (t->frame & FirstFrame)
            name += "#" + std::to_string(t->frame & (FirstFrame - 1));
        n.Names.push_back(std::move(name));
    }
    return n;
}

// The PIG named by --pig, or one of the file's own name beside it (d2demo.ham, d2demo.pig).
std::optional<std::string> PigPath(const ParsedArgs& p, const std::string& tableFile)
{
    // An explicit --pig wins and is returned as typed; whether the file exists is not looked at
    // here.
    if (auto v = p.Value("--pig"))
        return *v;
    namespace fs = std::filesystem;
    const fs::path path(tableFile);
    std::string stem = path.stem().string();
    // Both this stem and each folder entry are lowered before comparing, so D2DEMO.HAM finds
    // d2demo.pig on a case-sensitive file system too. The lambda takes unsigned char because
    // tolower is undefined for negative char values.
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be iterated, so "." stands in for
    // the current folder.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // With the error code, a folder that cannot be opened gives an empty loop and ends as "no PIG"
    // instead of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == stem + ".pig" && e.is_regular_file(ec))
            return e.path().string();
    }
    // Finding none is no error: Dump then leaves the bitmap names out and Check says so in its
    // summary.
    return std::nullopt;
}

// "a HAM file", "an HXM file", "an XHAM file".
std::string KindPhrase(TableFileKind kind)
{
    return std::string(kind == TableFileKind::Ham ? "a " : "an ") + std::string(TableFileKindName(kind)) + " file";
}

// Zero takes the plural as well: "0 errors", "1 error", "2 errors".
std::string Count(std::size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The file is loaded first and refused afterwards, since its kind is read from the loaded table.
// `what` must carry its own article, because it completes the message "an HXM file, not a HAM
// file".
TableFile LoadKind(const std::string& path, std::initializer_list<TableFileKind> kinds, const char* what)
{
    RequireRegularFile(path);
    TableFile f = LoadTableFile(path);
    if (std::find(kinds.begin(), kinds.end(), f.Kind) == kinds.end())
        ThrowFormat(path, KindPhrase(f.Kind) + ", not " + what);
    return f;
}

// Gives nothing when --ham is absent. An extra-robot HAM or an HXM named there throws, as only the
// Ham kind is accepted.
std::optional<TableFile> LoadBase(const ParsedArgs& p)
{
    const auto v = p.Value("--ham");
    if (!v)
        return std::nullopt;
    return LoadKind(*v, {TableFileKind::Ham}, "a main HAM file");
}

// The context points into `base` rather than copying it, so the caller must keep that optional
// alive until the checks are done. PigBitmaps counts slot 0 too: 3 bitmaps in the PIG give 4.
TableCheckContext Context(const std::optional<PigNames>& pig, const std::optional<TableFile>& base)
{
    TableCheckContext c;
    if (pig)
        c.PigBitmaps = static_cast<std::int64_t>(pig->Names.size());
    if (base)
        c.Base = &*base;
    return c;
}

// Prints the findings, errors first counted; true when any is an error.
bool Report(const std::vector<TableFinding>& findings, std::ostream& os)
{
    for (const auto& f : findings)
        os << f.Line() << '\n';
    return HasErrors(findings);
}

// The JSON is written before --ham is loaded and the checks run, so a bad --ham fails the command
// but leaves the text on disk. Findings do not change the exit status.
int Dump(const Args& args, std::initializer_list<TableFileKind> kinds, const char* what)
{
    auto p = ParseArgs(args, {"--pig", "--ham"}, {});
    if (p.Positional.size() != 2)
        throw UsageError("a table file and the JSON file to write, please");
    const TableFile f = LoadKind(p.Positional[0], kinds, what);
    std::optional<PigNames> pig;
    if (const auto pigPath = PigPath(p, p.Positional[0]))
        pig = LoadPigNames(*pigPath);
    TableTextOptions options;
    if (pig)
        options.BitmapName = [&](std::int64_t i) {
            // Number 0, negative numbers and those past the end give an empty string. With 4
            // entries, 1 to 3 have names while -1, 0 and 4 have none.
            return i > 0 && static_cast<std::size_t>(i) < pig->Names.size() ? pig->Names[static_cast<std::size_t>(i)] : std::string();
        };
    const std::string text = TableFileToText(f, options);
    WriteExportFile(p.Positional[1], Bytes(text.begin(), text.end()));
    // What the checks find is said, not fatal: the text is how a broken file gets mended.
    const auto base = LoadBase(p);
    Report(CheckTableFile(f, Context(pig, base)), std::cerr);
    return 0;
}

// The output is touched last, after the text has been parsed, its kind accepted and the checks
// passed. Unlike Dump and Check, this takes a PIG only from --pig and does not search beside the
// input.
int Build(const Args& args, std::initializer_list<TableFileKind> kinds, const char* what)
{
    auto p = ParseArgs(args, {"--pig", "--ham"}, {});
    if (p.Positional.size() != 2)
        throw UsageError("the JSON file and the table file to write, please");
    RequireRegularFile(p.Positional[0]);
    const Bytes text = ReadWholeFile(p.Positional[0]);
    // The view borrows from `text` and carries its length, as the bytes have no terminating zero.
    const TableFile f = TableFileFromText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), p.Positional[0]);
    if (std::find(kinds.begin(), kinds.end(), f.Kind) == kinds.end())
        ThrowFormat(p.Positional[0], "holds " + KindPhrase(f.Kind) + ", not " + what);
    std::optional<PigNames> pig;
    if (const auto v = p.Value("--pig"))
        pig = LoadPigNames(*v);
    const auto base = LoadBase(p);
    // Never written with an error in it: the engine would read past a table or crash on an index.
    if (Report(CheckTableFile(f, Context(pig, base)), std::cerr))
        ThrowFormat(p.Positional[0], "not written: the checks found errors");
    // Encoding is done in memory before the write, so an exception here leaves an existing output
    // file as it was.
    const Bytes bytes = EncodeTableFile(f);
    WriteWholeFile(p.Positional[1], bytes);
    return 0;
}

// The findings are this command's result, so they go to standard output, where Dump and Build use
// standard error. Errors give status 1; warnings alone give 0.
int Check(const Args& args, std::initializer_list<TableFileKind> kinds, const char* what)
{
    auto p = ParseArgs(args, {"--pig", "--ham"}, {});
    if (p.Positional.size() != 1)
        throw UsageError("one table file, please");
    const TableFile f = LoadKind(p.Positional[0], kinds, what);
    std::optional<PigNames> pig;
    if (const auto pigPath = PigPath(p, p.Positional[0]))
        pig = LoadPigNames(*pigPath);
    const auto base = LoadBase(p);
    const auto findings = CheckTableFile(f, Context(pig, base));
    const bool errors = Report(findings, std::cout);
    // A finding that is not an error counts as a warning, hence the subtraction below: 5 findings
    // with 2 errors print "2 errors, 3 warnings".
    const auto n = std::count_if(findings.begin(), findings.end(), [](const TableFinding& x) { return x.Error; });
    std::cout << p.Positional[0] << ": " << TableFileKindName(f.Kind) << " version " << f.Version << ", "
              << Count(static_cast<std::size_t>(n), "error") << ", " << Count(findings.size() - static_cast<std::size_t>(n), "warning") << (pig ? "" : " (no PIG: bitmaps checked against the engine's limit)")
              << '\n';
    return errors ? 1 : 0;
}

// SubCommand holds a plain function pointer, so these wrappers fix the accepted kinds and their
// wording. The ham commands take both main and extra-robot files.
int HamDump(const Args& a) { return Dump(a, {TableFileKind::Ham, TableFileKind::ExtraHam}, "a HAM file"); }
int HamBuild(const Args& a) { return Build(a, {TableFileKind::Ham, TableFileKind::ExtraHam}, "a HAM file"); }
int HamCheck(const Args& a) { return Check(a, {TableFileKind::Ham, TableFileKind::ExtraHam}, "a HAM file"); }
int HxmDump(const Args& a) { return Dump(a, {TableFileKind::Hxm}, "an HXM file"); }
int HxmBuild(const Args& a) { return Build(a, {TableFileKind::Hxm}, "an HXM file"); }
int HxmCheck(const Args& a) { return Check(a, {TableFileKind::Hxm}, "an HXM file"); }

} // namespace

// Looks at the first four bytes alone, so true does not promise that the rest of the file loads.
bool IsGameTableFile(const std::string& path)
{
    return TableFileKindOf(ReadFileHead(path, 4)).has_value();
}

int GameTableList(const Args& args)
{
    // The caller must pass at least one positional argument, the file; further ones are ignored.
    auto p = ParseArgs(args, {}, {"--json"});
    // The listing prints just table names, row counts and the version, so the sound data can stay
    // unread.
    const TableFile f = LoadTableFile(p.Positional.at(0), SoundDataLoad::LeftInFile);
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Field("file", p.Positional[0]).Field("kind", std::string(TableFileKindName(f.Kind)));
        json.Field("version", f.Version).Key("tables").BeginArray();
        for (const auto& t : f.Tables)
            json.BeginObject().Field("name", std::string(t.Schema->Name())).Field("rows", t.Rows.size()).EndObject();
        json.EndArray().EndObject();
        return 0;
    }
    std::cout << "table                    rows\n";
    for (const auto& t : f.Tables) {
        std::string name(t.Schema->Name());
        // The max keeps long names whole, as resize alone would cut 30 letters to 24. Shorter
        // names are padded so that the counts line up under "rows".
        name.resize(std::max<std::size_t>(name.size(), 24), ' ');
        std::cout << name << ' ' << t.Rows.size() << '\n';
    }
    std::cout << TableFileKindName(f.Kind) << " version " << f.Version << '\n';
    return 0;
}

// Hands out the table without running it, unlike CmdHxm. It is static, so the returned reference
// stays valid after the call.
const std::vector<SubCommand>& HamTableCommands()
{
    static const std::vector<SubCommand> table = {
        {"dump", "dump HAM OUT.json [--pig PIG]   (a main or an extra-robot HAM)", HamDump},
        {"build", "build IN.json OUT.ham [--pig PIG]", HamBuild},
        {"check", "check HAM [--pig PIG] [--ham MAIN.ham]", HamCheck},
    };
    return table;
}

int CmdHxm(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"dump", "dump HXM OUT.json [--pig PIG] [--ham MAIN.ham]", HxmDump},
        {"build", "build IN.json OUT.hxm [--pig PIG] [--ham MAIN.ham]", HxmBuild},
        {"check", "check HXM [--pig PIG] [--ham MAIN.ham]", HxmCheck},
    };
    return RunSubCommand("hxm", table, args);
}

} // namespace zev::tool
