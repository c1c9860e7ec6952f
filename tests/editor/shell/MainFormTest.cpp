/*
 * Constructs a main window without arguments and checks its title.
 */
#include "editor/shell/MainForm.h"

#include <gtest/gtest.h>

TEST(MainForm, HasTheProgramTitle)
{
    zev::editor::TMainForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "ZEV2");
}
