/*
 * Checks the text form of the descriptions in both directions: text is parsed to entries, entries
 * become a table, and a table is formatted back to text. The palette has a text form of its own,
 * and a folder of these files compiles to the same DescriptionData that the binary file holds.
 * Each direction is tested for what it accepts and for the message with which it refuses. The
 * round trips tie the two together, since whatever one side writes the other must read back
 * unchanged.
 */
#include "core/shell/DescriptionText.h"

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"

namespace zev {
namespace {

// Comment and blank lines take no record number, so the default is record 0, "rbot" 1, "door" 2
// and the bare "*" 3, while "key01" becomes record 9. A bare "*" is an empty prefix. Group and
// description may be empty, but both tabs must be there.
const char* const ImagesText =
    "# a comment\n"
    "(default)\t?\tUnknown bitmap\n"
    "rbot*\tR\tRobot texture\n"
    "\n"
    "door*\tT\tDoor\n"
    "*\tE\tEverything else\n"
    "p4*\t\t\n"
    "p5*\tI\t\r\n" // a file saved with CR LF still reads
    "p6*\tI\tx\n"
    "p7*\tI\tx\n"
    "p8*\tI\tx\n"
    "key01\tI\tBlue key\n";

TEST(DescriptionTextTest, ParsesDefaultPrefixesAndWholeNames)
{
    const auto e = ParseDescText(ImagesText, "images.txt", DescriptionKind::Images);
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0], (DescriptionEntry{"", "?", "Unknown bitmap"}));
    EXPECT_EQ(e[1], (DescriptionEntry{"rbot", "R", "Robot texture"}));
    EXPECT_EQ(e[3], (DescriptionEntry{"", "E", "Everything else"}));
    EXPECT_EQ(e[4], (DescriptionEntry{"p4", "", ""}));
    EXPECT_EQ(e[5], (DescriptionEntry{"p5", "I", ""}));
    EXPECT_EQ(e[9], (DescriptionEntry{"key01", "I", "Blue key"}));

    // The text of a table parses back to the same records.
    const DescriptionTable t = DescriptionTable::FromEntries(DescRecordSize, e, "images.txt");
    // The entries are compared, not the text, because the comment, the blank line and the CR are
    // not kept in the table.
    EXPECT_EQ(ParseDescText(FormatDescText(t, DescriptionKind::Images), "again", DescriptionKind::Images), e);
    // 45 characters cover the first line (27 with its line break) and 18 of the second, enough to
    // show that the comment is gone and that the default's name and the "*" are put back.
    EXPECT_EQ(FormatDescText(t, DescriptionKind::Images).substr(0, 45), "(default)\t?\tUnknown bitmap\nrbot*\tR\tRobot text");
}

TEST(DescriptionTextTest, MalformedLinesAreReportedWithFileAndLine)
{
    const std::string prefixes = "(default)\t?\tx\na*\tI\tx\nb*\tI\tx\nc*\tI\tx\nd*\tI\tx\ne*\tI\tx\nf*\tI\tx\ng*\tI\tx\nh*\tI\tx\n";
    const struct {
        DescriptionKind Kind;
        std::string Text;
        const char* Message;
    } cases[] = {
        {DescriptionKind::Sounds, "(default)\t?\n", "s.txt line 1: expected a name, a group letter and a description separated by two tabs"},
        {DescriptionKind::Sounds, "(default)\t?\tx\ta\n", "s.txt line 1: expected a name"},
        {DescriptionKind::Sounds, "(default)\t?\tx\nlaser\tI\tx\n", "s.txt line 2: the group \"I\" is not one of the letters WEVFD?"},
        {DescriptionKind::Sounds, "(default)\t?\tx\nlaser\tWW\tx\n", "s.txt line 2: the group \"WW\""},
        {DescriptionKind::Sounds, "(default)\t?\tx\nlaser0001\tW\tx\n", "s.txt line 2: the name \"laser0001\" is longer than 8 characters"},
        {DescriptionKind::Music, "(default)\t?\tx\ngame01.hmp\tL\tx\n#\ngame01.hmp\tL\ty\n",
         "s.txt line 4: \"game01.hmp\" is listed twice (first on line 2)"},
        {DescriptionKind::Music, "(default)\t?\tx\nsong\tL\t" + std::string(36, 'x') + "\n",
         "s.txt line 2: the description is 36 characters long; at most 35 fit"},
        {DescriptionKind::Sounds, "# nothing\n", "s.txt: no records"},
        {DescriptionKind::Images, "(default)\t?\tx\na*\tI\tx\nb\tI\tx\n", "s.txt line 3: records 1 to 8 are the name prefixes; \"b\" needs a \"*\""},
        {DescriptionKind::Images, prefixes + "key*\tI\tx\n", "s.txt line 10: \"key*\" is marked as a prefix, but only records 1 to 8"},
        {DescriptionKind::Images, "(default)\t?\tx\na*\tI\tx\n", "s.txt: the eight prefix records after the default are missing"},
        {DescriptionKind::Images, prefixes + "key01\tV\tx\n", "s.txt line 10: the group \"V\" is not one of the letters IWCFTREH?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            ParseDescText(c.Text, "s.txt", c.Kind);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            // Position 0 means that the message starts with the file name and line, not merely
            // that it contains them.
            EXPECT_EQ(std::string(e.what()).find(c.Message), 0u) << e.what();
        }
    }
    // A name may repeat among the prefixes and again as a whole name: each is reachable.
    EXPECT_NO_THROW(ParseDescText(prefixes + "a\tI\tx\n", "s.txt", DescriptionKind::Images));
}

