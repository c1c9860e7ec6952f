/*
 * Writes add-on archives to a temporary folder and checks that they come back unchanged, and that
 * broken input is refused with FormatError. The first test also has an outside zip program read
 * the result, so writer and reader cannot merely agree on the same mistake.
 */
#include "addons/DxaArchive.h"

#include "common/TestSupport.h"
#include "core/base/Error.h"

#include <gtest/gtest.h>

namespace zev::addons {
namespace {

TEST(DxaArchive, WhatIsWrittenIsListedAndReadBackInOrder)
{
    test::TempDir dir;
    // A pattern that repeats after 7 bytes shrinks well: the check below wants under 10000 packed
    // bytes for 100000.
    Bytes big(100000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i % 7);
    // Covers a short text, a name with a folder in it and a member without data.
    const std::vector<DxaMember> members = {{"dxx-r.sng", test::ToBytes("game01.ogg\r\n")},
                                            {"music/game01.ogg", big},
                                            {"empty.txt", {}}};
    WriteDxa(dir.File("a.dxa"), members);
    const auto list = ListDxa(dir.File("a.dxa"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].Name, "music/game01.ogg");
    EXPECT_EQ(list[1].Size, big.size());
    EXPECT_LT(list[1].CompressedSize, big.size() / 10); // deflated
    const auto back = ReadDxa(dir.File("a.dxa"));
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].Name, members[i].Name);
        EXPECT_EQ(back[i].Data, members[i].Data) << members[i].Name;
    }
    // Info-ZIP reads it too, so any zip reader of the source ports will.
    const auto run = test::RunProgram({"/usr/bin/unzip", "-l", dir.File("a.dxa")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("music/game01.ogg"), std::string::npos) << run.Out;
}

TEST(DxaArchive, BadArchivesAndNamesAreRefusedWithTheirReason)
{
    test::TempDir dir;
    // Starts like a zip member, so a look at the signature alone would accept it.
    test::WriteBytes(dir.File("not.dxa"), test::ToBytes("PK\x03\x04 but nothing else of a zip"));
    EXPECT_THROW(ListDxa(dir.File("not.dxa")), FormatError);
    EXPECT_THROW(ReadDxa(dir.File("not.dxa")), FormatError);
    // Two members of the same name are refused, as is an empty name.
    EXPECT_THROW(BuildDxa({{"a", {}}, {"a", {}}}), FormatError);
    EXPECT_THROW(BuildDxa({{"", {}}}), FormatError);
    // A member larger than allowed is refused before anything is allocated for it.
    WriteDxa(dir.File("ok.dxa"), {{"a", Bytes(1000, 1)}});
    // The limit is inclusive: 1000 bytes fail against 999 and pass against 1000.
    EXPECT_THROW(ReadDxa(dir.File("ok.dxa"), 999), FormatError);
    EXPECT_EQ(ReadDxa(dir.File("ok.dxa"), 1000).size(), 1u);
}

} // namespace
} // namespace zev::addons
