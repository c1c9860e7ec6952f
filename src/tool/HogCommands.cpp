// zevtool hog ... and msn ...: HOG archives and mission files.
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/JsonWriter.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/SourceFile.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/hog/MissionFile.h"
#include "core/base/Recognisers.h"
#include "tool/Commands.h"
#include "tool/ProgressLine.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

namespace zev::tool {

namespace {

// The order matters for the message: a missing path or a folder is reported as that, and only a
// real file is told that its signature is wrong.
void RequireHog(const std::string& path)
{
    RequireRegularFile(path);
    if (!IsHogFile(path))
        ThrowFormat(path, "not a HOG archive (it does not begin with \"DHF\")");
}

HogArchive OpenHog(const std::string& path)
{
    RequireHog(path);
    return ReadHogArchive(path);
}

int HogList(const Args& args)
{
    auto p = ParseArgs(args, {}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("expected one HOG file");
    const HogArchive a = OpenHog(p.Positional[0]);
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Field("file", p.Positional[0]).Key("entries").BeginArray();
        for (const auto& e : a.Entries)
            json.BeginObject().Field("name", e->Name).Field("size", e->Size).Field("offset", e->Offset).EndObject();
        json.EndArray().EndObject();
        return 0;
    }
    for (const auto& e : a.Entries)
        std::cout << EscapeName(e->Name) << '\t' << e->Size << '\t' << e->Offset << '\n';
    return 0;
}

// Entries that cannot be written under their own names are refused one by one while the rest are
// still extracted. The exit status is 1 if there was any refusal, so a script can tell a partial
// extraction from a full one.
int HogExtract(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() < 2)
        throw UsageError("expected a HOG file and a directory");
    const std::string& hog = p.Positional[0];
    const std::string& dir = p.Positional[1];
    const HogArchive a = OpenHog(hog);
    // With no names after the directory the set is empty, which the loop below takes as a wish for
    // all entries. Each name is looked up before the directory is created, so a misspelt one stops
    // the command with nothing on disk.
    const std::set<std::string> wanted(p.Positional.begin() + 2, p.Positional.end());
    for (const auto& name : wanted)
        if (!FindEntry(a.Entries, name))
            ThrowFormat(FileNamePart(hog), "no entry named \"" + EscapeName(name) + "\"");
    std::filesystem::create_directories(platform::FsPath(dir));
    // Opened once and handed to each extraction, which saves reopening the archive for every
    // entry.
    const SourceFile archive(hog);
    std::size_t count = 0, refused = 0;
    // The game finds an entry by its name whatever the letter case, so only the first of several
    // alike is ever used; a later one must not overwrite it on disk.
    std::set<std::string> written;
    for (std::size_t i = 0; i < a.Entries.size(); ++i) {
        const auto& e = a.Entries[i];
        if (!wanted.empty() && !wanted.count(e->Name))
            continue;
        // Entry names come from the file: never let one lead out of the chosen directory.
        if (!PlainFileNameOrSay(e->Name, FileNamePart(hog))) {
            ++refused;
            continue;
        }
        // The insert both tests and records the name: after "A.PCX", a later "a.pcx" finds the
        // same lower-case key, gets false and is refused. It comes after the plain-name check, so
        // a refused name never takes the place of a good one.
        if (!written.insert(LowerCase(e->Name)).second) {
            std::cerr << "zevtool: " << FileNamePart(hog) << ": entry " << i << " is named \"" << EscapeName(e->Name)
                      << "\" like an earlier one; not extracted, so the earlier one is kept\n";
            ++refused;
            continue;
        }
        ExtractHogEntry(*e, a.Songs, archive, JoinPath(dir, e->Name));
        ++count;
    }
    std::cout << count << " entries extracted to " << dir << '\n';
    return refused == 0 ? 0 : 1;
}

// Writes the archive with a progress line over its entries.
void WriteWithProgress(const std::string& target, const std::string& source, HogArchive& a)
{
    ProgressLine progress("writing " + FileNamePart(target), a.Entries.size(), "entries");
    // The callback gets an index counted from 0, so 1 is added to make the last of 20 entries show
    // as 20 of 20.
    WriteHogArchive(target, source, a, [&](std::size_t index) { progress.Set(index + 1); });
}

// Without -o the target is the source archive itself, so add and remove change it in place.
std::string OutputOf(const ParsedArgs& p, const std::string& hog)
{
    auto out = p.Value("-o");
    return out ? *out : hog;
}

// Entries are added or replaced only in the archive held in memory, and the file is written once
// at the end. If the third of five files turns out to be missing, the exception leaves the HOG on
// disk without the first two as well.
int HogAdd(const Args& args)
{
    auto p = ParseArgs(args, {"-o"}, {});
    if (p.Positional.size() < 2)
        throw UsageError("expected a HOG file and at least one file to add");
    const std::string& hog = p.Positional[0];
    HogArchive a = OpenHog(hog);
    // Said once the archive is in place: a write that fails has added nothing.
    std::vector<std::string> done;
    for (std::size_t i = 1; i < p.Positional.size(); ++i) {
        const std::string& file = p.Positional[i];
        // One look at each file: only one that is not there or not a file is looked at again, to say which.
        const auto size = RegularFileSize(file);
        if (!size)
            RequireRegularFile(file);
        const HogAddResult r = AddOrReplaceHogEntry(a, file, size.value_or(0));
        // Reports the name the entry has in the archive, which can differ from the path typed: the
        // folder is dropped and the letters are made lower case.
        done.push_back((r.Added ? "added " : "replaced ") + EscapeName(r.Entry->Name));
    }
    WriteWithProgress(OutputOf(p, hog), hog, a);
    for (const std::string& line : done)
        std::cout << line << '\n';
    return 0;
}

// All removals happen in memory before the single write, so one unknown name leaves the archive on
// disk unchanged. A name given twice is looked up again after its first removal, and fails unless
// the archive holds another entry that matches.
int HogRemove(const Args& args)
{
    auto p = ParseArgs(args, {"-o"}, {});
    if (p.Positional.size() < 2)
        throw UsageError("expected a HOG file and at least one entry name");
    const std::string& hog = p.Positional[0];
    HogArchive a = OpenHog(hog);
    std::vector<std::string> done; // said once the archive is in place
    for (std::size_t i = 1; i < p.Positional.size(); ++i) {
        const std::string& name = p.Positional[i];
        const HogEntryList& entries = a.Entries;
        const HogEntry* entry = entries.Find(name);
        if (!entry)
            ThrowFormat(FileNamePart(hog), "no entry named \"" + EscapeName(name) + "\"");
        // Find returns a pointer but DeleteHogEntry wants a position, so the list is searched for
        // the element that owns that pointer. The position is worked out afresh for each name
        // because an earlier removal shifts the entries behind it.
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == entry; });
        DeleteHogEntry(a, static_cast<std::size_t>(at - entries.begin()));
        done.push_back("removed " + EscapeName(name));
    }
    WriteWithProgress(OutputOf(p, hog), hog, a);
    for (const std::string& line : done)
        std::cout << line << '\n';
    return 0;
}

