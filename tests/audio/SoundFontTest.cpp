/*
 * A configured path to a missing file gives an empty result.
 */
#include "audio/SoundFont.h"

#include <gtest/gtest.h>

TEST(SoundFont, ConfiguredFileThatDoesNotExistIsNotUsed)
{
    EXPECT_EQ(zev::audio::FindSoundFont("/nonexistent/x.sf2"), "");
}
