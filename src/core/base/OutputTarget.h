#pragma once
// What lies at an output path before a writer replaces it: a symbolic link is written through to the
// file it leads to (the link stays, as text editors keep it); a FIFO, a device or a socket is never
// replaced by a regular file; a read-only file is replaced only once the user agreed to it.
#include "core/base/Error.h"

#include <functional>
#include <string>

namespace zev {

// A read-only file stands at the output path and replacing one is not allowed.
class ReadOnlyFileError : public IoError {
public:
    using IoError::IoError;
};

// The path to write for `path`: the end of its chain of symbolic links, or `path` itself. IoError
// "<path> is not a regular file" for a FIFO, device or socket there; ReadOnlyFileError "<path> is
// read-only" for a file without write permission, unless replacing one is allowed or the question
// (AskBeforeReplacingReadOnlyFiles) was answered yes.
std::string OutputTargetFor(const std::string& path);
// The end of the chain of symbolic links at `path` (`path` when it is none, or the chain is broken
// off by a loop). A link to a missing file leads to where that file would be.
std::string FollowLinks(const std::string& path);

// Program-wide: whether a read-only file may be replaced without asking (false unless the program
// says otherwise: the command line allows it with --force).
void AllowReplacingReadOnlyFiles(bool allow);
bool ReplacingReadOnlyFilesAllowed();

// Asked for each read-only file about to be replaced (when that is not allowed anyway): true when the
// user agreed. Program-wide; the editor and zev2ptch ask their user. Without one, the file is refused.
using ReadOnlyQuestion = std::function<bool(const std::string& path)>;
void AskBeforeReplacingReadOnlyFiles(ReadOnlyQuestion ask);

} // namespace zev
