#include "core/base/ExportNames.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// Names from a game file become files of one folder: none leads out of it, none overwrites another.
TEST(ExportNames, EachNameOnceAndNoneOutsideTheFolder)
{
    const std::vector<std::string> names = {"laser01", "../evil", "LASER01", "boom", "", "laser01"};
    const ExportNames n = NameExportFiles(names, ".wav", "descent2.s22");
    ASSERT_EQ(n.Files.size(), 2u);
    EXPECT_EQ(n.Files[0].FileName, "laser01.wav");
    EXPECT_EQ(n.Files[0].Index, 0u);
    EXPECT_EQ(n.Files[1].FileName, "boom.wav");
    EXPECT_EQ(n.Files[1].Index, 3u);
    ASSERT_EQ(n.Refused.size(), 4u);
    for (const std::string& reason : n.Refused)
        EXPECT_EQ(reason.rfind("descent2.s22", 0), 0u) << reason;
    EXPECT_NE(n.Refused[1].find("\"LASER01\" is named like an earlier one"), std::string::npos) << n.Refused[1];
    // Without a name it would be a hidden ".wav".
    EXPECT_NE(n.Refused[2].find("resource 4 has no name"), std::string::npos) << n.Refused[2];
}

} // namespace
} // namespace zev
