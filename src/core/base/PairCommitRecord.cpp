#include "core/base/PairCommitRecord.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/ScratchFiles.h"

#include <chrono>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace zev {

namespace {
constexpr std::string_view RecordEnding = ".zev-commit";
constexpr std::string_view RecordHeading = "zev pair commit 1\n";
// A running writer's commit is two renames; a reader gives it this long before going on.
constexpr auto LongestWait = std::chrono::seconds(3);

std::function<void()>& Midpoint()
{
    static std::function<void()> hook;
    return hook;
}

struct Record {
    std::uint64_t Pid = 0;
    std::string FirstTarget, FirstScratch, Former, SecondTarget, SecondScratch, SecondIdentity;
};

// Each field as "<length>:<bytes>\n", so any file name reads back as it was.
void Field(std::string& out, std::string_view value)
{
    out += std::to_string(value.size());
    out += ':';
    out += value;
    out += '\n';
}

bool ReadField(std::string_view& in, std::string& value)
{
    const std::size_t colon = in.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon > 9)
        return false;
    std::size_t size = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9')
            return false;
        size = size * 10 + static_cast<std::size_t>(in[i] - '0');
    }
    if (in.size() < colon + 1 + size + 1 || in[colon + 1 + size] != '\n')
        return false;
    value = std::string(in.substr(colon + 1, size));
    in.remove_prefix(colon + 1 + size + 1);
    return true;
}

std::optional<Record> ParseRecord(std::string_view in)
{
    if (in.substr(0, RecordHeading.size()) != RecordHeading)
        return std::nullopt;
    in.remove_prefix(RecordHeading.size());
    Record r;
    std::string pid;
    for (std::string* field : {&pid, &r.FirstTarget, &r.FirstScratch, &r.Former, &r.SecondTarget, &r.SecondScratch,
                               &r.SecondIdentity})
        if (!ReadField(in, *field))
            return std::nullopt;
    if (in != "end\n" || pid.empty() || pid.size() > 10 || r.FirstTarget.empty() || r.SecondTarget.empty())
        return std::nullopt;
    for (const char c : pid)
        if (c < '0' || c > '9')
            return std::nullopt;
    r.Pid = std::stoull(pid);
    return r;
}

std::string NameOnly(const std::string& path) { return path.empty() ? std::string() : FileNamePart(path); }

void Finish(const std::string& dir, const Record& r)
{
    const auto at = [&](const std::string& name) { return name.empty() ? std::string() : JoinPath(dir, name); };
    const std::string firstTarget = at(r.FirstTarget), firstScratch = at(r.FirstScratch), former = at(r.Former);
    const std::string secondTarget = at(r.SecondTarget), secondScratch = at(r.SecondScratch);
    const bool firstWaits = platform::Exists(firstScratch);
    if (platform::Exists(secondScratch)) {
        // Both files were complete before the record was written: the commit goes forwards.
        if (firstWaits)
            platform::ReplaceFile(firstScratch, firstTarget);
        platform::ReplaceFile(secondScratch, secondTarget);
    } else if (!r.SecondIdentity.empty() && platform::FileIdentity(secondTarget) != r.SecondIdentity) {
        // The second file was lost before it was put in place: the first goes back to what it was.
        if (firstWaits)
            platform::RemoveFile(firstScratch);
        else if (former.empty())
            platform::RemoveFile(firstTarget);
        else
            platform::ReplaceFile(former, firstTarget);
    }
    // Where the old first file was moved aside (no hard links), it is all there is of it.
    if (!former.empty() && !platform::Exists(firstTarget))
        platform::ReplaceFile(former, firstTarget);
    if (!former.empty())
        platform::RemoveFile(former);
}

std::optional<Record> ReadRecord(const std::string& path)
{
    try {
        const Bytes bytes = ReadFileHead(path, 64 * 1024);
        return ParseRecord(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (...) {
        return std::nullopt;
    }
}
} // namespace

std::string FormerFilePath(const std::string& firstTarget)
{
    return DirectoryPart(firstTarget) + "." + FileNamePart(firstTarget) + ".zev-former-" +
           std::to_string(platform::ProcessId());
}

std::string PairCommitRecordPath(const std::string& secondTarget)
{
    return DirectoryPart(secondTarget) + "." + FileNamePart(secondTarget) + std::string(RecordEnding);
}

bool IsPairCommitRecordName(std::string_view fileName)
{
    return fileName.size() > RecordEnding.size() + 1 && fileName[0] == '.' &&
           fileName.substr(fileName.size() - RecordEnding.size()) == RecordEnding;
}

PairCommitRecord::PairCommitRecord(const PairCommitFiles& files) : Path(PairCommitRecordPath(files.SecondTarget))
{
    std::string text(RecordHeading);
    Field(text, std::to_string(platform::ProcessId()));
    Field(text, NameOnly(files.FirstTarget));
    Field(text, NameOnly(files.FirstScratch));
    Field(text, NameOnly(files.Former));
    Field(text, NameOnly(files.SecondTarget));
    Field(text, NameOnly(files.SecondScratch));
    Field(text, platform::FileIdentity(files.SecondScratch).value_or(""));
    text += "end\n";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // A reader finds the whole record or none: an unnamed file linked once complete (one sync for
    // the record and its name), else one written under a scratch name and renamed (a sync each).
    const std::string dir = DirectoryPart(Path);
    if (platform::WriteUnnamedFileToDisk(dir.empty() ? std::string("./") : dir, Path, bytes))
        return;
    const std::string scratch = ScratchPrefix(files.SecondTarget) + "commit";
    const bool written = platform::WriteFileToDisk(scratch, bytes) && platform::ReplaceFile(scratch, Path);
    if (!written) {
        const std::string why = std::strerror(errno);
        platform::RemoveFile(scratch);
        ThrowIo(FileNamePart(files.SecondTarget), "the record of the pair's commit cannot be written: " + why);
    }
    platform::SyncFolder(DirectoryPart(Path));
}

PairCommitRecord::~PairCommitRecord() { platform::RemoveFile(Path); }

void FinishPairCommits(const std::string& dir) noexcept
{
    try {
        FinishPairCommits(dir, platform::FolderNames(dir.empty() ? std::string("./") : dir));
    } catch (...) {
    }
}

void FinishPairCommits(const std::string& dir, const std::vector<std::string>& names) noexcept
{
    try {
        const std::string folder = dir.empty() ? std::string("./") : dir;
        for (const std::string& name : names) {
            if (!IsPairCommitRecordName(name))
                continue;
            const std::string path = JoinPath(folder, name);
            const auto deadline = std::chrono::steady_clock::now() + LongestWait;
            for (;;) {
                const std::optional<Record> record = ReadRecord(path);
                if (!record)
                    break; // gone meanwhile, or not a record this program wrote
                if (record->Pid == platform::ProcessId())
                    break;
                if (platform::ProcessGone(record->Pid)) {
                    Finish(folder, *record);
                    platform::RemoveFile(path);
                    break;
                }
                if (std::chrono::steady_clock::now() >= deadline)
                    break; // a writer that takes this long is left to finish on its own
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    } catch (...) {
        // Finishing another's commit is a courtesy to it; it never stops this program.
    }
}

void SetPairCommitMidpoint(std::function<void()> hook) { Midpoint() = std::move(hook); }

void PairCommitMidpoint()
{
    if (Midpoint())
        Midpoint()();
}

} // namespace zev
