#pragma once
// Backups of the files a save is about to replace: the old file stays beside the new one as
// "<name>~". Each file is kept once per run, so a second save in the same session leaves the
// backup of the file as it was before the session.
#include <set>
#include <string>

namespace zev {

class FileBackups {
public:
    // Keeps `target` as target + "~" (replacing an older backup) unless it does not exist yet or
    // was kept already. IoError when the backup cannot be made; the target is untouched then.
    void KeepBefore(const std::string& target);
    // Forgets which files were kept (a new run).
    void Reset() { Kept.clear(); }

private:
    std::set<std::string> Kept; // canonical paths
};

} // namespace zev
