// zevtool sound ... and patch ...: sound pairs, WAV export and replacement, volume, rebuild, patch files.
#include "core/base/Error.h"
#include "core/base/JsonWriter.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/TextFunctions.h"
#include "core/base/Recognisers.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundManagerLogic.h"
#include "core/sounds/SoundRebuild.h"
#include "core/sounds/SoundVolume.h"
#include "core/sounds/Wav.h"
#include "tool/Commands.h"
#include "tool/ProgressLine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>
#include <iostream>
#include <set>
#include <vector>

namespace zev::tool {

namespace {

// How much a command asks of the pair. With OneRate, LoadPair lets lists that disagree through
// with a warning; with BothRates it throws, because those commands use one position in both lists
// or write both files.
enum class PairUse { OneRate, BothRates };

// A pair whose lists disagree is read rate by rate (each list is right for its own file, and sounds
// are found by name), but nothing that needs both rates works on it.
MainSounds LoadPair(const std::string& path22, PairUse use)
{
    MainSounds m;
    RequireFileKind(path22, FileKind::Sounds);
    SoundLoad load = LoadMainSoundFiles(path22, m);
    if (load.Result == SoundLoadResult::NotSoundFile)
        throw Error(path22 + " is not a sound file");
    // A missing partner file stops OneRate commands as well; the loader's warning serves as the
    // error text.
    if (load.Result == SoundLoadResult::PartnerMissing)
        throw Error(load.Warning);
    if (!m.PairMismatch.empty()) {
        if (use == PairUse::BothRates)
            throw Error(m.PairMismatch);
        // The warning goes to standard error, so that a listing on standard output, JSON above
        // all, can still be parsed.
        std::cerr << "zevtool: warning: " << m.PairMismatch << '\n';
    }
    return m;
}

// Slot 0 is left empty so that 1 and 2 mean the 11 kHz and the 22 kHz side, as they do in
// MainSounds. The set holds pointers into m and owns no lists: a change made through it is a
// change to m, and m must outlive it.
SoundSet SetOf(MainSounds& m)
{
    SoundSet set;
    set.List = {nullptr, &m.SoundList[1], &m.SoundList[2]};
    set.Source = {SoundSource{}, m.Source(1), m.Source(2)};
    return set;
}

// Searches list k from the front and compares names exactly, upper and lower case included; of two
// sounds with one name the first is found. An unknown name throws, so callers need not check the
// result. The position holds for the other rate too only when the pair was loaded with BothRates.
std::size_t PositionOf(const MainSounds& m, const std::string& name, std::size_t k = 2)
{
    for (std::size_t i = 0; i < m.SoundList[k].size(); ++i)
        if (m.SoundList[k][i]->Name == name)
            return i;
    throw Error(FileNamePart(m.SoundPath[k]) + ": no sound named " + EscapeName(name));
}

// Turns --rate into the index used for SoundList, SoundPath and Source: 1 for 11 kHz, 2 for 22
// kHz, which is also the default.
std::size_t RateOption(const ParsedArgs& p)
{
    const std::string rate = p.Value("--rate").value_or("22");
    if (rate == "11")
        return 1;
    if (rate == "22")
        return 2;
    throw UsageError("--rate must be 11 or 22");
}

// Writes both files of the pair, even when a command changed only one rate. It is the last step of
// replace, volume and rebuild, after the changes to m have been made in memory.
void Rebuild(MainSounds& m, const std::string& target22)
{
    // One line over both files: the 11 kHz sounds, then the 22 kHz ones.
    const std::uint64_t count11 = m.SoundList[1].size();
    ProgressLine progress("writing sounds", count11 + m.SoundList[2].size(), "sounds");
    std::uint64_t base = 0;
    int files = 0;
    SoundProgress report;
    // Positions count within one file, so the second Start moves the base past the first file's
    // sounds. With 10 sounds in each list, position 3 of the second file is drawn as 13 of 20.
    report.Start = [&](const std::string&, int) { base = files++ == 0 ? 0 : count11; };
    // A negative position is raised to 0 first; cast to an unsigned type it would become a huge
    // count and show as 100%.
    report.Set = [&](int position) { progress.Set(base + static_cast<std::uint64_t>(std::max(position, 0))); };
    RebuildMainSounds(m, target22, report);
    // The progress line must be gone before the result is printed, or the two would share a line
    // on a terminal.
    progress.Clear();
    std::cout << "written " << m.SoundPath[1] << " and " << m.SoundPath[2] << '\n';
}

// One row of a sound listing for --json: the lengths and offsets of both rates, null for a rate
// that has no sound of this name.
void SoundRowJson(JsonWriter& json, std::size_t i, const std::string& name, const Sound* s11, const Sound* s22)
{
    json.BeginObject().Field("index", i).Field("name", name);
    // The table fixes the order of the keys and pairs each with its sound and with the choice of
    // offset or length, so a missing sound gives null for both of its keys.
    for (const auto& [key, s, offset] : {std::tuple{"length11", s11, false}, std::tuple{"offset11", s11, true},
                                         std::tuple{"length22", s22, false}, std::tuple{"offset22", s22, true}}) {
        json.Key(key);
        if (s)
            json.Number(std::int64_t{offset ? s->Offset : s->Length});
        else
            json.Null();
    }
    json.EndObject();
}

int SoundList(const Args& args)
{
    auto p = ParseArgs(args, {}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("one sound file expected");
    MainSounds m = LoadPair(p.Positional[0], PairUse::OneRate);
    const bool asJson = p.Has("--json");
    // Filled only for --json, so whether it holds a writer also tells the row code below which
    // format to use.
    std::optional<JsonWriter> json;
    if (asJson) {
        json.emplace(std::cout);
        json->BeginObject().Field("file", p.Positional[0]).Key("sounds").BeginArray();
    } else {
        std::printf("%3s  %-8s  %9s %9s  %9s %9s\n", "#", "name", "len11", "offset11", "len22", "offset22");
    }
    auto row = [&](std::size_t i, const std::string& name, const Sound* s11, const Sound* s22) {
        if (json)
            return SoundRowJson(*json, i, name, s11, s22);
        // Numbers are turned into text here because a column may also hold "-", which is why the
        // row format takes strings throughout.
        auto field = [](const Sound* s, bool offset) {
            return s ? std::to_string(offset ? s->Offset : s->Length) : std::string("-");
        };
        std::printf("%3zu  %-8s  %9s %9s  %9s %9s\n", i, EscapeName(name).c_str(), field(s11, false).c_str(),
                    field(s11, true).c_str(), field(s22, false).c_str(), field(s22, true).c_str());
    };
    // A pair that disagrees is listed by name: a row's 11 kHz columns are those of the 11 kHz sound
    // of its name, "-" where there is none, and the 11 kHz sounds left over follow.
    const SoundRecords& l11 = m.SoundList[1];
    const SoundRecords& l22 = m.SoundList[2];
    const bool byName = !m.PairMismatch.empty();
    std::vector<bool> shown(l11.size(), false);
    // Finds the 11 kHz sound for row i and marks it as shown, so each is used at most once: two 22
    // kHz sounds of one name take the first and second 11 kHz sounds of that name, in order. When
    // the lists agree, only position i is tried.
    auto partner = [&](std::size_t i) -> const Sound* {
        for (std::size_t j = byName ? 0 : i; j < l11.size(); ++j) {
            if (!shown[j] && l11[j]->Name == l22[i]->Name) {
                shown[j] = true;
                return l11[j].get();
            }
            if (!byName)
                break;
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < l22.size(); ++i)
        row(i, l22[i]->Name, partner(i), l22[i].get());
    // Runs after the 22 kHz rows, since only then is it known which 11 kHz sounds found no
    // partner. With a, b, c at 11 kHz and a, c at 22 kHz, b is left over and gets index 1, its
    // place in the 11 kHz list, so an index can appear twice in one listing.
    for (std::size_t j = 0; j < l11.size(); ++j)
        if (!shown[j])
            row(j, l11[j]->Name, l11[j].get(), nullptr);
    if (json) {
        // The counts are the lengths of the two lists, not the number of rows, which can be larger
        // than either when the names differ.
        json->EndArray().Field("count11", m.SoundList[1].size()).Field("count22", m.SoundList[2].size()).EndObject();
        return 0;
    }
    std::printf("%zu sounds at 11025 Hz, %zu sounds at 22050 Hz\n", m.SoundList[1].size(), m.SoundList[2].size());
    return 0;
}

int SoundExport(const Args& args)
{
    auto p = ParseArgs(args, {"--rate"}, {});
    if (p.Positional.size() < 2)
        throw UsageError("a sound file and a folder expected");
    const std::size_t k = RateOption(p);
    MainSounds m = LoadPair(p.Positional[0], PairUse::OneRate);
    const std::string dir = p.Positional[1];
    std::filesystem::create_directories(platform::FsPath(dir));
    std::vector<std::size_t> which;
    // Without names, the whole list is exported. Names are all looked up before the first WAV is
    // saved, so one unknown name ends the command with no sound written.
    if (p.Positional.size() == 2) {
        for (std::size_t i = 0; i < m.SoundList[k].size(); ++i)
            which.push_back(i);
    } else {
        for (std::size_t a = 2; a < p.Positional.size(); ++a)
            which.push_back(PositionOf(m, p.Positional[a], k));
    }
    // Holds the names of saved sounds in lower case, so LASER01 and laser01 count as one: on a
    // file system that ignores case they would be the same file.
    std::set<std::string> written;
    std::set<std::size_t> done;
    std::size_t refused = 0;
    for (auto i : which) {
        // A repeated argument is passed over silently and is not counted as refused, so it does
        // not change the exit code.
        if (!done.insert(i).second)
            continue; // named twice on the command line
        const Sound& s = *m.SoundList[k][i];
        // A sound's name becomes part of a path here, so one that is not a plain file name is left
        // out. The check comes before the name enters the set, which keeps the final count to
        // sounds that were saved.
        if (!PlainFileNameOrSay(s.Name, FileNamePart(m.SoundPath[k]))) {
            ++refused;
            continue;
        }
        // Two sounds of one name would write one file twice; the first is the one the game finds.
        if (!written.insert(LowerCase(s.Name)).second) {
            std::cerr << "zevtool: " << FileNamePart(m.SoundPath[k]) << ": sound " << i << " is named "
                      << EscapeName(s.Name) << " like an earlier one; not saved, so the earlier one is kept\n";
            ++refused;
            continue;
        }
        const std::string out = JoinPath(dir, s.Name + ".wav");
        SaveSoundAsWav(m.Source(k), static_cast<int>(k), out, s);
        std::cout << EscapeName(out) << '\n';
    }
    std::cout << CountText(written.size(), "sound", "sounds") << " saved to disk.\n";
    // The other sounds are still exported when some are refused, but the exit code 1 lets a script
    // notice it.
    return refused == 0 ? 0 : 1;
}

// --convert classic|quality (classic unless asked) and, with quality, --volume PERCENT.
WavConversionOptions ConversionOptions(const ParsedArgs& p)
{
    WavConversionOptions options;
    if (const auto word = p.Value("--convert")) {
        const auto method = SoundConversionNamed(*word);
        if (!method)
            throw UsageError("--convert must be classic or quality");
        options.Method = *method;
    }
    if (const auto volume = p.Value("--volume")) {
        // Without --convert the method stays at its default, so --volume alone is turned down
        // rather than silently ignored.
        if (options.Method != SoundConversion::Quality)
            throw UsageError("--volume goes with --convert quality");
        const long percent = StrToIntOrZero(*volume);
        // Text that StrToIntOrZero turns into 0 fails the lower bound as well. The range is
        // checked on the long, before it is narrowed to int.
        if (percent < 1 || percent > 1000)
            throw UsageError("--volume must be 1 to 1000");
        options.VolumePercent = static_cast<int>(percent);
    }
    return options;
}

// Callers run this before loading the pair, so an unsuitable WAV ends the command early.
void CheckWavFile(const std::string& wav)
{
    if (!IsWavFile(wav))
        throw Error(wav + " cannot replace a sound");
}

int SoundReplace(const Args& args)
{
    auto p = ParseArgs(args, {"-o", "--convert", "--volume"}, {});
    if (p.Positional.size() != 3)
        throw UsageError("a sound file, a sound name and a WAV file expected");
    const WavConversionOptions options = ConversionOptions(p);
    const std::string wav = p.Positional[2];
    CheckWavFile(wav);
    MainSounds m = LoadPair(p.Positional[0], PairUse::BothRates);
    auto set = SetOf(m);
    // Found in the 22 kHz list but used for both rates; this holds because BothRates has ruled out
    // lists that disagree.
    const std::size_t i = PositionOf(m, p.Positional[1]);
    ReplaceSoundFromWav(set, i, wav, options);
    std::cout << EscapeName(p.Positional[1]) << ": " << m.SoundList[1][i]->Length << " samples at 11025 Hz, "
              << m.SoundList[2][i]->Length << " at 22050 Hz\n";
    // Without -o the target is the path of the loaded 22 kHz file, so the pair is written over
    // itself.
    Rebuild(m, p.Value("-o").value_or(m.SoundPath[2]));
    return 0;
}

int SoundVolume(const Args& args)
{
    auto p = ParseArgs(args, {"-o", "--rate"}, {});
    if (p.Positional.size() != 3)
        throw UsageError("a sound file, a sound name and a percentage expected");
    const long percent = StrToIntOrZero(p.Positional[2]);
    if (percent < 1 || percent > 300)
        throw UsageError("the percentage must be 1 to 300");
    const std::size_t k = RateOption(p);
    // Only the list chosen by --rate is changed, but Rebuild writes both files, so both rates have
    // to agree.
    MainSounds m = LoadPair(p.Positional[0], PairUse::BothRates);
    const std::size_t i = PositionOf(m, p.Positional[1], k);
    Sound& s = *m.SoundList[k][i];
    // AdjustVolume works from the sound's present data and finishes before SetData replaces it.
    s.SetData(AdjustVolume(m.Source(k), static_cast<int>(percent), s));
    Rebuild(m, p.Value("-o").value_or(m.SoundPath[2]));
    return 0;
}

int SoundRebuild(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 2)
        throw UsageError("a sound file and a new sound file expected");
    MainSounds m = LoadPair(p.Positional[0], PairUse::BothRates);
    Rebuild(m, p.Positional[1]);
    return 0;
}

int PatchList(const Args& args)
{
    auto p = ParseArgs(args, {}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("one patch file expected");
    PatchDocument doc;
    // LoadPatchFile is given nothing but the document, so the name has to be set first.
    doc.SetFileName(p.Positional[0]);
    RequireFileKind(doc.FileName(), FileKind::Patch);
    LoadPatchFile(doc);
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Field("file", p.Positional[0]).Key("sounds").BeginArray();
        // The two lists of a patch run in parallel: entry i of each is the same sound at the two
        // rates. The loop counts the first list and relies on the second being as long. Unlike in
        // SoundList, no name matching is needed.
        for (std::size_t i = 0; i < doc.PatchSounds[1].size(); ++i)
            SoundRowJson(json, i, doc.PatchSounds[1][i]->Name, doc.PatchSounds[1][i].get(), doc.PatchSounds[2][i].get());
        json.EndArray().EndObject();
        return 0;
    }
    std::printf("%3s  %-8s  %9s %9s  %9s %9s\n", "#", "name", "len11", "offset11", "len22", "offset22");
    for (std::size_t i = 0; i < doc.PatchSounds[1].size(); ++i) {
        const Sound& a = *doc.PatchSounds[1][i];
        const Sound& b = *doc.PatchSounds[2][i];
        std::printf("%3zu  %-8s  %9d %9d  %9d %9d\n", i, EscapeName(a.Name).c_str(), a.Length, a.Offset, b.Length, b.Offset);
    }
    std::printf("%zu sound pairs\n", doc.PatchSounds[1].size());
    return 0;
}

// NAME takes the pair's sound as it is, NAME=FILE.wav the same sound made anew from the WAV file.
int PatchMake(const Args& args)
{
    auto p = ParseArgs(args, {"--convert", "--volume"}, {});
    if (p.Positional.size() < 3)
        throw UsageError("a new patch file, a sound file and at least one sound name expected");
    const WavConversionOptions options = ConversionOptions(p);
    // One entry for each name argument, in the same order, with an empty string where the pair's
    // own sound is wanted.
    std::vector<std::string> wavs;
    for (std::size_t a = 2; a < p.Positional.size(); ++a) {
        // The split is at the first equals sign, so laser01=a=b.wav means the sound laser01 and
        // the file a=b.wav.
        const auto equals = p.Positional[a].find('=');
        wavs.push_back(equals == std::string::npos ? std::string() : p.Positional[a].substr(equals + 1));
        if (equals != std::string::npos)
            CheckWavFile(wavs.back());
    }
    MainSounds m = LoadPair(p.Positional[1], PairUse::BothRates);
    std::vector<std::size_t> which;
    // With no equals sign, find gives npos and substr keeps the whole argument as the name. This
    // list has the same order as wavs.
    for (std::size_t a = 2; a < p.Positional.size(); ++a)
        which.push_back(PositionOf(m, p.Positional[a].substr(0, p.Positional[a].find('='))));
    SoundClip clip = CopySoundPairs(SetOf(m), which);
    SoundSet clipSet;
    // The replacements are aimed at the clip's lists, not at those of m, and Rebuild is not
    // called: the output is the patch file.
    clipSet.List = {nullptr, &clip.List11, &clip.List22};
    for (std::size_t i = 0; i < wavs.size(); ++i)
        if (!wavs[i].empty())
            ReplaceSoundFromWav(clipSet, i, wavs[i], options);
    // Pasting comes after the replacements, so that the patch gets the sounds made from the WAV
    // files.
    PatchDocument doc;
    PastePatchSounds(doc, clip.List11, clip.List22);
    SavePatchFile(doc, p.Positional[0]);
    std::cout << "written " << p.Positional[0] << " with " << doc.PatchSounds[1].size() << " sound pairs\n";
    return 0;
}

} // namespace

// Each table row joins a subcommand's word, its usage text and its handler. The handlers share one
// signature, so a new subcommand needs only a function and a row. RunSubCommand gives back the
// exit code.
int CmdSound(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"list", "list S22 [--json]        both rates: name, lengths, offsets", SoundList},
        {"export", "export S22 DIR [--rate 11|22] [NAME...]   sounds as WAV files", SoundExport},
        {"replace", "replace S22 NAME WAV [--convert classic|quality] [--volume PERCENT] [-o OUT.s22]   both rates from one WAV file", SoundReplace},
        {"volume", "volume S22 NAME PERCENT [--rate 11|22] [-o OUT.s22]   loudness of one rate", SoundVolume},
        {"rebuild", "rebuild S22 OUT.s22      write the pair anew", SoundRebuild},
    };
    return RunSubCommand("sound", table, args);
}

int CmdPatch(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"list", "list ZEV [--json]        the sound pairs of a patch file", PatchList},
        {"make", "make OUT.zev S22 NAME[=WAV]... [--convert classic|quality] [--volume PERCENT]   the named sounds of a pair, both rates, as a patch file; NAME=WAV makes one anew from a WAV file", PatchMake},
    };
    return RunSubCommand("patch", table, args);
}

} // namespace zev::tool
