/*
 * Does file, process and console work through Win32 calls for the functions that Platform.h
 * declares. Paths pass through Wide on their way into the system and through Narrow on their way
 * out. Files are opened as Win32 handles with full sharing, and those that callers keep are turned
 * into C runtime descriptors, from which HandleOf gets the handle back. A failing Win32 call
 * usually ends in SetErrnoFromWindows, which must run before another call replaces the last error.
 * Where there is no matching facility, the functions fail with ENOSYS or do nothing.
 * InterruptsHeld and ConsoleKeys each register a control handler that runs on another thread and
 * talks to them through shared variables or an event.
 */
#include "core/base/Platform.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <random>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// A macro for ReplaceFileA or ReplaceFileW there; ours is a function of its own.
#undef ReplaceFile

namespace zev::platform {

namespace {

std::wstring Wide(const std::string& utf8)
{
    // A length of zero is an error for MultiByteToWideChar, so the empty string is answered here.
    if (utf8.empty())
        return {};
    // The first call only measures. The length is passed explicitly, so no terminating zero is
    // counted and the result needs no trimming.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(const wchar_t* wide)
{
    // With -1 as the length the count includes the terminating zero: "ab" gives 3, and the string
    // is cut to 2 below. A count of 1 is an empty string and 0 a failure; both return "".
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

// The errno that matches the last Windows error, for messages made with strerror.
int SetErrnoFromWindows()
{
    // Reads the thread's last error, so nothing that may change it, CloseHandle included, should
    // come between the failing call and this one. Codes not listed become EIO. The result is -1
    // every time, so a caller can set errno and return in one statement.
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        errno = EACCES;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_NOT_SAME_DEVICE:
        errno = EXDEV;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        errno = ENAMETOOLONG;
        break;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        errno = ENOSYS;
        break;
    default:
        errno = EIO;
        break;
    }
    return -1;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// Shared for deleting too: a file being read can still be replaced by a save, as on POSIX systems.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Takes over the handle: on success closing the descriptor closes it too, on failure it is closed
// here. Callers must not close it themselves in either case.
int DescriptorFor(HANDLE h, int flags)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0)
        ::CloseHandle(h);
    return fd;
}

} // namespace

std::filesystem::path FsPath(std::string_view utf8) { return std::filesystem::path(Wide(std::string(utf8))); }

// The generic form has "/" between folders, as Platform.h promises.
std::string Utf8(const std::filesystem::path& path) { return Narrow(path.generic_wstring().c_str()); }

std::optional<std::uint64_t> RegularFileSize(const std::string& path)
{
    std::error_code ec;
    const auto at = FsPath(path);
    if (!std::filesystem::is_regular_file(at, ec))
        return std::nullopt;
    // The file can vanish after the check above; the error code then gives nothing instead of an
    // exception.
    const auto size = std::filesystem::file_size(at, ec);
    if (ec)
        return std::nullopt;
    return size;
}

int OpenForReading(const std::string& path, std::uint64_t& size)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened at all, and the message
    // would speak of denied access rather than of a directory.
    const HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SetErrnoFromWindows();
        ThrowIo(FileNamePart(path), std::string("cannot be opened for reading: ") + std::strerror(errno) + " (" + path + ")");
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(h, &info) != 0;
    // Pipes and character devices are not FILE_TYPE_DISK and are refused here, before anything
    // tries to read them.
    if (!known || ::GetFileType(h) != FILE_TYPE_DISK || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        const bool dir = known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ::CloseHandle(h);
        ThrowIo(FileNamePart(path), dir ? "is a directory, not a file (" + path + ")"
                                        : "is not a regular file (" + path + ")");
    }
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. The cast has to come
    // before the shift, or the high half would be lost.
    size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Binary mode keeps the C runtime from changing line ends or stopping at a Ctrl-Z byte.
    const int fd = DescriptorFor(h, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        ThrowIo(FileNamePart(path), "cannot be opened for reading (" + path + ")");
    return fd;
}

std::FILE* StreamFor(int fd) { return ::_fdopen(fd, "rb"); }

int CloseFile(int fd) { return ::_close(fd); }

std::int64_t ReadAt(int fd, std::uint8_t* out, std::size_t count, std::uint64_t offset)
{
    // The offset travels with the request, split in two halves: 0x100000010 becomes Offset 0x10
    // and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // ReadFile takes a 32-bit count, so one call reads at most 1 GiB. A larger request comes back
    // short, and the caller has to go on from there.
    const auto n = static_cast<DWORD>(std::min<std::size_t>(count, std::size_t{1} << 30));
    // A read starting at or past the end is reported as an error when an offset is given; it is
    // turned into the 0 that callers expect at the end.
    if (!::ReadFile(HandleOf(fd), out, n, &got, &at))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : SetErrnoFromWindows();
    return got;
}

std::int64_t WriteSome(int fd, const std::uint8_t* data, std::size_t count)
{
    // _write returns an int, so the count is capped at 1 GiB to keep it from overflowing. Writing
    // 3 GiB therefore takes at least three calls.
    const auto n = static_cast<unsigned>(std::min<std::size_t>(count, std::size_t{1} << 30));
    return ::_write(fd, data, n);
}

// Failing with ENOSYS tells the caller to copy the bytes through its own memory.
std::int64_t KernelCopy(int, std::uint64_t, int, std::size_t)
{
    errno = ENOSYS;
    return -1;
}

// The cache manager gives no way to drop one file's pages.
void ForgetCachedData(const std::string&, int) {}

// The cache manager writes on its own schedule.
void StartWriteBack(int) {}

// Tries random names until one is free. The file whose permissions the POSIX side copies is
// ignored here, and `path` is set only on success.
int CreateScratchFile(const std::string& prefix, const std::string&, std::string& path)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // Both bounds are included. The array has 37 elements with its terminating zero, so the last
    // index drawn is 35, the "9".
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += Letters[pick(random)];
        // CREATE_NEW fails when the name exists, so checking and creating are one step and no
        // existing file is opened by mistake.
        const HANDLE h = ::CreateFileW(Wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            // Only a taken name is worth another try; any other error would most likely meet the
            // next name as well.
            if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            return SetErrnoFromWindows();
        }
        const int fd = DescriptorFor(h, _O_WRONLY | _O_BINARY);
        if (fd < 0)
            return -1;
        path = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int OpenUnnamedFile(const std::string&)
{
    errno = ENOSYS;
    return -1;
}

Found TakePermissions(int, const std::string& like)
{
    // The folder question comes first because Exists is true for folders too. A link to a folder
    // is Other, as on the POSIX side.
    if (IsFolder(like))
        return Found::Folder;
    return Exists(like) ? Found::Other : Found::Nothing;
}

bool LinkUnnamedFile(int, const std::string&)
{
    errno = ENOSYS;
    return false;
}

// A move over the target rather than ReplaceFileW: that one can keep the replaced file's identity,
// which a hard link kept for putting the old file back would then follow to the new contents.
bool ReplaceFile(const std::string& from, const std::string& to)
{
    // Copying is not allowed as a substitute, so a move to another volume fails with EXDEV instead
    // of losing its single step.
    if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    SetErrnoFromWindows();
    return false;
}

bool RemoveFile(const std::string& path)
{
    const std::wstring wide = Wide(path);
    if (::DeleteFileW(wide.c_str()))
        return true;
    // A read-only mark stops a delete here (not on POSIX, where the folder decides): the files
    // removed are this program's own, or the old file of a replacement the user agreed to.
    const DWORD failure = ::GetLastError();
    // This call may replace the last error, which is why it was saved first. It is put back
    // further down, so errno tells why the first delete failed.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (failure == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        ::SetFileAttributesW(wide.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)) &&
        ::DeleteFileW(wide.c_str()))
        return true;
    ::SetLastError(failure);
    SetErrnoFromWindows();
    return false;
}

