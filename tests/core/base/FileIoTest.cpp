#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/SourceFile.h"

#include "common/TestSupport.h"

#include <functional>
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
