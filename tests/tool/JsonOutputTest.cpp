// --json output: one document python's json module reads, holding the facts the text output shows.
// Each case has a few lines of Python that print the text output again from the document alone.
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using zev::test::RunProgram;

namespace {

const char* const Python = "/usr/bin/python3";

// Makes a HOG in memory: the signature, then for each entry the name in 13 bytes, the size in 4
// bytes with the lowest first, and the data. The resize pads a short name with zeros and would cut
// one longer than 13 bytes.
std::string HogOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string hog = "DHF";
    for (const auto& [name, data] : entries) {
        std::string field = name;
        field.resize(13, '\0');
        const auto n = static_cast<std::uint32_t>(data.size());
        hog += field;
        // For the two bytes of "yz" this appends 02 00 00 00.
        for (int k = 0; k < 4; ++k)
            hog += static_cast<char>((n >> (8 * k)) & 0xFF);
        hog += data;
    }
    return hog;
}

class JsonOutput : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests may use
    // Python and the sample files without asking again.
    void SetUp() override
    {
        if (!std::filesystem::exists(Python))
            GTEST_SKIP() << Python << " not found; the JSON documents cannot be read back";
        ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sample", Dir.Path()}).Status, 0);
    }
    // Runs the command with and without --json; the Python lines must print the text output again.
    void Check(std::vector<std::string> args, const std::string& code)
    {
        // The arguments are a copy, so they can be extended here. With the program in front,
        // args[1] and args[2] are the first words of the command, used to name it in failures.
        args.insert(args.begin(), ZEV_TOOL_PATH);
        auto text = RunProgram(args, Dir.Path());
        // A failed ASSERT leaves only this helper and not the test that called it, so a loop over
        // several commands goes on with the next one.
        ASSERT_EQ(text.Status, 0) << text.Err;
        args.push_back("--json");
        auto json = RunProgram(args, Dir.Path());
        ASSERT_EQ(json.Status, 0) << json.Err;
        // Python's json.tool fails on anything that is not a single valid document, so broken
        // syntax is told apart from a wrong value in it.
        auto tool = RunProgram({Python, "-m", "json.tool"}, Dir.Path(), json.Out);
        EXPECT_EQ(tool.Status, 0) << args[1] << ": " << tool.Err << json.Out;
        // The lines passed in find the document already loaded as d. They get nothing of the text
        // output, so a fact missing from the JSON cannot be printed.
        auto back = RunProgram({Python, "-c", "import json, sys\nd = json.load(sys.stdin)\n" + code}, Dir.Path(), json.Out);
        EXPECT_EQ(back.Status, 0) << back.Err;
        // Compared byte for byte, column widths and the last line end included, so a change to the
        // text layout needs the same change in the Python lines.
        EXPECT_EQ(back.Out, text.Out) << args[1] << ' ' << args[2] << '\n' << json.Out;
    }
    zev::test::TempDir Dir;
};

// Only defines functions and prints nothing, so each case can print its own heading first. The
// flags come out as four places, with a dash for one that is not set, such as T-C-. The second
// argument of row puts another column after the index.
const char* const BitmapRow =
    "def size(b): return '%d x %d' % (b['width'], b['height'])\n"
    "def flags(b): return ''.join(c if b[k] else '-' for c, k in "
    "(('T', 'transparent'), ('S', 'see_through'), ('C', 'compressed'), ('W', 'wide_table')))\n"
    "def row(b, pre=''): return '%5d  %s%-8s  %3d  %-11s  0x%02X %s  %d' % (b['index'], pre, b['name'], b['frame'], "
    "size(b), b['type1'], flags(b), b['offset'])\n";

// Unlike BitmapRow this prints the table at once, from d['sounds'], and leaves the summary line to
// the case. A length or offset that is null in the document is shown as a dash.
const char* const SoundRow =
    "def f(v): return '-' if v is None else str(v)\n"
    "print('%3s  %-8s  %9s %9s  %9s %9s' % ('#', 'name', 'len11', 'offset11', 'len22', 'offset22'))\n"
    "for s in d['sounds']: print('%3d  %-8s  %9s %9s  %9s %9s' % (s['index'], s['name'], f(s['length11']), "
    "f(s['offset11']), f(s['length22']), f(s['offset22'])))\n";

} // namespace

