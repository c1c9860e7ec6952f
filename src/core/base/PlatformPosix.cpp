#include "core/base/Platform.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace zev::platform {

std::filesystem::path FsPath(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string Utf8(const std::filesystem::path& path) { return path.string(); }

std::optional<std::uint64_t> RegularFileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

int OpenForReading(const std::string& path, std::uint64_t& size)
{
    // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer; the FIFO is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        ThrowIo(FileNamePart(path), std::string("cannot be opened for reading: ") + std::strerror(errno) + " (" + path + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        ThrowIo(FileNamePart(path), dir ? "is a directory, not a file (" + path + ")"
                                        : "is not a regular file (" + path + ")");
    }
    // O_NONBLOCK is the only status flag it was opened with, so no need to ask for them first.
    ::fcntl(fd, F_SETFL, 0);
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

std::FILE* StreamFor(int fd) { return ::fdopen(fd, "rb"); }

int CloseFile(int fd) { return ::close(fd); }

std::int64_t ReadAt(int fd, std::uint8_t* out, std::size_t count, std::uint64_t offset)
{
    ssize_t n = 0;
    // A signal may interrupt the call before anything is read; that is no failure, so it is tried
    // again. A short count is passed on as it is.
    do
        n = ::pread(fd, out, count, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n;
}

std::int64_t WriteSome(int fd, const std::uint8_t* data, std::size_t count)
{
    ssize_t n = 0;
    do
        n = ::write(fd, data, count);
    while (n < 0 && errno == EINTR);
    return n;
}

std::int64_t KernelCopy(int from, std::uint64_t offset, int to, std::size_t count)
{
    // The call advances this local copy, not the position of `from`, so the caller has to move its
    // own offset on by the count returned. The null pointer for `to` makes the copy use and
    // advance that file's position.
    auto at = static_cast<off_t>(offset);
    ssize_t n = 0;
    do
        n = ::copy_file_range(from, &at, to, nullptr, count, 0);
    while (n < 0 && errno == EINTR);
    return n;
}

void ForgetCachedData(const std::string& path, int keep)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st {};
    struct stat kept {};
    // Device and inode together identify a file, whatever path led to it. If `keep` cannot be
    // examined, the cache is left alone. A length of 0 in the advice means up to the end of the
    // file.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        (keep < 0 || (::fstat(keep, &kept) == 0 && (kept.st_dev != st.st_dev || kept.st_ino != st.st_ino))))
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void StartWriteBack(int fd)
{
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

int CreateScratchFile(const std::string& prefix, const std::string& like, std::string& path)
{
    std::string pattern = prefix + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return -1;
    path = pattern;
    // mkstemp makes the file private; a saved game file should get the usual permissions, or keep
    // those of the file it replaces.
    struct stat st {};
    if (::stat(like.c_str(), &st) == 0) {
        // Owner and group too, where this user may give them (root, or a group of its own).
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

int OpenUnnamedFile(const std::string& dir)
{
    // The mode of a new file, umask applied by open.
    return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

Found TakePermissions(int fd, const std::string& like)
{
    struct stat st {};
    if (::lstat(like.c_str(), &st) != 0)
        return Found::Nothing;
    if (S_ISDIR(st.st_mode))
        return Found::Folder;
    if (S_ISLNK(st.st_mode) && ::stat(like.c_str(), &st) != 0)
        return Found::Other;
    if (S_ISREG(st.st_mode)) {
        // Owner and group too, where this user may give them.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
    }
    return Found::Other;
}

bool LinkUnnamedFile(int fd, const std::string& path)
{
    // The descriptor's entry in /proc is a link to the open file. AT_SYMLINK_FOLLOW makes linkat
    // name that file instead of the link itself.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool HardLink(const std::string& existing, const std::string& link) { return ::link(existing.c_str(), link.c_str()) == 0; }

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name asked for is returned once stat finds something under it. As stat follows links, a
// dangling one gives nothing here, and FindFileNoCase goes on to scan the folder.
std::optional<std::string> StoredName(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileNamePart(path);
}

std::vector<std::string> FolderNames(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name(e->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(d);
    return names;
}

std::optional<std::uint64_t> FreeBytes(const std::string& dir)
{
    struct statvfs vfs {};
    if (::statvfs(dir.c_str(), &vfs) != 0)
        return std::nullopt;
    // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 are 4096000 bytes. Both are
    // widened first so the product is formed in 64 bits.
    return static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
}

bool WriteFileToDisk(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            errno = err;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    return ::close(fd) == 0;
}

bool WriteUnnamedFileToDisk(const std::string& dir, const std::string& path, std::span<const std::uint8_t> bytes)
{
    const int fd = OpenUnnamedFile(dir);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && LinkUnnamedFile(fd, path);
    const bool linked = ok;
    // The sync after the link, so that the name goes to the disk together with the data.
    ok = ok && ::fsync(fd) == 0;
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (linked && !ok)
        ::unlink(path.c_str());
    errno = err;
    return ok;
}

void SyncFolder(const std::string& dir)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // some file systems cannot sync a folder; the files themselves are on the disk
        ::close(fd);
    }
}

std::optional<std::string> FileIdentity(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

namespace {
// The writers copy from the page cache without reading the file into memory of their own first.
struct Mapping {
    void* Data = nullptr;
    std::size_t Size = 0;
    // Runs when the last holder of Keep lets go; the bytes must not be used after that.
    ~Mapping() { ::munmap(Data, Size); }
};
} // namespace

std::optional<WholeFile> MapWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    void* p = MAP_FAILED;
    // Not populated: a PIG rebuild reads only the first bytes of each block, and mapping every
    // page up front cost more than the faults for those it touches.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // An empty file ends here too: a mapping of length 0 is refused by mmap, so none is tried and
    // `p` keeps its starting value.
    if (p == MAP_FAILED)
        return std::nullopt;
    auto m = std::make_shared<Mapping>();
    m->Data = p;
    m->Size = static_cast<std::size_t>(st.st_size);
    // Braced values are evaluated left to right, so m->Size is read before `m` is moved into Keep.
    return WholeFile{std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(p), m->Size), std::move(m)};
}

void RunBeside(const std::function<void()>& side, const std::function<void()>& main)
{
    std::thread beside(side);
    try {
        main();
    } catch (...) {
        // Destroying a thread that was not joined ends the program, so the join has to come before
        // the exception leaves.
        beside.join();
        throw;
    }
    beside.join();
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(::getpid()); }

bool ProcessGone(std::uint64_t pid)
{
    // Signal 0 only tests whether the process can be signalled. EPERM means that it exists but
    // belongs to someone else, so ESRCH alone counts as gone. Larger ids would turn negative in
    // pid_t, and kill takes negative ids as process groups.
    return pid <= 0x7fffffff && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void IgnoreFileSizeLimitSignal() noexcept
{
    // Once a process: a command writing thousands of files need not ask thousands of times.
    static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

namespace {
constexpr std::array<int, 3> HeldSignals = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t HeldSignal = 0;
std::array<struct sigaction, 3> HeldBefore{};
std::array<bool, 3> HeldInstalled{};
int HoldDepth = 0;

// A handler rather than a blocked mask: other threads (the editor has several) would take a signal
// this one blocks.
void NoteSignal(int sig) { HeldSignal = sig; }
} // namespace

InterruptsHeld::InterruptsHeld()
{
    if (HoldDepth++ > 0)
        return;
    HeldSignal = 0;
    for (std::size_t i = 0; i < HeldSignals.size(); ++i) {
        HeldInstalled[i] = false;
        struct sigaction now {};
        if (::sigaction(HeldSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN)
            continue; // an ignored signal stays ignored
        struct sigaction hold {};
        hold.sa_handler = NoteSignal;
        ::sigemptyset(&hold.sa_mask);
        HeldInstalled[i] = ::sigaction(HeldSignals[i], &hold, &HeldBefore[i]) == 0;
    }
}

InterruptsHeld::~InterruptsHeld()
{
    if (--HoldDepth > 0)
        return;
    for (std::size_t i = 0; i < HeldSignals.size(); ++i)
        if (HeldInstalled[i])
            ::sigaction(HeldSignals[i], &HeldBefore[i], nullptr);
    if (const int sig = HeldSignal; sig != 0) {
        HeldSignal = 0;
        ::raise(sig);
    }
}

std::string ProgramPath()
{
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // readlink adds no terminating zero, so the length must come from `n`.
    return n <= 0 ? std::string() : std::string(buf.data(), static_cast<std::size_t>(n));
}

const bool ModulesAvailable = true;

void* LoadModule(const std::string& path, std::string& why)
{
    // dlopen keeps count: a module asked for again comes back as the one already loaded.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        why = reason ? reason : "unknown reason";
    }
    return handle;
}

void* ModuleSymbol(void* module, const char* name) { return ::dlsym(module, name); }

bool InputIsConsole() { return ::isatty(STDIN_FILENO) != 0; }

bool OutputIsConsole() { return ::isatty(STDOUT_FILENO) != 0; }

bool ErrorIsConsole() { return ::isatty(STDERR_FILENO) != 0; }

void ConsoleYellow(bool on)
{
    if (OutputIsConsole())
        std::fputs(on ? "\x1b[1;33m" : "\x1b[0m", stdout);
}

// The settings found at the start, and whether they were really changed; only then is there
// something to restore.
struct ConsoleKeys::State {
    termios Terminal{};
    bool Active = false;
};

ConsoleKeys::ConsoleKeys() : Saved(std::make_unique<State>())
{
    // Signal keys arrive as bytes too: a Ctrl-C that killed the program here would leave the
    // terminal without echo.
    if (::tcgetattr(STDIN_FILENO, &Saved->Terminal) == 0) {
        termios raw = Saved->Terminal;
        // Without ICANON a key arrives before Enter is pressed, without ECHO it is not shown, and
        // without ISIG the interrupt and quit keys are delivered as bytes.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
        // A read waits for at least one byte, with no time limit.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        Saved->Active = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
}

ConsoleKeys::~ConsoleKeys()
{
    if (Saved->Active)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &Saved->Terminal);
}

std::optional<char> ConsoleKeys::Next()
{
    unsigned char c = 0;
    ssize_t got = 0;
    do
        got = ::read(STDIN_FILENO, &c, 1);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return std::nullopt;
    if (Saved->Active) {
        // With ICANON and ISIG off the terminal no longer acts on these keys, so they are
        // recognised here by the user's own settings. An entry set to _POSIX_VDISABLE has no key
        // and must not match a typed byte of that value.
        constexpr std::array<int, 3> keys = {VINTR, VQUIT, VEOF};
        for (int key : keys)
            if (Saved->Terminal.c_cc[key] != _POSIX_VDISABLE && c == Saved->Terminal.c_cc[key])
                return std::nullopt;
    }
    return static_cast<char>(c);
}

} // namespace zev::platform