// Unlike add and remove, this asks for the new file outright and has no in-place default. The
// source is only checked here, since RebuildHogArchive takes its path and returns the archive
// whose entries are counted below.
int HogRebuild(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 2)
        throw UsageError("expected a HOG file and the new file");
    const std::string& hog = p.Positional[0];
    RequireHog(hog);
    // The total starts at 0 because the size is not known yet; the copy supplies it with its first
    // report.
    ProgressLine progress("writing " + FileNamePart(p.Positional[1]), 0, "MB");
    HogCopyProgress report;
    // When no progress line is wanted, the callback stays default-constructed.
    if (progress.Wanted())
        report = [&](std::uint64_t done, std::uint64_t total) {
            // Whole megabytes, rounded up, so a small archive counts 1 of 1 when done.
            progress.SetTotal((total + 0xFFFFF) >> 20);
            // Adding 0xFFFFF, one less than a megabyte, before the shift does the rounding: 1 byte
            // and 1048576 bytes both give 1, 1048577 bytes give 2, and 0 stays 0.
            progress.Set((done + 0xFFFFF) >> 20);
        };
    const HogArchive a = RebuildHogArchive(hog, p.Positional[1], report);
    // The progress line has to go before the result is printed, or the two could run together on a
    // terminal.
    progress.Clear();
    std::cout << a.Entries.size() << " entries written to " << p.Positional[1] << '\n';
    return 0;
}