TEST_F(JsonOutput, ListsSayWhatTheTextSays)
{
    // Prints a heading with the number of items, then each item indented by two spaces. It ends in
    // a line break because more code is joined to it.
    const std::string list = "def lst(t, k):\n print('%s: %d' % (t, len(d[k])))\n for s in d[k]: print('  ' + s)\n";
    // The file names are relative, as Check runs the tool inside the sample folder.
    const struct {
        std::vector<std::string> Args;
        std::string Code;
    } cases[] = {
        {{"check", "descent2.hog", "groupa.pig", "descent2.s11", "sample.zev", "hoard.ham", "sample.msn"},
         "for f in d['files']: print('%s: %s' % (f['path'], f['kind']))"},
        {{"hog", "list", "descent2.hog"}, "for e in d['entries']: print('%s\\t%d\\t%d' % (e['name'], e['size'], e['offset']))"},
        {{"pig", "list", "groupa.pig"},
         std::string(BitmapRow) + "print('index  name      frame  size         type1       offset')\n"
                                  "for b in d['bitmaps']: print(row(b))\n"
                                  "print('%d bitmaps, data start %d' % (len(d['bitmaps']), d['data_start']))"},
        {{"ham", "list", "hoard.ham"},
         std::string(BitmapRow) + "print('index  name      frame  size         type1       offset')\n"
                                  "for b in d['bitmaps']: print(row(b))\n"
                                  "print('index  name      samples  offset')\n"
                                  "for s in d['sounds']: print('%5d  %-8s  %7d  %d' % (s['index'], s['name'], s['samples'], s['offset']))\n"
                                  "print('%d bitmaps, %d sounds' % (len(d['bitmaps']), len(d['sounds'])))"},
        {{"sound", "list", "descent2.s22"},
         std::string(SoundRow) + "print('%d sounds at 11025 Hz, %d sounds at 22050 Hz' % (d['count11'], d['count22']))"},
        {{"patch", "list", "sample.zev"}, std::string(SoundRow) + "print('%d sound pairs' % len(d['sounds']))"},
        {{"music", "info", "descent2.hog:descent.hmp"},
         "print('name: ' + d['name'])\nprint('kind: ' + d['kind'])\nprint('tracks: %d' % d['tracks'])\n"
         "print('division: 120 (HMP ticks of 1/120 second)')\nprint('tempo records: %d' % d['tempo_records'])\n"
         "print('length: %d s' % d['length_seconds'])"},
        {{"msn", "show", "sample.msn", "--hog", "sample.hog"},
         list + "print('file: ' + d['file'])\nprint('kind: ' + d['kind'])\nprint('name: ' + d['name'])\n"
                "print('name key: ' + d['name_key'])\nprint('type: ' + d['type'])\n"
                "print('num_levels as read: %d' % d['num_levels_as_read'])\nlst('levels', 'levels')\n"
                "print('num_secrets: %d' % d['num_secrets'])\nlst('secret lines', 'secret_lines')\n"
                "lst('key lines', 'key_lines')\nlst('comments', 'comments')\nprint('modified: ' + ('yes' if d['modified'] else 'no'))"},
    };
    for (const auto& c : cases)
        Check(c.Args, c.Code);
}