bool HardLink(const std::string& existing, const std::string& link)
{
    // The new name comes first in this call, the reverse of link() on POSIX.
    if (::CreateHardLinkW(Wide(link).c_str(), Wide(existing).c_str(), nullptr))
        return true;
    SetErrnoFromWindows();
    return false;
}

// The attributes are those of the link itself, so a dangling link is found too.
bool Exists(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    // Symbolic links and junctions to folders carry the reparse point mark, which is how they are
    // told from real folders.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

std::optional<std::string> StoredName(const std::string& path)
{
    // Without wild cards FindFirstFileW finds the one file, under the name it is stored with.
    if (path.find_first_of("*?") != std::string::npos)
        return std::nullopt;
    WIN32_FIND_DATAW found{};
    const HANDLE h = ::FindFirstFileW(Wide(path).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    ::FindClose(h);
    // Names are matched without regard to case, so asking for "README.TXT" can return
    // "ReadMe.txt".
    return Narrow(found.cFileName);
}

std::vector<std::string> FolderNames(const std::string& dir)
{
    std::vector<std::string> names;
    std::string pattern = dir;
    if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\')
        pattern += '/';
    WIN32_FIND_DATAW found{};
    const HANDLE h = ::FindFirstFileW(Wide(pattern + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already delivered the first entry, so the test comes after the body.
    do {
        const std::string name = Narrow(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileW(h, &found));
    ::FindClose(h);
    return names;
}

std::optional<std::uint64_t> FreeBytes(const std::string& dir)
{
    // The first figure is what this user may still use, quotas included, not everything free on
    // the volume.
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(Wide(dir).c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return available.QuadPart;
}

// A mapped file cannot be replaced on Windows, and the documents rewrite the files they read: the
// bytes are read instead.
bool WriteFileToDisk(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, ShareAll, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return SetErrnoFromWindows(), false;
    DWORD written = 0;
    // A short write counts as a failure, hence the comparison. The flush comes last, so true means
    // that the system was asked to put everything on the disk and reported success.
    const bool ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && ::FlushFileBuffers(h);
    // Set before CloseHandle, which could change the last error.
    if (!ok)
        SetErrnoFromWindows();
    ::CloseHandle(h);
    return ok;
}

// Moves are written through (see ReplaceFile).
bool WriteUnnamedFileToDisk(const std::string&, const std::string&, std::span<const std::uint8_t>)
{
    errno = ENOSYS;
    return false;
}

void SyncFolder(const std::string&) {}

std::optional<std::string> FileIdentity(const std::string& path)
{
    // Asking for no access rights is enough to read the metadata, and works even while another
    // program has the file open without sharing it.
    const HANDLE h = ::CreateFileW(Wide(path).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!ok)
        return std::nullopt;
    return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + "." +
           std::to_string(info.nFileIndexLow) + ":" + std::to_string(info.nFileSizeHigh) + "." +
           std::to_string(info.nFileSizeLow) + ":" + std::to_string(info.ftLastWriteTime.dwHighDateTime) + "." +
           std::to_string(info.ftLastWriteTime.dwLowDateTime);
}

// Gives nothing for any path, so callers need their own way to read the bytes. The POSIX side
// answers the same for an empty file.
std::optional<WholeFile> MapWholeFile(const std::string&) { return std::nullopt; }

// This build's C++ runtime has no threads.
void RunBeside(const std::function<void()>& side, const std::function<void()>& main)
{
    // `main` must not wait for anything `side` does, since `side` has not started yet.
    main();
    side();
}

std::uint64_t ProcessId() { return ::GetCurrentProcessId(); }

bool ProcessGone(std::uint64_t pid)
{
    // No process id is this large, but cutting it to 32 bits could name some other process.
    if (pid > 0xffffffffU)
        return false;
    const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // An unknown id is reported as an invalid parameter. Other failures, such as denied access,
    // mean that the process may still run, so the answer is no.
    if (!h)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so its exit code
    // decides.
    const bool ended = ::GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    ::CloseHandle(h);
    return ended;
}

void IgnoreFileSizeLimitSignal() noexcept {}

namespace {
// Read by the handler's thread as well, hence volatile and the interlocked changes below.
volatile LONG HoldDepth = 0;
volatile LONG HeldRequest = 0;
// Runs on a thread of its own: while held, the request is noted and the process goes on.
BOOL WINAPI NoteRequest(DWORD)
{
    // FALSE passes the request on to the next handler, and in the end to the system's own, which
    // ends the process.
    if (HoldDepth == 0)
        return FALSE;
    HeldRequest = 1;
    return TRUE;
}
} // namespace

InterruptsHeld::InterruptsHeld()
{
    // Only the outermost hold registers the handler; nested ones just count. An old request is
    // cleared before the handler can note a new one.
    if (::InterlockedIncrement(&HoldDepth) == 1) {
        HeldRequest = 0;
        ::SetConsoleCtrlHandler(NoteRequest, TRUE);
    }
}

InterruptsHeld::~InterruptsHeld()
{
    // Only the end of the outermost hold goes on to act on a noted request.
    if (::InterlockedDecrement(&HoldDepth) != 0)
        return;
    ::SetConsoleCtrlHandler(NoteRequest, FALSE);
    // The delayed request takes effect here with the exit status of a Ctrl-C. ExitProcess does not
    // return, so destructors further up the stack do not run.
    if (HeldRequest)
        ::ExitProcess(STATUS_CONTROL_C_EXIT);
}


std::string ProgramPath()
{
    std::wstring buf(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // A path that does not fit is cut and reported with the size of the buffer; half a path is
    // worse than none.
    if (n == 0 || n >= buf.size())
        return {};
    buf.resize(n);
    std::string path = Narrow(buf.c_str());
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

const bool ModulesAvailable = false;

void* LoadModule(const std::string&, std::string& why)
{
    why = "not available in this build";
    return nullptr;
}

void* ModuleSymbol(void*, const char*) { return nullptr; }

namespace {
bool IsConsole(DWORD which)
{
    DWORD mode = 0;
    // Asking for the mode succeeds only on a console handle, so input or output redirected to a
    // file or pipe gives false.
    return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}
} // namespace

bool InputIsConsole() { return IsConsole(STD_INPUT_HANDLE); }

bool OutputIsConsole() { return IsConsole(STD_OUTPUT_HANDLE); }

bool ErrorIsConsole() { return IsConsole(STD_ERROR_HANDLE); }

void ConsoleYellow(bool on)
{
    static WORD usual = 0;
    static bool known = false;
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // Fails when output is redirected, and then no colour is touched.
    if (!::GetConsoleScreenBufferInfo(out, &info))
        return;
    // The colour changes at once while text may still sit in the stream's buffer. Without the
    // flush, text printed earlier would appear in the new colour.
    std::fflush(stdout);
    if (on) {
        // Kept from the first switch only: a second "on" in a row would otherwise store yellow as
        // the usual colour.
        if (!known) {
            usual = info.wAttributes;
            known = true;
        }
        // Only the text colour changes; red, green and intensity together make bright yellow.
        const WORD background = info.wAttributes & (BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE | BACKGROUND_INTENSITY);
        ::SetConsoleTextAttribute(out, static_cast<WORD>(background | FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY));
    } else if (known) {
        ::SetConsoleTextAttribute(out, usual);
    }
}

namespace {
// Set by Ctrl-Break, and by Ctrl-C where the console still sends it as a signal: the program is not
// ended then, the wait for a key gives up instead.
HANDLE Interrupted()
{
    // A manual-reset event: once set it stays set, so further calls of Next give up too, until a
    // new ConsoleKeys resets it.
    static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

BOOL WINAPI OnInterrupt(DWORD)
{
    ::SetEvent(Interrupted());
    // TRUE stops the request here. Handlers registered later are asked first, so a NoteRequest
    // registered earlier does not see it.
    return TRUE;
}
} // namespace

// Mode is the console mode to restore, and Active says that it was really changed. With redirected
// input Active stays false and the destructor leaves the mode alone.
struct ConsoleKeys::State {
    HANDLE Input = nullptr;
    DWORD Mode = 0;
    bool Active = false;
};

ConsoleKeys::ConsoleKeys() : Saved(std::make_unique<State>())
{
    Saved->Input = ::GetStdHandle(STD_INPUT_HANDLE);
    // Without processed input Ctrl-C is a key like any other, not a signal that ends the program.
    if (::GetConsoleMode(Saved->Input, &Saved->Mode))
        Saved->Active = ::SetConsoleMode(Saved->Input, Saved->Mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT |
                                                                                         ENABLE_ECHO_INPUT |
                                                                                         ENABLE_PROCESSED_INPUT)) != 0;
    ::ResetEvent(Interrupted());
    ::SetConsoleCtrlHandler(OnInterrupt, TRUE);
}

ConsoleKeys::~ConsoleKeys()
{
    ::SetConsoleCtrlHandler(OnInterrupt, FALSE);
    if (Saved->Active)
        ::SetConsoleMode(Saved->Input, Saved->Mode);
}

std::optional<char> ConsoleKeys::Next()
{
    for (;;) {
        // When both are ready the lower index is reported, so an interrupt wins over a waiting
        // key. A failed wait also ends in nothing.
        const HANDLE either[2] = {Interrupted(), Saved->Input};
        if (::WaitForMultipleObjects(2, either, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return std::nullopt;
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!::ReadConsoleInputW(Saved->Input, &record, 1, &got) || got == 0)
            return std::nullopt;
        // Each press also sends a record for the release, and the queue carries mouse, focus and
        // window size events. Skipping them makes one press give one answer.
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown)
            continue;
        const wchar_t c = record.Event.KeyEvent.uChar.UnicodeChar;
        if (c == 0)
            continue; // shift, cursor keys and the like
        // Ctrl-C, Ctrl-Break's character and Ctrl-Z (end of input) give up waiting.
        if (c == 0x03 || c == 0x1a)
            return std::nullopt;
        // The result is a single char, so a character beyond ASCII, such as 0xE9, becomes "?"
        // rather than a cut-off value.
        return c < 0x80 ? static_cast<char>(c) : '?';
    }
}

} // namespace zev::platform
