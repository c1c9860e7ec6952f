/*
 * Runs the patcher without arguments and accepts any status but 127.
 */
#include "common/TestSupport.h"

TEST(Patcher, ProgramRuns)
{
    auto r = zev::test::RunProgram({ZEV_PATCHER_PATH});
    EXPECT_NE(r.Status, 127);
}
