#include "core/base/ByteWriter.h"
#include "core/base/Messages.h"
#include "core/base/Recognisers.h"

#include "common/TestSupport.h"

using namespace zev;

namespace {
test::Bytes Header(const char* sig, std::size_t sigLen, std::int32_t count, std::size_t countAt, std::size_t size)
{
    ByteWriter w;
    w.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(sig), sigLen));
    while (w.Size() < countAt)
        w.U8(1);
    w.S32(count);
    w.Buffer.resize(size, 0);
    return w.Buffer;
}

struct Case {
    const char* Name;
    bool (*Recogniser)(const std::string&);
    test::Bytes Content;
    bool Accepted;
    std::vector<std::string> Messages;
};
} // namespace

TEST(Recognisers, Table)
{
    const Case cases[] = {
        {"hog", IsHogFile, test::ToBytes("DHF"), true, {}},
        {"hog short", IsHogFile, test::ToBytes("DH"), false, {}},
        {"hog case", IsHogFile, test::ToBytes("dhf....."), false, {}},
        {"pig 4000", IsPigFile, Header("PPIG", 4, 4000, 8, 12), true, {}},
        {"pig 4001", IsPigFile, Header("PPIG", 4, 4001, 8, 12), false, {"IsPigFile: num"}},
        {"pig negative", IsPigFile, Header("PPIG", 4, -5, 8, 12), true, {}},
        {"pig short", IsPigFile, test::ToBytes("PPIG123"), false, {"IsPigFile: fSize"}},
        {"pig without count", IsPigFile, Header("PPIG", 4, 2, 4, 8), false, {"IsPigFile: fSize"}},
        {"pig case", IsPigFile, Header("ppig", 4, 1, 8, 12), false, {"IsPigFile: fSig"}},
        {"pog", IsPogFile, Header("DPOG", 4, 1, 4, 8), true, {}},
        {"pog short", IsPogFile, test::ToBytes("DPOG\1"), false, {"IsPogFile: fSize"}},
        {"pog sig", IsPogFile, Header("DPIG", 4, 1, 4, 8), false, {"IsPogFile: fSig"}},
        {"snd 400", IsSndFile, Header("DSND", 4, 400, 8, 12), true, {}},
        {"snd 401", IsSndFile, Header("DSND", 4, 401, 8, 12), false, {"IsSndFile: num"}},
        {"snd 11 bytes", IsSndFile, test::ToBytes("DSND1234567"),
         false, {"IsSndFile: fSize"}},
        {"snd sig", IsSndFile, Header("DSNX", 4, 1, 8, 12), false, {"IsSndFile: fSig"}},
        {"zev 400", IsZevFile, Header("ZEV2", 4, 400, 4, 8), true, {}},
        {"zev 401", IsZevFile, Header("ZEV2", 4, 401, 4, 8), false, {}},
        {"zev negative", IsZevFile, Header("ZEV2", 4, -1, 4, 8), true, {}},
        {"zev short", IsZevFile, test::ToBytes("ZEV"), false, {}},
        {"zev sig", IsZevFile, Header("ZEV1", 4, 1, 4, 8), false, {"IsZevFile: fSig"}},
        {"zev 6 bytes", IsZevFile, test::Bytes{0x5A, 0x45, 0x56, 0x32, 1, 0}, false,
         {"IsZevFile: the file ends before its sound count"}},
        {"ham 6", IsHamFile, test::ToBytes("xxxxxx"), true, {}},
        {"ham 5", IsHamFile, test::ToBytes("xxxxx"), false, {}},
        {"empty hog", IsHogFile, {}, false, {}},
        {"empty pig", IsPigFile, {}, false, {"IsPigFile: fSize"}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        const auto path = dir.File("case.bin");
        test::WriteBytes(path, c.Content);
        RecordingMessages rec;
        ScopedMessages guard(rec);
        EXPECT_EQ(c.Recogniser(path), c.Accepted) << c.Name;
        EXPECT_EQ(rec.Texts(), c.Messages) << c.Name;
    }
}

TEST(Recognisers, MissingFilesAndDirectoriesAreRefusedSilently)
{
    test::TempDir dir;
    RecordingMessages rec;
    ScopedMessages guard(rec);
    for (auto* r : {IsHogFile, IsPigFile, IsPogFile, IsSndFile, IsZevFile, IsHamFile}) {
        EXPECT_FALSE(r(dir.File("missing")));
        EXPECT_FALSE(r(dir.Path()));
        EXPECT_FALSE(r(dir.File(std::string(255, 'n'))));
    }
    EXPECT_TRUE(rec.Items.empty());
}

TEST(Recognisers, RealDemoFiles)
{
    ZEV_REQUIRE_REALDATA();
    RecordingMessages rec;
    ScopedMessages guard(rec);
    EXPECT_TRUE(IsHogFile(test::RealDataFile("D2DEMO.HOG")));
    EXPECT_TRUE(IsPigFile(test::RealDataFile("D2DEMO.PIG")));
    EXPECT_TRUE(IsSndFile(test::RealDataFile("DESCENT2.S11")));
    EXPECT_TRUE(IsSndFile(test::RealDataFile("DESCENT2.S22")));
    EXPECT_FALSE(IsHogFile(test::RealDataFile("D2DEMO.PIG")));
    EXPECT_TRUE(rec.Items.empty());
    EXPECT_FALSE(IsPigFile(test::RealDataFile("D2DEMO.HOG")));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"IsPigFile: fSig"});
}
