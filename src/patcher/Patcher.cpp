#include "patcher/Patcher.h"

#include "core/base/BuildVersion.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/OutputTarget.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/Recognisers.h"
#include "core/base/SafeFilePair.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/ScratchFiles.h"
#include "core/base/TextFunctions.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"
#include "patcher/PatcherConsole.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace zev::patcher {

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t MaxCount = 400;
constexpr const char* Banner = "ZEV2PTCH - Change Descent II sound resources";

void Usage()
{
    Line(Banner);
    Line();
    Line("Syntax: ZEV2PTCH <ZEV 2 patch file>");
    Line();
    Line("        The resources in the ZEV patch file will replace all resources");
    Line("        with the same names in the Descent II sound files in the current");
    Line("        directory.");
}

std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path given = platform::FsPath(path);
    const fs::path p = fs::absolute(given, ec);
    return platform::Utf8((ec ? given : p).lexically_normal());
}

// The file as it exists in `dir` whatever the letter case, else the name as given.
std::string Resolve(const std::string& dir, const std::string& name) { return Absolute(ResolveNoCase(dir, name)); }

// This program's own test of a file: it exists, holds at least 8 bytes, starts with the signature and
// its count (when the file has one) is at most 400.
bool PassesTest(const std::string& path, FileKind kind, std::size_t countAt)
{
    auto size = RegularFileSize(path);
    if (!size || *size < 8)
        return false;
    Bytes head;
    try {
        head = ReadFileHead(path, countAt + 4);
    } catch (const Error&) {
        return false;
    }
    if (head.size() < 8 || !HasSignature(kind, head))
        return false;
    if (head.size() >= countAt + 4 && GetS32LE(head.data() + countAt) > MaxCount)
        return false;
    return true;
}

// The backup beside a sound file: its name with the extension's last character turned into "~"
// (".S11" -> ".S1~"), found whatever the letter case when one exists.
std::string BackupPath(const std::string& soundPath, int rateIndex)
{
    std::string name = FileNamePart(soundPath);
    const std::string ext = ExtensionUpper(name);
    std::string backupExt = rateIndex == 1 ? ".S1~" : ".S2~";
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && ext.size() == 4 && name[dot + 1] == 's')
        backupExt = rateIndex == 1 ? ".s1~" : ".s2~";
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    return Absolute(ResolveNoCase(DirectoryPart(soundPath), base + backupExt));
}

// Unknown free space lets the run go on: the writes say so if it runs out.
bool HasSpace(const std::string& dir, std::uint64_t bytes)
{
    const auto free = platform::FreeBytes(dir);
    return !free || *free >= bytes;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(platform::FsPath(path), ec));
}

// Keeps the current sound file under the backup name. A hard link leaves the sound file in place
// until the new one is renamed over it, so no moment passes without a complete sound file.
void MakeBackup(const std::string& soundPath, const std::string& backup)
{
    if (platform::HardLink(soundPath, backup))
        return;
    if (std::rename(soundPath.c_str(), backup.c_str()) != 0)
        ThrowIo(FileNamePart(soundPath), "cannot be renamed to " + backup + ": " + std::strerror(errno));
}

// The new files are made from the pair this run read, and the backups are that pair: one that
// another program changed meanwhile (while the question waited, say) stops the run.
void UnchangedSince(const std::array<std::string, 3>& soundPath,
                    const std::array<std::optional<std::string>, 3>& readIdentity)
{
    for (std::size_t k = 1; k <= 2; ++k)
        if (!readIdentity[k] || platform::FileIdentity(soundPath[k]) != readIdentity[k])
            throw Error(soundPath[k] + " was changed by another program while this one ran; nothing was changed");
}

// A read-only sound file is replaced only when the user says so, asked like the backup question.
// Both writers ask before either writes, so no (or no answer) leaves the pair as it was.
bool AgreesToReplaceReadOnly(const std::string& path)
{
    Beep();
    Out(path + " is read-only. Replace it? ");
    const std::optional<char> answer = ReadYesNo();
    Line();
    if (!answer)
        throw Error("no answer to the read-only question; nothing was changed");
    return *answer == 'Y' || *answer == 'y';
}

} // namespace

