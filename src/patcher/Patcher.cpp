#include "patcher/Patcher.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/SafeFileWriter.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SampleFile.h"
#include "core/sounds/SoundFile.h"
#include "patcher/PatcherConsole.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <filesystem>
#include <optional>
#include <sys/statvfs.h>
#include <unistd.h>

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
    fs::path p = fs::absolute(path, ec);
    return (ec ? fs::path(path) : p).lexically_normal().string();
}

// The file as it exists in `dir` whatever the letter case, else the name as given.
std::string Resolve(const std::string& dir, const std::string& name) { return Absolute(ResolveNoCase(dir, name)); }

// This program's own test of a file: it exists, holds at least 8 bytes, starts with the signature and
// its count (when the file has one) is at most 400.
bool PassesTest(const std::string& path, const char* signature, std::size_t countAt)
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
    if (head.size() < 8 || std::memcmp(head.data(), signature, 4) != 0)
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

struct TRecord {
    std::unique_ptr<TSound> Sound;
    bool FromPatch = false;
};

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Keeps the current sound file under the backup name. A hard link leaves the sound file in place
// until the new one is renamed over it, so no moment passes without a complete sound file.
void MakeBackup(const std::string& soundPath, const std::string& backup)
{
    if (::link(soundPath.c_str(), backup.c_str()) == 0)
        return;
    if (std::rename(soundPath.c_str(), backup.c_str()) != 0)
        ThrowIo(FileNamePart(soundPath), "cannot be renamed to " + backup + ": " + std::strerror(errno));
}

} // namespace

int RunPatcher(const std::vector<std::string>& args)
{
    if (args.empty() || (!args[0].empty() && args[0].back() == '?')) {
        Usage();
        return 0;
    }
    Line(Banner);
    Line();

    const std::string cwd = fs::current_path().string();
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

    if (!PassesTest(soundPath[1], "DSND", 8) || !PassesTest(soundPath[2], "DSND", 8)) {
        Beep();
        Line("Error: The current directory does not contain the required");
        Line("       Descent II sound files.");
        return 0;
    }
    if (!PassesTest(patchPath, "ZEV2", 4)) {
        Beep();
        Line("Error: " + patchPath + " is not a valid ZEV 2 patch file");
        return 0;
    }
    Line("Main sound files: " + soundPath[1]);
    Line("                  " + soundPath[2]);
    Line("ZEV 2 patch file: " + patchPath);
    Line();

    struct statvfs vfs {};
    const std::uint64_t need = *RegularFileSize(soundPath[2]) + SpareBytesNeeded;
    if (::statvfs(cwd.c_str(), &vfs) == 0 &&
        static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize) < need) {
        Beep();
        Line("Error: There is not enough space on the target disk");
        return 0;
    }

    Line("Reading file directories...");
    std::fflush(stdout);
    TPatchDirectory patch = ReadPatchDirectory(patchPath);
    std::array<std::vector<TRecord>, 3> mainList;
    std::array<std::int64_t, 3> dataStart{};
    std::array<int, 3> replaced{};
    for (std::size_t k = 1; k <= 2; ++k) {
        TSoundDirectory dir = ReadSoundDirectory(soundPath[k]);
        dataStart[k] = dir.DataStart;
        for (auto& s : dir.Sounds) {
            TRecord rec;
            for (const auto& p : patch.Sounds[k]) {
                if (p->Name == s->Name) {
                    rec.Sound = std::make_unique<TSound>(*p);
                    rec.FromPatch = true;
                    ++replaced[k];
                    break;
                }
            }
            if (!rec.Sound)
                rec.Sound = std::move(s);
            mainList[k].push_back(std::move(rec));
        }
    }

    Line("Writing new Descent II sound files...");
    Line();
    std::optional<char> answer;
    for (std::size_t k = 1; k <= 2; ++k) {
        {
            TSampleFile soundFile(soundPath[k]);
            TSampleFile patchFile(patchPath);
            SafeFileWriter out(soundPath[k]);
            ByteWriter head;
            head.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("DSND"), 4));
            head.S32(1);
            head.S32(static_cast<std::int32_t>(mainList[k].size()));
            std::int64_t running = 0;
            for (auto& rec : mainList[k]) {
                TSound& s = *rec.Sound;
                s.SaveOffset = s.Offset;
                if (running > std::numeric_limits<std::int32_t>::max())
                    ThrowFormat(FileNamePart(soundPath[k]), "the patched sounds do not fit in one sound file");
                s.Offset = static_cast<std::int32_t>(running);
                running += s.Length;
                s.WriteHeader(head);
            }
            out.Write(head.Buffer);
            for (auto& rec : mainList[k]) {
                TSound& s = *rec.Sound;
                if (rec.FromPatch)
                    patchFile.CopyTo(out, patch.DataStart + s.SaveOffset, s.Length);
                else
                    soundFile.CopyTo(out, dataStart[k] + s.SaveOffset, s.Length);
                s.SaveOffset = 0;
            }
            soundFile.Close();
            patchFile.Close();
            out.Flush();

            const std::string backup = BackupPath(soundPath[k], static_cast<int>(k));
            bool keep = true;
            if (Exists(backup)) {
                if (!answer) {
                    Beep();
                    Out("Overwrite existing backup sound files? ");
                    answer = ReadYesNo();
                    Line();
                    if (!answer)
                        throw Error("no answer to the backup question; " + soundPath[k] + " is unchanged");
                }
                keep = *answer == 'Y' || *answer == 'y';
                if (keep && std::remove(backup.c_str()) != 0)
                    ThrowIo(FileNamePart(backup), std::string("cannot be deleted: ") + std::strerror(errno));
            }
            if (keep) {
                MakeBackup(soundPath[k], backup);
                Line("Old sound file saved as " + backup);
            }
            std::fflush(stdout);
            out.Commit();
        }
    }
    Line();
    Yellow(true);
    Out("Sound patches added: " + std::to_string(replaced[2]));
    Yellow(false);
    Line();
    return 0;
}

} // namespace zev::patcher
