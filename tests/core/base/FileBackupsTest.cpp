#include "core/base/Error.h"
#include "core/base/FileBackups.h"
#include "core/base/FileIo.h"

#include "common/TestSupport.h"

#include <filesystem>

using namespace zev;

TEST(FileBackups, KeepsEachFileOnceAsItWasBeforeTheRun)
{
    test::TempDir dir;
    const std::string target = dir.File("descent2.hog");
    test::WriteBytes(target, {1});
    test::WriteBytes(target + "~", {9}); // from an earlier run
    FileBackups backups;
    backups.KeepBefore(target);
    EXPECT_EQ(test::ReadBytes(target + "~"), test::Bytes({1}));
    // The save then replaces the file the way every writer does, by renaming over it.
    test::WriteBytes(dir.File("new"), {2});
    std::filesystem::rename(dir.File("new"), target);
    EXPECT_EQ(test::ReadBytes(target + "~"), test::Bytes({1}));
    // A second save in the same run keeps the first backup; another spelling is the same file.
    backups.KeepBefore(dir.Path() + "/./descent2.hog");
    backups.KeepBefore(target);
    EXPECT_EQ(test::ReadBytes(target + "~"), test::Bytes({1}));
    // A new run keeps the file as it is now.
    backups.Reset();
    backups.KeepBefore(target);
    EXPECT_EQ(test::ReadBytes(target + "~"), test::Bytes({2}));
}

TEST(FileBackups, NothingToKeepAndSomethingInTheWay)
{
    test::TempDir dir;
    FileBackups backups;
    backups.KeepBefore(dir.File("new.pig"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.pig~")));
    test::WriteBytes(dir.File("groupa.pig"), {1});
    std::filesystem::create_directories(dir.File("groupa.pig~"));
    EXPECT_THROW(backups.KeepBefore(dir.File("groupa.pig")), IoError);
    EXPECT_EQ(test::ReadBytes(dir.File("groupa.pig")), test::Bytes({1}));
}