int RunPatcher(const std::vector<std::string>& args)
{
    // "--help" and "--version" are the forms every other program knows; "?" the one of old.
    if (args.empty() || (!args[0].empty() && args[0].back() == '?') || args[0] == "--help" || args[0] == "-h") {
        Usage();
        return 0;
    }
    if (args[0] == "--version") {
        Line(Banner);
        Line();
        Line(VersionLine("zev2ptch"));
        return 0;
    }
    Line(Banner);
    Line();

    const std::string cwd = platform::Utf8(fs::current_path());
    const std::array<std::string, 3> soundPath = {std::string(), Resolve(cwd, "DESCENT2.S11"),
                                                  Resolve(cwd, "DESCENT2.S22")};
    const std::string arg = args[0];
    const std::string argDir = Absolute(DirectoryPart(arg).empty() ? cwd : DirectoryPart(arg));
    const std::string argName = FileNamePart(arg);
    std::string patchPath;
    if (auto withExt = FindFileNoCase(argDir, argName + ".ZEV"); withExt && IsRegularFile(*withExt))
        patchPath = Absolute(*withExt);
    else
        patchPath = Resolve(argDir, argName);

    // A pair commit a killed run left half done is finished before the pair is looked at, and what
    // else such a run left goes.
    for (std::size_t k = 1; k <= 2; ++k)
        RemoveStaleScratchFiles(soundPath[k]);
    if (!PassesTest(soundPath[1], FileKind::Sounds, 8) || !PassesTest(soundPath[2], FileKind::Sounds, 8)) {
        Beep();
        // A damaged file is there: it is named with what is wrong with it, not called absent.
        for (std::size_t k = 1; k <= 2; ++k) {
            const std::string why = PassesTest(soundPath[k], FileKind::Sounds, 8)
                                        ? std::string()
                                        : KindRefusal(soundPath[k], FileKind::Sounds);
            if (!why.empty() && why != "no such file") {
                Line("Error: " + soundPath[k] + " " + why);
                return 1;
            }
        }
        Line("Error: The current directory does not contain the required");
        Line("       Descent II sound files.");
        return 1;
    }
    if (!PassesTest(patchPath, FileKind::Patch, 4)) {
        Beep();
        Line("Error: " + patchPath + " is not a valid ZEV 2 patch file");
        return 1;
    }
    Line("Main sound files: " + soundPath[1]);
    Line("                  " + soundPath[2]);
    Line("ZEV 2 patch file: " + patchPath);
    Line();

    if (!HasSpace(cwd, *RegularFileSize(soundPath[2]) + SpareBytesNeeded)) {
        Beep();
        Line("Error: There is not enough space on the target disk");
        return 1;
    }

    Line("Reading file directories...");
    std::fflush(stdout);
    PatchDirectory patch = ReadPatchDirectory(patchPath);
    // The patch's two tables are matched by position: tables naming different sounds would give a
    // sound the samples of another at one of the rates.
    for (std::size_t i = 0; i < patch.Sounds[1].size() && i < patch.Sounds[2].size(); ++i) {
        if (patch.Sounds[1][i]->Name != patch.Sounds[2][i]->Name) {
            Beep();
            Line("Error: The 11 kHz and 22 kHz sounds of " + patchPath + " do not agree");
            Line("       (position " + std::to_string(i) + ": " + patch.Sounds[1][i]->Name + " and " +
                 patch.Sounds[2][i]->Name + ")");
            return 1;
        }
    }
    const SoundSource patchSource{patchPath, patch.DataStart};
    std::array<SoundRecords, 3> mainList;
    std::array<std::vector<bool>, 3> fromPatch;
    std::array<SoundSource, 3> soundSource;
    std::array<int, 3> replaced{};
    std::array<std::optional<std::string>, 3> readIdentity;
    for (std::size_t k = 1; k <= 2; ++k) {
        readIdentity[k] = platform::FileIdentity(soundPath[k]);
        SoundDirectory dir = ReadSoundDirectory(soundPath[k]);
        soundSource[k] = {soundPath[k], dir.DataStart};
        for (auto& s : dir.Sounds) {
            bool patched = false;
            for (const auto& p : patch.Sounds[k]) {
                if (p->Name == s->Name) {
                    s = std::make_unique<Sound>(*p);
                    patched = true;
                    ++replaced[k];
                    break;
                }
            }
            mainList[k].push_back(std::move(s));
            fromPatch[k].push_back(patched);
        }
    }
    std::array<SoundFileLayout, 3> layout;
    for (std::size_t k = 1; k <= 2; ++k)
        layout[k] = LayOutSoundFile(mainList[k], FileNamePart(soundPath[k]));
    if (!HasSpace(cwd, layout[1].FileSize + layout[2].FileSize)) {
        Beep();
        Line("Error: There is not enough space on the target disk");
        return 1;
    }

    // The backup question comes before anything changes, so giving no answer leaves both files alone.
    const std::array<std::string, 3> backup = {std::string(), BackupPath(soundPath[1], 1), BackupPath(soundPath[2], 2)};
    Line("Writing new Descent II sound files...");
    Line();
    std::optional<char> answer;
    if (Exists(backup[1]) || Exists(backup[2])) {
        Beep();
        Out("Overwrite existing backup sound files? ");
        answer = ReadYesNo();
        Line();
        if (!answer)
            throw Error("no answer to the backup question; nothing was changed");
    }
    const bool replaceBackups = !answer || *answer == 'Y' || *answer == 'y';
    UnchangedSince(soundPath, readIdentity);

    // Both new files are complete before either is put in place: the pair is never split.
    AskBeforeReplacingReadOnlyFiles(AgreesToReplaceReadOnly);
    std::optional<SafeFileWriter> opened11, opened22;
    try {
        opened11.emplace(soundPath[1]);
        opened22.emplace(soundPath[2]);
    } catch (const ReadOnlyFileError& e) {
        throw Error(std::string(e.what()) + "; nothing was changed");
    }
    SafeFileWriter& out11 = *opened11;
    SafeFileWriter& out22 = *opened22;
    const std::array<SafeFileWriter*, 3> out = {nullptr, &out11, &out22};
    for (std::size_t k = 1; k <= 2; ++k) {
        const auto sourceOf = [&](std::size_t i) -> const SoundSource& {
            return fromPatch[k][i] ? patchSource : soundSource[k];
        };
        WriteSoundFile(mainList[k], sourceOf, layout[k], *out[k]);
        out[k]->Finish();
    }
    UnchangedSince(soundPath, readIdentity);
    for (std::size_t k = 1; k <= 2; ++k) {
        const bool keep = !Exists(backup[k]) || replaceBackups;
        if (!keep)
            continue;
        if (Exists(backup[k]) && std::remove(backup[k].c_str()) != 0)
            ThrowIo(FileNamePart(backup[k]), std::string("cannot be deleted: ") + std::strerror(errno));
        MakeBackup(soundPath[k], backup[k]);
        Line("Old sound file saved as " + backup[k]);
    }
    std::fflush(stdout);
    CommitPair(out11, out22);
    Line();
    Yellow(true);
    Out("Sound patches added: " + std::to_string(replaced[2]));
    Yellow(false);
    Line();
    return 0;
}

} // namespace zev::patcher