void PrintList(const char* title, const std::vector<std::string>& items)
{
    std::cout << title << ": " << items.size() << '\n';
    for (const auto& s : items)
        std::cout << "  " << s << '\n';
}

// Parses the mission, reconciles it with a HOG if one is named, and then prints the same fields
// either as JSON or as text. A field added to one form needs adding to the other by hand.
int MsnShow(const Args& args)
{
    auto p = ParseArgs(args, {"--hog"}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("expected one mission file (.mn2 or .msn)");
    const std::string& msn = p.Positional[0];
    MissionFile m;
    m.MsnFileName = msn;
    const Bytes text = ReadWholeFile(msn);
    ParseMissionText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), m, MissionKindOf(msn));
    // This has to come before both forms of output, so that the level lists and the modified flag
    // show the mission as it stands after reconciling.
    if (auto hog = p.Value("--hog"))
        ReconcileMission(m, OpenHog(*hog).Entries);
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        // Writes into the object that is open at the time, so it may be called only between
        // BeginObject and the final EndObject. That is why the chain of fields below is broken
        // wherever a list belongs.
        auto list = [&](const char* key, const std::vector<std::string>& items) {
            json.Key(key).BeginArray();
            for (const auto& s : items)
                json.String(s);
            json.EndArray();
        };
        json.BeginObject()
            .Field("file", m.MsnFileName)
            .Field("kind", MissionKindOf(msn) == MissionKind::Descent2 ? "Descent II" : "Descent I")
            .Field("name", m.MissionName)
            .Field("name_key", m.NameKey)
            .Field("type", m.MissionType)
            .Field("num_levels_as_read", m.NumLevelsValue);
        list("levels", m.Levels);
        json.Field("num_secrets", m.NumSecrets);
        list("secret_lines", m.SecretLines);
        list("key_lines", m.KeyLines);
        list("comments", m.Comments);
        json.Field("modified", m.MissionModified).EndObject();
        return 0;
    }
    std::cout << "file: " << m.MsnFileName << '\n'
              << "kind: " << (MissionKindOf(msn) == MissionKind::Descent2 ? "Descent II" : "Descent I") << '\n'
              << "name: " << m.MissionName << '\n'
              << "name key: " << m.NameKey << '\n'
              << "type: " << m.MissionType << '\n'
              << "num_levels as read: " << m.NumLevelsValue << '\n';
    PrintList("levels", m.Levels);
    std::cout << "num_secrets: " << m.NumSecrets << '\n';
    PrintList("secret lines", m.SecretLines);
    PrintList("key lines", m.KeyLines);
    PrintList("comments", m.Comments);
    std::cout << "modified: " << (m.MissionModified ? "yes" : "no") << '\n';
    return 0;
}

} // namespace

// The table is built on the first call and kept. Its handlers live in this file except CmdHogShow,
// which is declared with the other commands because drawing an entry needs the picture code.
int CmdHog(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"list", "list HOG [--json]              one line per entry: name, size, offset", HogList},
        {"show", "show HOG:ENTRY [OUT]           a picture, font or palette as PNG (--palette P for PCX without one), a text as text",
         CmdHogShow},
        {"extract", "extract HOG DIR [NAME...]      write entries as files into DIR", HogExtract},
        {"add", "add HOG FILE... [-o OUT]       add or replace entries (named after the files, lower case)", HogAdd},
        {"remove", "remove HOG NAME... [-o OUT]    remove entries", HogRemove},
        {"rebuild", "rebuild HOG OUT                write the archive anew", HogRebuild},
    };
    return RunSubCommand("hog", table, args);
}

int CmdMsn(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"show", "show MN2|MSN [--hog HOG] [--json]   the mission after reading (and reconciling with HOG)", MsnShow},
    };
    return RunSubCommand("msn", table, args);
}

} // namespace zev::tool