TEST_F(JsonOutput, MissionCheckGivesEachFindingAndTheCounts)
{
    // The sample mission as it is, then with a level line the game never plays.
    for (const bool broken : {false, true}) {
        // The added line stays in the file, so the pass with the unchanged mission has to come
        // first.
        if (broken) {
            // The stream closes at the end of this block, which writes the line to disk before the
            // tool reads the file.
            std::ofstream msn(Dir.File("sample.msn"), std::ios::app);
            msn << "level03.rdl\n";
        }
        auto text = RunProgram({ZEV_TOOL_PATH, "mission", "check", "sample.msn", "--game", "."}, Dir.Path());
        auto json = RunProgram({ZEV_TOOL_PATH, "mission", "check", "sample.msn", "--game", ".", "--json"}, Dir.Path());
        // The status itself is not fixed, because the findings may decide it; asking for JSON must
        // simply not change it. For that reason this test cannot use Check, which requires 0.
        EXPECT_EQ(json.Status, text.Status) << json.Err;
        // The first word of each finding's line, and the summary.
        auto back = RunProgram({Python, "-c",
                                "import json, sys\nd = json.load(sys.stdin)\n"
                                "for f in d['findings']: print(f['severity'])\n"
                                "def n(k, w): return '%d %s%s' % (d[k], w, '' if d[k] == 1 else 's')\n"
                                "print(', '.join((n('errors', 'error'), n('warnings', 'warning'), n('notes', 'note'))))"},
                               Dir.Path(), json.Out);
        ASSERT_EQ(back.Status, 0) << back.Err << json.Out;
        std::string expected;
        std::istringstream lines(text.Out);
        std::vector<std::string> all;
        for (std::string line; std::getline(lines, line);)
            all.push_back(line);
        // The code below takes the last line as the summary, so there must be at least one.
        ASSERT_FALSE(all.empty());
        // Stops before the last line. Each finding's line is cut at its first space, which leaves
        // the severity, the same word the Python lines print for it.
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            expected += all[i].substr(0, all[i].find(' ')) + '\n';
        // The summary is compared whole, so the Python lines also have to form the plural as the
        // tool does: "1 error" but "0 errors".
        expected += all.back() + '\n';
        EXPECT_EQ(back.Out, expected) << text.Out << json.Out;
        // Makes sure the added level really caused a finding; otherwise two empty lists would
        // agree and prove nothing.
        if (broken) {
            EXPECT_NE(text.Out.find("warning"), std::string::npos) << text.Out;
        }
    }
}

TEST_F(JsonOutput, PogListGivesWhatEachBitmapReplaces)
{
    // Only the one bitmap named at the end is exported, which gives a PNG that surely suits the
    // PIG.
    ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "pig", "export", "groupa.pig", "x", "--format", "png", "rbot012"}, Dir.Path())
                  .Status,
              0);
    // The build goes by the picture's file name, so the new name makes it a replacement for LASER
    // instead of for the bitmap it was taken from.
    std::filesystem::rename(Dir.File("x/rbot012.png"), Dir.File("x/LASER.png"));
    ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "pog", "build", "mine.pog", "--pig", "groupa.pig", "x/LASER.png"}, Dir.Path())
                  .Status,
              0);
    // The PIG has to be given for the text and the JSON alike. The index of the replaced bitmap
    // goes into the additional column of row, 8 wide and followed by two spaces.
    Check({"pog", "list", "mine.pog", "--pig", "groupa.pig"},
          std::string(BitmapRow) + "print('index  replaces  name      frame  size         type1       offset')\n"
                                   "for b in d['bitmaps']: print(row(b, '%8d  ' % b['replaces']))\n"
                                   "print('%d bitmaps, data start %d' % (len(d['bitmaps']), d['data_start']))");
}

// Names are strings of the document, not text escaped for a terminal: a control character is a
// JSON escape, a byte of the DOS code page its Latin-1 character.
TEST_F(JsonOutput, NamesAreJsonStrings)
{
    // The two names hold what JSON has to treat with care: a byte above 0x7F, a quote, a backslash
    // and a control character.
    zev::test::WriteBytes(Dir.File("odd.hog"), zev::test::ToBytes(HogOf({{"caf\xe9.txt", "x"}, {"a\"b\\c\x1b.txt", "yz"}})));
    auto text = RunProgram({ZEV_TOOL_PATH, "hog", "list", "odd.hog"}, Dir.Path());
    ASSERT_EQ(text.Status, 0) << text.Err;
    // The text output escapes only the control character and passes the byte 0xE9 on as it is. The
    // second offset is 20 + 1 byte of data + 17 bytes of header = 38.
    EXPECT_EQ(text.Out, "caf\xe9.txt\t1\t20\na\"b\\c\\x1b.txt\t2\t38\n");
    auto json = RunProgram({ZEV_TOOL_PATH, "hog", "list", "odd.hog", "--json"}, Dir.Path());
    ASSERT_EQ(json.Status, 0) << json.Err;
    // ascii() keeps Python's output to plain ASCII, so the result does not depend on the encoding
    // of its standard output.
    auto names = RunProgram({Python, "-c",
                             "import json, sys\nfor e in json.load(sys.stdin)['entries']: print(ascii(e['name']))"},
                            Dir.Path(), json.Out);
    // The escapes here are Python's way of showing the parsed names: each name holds a real ESC
    // character and a single backslash, not the spelled out text of the list above.
    EXPECT_EQ(names.Out, "'caf\\xe9.txt'\n'a\"b\\\\c\\x1b.txt'\n") << json.Out;
}
