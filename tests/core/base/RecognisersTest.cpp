/*
 * The tests feed small made-up files to the recognisers and compare both the verdict and the exact
 * messages reported. File kinds are reached in two ways: a recogniser for one kind takes a path,
 * while SniffFileKind picks a kind from the first bytes and the size, and RecogniseFile then
 * applies that kind's check. The main table runs both ways over the same content so that they
 * cannot drift apart. Messages are caught by a RecordingMessages installed through a
 * ScopedMessages for the length of a scope.
 */
#include "core/base/ByteWriter.h"
#include "core/base/Messages.h"
#include "core/base/Recognisers.h"

#include "common/TestSupport.h"

using namespace zev;

namespace {
// Builds a file of a signature, filler up to countAt, the four-byte count and zeros up to size.
// Header("PPIG", 4, 4000, 8, 12) gives 4 signature bytes, 4 filler bytes and the count in bytes 8
// to 11, with nothing left to pad. A size below countAt + 4 would cut the count off.
test::Bytes Header(const char* sig, std::size_t sigLen, std::int32_t count, std::size_t countAt, std::size_t size)
{
    ByteWriter w;
    w.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(sig), sigLen));
    // The filler is 1 rather than 0, so a count read from the wrong offset does not pass for an
    // empty one.
    while (w.Size() < countAt)
        w.U8(1);
    w.S32(count);
    w.Buffer.resize(size, 0);
    return w.Buffer;
}

// Messages holds the full list expected, in order; an empty list means that the recogniser must
// stay silent, even when it refuses the file.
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
    // The count limits are inclusive (4000 pigs pass, 4001 do not) and bound only from above, as
    // negative counts are accepted. Size is judged before signature for pigs: an empty file
    // reports fSize, not fSig. Hogs and hams are refused without a message, and so are patches
    // with 401 sounds or only three bytes.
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
        // The file as a whole picks the kind; a kind's check then says the same as its path recogniser.
        rec.Clear();
        const FileKind kind = RecogniseFile(path);
        const FileKind sniffed = SniffFileKind(c.Content, c.Content.size());
        // Hams are left out because IsHamFile takes any six bytes, while sniffing knows a hoard by
        // its exact size. Content that sniffs as Unknown, or as a kind without a check, has
        // nothing to compare. "PPIG123" does go through: its signature picks Pig, then the check
        // refuses it for its size, so RecogniseFile must answer Unknown with the same fSize
        // message.
        if (c.Recogniser != IsHamFile && sniffed != FileKind::Unknown && KindInfo(sniffed).Check) {
            EXPECT_EQ(kind != FileKind::Unknown, c.Accepted) << c.Name;
            EXPECT_EQ(rec.Texts(), c.Messages) << c.Name;
        }
    }
}

TEST(Recognisers, TheFirstBytesPickTheKind)
{
    // Head and Size are separate because the sniffer needs only the first bytes and is told the
    // length of the whole file. That is how two bytes, "xy", can be a hoard when Size is
    // HamFileSize and Unknown when it is 0.
    const struct {
        const char* Name;
        test::Bytes Head;
        std::uint64_t Size;
        FileKind Kind;
    } cases[] = {
        {"hog", test::ToBytes("DHF\1"), 4, FileKind::Hog},
        {"pig", test::ToBytes("PPIG"), 4, FileKind::Pig},
        {"pog", test::ToBytes("DPOG"), 4, FileKind::Pog},
        {"sounds", test::ToBytes("DSND"), 4, FileKind::Sounds},
        {"patch", test::ToBytes("ZEV2"), 4, FileKind::Patch},
        {"hmp", test::ToBytes("HMIMIDIP"), 8, FileKind::Hmp},
        {"midi", test::ToBytes("MThd"), 4, FileKind::Midi},
        {"wave", test::ToBytes("RIFF"), 4, FileKind::Wave},
        {"gif", test::ToBytes("GIF89a"), 6, FileKind::Gif},
        {"bmp", test::ToBytes("BM"), 2, FileKind::Bmp},
        {"iff", test::ToBytes("FORM"), 4, FileKind::Iff},
        {"hoard by its size", test::ToBytes("xy"), HamFileSize, FileKind::Ham},
        {"a signature wins over the hoard size", test::ToBytes("DSND"), HamFileSize, FileKind::Sounds},
        {"hoard size unknown", test::ToBytes("xy"), 0, FileKind::Unknown},
        {"cut signature", test::ToBytes("PPI"), 3, FileKind::Unknown},
        {"letter case counts", test::ToBytes("dhf"), 3, FileKind::Unknown},
        {"empty", {}, 0, FileKind::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SniffFileKind(c.Head, c.Size), c.Kind) << c.Name;
        // A hoard is known by its size and has no signature to find, so it is excluded here and
        // must answer false below.
        if (c.Kind != FileKind::Unknown && c.Kind != FileKind::Ham) {
            EXPECT_TRUE(HasSignature(c.Kind, c.Head)) << c.Name;
        }
    }
    EXPECT_FALSE(HasSignature(FileKind::Ham, test::Bytes{}));
    // Comparing addresses proves that KindInfo returns the table's own entry, not a copy, and that
    // no kind is listed twice: the lookup could return only one of two such entries.
    for (const FileKindInfo& info : FileKinds())
        EXPECT_EQ(&KindInfo(info.Kind), &info);
    EXPECT_EQ(KindInfo(FileKind::Unknown).Name, "unknown");
}

