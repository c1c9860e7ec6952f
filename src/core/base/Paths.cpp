#include "core/base/Paths.h"

#include "core/base/Error.h"
#include "core/base/Platform.h"
#include "core/base/TextFunctions.h"

#include <filesystem>
#include <system_error>

namespace zev {

std::string DirectoryPart(std::string_view path)
{
    const auto slash = path.find_last_of(platform::PathSeparators);
    if (slash == std::string_view::npos)
        return {};
    return std::string(path.substr(0, slash + 1));
}

std::string FileNamePart(std::string_view path)
{
    const auto slash = path.find_last_of(platform::PathSeparators);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtensionUpper(std::string_view path)
{
    const std::string name = FileNamePart(path);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    return UpperCase(name.substr(dot));
}

bool HasExtension(std::string_view path, std::string_view extUpper) { return ExtensionUpper(path) == extUpper; }

std::string ChangeExtension(std::string_view path, std::string_view newExt)
{
    const auto slash = path.find_last_of(platform::PathSeparators);
    const auto dot = path.find_last_of('.');
    std::string base(path);
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        base = std::string(path.substr(0, dot));
    return base + std::string(newExt);
}

std::string JoinPath(std::string_view dir, std::string_view name)
{
    if (dir.empty())
        return std::string(name);
    std::string s(dir);
    if (s.back() != '/')
        s += '/';
    return s + std::string(name);
}

std::optional<std::string> FindFileNoCase(std::string_view directory, std::string_view name)
{
    namespace fs = std::filesystem;
    const std::string dir = directory.empty() ? std::string("./") : std::string(directory);
    const std::string exact = JoinPath(directory, name);
    // Where the file system ignores case, the name as stored, not as asked for.
    if (auto stored = platform::StoredName(exact))
        return JoinPath(directory, *stored);
    std::error_code ec;
    const std::string want = UpperCase(name);
    fs::directory_iterator it(platform::FsPath(dir), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string entry = platform::Utf8(it->path().filename());
        if (UpperCase(entry) == want)
            return JoinPath(directory, entry);
    }
    return std::nullopt;
}

std::string ResolveNoCase(std::string_view directory, std::string_view name)
{
    auto found = FindFileNoCase(directory, name);
    return found ? *found : JoinPath(directory, name);
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    if (a == b)
        return true;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(platform::FsPath(a), platform::FsPath(b), ec);
    return !ec && same;
}

bool IsWindowsDeviceName(std::string_view name)
{
    // The part before the first dot, less trailing spaces, is what Windows goes by: "nul.txt" and
    // "COM1 .log" are the devices too.
    std::string stem = UpperCase(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
#ifdef _WIN32
    // A device, a stream of another file ("a:b"), or a name Windows cuts short ("a." is "a").
    if (IsWindowsDeviceName(name) || name.find(':') != std::string_view::npos || name.back() == '.' ||
        name.back() == ' ')
        return false;
#endif
    return true;
}

void CheckPlainFileName(std::string_view name, std::string_view source)
{
    if (!IsPlainFileName(name))
        ThrowFormat(source, "the name \"" + EscapeName(name) +
#ifdef _WIN32
                                "\" is not a plain file name (it is empty or holds a path separator, a control "
                                "character, \"..\" or \":\", ends in a dot or a space, or names a device such as "
                                "CON or NUL); it is not used as a file name");
#else
                                "\" is not a plain file name (it is empty or holds a path separator, a control "
                                "character or \"..\"); it is not used as a file name");
#endif
}

} // namespace zev
