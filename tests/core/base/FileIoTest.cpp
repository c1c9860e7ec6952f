#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/SourceFile.h"

#include "common/TestSupport.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

using zev::test::TempDir;

// A FIFO blocked the open (and every read) forever, and /dev/zero never ends: every reader refuses
// what is not a regular file, at once and by name.
TEST(FileIo, ReadersRefuseWhatIsNotARegularFile)
{
#ifdef _WIN32
    // Windows has no FIFO in a folder; its null device is the endless one.
    const std::vector<std::string> paths = {"NUL"};
#else
    TempDir dir;
    const std::string fifo = dir.File("song.mid");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> paths = {fifo, "/dev/zero"};
#endif
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> readers = {
        {"whole", [](const std::string& p) { zev::ReadWholeFile(p); }},
        {"head", [](const std::string& p) { zev::ReadFileHead(p, 16); }},
        {"range", [](const std::string& p) { zev::ReadFileRange(p, 0, 4); }},
        {"source", [](const std::string& p) { zev::SourceFile f(p); }},
    };
    for (const std::string& path : paths) {
        for (const auto& [what, read] : readers) {
            try {
                read(path);
                ADD_FAILURE() << what << " read " << path;
            } catch (const zev::IoError& e) {
                EXPECT_NE(std::string(e.what()).find("is not a regular file (" + path + ")"), std::string::npos)
                    << what << ": " << e.what();
            }
        }
    }
}

// File names beyond ASCII are UTF-8 in every call, whatever code page the system reads narrow names in.
TEST(FileIo, NamesBeyondAsciiAreUtf8)
{
    TempDir dir;
    const std::string name = "T\xc3\xbcr.hog"; // "Tür.hog"
    const std::string path = dir.File(name);
    zev::WriteWholeFile(path, zev::test::ToBytes("abc"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.Path()) / std::filesystem::path(u8"T\u00fcr.hog")));
    EXPECT_EQ(zev::RegularFileSize(path), std::optional<std::uint64_t>(3));
    EXPECT_EQ(zev::ReadWholeFile(path), zev::test::ToBytes("abc"));
    EXPECT_EQ(zev::SourceFile(path).Size(), 3u);
    EXPECT_EQ(zev::FindFileNoCase(dir.Path(), name), path);
    EXPECT_TRUE(zev::SameFile(path, dir.Path() + "/./" + name));
}
