#pragma once
// The calls that differ between POSIX systems and Windows, one side of them in PlatformPosix.cpp and
// one in PlatformWindows.cpp. Paths are UTF-8 on both sides; files are C runtime descriptors.
// Failures come back as -1 or false with errno set, so callers report them one way everywhere.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev::platform {

// The characters that may end a folder's name in a path.
#ifdef _WIN32
inline constexpr std::string_view PathSeparators = "/\\";
#else
inline constexpr std::string_view PathSeparators = "/";
#endif

// A path for std::filesystem from UTF-8, and back (with "/" between folders): on Windows a narrow
// path would be read in the C runtime's own code page.
std::filesystem::path FsPath(std::string_view utf8);
std::string Utf8(const std::filesystem::path& path);

// The size of the regular file at `path` (links followed), looked up in one call; nothing for
// anything else, or when nothing is there.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);
// A regular file opened for reading, and its size. IoError naming the file when it is missing, a
// folder, or not a regular file (a FIFO would block every read, a device would never end). Other
// writers may replace or delete the file while it is open, as they can on POSIX systems.
int OpenForReading(const std::string& path, std::uint64_t& size);
// A C stream reading the descriptor, which it then owns; nullptr with errno.
std::FILE* StreamFor(int fd);
// 0, or -1 with errno: a failing close can be the first report of a full disk.
int CloseFile(int fd);
// Up to `count` bytes from `offset`, leaving the file position alone: the count read, 0 at the end.
std::int64_t ReadAt(int fd, std::uint8_t* out, std::size_t count, std::uint64_t offset);
// Up to `count` bytes at the file position: the count written.
std::int64_t WriteSome(int fd, const std::uint8_t* data, std::size_t count);
// Copies `count` bytes of `from` at `offset` to the position of `to` without passing them through
// this process: the count copied, 0 when `from` ended. ENOSYS where the system has no such call.
std::int64_t KernelCopy(int from, std::uint64_t offset, int to, std::size_t count);

// Lets the system forget the cached contents of the regular file at `path`, unless it is the file
// open as `keep`: a file about to be replaced gives its memory to the one replacing it. Only the
// cache goes; the file itself is untouched. Nothing happens where the system cannot tell.
void ForgetCachedData(const std::string& path, int keep);

// Starts writing the file's changed pages out to the disk and returns without waiting for them.
// Nothing happens where the system has no such call.
void StartWriteBack(int fd);

// A new file `prefix` followed by six characters, open for writing by this process only; it gets the
// permissions of `like` when that exists, the usual ones for a new file otherwise.
int CreateScratchFile(const std::string& prefix, const std::string& like, std::string& path);
// A file without a name in `dir`, open for writing, with the usual permissions of a new file; -1
// where the system or the file system has no such files.
int OpenUnnamedFile(const std::string& dir);
// What was found at a path, looked at once.
enum class Found { Nothing, Folder, Other };
// Says what is at `like` and gives the open file the permissions (and owner, where this user may)
// of the regular file it is or leads to; where files have no such permissions, only says.
Found TakePermissions(int fd, const std::string& like);
// Gives the unnamed file its name; false with errno (EEXIST when the name is taken).
bool LinkUnnamedFile(int fd, const std::string& path);
// Puts `from` in place of `to` in one step, so a reader sees the old file or the new one and never
// neither. On Windows the move is written through to the disk before this returns.
bool ReplaceFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// A second name for a file; false where the file system has no hard links.
bool HardLink(const std::string& existing, const std::string& link);
// Something of that name exists (a dangling link counts).
bool Exists(const std::string& path);
// A folder of that name exists (a link to one does not count).
bool IsFolder(const std::string& path);
// The file name part of `path` as the file system stores it, when something of that name exists.
std::optional<std::string> StoredName(const std::string& path);
// The names in a folder, without "." and ".."; empty when it cannot be read.
std::vector<std::string> FolderNames(const std::string& dir);
// Writes `bytes` as the whole file at `path` and waits until they are on the disk; false with errno.
bool WriteFileToDisk(const std::string& path, std::span<const std::uint8_t> bytes);
// Writes `bytes` into an unnamed file in `dir`, gives it the name `path` and waits until both are
// on the disk with one sync (file systems that log a file's names with it, as ext4 and XFS do, write
// the name in the same step): `path` never appears incomplete. False where there are no unnamed
// files, the name is taken or anything fails; nothing is left then.
bool WriteUnnamedFileToDisk(const std::string& dir, const std::string& path, std::span<const std::uint8_t> bytes);
// Waits until the names in the folder (files made, renamed, removed) are on the disk, where the
// system can tell it to.
void SyncFolder(const std::string& dir);
// What tells one file from another that took its name (device, file number, size, time written);
// nothing when the path names no file.
std::optional<std::string> FileIdentity(const std::string& path);
// Bytes free for this user in the folder's file system; nothing when that cannot be told.
std::optional<std::uint64_t> FreeBytes(const std::string& dir);

// The whole file's bytes, mapped where that is safe, read otherwise; `Keep` holds them.
struct WholeFile {
    std::span<const std::uint8_t> Bytes;
    std::shared_ptr<const void> Keep;
};
std::optional<WholeFile> MapWholeFile(const std::string& path);

// Runs `side` on a thread of its own while `main` runs on this one, and returns once both are done.
// Where there are no threads `side` runs after `main` returns (not at all when it throws). An
// exception from `main` is passed on once `side` has finished; `side` must not throw.
void RunBeside(const std::function<void()>& side, const std::function<void()>& main);

std::uint64_t ProcessId();
// True only when no process of that id runs any more.
bool ProcessGone(std::uint64_t pid);
// Turns a file-size limit from a signal that kills the program into a failing write. Idempotent.
void IgnoreFileSizeLimitSignal() noexcept;
// The running program's own file, or "" when it cannot be told.
std::string ProgramPath();

// While one lives, the interrupt and termination requests (Ctrl-C, SIGTERM, SIGHUP) wait; one that
// came meanwhile takes effect when it ends. For steps that must not be cut in two.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

// Modules (libraries loaded at run time) exist only in the POSIX build.
extern const bool ModulesAvailable;
// The module's handle, or nullptr with `why` set.
void* LoadModule(const std::string& path, std::string& why);
void* ModuleSymbol(void* module, const char* name);

// The console: one-key answers, colour and the interrupt key.
bool InputIsConsole();
bool OutputIsConsole();
// Whether standard error is a console (a terminal), where a progress line may be drawn.
bool ErrorIsConsole();
// Bright yellow text on the console from here on, or the usual colours again.
void ConsoleYellow(bool on);
// Reads single key presses, unechoed, for as long as it lives; the console is restored afterwards.
// The interrupt key (Ctrl-C) arrives as a key too, so it can never leave the console without echo.
class ConsoleKeys {
public:
    ConsoleKeys();
    ~ConsoleKeys();
    ConsoleKeys(const ConsoleKeys&) = delete;
    ConsoleKeys& operator=(const ConsoleKeys&) = delete;
    // The next character typed; nothing on the interrupt, quit or end-of-input key, or when the
    // input ends.
    std::optional<char> Next();

private:
    struct State;
    std::unique_ptr<State> Saved;
};

} // namespace zev::platform
