#pragma once
// The record a pair commit keeps beside its files while it puts them in place: written to the disk
// before the first rename, removed after the second. A writer killed between the two leaves it, and
// whoever reads or writes in that folder next finishes the commit from it before anything else, so
// the two files are never seen split for longer than the commit itself takes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// What a pair commit puts in place, all in one folder (paths as the writer names them).
struct PairCommitFiles {
    std::string FirstTarget, FirstScratch;
    std::string Former; // the old first file kept for putting back; empty when there was none
    std::string SecondTarget, SecondScratch;
};

// Where the old first file is kept during the commit: a name no stale-scratch tidying takes.
std::string FormerFilePath(const std::string& firstTarget);
// Where the record of a commit that puts `secondTarget` in place lies.
std::string PairCommitRecordPath(const std::string& secondTarget);
bool IsPairCommitRecordName(std::string_view fileName);

// The record on the disk for as long as it lives; Done() removes it once both files are in place.
class PairCommitRecord {
public:
    // IoError naming the second target when the record cannot be written (nothing was renamed).
    explicit PairCommitRecord(const PairCommitFiles& files);
    ~PairCommitRecord(); // removes the record (the commit finished or was undone in this process)
    PairCommitRecord(const PairCommitRecord&) = delete;
    PairCommitRecord& operator=(const PairCommitRecord&) = delete;

private:
    std::string Path;
};

// Finishes the commits in `dir` whose writers are gone (`names`: the folder's names, when the
// caller has them listed already), and waits up to a few seconds for those still running. A commit
// is finished forwards (both scratch files were complete before the record was written), or undone
// when its second file is lost. Never throws.
void FinishPairCommits(const std::string& dir) noexcept;
void FinishPairCommits(const std::string& dir, const std::vector<std::string>& names) noexcept;

// Test hook: called between the two renames of every pair commit while set.
void SetPairCommitMidpoint(std::function<void()> hook);
void PairCommitMidpoint();

} // namespace zev
