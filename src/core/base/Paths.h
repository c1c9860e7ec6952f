#pragma once
// Path helpers. Paths are UTF-8 strings with "/" separators.
#include <optional>
#include <string>
#include <string_view>

namespace zev {

// "dir/sub/" of "dir/sub/name.ext" (with the trailing separator); "" when there is none.
std::string DirectoryPart(std::string_view path);
// "name.ext" of "dir/sub/name.ext".
std::string FileNamePart(std::string_view path);
// ".EXT", upper-cased (ASCII); "" when the name has no extension.
std::string ExtensionUpper(std::string_view path);
// True when the extension, compared upper-cased, is `extUpper` (given with its dot: ".HOG").
bool HasExtension(std::string_view path, std::string_view extUpper);
// The path with its extension replaced by `newExt` (given with its dot; "" removes it).
std::string ChangeExtension(std::string_view path, std::string_view newExt);
// Joins a directory and a name, adding a separator where needed.
std::string JoinPath(std::string_view dir, std::string_view name);

// Looks for `name` in `directory` regardless of letter case: the exact name first, then any entry
// whose name matches case-insensitively (ASCII). Returns the full path of the entry that exists.
std::optional<std::string> FindFileNoCase(std::string_view directory, std::string_view name);
// The path of `name` in `directory` as it exists there, or directory + name when nothing matches.
std::string ResolveNoCase(std::string_view directory, std::string_view name);

// Whether two paths name the same file: another spelling ("dir/./a.hog"), a symbolic link or a
// hard link, or another letter case on a folder that ignores case, all count. Paths of files that
// do not exist are compared as written.
bool SameFile(const std::string& a, const std::string& b);

// A name taken from inside a game file may only be used as a file name in a chosen directory:
// not empty, no "/" or "\", not "." or "..", no control character. On Windows also no device name
// ("CON", "nul.txt", "COM1"), no ":" and no dot or space at the end.
bool IsPlainFileName(std::string_view name);
// "CON", "PRN", "AUX", "NUL", "COM1"-"COM9", "LPT1"-"LPT9", whatever the case and extension.
bool IsWindowsDeviceName(std::string_view name);
// Throws FormatError naming `source` (the game file) when the name is not plain.
void CheckPlainFileName(std::string_view name, std::string_view source);

} // namespace zev
