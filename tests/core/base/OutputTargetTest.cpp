// A read-only file at an output path is replaced only when the program allows it or its user agreed;
// the default refuses, so a program that never asks cannot replace one by accident.
#include "core/base/OutputTarget.h"
#include "core/base/SafeFileWriter.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace zev {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Puts the program-wide settings back whatever a case did.
struct ReadOnlySettings {
    ~ReadOnlySettings()
    {
        AllowReplacingReadOnlyFiles(false);
        AskBeforeReplacingReadOnlyFiles(nullptr);
    }
};

TEST(OutputTarget, AReadOnlyFileIsReplacedOnlyWhenAllowedOrAgreed)
{
    struct Case {
        const char* What;
        bool Allowed;
        std::optional<bool> Answer; // nullopt: no question installed
        bool Replaced;
        bool Asked;
    };
    const Case cases[] = {
        {"nothing said", false, std::nullopt, false, false},
        {"the user says no", false, false, false, true},
        {"the user says yes", false, true, true, true},
        {"allowed (--force)", true, std::nullopt, true, false},
        {"allowed: no question", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const ReadOnlySettings restore;
        TempDir dir;
        const std::string path = dir.File("locked.bin");
        WriteBytes(path, ToBytes("old"));
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::vector<std::string> asked;
        AllowReplacingReadOnlyFiles(c.Allowed);
        if (c.Answer)
            AskBeforeReplacingReadOnlyFiles([&, answer = *c.Answer](const std::string& p) {
                asked.push_back(p);
                return answer;
            });
        try {
            SafeFileWriter out(path);
            out.Write(ToBytes("new"));
            out.Commit();
            EXPECT_TRUE(c.Replaced) << "replaced";
        } catch (const ReadOnlyFileError& e) {
            EXPECT_FALSE(c.Replaced) << e.what();
            EXPECT_EQ(std::string(e.what()), path + " is read-only");
        }
        EXPECT_EQ(ReadBytes(path), ToBytes(c.Replaced ? "new" : "old"));
#ifndef _WIN32
        // The replacement keeps the mode: still read-only. (Windows keeps no mode but the read-only
        // mark, which a replacement does not take on.)
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
        EXPECT_EQ(asked, c.Asked ? std::vector<std::string>{path} : std::vector<std::string>{});
        EXPECT_TRUE(ListDir(dir.Path()) == std::vector<std::string>{"locked.bin"});
    }
}

TEST(OutputTarget, WritableAndNewFilesAreNeverAsked)
{
    const ReadOnlySettings restore;
    TempDir dir;
    int questions = 0;
    AskBeforeReplacingReadOnlyFiles([&](const std::string&) { return ++questions, false; });
    const std::string existing = dir.File("open.bin");
    WriteBytes(existing, ToBytes("old"));
#ifndef _WIN32
    // Write permission for the group alone is enough to count as writable.
    fs::permissions(existing, fs::perms::owner_read | fs::perms::group_write);
#endif
    EXPECT_EQ(OutputTargetFor(existing), existing);
    EXPECT_EQ(OutputTargetFor(dir.File("new.bin")), dir.File("new.bin"));
    EXPECT_EQ(questions, 0);
}

} // namespace
} // namespace zev