TEST(DescriptionTextTest, RecordsTheTextCannotCarryAreRefusedNotChanged)
{
    // Written out as they are, these would read back as something else: "#abc" as a comment, a tab
    // as one more field, a line break as another line, a CR at the end as part of the line ending,
    // and "(default)" as the empty name.
    const struct {
        DescriptionEntry Entry;
        std::int32_t Record;
        const char* Message;
    } cases[] = {
        {{"#abc", "F", "x"}, 1, "sounds.txt: record 1 (\"#abc\") has a name starting with \"#\""},
        {{"abc", "F", "two\tparts"}, 1, "sounds.txt: record 1 (\"abc\") holds a tab or line break"},
        {{"abc", "F", "line\nbreak"}, 1, "holds a tab or line break"},
        {{"abc", "F", "ends in CR\r"}, 1, "holds a tab or line break"},
        {{"(default)", "?", "x"}, 0, "sounds.txt: record 0 (\"(default)\") has the name \"(default)\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        std::vector<DescriptionEntry> entries{{"", "?", "Unknown"}};
        // A record 0 case replaces the default itself; the others follow it as record 1.
        if (c.Record == 0)
            entries[0] = c.Entry;
        else
            entries.push_back(c.Entry);
        // The song record size is used although the text is written as sounds: "(default)" has
        // nine characters, which fit the 12 of a song name but not the 8 of a sound name.
        const DescriptionTable t = DescriptionTable::FromEntries(MusicDescRecordSize, entries, "t");
        try {
            FormatDescText(t, DescriptionKind::Sounds);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

TEST(DescriptionTextTest, PaletteTextIsCheckedColourByColour)
{
    const std::string good = FormatPaletteText(FallbackPalette());
    EXPECT_EQ(ParsePaletteText(good, "palette.txt"), FallbackPalette());
    // Each line holds the colour's number and then its three components, separated by tabs.
    EXPECT_EQ(good.substr(0, 8), "0\t0\t0\t0\n");

    auto replaceLine = [&](std::size_t line, const std::string& text) {
        std::string s = good;
        std::size_t start = 0;
        for (std::size_t i = 0; i < line; ++i)
            start = s.find('\n', start) + 1;
        s.replace(start, s.find('\n', start) - start, text);
        return s;
    };
    // Most replacements use spaces where the formatter writes tabs, and are still refused only for
    // their numbers. The number in front is checked against the line's place, so a colour cannot
    // be skipped or moved.
    const struct {
        std::string Text;
        const char* Message;
    } cases[] = {
        {replaceLine(3, "3 1 2 64"), "palette.txt line 4: the value 64 is not a 6-bit value (0 to 63)"},
        {replaceLine(3, "3 1 2"), "palette.txt line 4: expected four numbers"},
        {replaceLine(3, "3 1 2 3 4"), "palette.txt line 4: expected four numbers"},
        {replaceLine(3, "4 1 2 3"), "palette.txt line 4: colour 4 where colour 3 belongs"},
        {good.substr(0, good.size() - 12), "palette.txt: 255 colours; the palette needs 256"},
        {good + "256 0 0 0\n", "palette.txt line 257: more than 256 colours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            ParsePaletteText(c.Text, "palette.txt");
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()).find(c.Message), 0u) << e.what();
        }
    }
}

// The shipped text: it compiles, its palette is our fallback palette, and writing it out as text
// and compiling that again gives the same file.
TEST(DescriptionTextTest, ShippedTablesCompileAndRoundTrip)
{
    const DescriptionData data = CompileDescriptionText(ZEV_DESCRIPTION_DIR);
    EXPECT_EQ(data.Palette, FallbackPalette());
    EXPECT_GE(data.Images.Count(), ImagePrefixRecords);
    EXPECT_EQ(data.Images.Group(0), "?");
    EXPECT_EQ(data.Sounds.Group(0), "?");
    EXPECT_EQ(data.Music.Group(0), "?");
    for (std::int32_t i = 1; i <= ImagePrefixRecords; ++i)
        EXPECT_FALSE(data.Images.Name(i).empty()) << "an empty prefix would take every unlisted bitmap";

    test::TempDir dir;
    WriteDescriptionText(data, dir.Path());
    // Comparing the serialised bytes covers all three tables and the palette at once.
    EXPECT_EQ(SerialiseDescriptionData(CompileDescriptionText(dir.Path())), SerialiseDescriptionData(data));

    // Apart from comments the shipped files are already in the form the dump writes.
    for (DescriptionKind kind : {DescriptionKind::Images, DescriptionKind::Sounds, DescriptionKind::Music}) {
        SCOPED_TRACE(DescTextFileName(kind));
        const auto shipped = test::ReadBytes(JoinPath(ZEV_DESCRIPTION_DIR, DescTextFileName(kind)));
        std::string records;
        std::string text(shipped.begin(), shipped.end());
        std::size_t pos = 0;
        while (pos < text.size()) {
            // If the last line has no line break, end is npos: substr then takes the rest of the
            // text and pos moves to the end, which stops the loop.
            const std::size_t end = text.find('\n', pos);
            const std::string line = text.substr(pos, end - pos);
            pos = end == std::string::npos ? text.size() : end + 1;
            if (!line.empty() && line[0] != '#')
                records += line + '\n';
        }
        const auto dumped = test::ReadBytes(JoinPath(dir.Path(), DescTextFileName(kind)));
        // Compared byte for byte, so a shipped file that differs from the dump in spacing or
        // record order fails here even though it compiles to the same tables.
        EXPECT_EQ(std::string(dumped.begin(), dumped.end()), records);
    }
}

TEST(DescriptionTextTest, MissingFilesAreNamed)
{
    test::TempDir dir;
    try {
        // The folder holds none of the text files, and the error has to name the one that could
        // not be read.
        CompileDescriptionText(dir.Path());
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("images.txt"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace zev