TEST(Recognisers, RecogniseFileRunsTheSniffedKindsCheckOnly)
{
    test::TempDir dir;
    // A failed check ends in Unknown; no other kind is tried afterwards. A signature also outranks
    // size here: "HAM!" padded to the hoard's size is still GameTables, whereas the same number of
    // zero bytes is a hoard. "HAM!" with no version behind it is refused silently.
    const struct {
        const char* Name;
        test::Bytes Content;
        FileKind Kind;
        std::vector<std::string> Messages;
    } cases[] = {
        {"pig", Header("PPIG", 4, 3, 8, 12), FileKind::Pig, {}},
        {"pig with too many", Header("PPIG", 4, 4001, 8, 12), FileKind::Unknown, {"IsPigFile: num"}},
        {"hoard", test::Bytes(HamFileSize, 0), FileKind::Ham, {}},
        {"game tables", Header("HAM!", 4, 3, 4, 8), FileKind::GameTables, {}},
        {"level robots", Header("HMX!", 4, 1, 4, 8), FileKind::Hxm, {}},
        {"extra robots", Header("MAHX", 4, 1, 4, 8), FileKind::ExtraHam, {}},
        {"table file without a version", test::ToBytes("HAM!"), FileKind::Unknown, {}},
        {"table file of the hoard's size", Header("HAM!", 4, 3, 4, HamFileSize), FileKind::GameTables, {}},
        {"song", test::ToBytes("MThd"), FileKind::Midi, {}},
        {"nothing known", test::ToBytes("hello"), FileKind::Unknown, {}},
    };
    for (const auto& c : cases) {
        const auto path = dir.File("case.bin");
        test::WriteBytes(path, c.Content);
        RecordingMessages rec;
        ScopedMessages guard(rec);
        EXPECT_EQ(RecogniseFile(path), c.Kind) << c.Name;
        EXPECT_EQ(rec.Texts(), c.Messages) << c.Name;
    }
    // Neither a missing file nor a folder throws; both are simply Unknown.
    EXPECT_EQ(RecogniseFile(dir.File("missing")), FileKind::Unknown);
    EXPECT_EQ(RecogniseFile(dir.Path()), FileKind::Unknown);
}

TEST(Recognisers, MissingFilesAndDirectoriesAreRefusedSilently)
{
    test::TempDir dir;
    RecordingMessages rec;
    ScopedMessages guard(rec);
    // An existing but empty pig reports fSize, whereas a path that is no regular file must report
    // nothing. The recorder is shared by all the calls, so the single check after the loop covers
    // every recogniser.
    for (auto* r : {IsHogFile, IsPigFile, IsPogFile, IsSndFile, IsZevFile, IsHamFile}) {
        EXPECT_FALSE(r(dir.File("missing")));
        EXPECT_FALSE(r(dir.Path()));
        // 255 characters is the usual longest file name, so this asks for a missing file right at
        // that limit.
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
    // This has to come before the next call, which does report. It also shows that IsHogFile
    // refused the pig file without a message.
    EXPECT_TRUE(rec.Items.empty());
    EXPECT_FALSE(IsPigFile(test::RealDataFile("D2DEMO.HOG")));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"IsPigFile: fSig"});
}
