/*
 * Runs the game tables window against the Descent II demo's tables, first alone and then as the
 * dialog that the main window or a HOG document opens. The first fixture owns the tables and reads
 * them directly after each edit, so a check does not rest on what the window displays. The
 * main-window tests drive the modal dialog from a callback, then look at what outlives it: the
 * undo history, the status line and the files saved. HOG documents are built in memory by a small
 * writer, saved, and read back entry by entry. The tests that need the demo files skip when these
 * are absent.
 */
#include "editor/tables/GameTablesWindow.h"

#include "common/TestSupport.h"
#include "core/base/FileIo.h"
#include "core/tables/TableChecks.h"
#include "core/tables/TableText.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogDocument.h"
#include "core/tables/TableFixtures.h"
#include "editor/documents/HogDocumentWindow.h"
#include "editor/platform/DocumentTestHost.h"
#include "editor/platform/ScriptedPrompts.h"
#include "editor/shell/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>

#include "editor/platform/ScreenFit.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include <filesystem>

namespace zev::editor {
namespace {

// The demo's first robot with a model of its own (the rows before it are empty in the demo).
constexpr std::size_t DemoRobot = 25;

// Holds everything the window refers to, so a test can compare the tables with what the window
// shows. LoadDemo comes first, then Open; Value and Child read the result.
class GameTablesWindowTest : public ::testing::Test {
protected:
    // The skip and the fatal assertion below leave only this helper, not the test that called it.
    // Loaded becomes true on the last line alone, so a test that needs the data must look at it
    // and return by itself.
    void LoadDemo()
    {
        const std::string ham = zev::test::RealDataFile("D2DEMO.HAM");
        const std::string pig = zev::test::RealDataFile("D2DEMO.PIG");
        if (ham.empty() || pig.empty())
            GTEST_SKIP() << "D2DEMO.HAM or D2DEMO.PIG not among the real data; test skipped";
        Tables = LoadTableFile(ham);
        ASSERT_TRUE(LoadMainPig(Pig, pig));
        Loaded = true;
    }
    // Builds the window over the fixture's own tables and PIG. It must come before the first use
    // of Child, which goes through the Window pointer.
    GameTablesWindow& Open()
    {
        GameTablesSetup setup;
        setup.Pig = &Pig;
        // Counts the edits the window reports. The callback captures the fixture, so the window
        // must not outlive it.
        setup.Changed = [this] { ++Changes; };
        Window = std::make_unique<GameTablesWindow>(Host, Tables, std::move(setup));
        return *Window;
    }
    // Reads the stored number from the fixture's tables, bypassing the window's text. Neither
    // lookup is checked, so the table and field must exist and the row must be in range.
    std::int64_t Value(std::string_view table, std::size_t row, std::string_view field) const
    {
        const GameTable& t = *Tables.Find(table);
        return GetValue(*t.Schema->Find(field), t.Rows[row]);
    }
    template <class W>
    W* Child(const char* name) const
    {
        // Finds a widget by its object name and type, which ties the tests to the names set in the
        // window. The result is null when either does not match.
        return Window->findChild<W*>(QString::fromLatin1(name));
    }

    ScriptedPrompts Prompts;
    // Takes a reference to Prompts, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    ScopedPrompts Guard{Prompts};
    test::TestHost Host;
    TableFile Tables;
    MainPig Pig;
    bool Loaded = false;
    int Changes = 0;
    // Declared last so that it is destroyed first, while the host, the tables, the PIG and the
    // counter it was given still exist.
    std::unique_ptr<GameTablesWindow> Window;
};

TEST_F(GameTablesWindowTest, OnAScreenOfEightHundredBySixHundredItOpensNoLargerThanIt)
{
    LoadDemo();
    // The limit has to be in place before the window is built, since the size is settled as it
    // opens. Loaded is not looked at here: without the demo files the same check runs on empty
    // tables.
    SetScreenSizeLimit(QSize(800, 600));
    Open();
    // Lifted as soon as the window exists, so that the limit does not reach the windows of later
    // tests in this process.
    SetScreenSizeLimit({});
    EXPECT_LE(Window->width(), 800);
    EXPECT_LE(Window->height(), 600);
}

TEST_F(GameTablesWindowTest, DemoRobotsListedWithTheirPictures)
{
    ZEV_REQUIRE_REALDATA();
    LoadDemo();
    if (!Loaded)
        return;
    GameTablesWindow& w = Open();
    auto* tables = Child<QListWidget>("tableList");
    ASSERT_NE(tables, nullptr);
    // An entry gives the table's name and its number of rows. The position in the list is checked
    // too: robots is the sixth table, at index 5.
    EXPECT_EQ(tables->item(5)->text(), QStringLiteral("robots (56)"));
    ASSERT_TRUE(w.ShowRow("robots", DemoRobot));
    EXPECT_EQ(Child<QListWidget>("rowList")->count(), 56);
    // A robot's pictures are its model's textures, through the object bitmap pointers.
    ASSERT_FALSE(w.PictureBitmaps().empty());
    auto* pictures = Child<QListWidget>("pictureList");
    // The list must hold one picture for each bitmap number the window reports, whatever that
    // count is for this robot.
    ASSERT_EQ(pictures->count(), static_cast<int>(w.PictureBitmaps().size()));
    EXPECT_FALSE(pictures->item(0)->icon().isNull());
    EXPECT_FALSE(Child<QLabel>("clipView")->pixmap().isNull());

    // The first wall texture shows its bitmap; a clip with frames is animated.
    ASSERT_TRUE(w.ShowRow("textures", 0));
    // Row 0 of the demo's textures refers to the single bitmap 981, and the row list must name
    // that bitmap, rock021, rather than show the bare row number.
    EXPECT_EQ(w.PictureBitmaps(), (std::vector<std::int64_t>{981}));
    EXPECT_TRUE(Child<QListWidget>("rowList")->item(0)->text().contains(QStringLiteral("rock021")));
    const GameTable& vclips = *Tables.Find("vclips");
    std::size_t clip = 0;
    // Looks for the first clip of two or more frames, because a single frame would not show that
    // the window animates. The assertion after the loop catches the case where no clip qualifies,
    // before the index is used.
    while (clip < vclips.Rows.size() && Value("vclips", clip, "num_frames") < 2)
        ++clip;
    ASSERT_LT(clip, vclips.Rows.size());
    ASSERT_TRUE(w.ShowRow("vclips", clip));
    EXPECT_EQ(w.PictureBitmaps().size(), static_cast<std::size_t>(Value("vclips", clip, "num_frames")));
    // The timer drives the frames, so an active timer is taken as the sign that the clip is
    // playing.
    EXPECT_TRUE(Child<QTimer>("frameTimer")->isActive());
}

TEST_F(GameTablesWindowTest, FieldsChangeWithinTheirRangesAndRefuseTheRest)
{
    ZEV_REQUIRE_REALDATA();
    LoadDemo();
    if (!Loaded)
        return;
    GameTablesWindow& w = Open();
    ASSERT_TRUE(w.ShowRow("robots", DemoRobot));
    // Kept from before any edit, to prove later that the refused texts left the field alone.
    const std::int64_t guns = Value("robots", DemoRobot, "n_guns");

    EXPECT_TRUE(w.SetValueText("strength", 0, QStringLiteral("123.5")));
    // The field is fixed point with 16 fraction bits: 123 * 65536 is 8060928, and the half adds
    // 32768, which makes 8093696. One half is exact in this form, so the text reads back
    // unchanged.
    EXPECT_EQ(Value("robots", DemoRobot, "strength"), 123 * 65536 + 32768);
    EXPECT_EQ(w.ValueText("strength"), QStringLiteral("123.5"));
    // One accepted edit gives one notification. The same count is checked again after the
    // refusals, which must not notify.
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Prompts.Shown().empty());

    // An edit that must fail: the field, the text typed into it and a part of the warning that
    // must appear.
    struct Refused {
        const char* Field;
        const char* Text;
        const char* Says;
    };
    // Each row is refused for another reason. 9 guns fit the stored byte but pass the limit of 8,
    // while 300 does not fit the byte at all; 200 is no row of the weapons table; "many" is no
    // number.
    for (const Refused& r : {Refused{"n_guns", "9", "is outside the allowed 0 … 8"},
                             Refused{"weapon_type", "200", "(weapons)"},
                             Refused{"n_guns", "300", "does not fit the field (0 … 255)"},
                             Refused{"strength", "many", "is not a number"}}) {
        // The warning is announced before the edit that raises it. Its wording is left open here
        // and compared below, because the cases share only its kind.
        Prompts.ExpectMessage(MessageKind::Warning, std::nullopt);
        EXPECT_FALSE(w.SetValueText(r.Field, 0, QString::fromLatin1(r.Text))) << r.Field << ' ' << r.Text;
        ASSERT_FALSE(Prompts.Shown().empty());
        // The expected texts hold an ellipsis character outside Latin-1, so they are decoded as
        // UTF-8, unlike the plain field texts above.
        EXPECT_TRUE(Prompts.Shown().back().Text.contains(QString::fromUtf8(r.Says))) << Prompts.Shown().back().Text.toStdString();
        // The window also keeps the finding in a label, which must name the table, the row and the
        // field, and not only the reason.
        EXPECT_TRUE(Child<QLabel>("findingLabel")->text().contains(QStringLiteral("robots row 25 field ")));
    }
    // After four refusals the gun count is the one from the start and strength is still the
    // accepted 123.5, so no refused text was stored even in part.
    EXPECT_EQ(Value("robots", DemoRobot, "n_guns"), guns);
    EXPECT_EQ(Value("robots", DemoRobot, "strength"), 123 * 65536 + 32768);
    EXPECT_EQ(w.ValueText("n_guns"), QString::number(guns));
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Prompts.AllMet());
}

// Uses the main window fixture as it is; the separate name only groups these tests.
class GameTablesMain : public test::MainWindowTest {};

TEST_F(GameTablesMain, AChangedValueIsAStepOfTheMainHamsHistory)
{
    ZEV_REQUIRE_REALDATA();
    const std::string demoHam = zev::test::RealDataFile("D2DEMO.HAM");
    if (demoHam.empty() || !CopyDemoFiles(GameDir()))
        GTEST_SKIP() << "demo files not among the real data; test skipped";
    // The HAM is put beside the game's HOG, and the settings name only the HOG. The tables
    // therefore have to be found from the HOG's place.
    std::filesystem::copy_file(demoHam, Game("d2demo.ham"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    // The raw number from the main window's own tables, taken before the dialog can change them;
    // both undo checks compare with it.
    const std::int64_t before = GetValue(schemas::Robots(), Form->Files().Tables->Find("robots")->Rows[DemoRobot], "strength");
    // The command opens a modal dialog and does not return until it closes. The second callback
    // runs while it is open and has to end by closing it.
    test::WithModal([&] { Command("gameTables")->trigger(); },
                    [&](QDialog& d) {
                        auto* w = qobject_cast<GameTablesWindow*>(&d);
                        ASSERT_NE(w, nullptr);
                        ASSERT_TRUE(w->ShowRow("robots", DemoRobot));
                        ASSERT_TRUE(w->SetValueText("strength", 0, QStringLiteral("250")));
                        // The same stack object is compared, not equal contents. That is what lets
                        // the main window undo the edit after the dialog has gone.
                        ASSERT_EQ(w->History(), Form->MainHistory('T'));
                        EXPECT_EQ(w->History()->undoText(), QStringLiteral("Change robots row 25 strength"));
                        // The unsaved mark follows the history: set by the edit, cleared by the
                        // undo, and set again by the redo below.
                        EXPECT_TRUE(Form->TablesChanged());
                        auto* undo = d.findChild<QAction*>(QStringLiteral("undoItem"));
                        auto* redo = d.findChild<QAction*>(QStringLiteral("redoItem"));
                        ASSERT_NE(undo, nullptr);
                        ASSERT_NE(redo, nullptr);
                        // Undo must have the platform's standard key, while redo may have several
                        // keys as long as Ctrl+Y is among them.
                        EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
                        EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
                        // Shown another row, undo brings back the changed one with its old value.
                        ASSERT_TRUE(w->ShowRow("robots", 0));
                        undo->trigger();
                        EXPECT_EQ(w->ValueText("strength"), FieldValueText(*schemas::Robots().Find("strength"), before));
                        EXPECT_FALSE(Form->TablesChanged());
                        redo->trigger();
                        EXPECT_EQ(w->ValueText("strength"), QStringLiteral("250"));
                        EXPECT_TRUE(Form->TablesChanged());
                        test::Click(d, "closeButton");
                    });
    // The edit outlives the dialog: 250 * 65536 is still in the main tables after it has closed.
    EXPECT_EQ(GetValue(schemas::Robots(), Form->Files().Tables->Find("robots")->Rows[DemoRobot], "strength"), 250 * 65536);
    // Undone this time from the main window's side of the shared history, with no dialog open.
    Form->MainHistory('T')->undo();
    EXPECT_EQ(GetValue(schemas::Robots(), Form->Files().Tables->Find("robots")->Rows[DemoRobot], "strength"), before);
    EXPECT_FALSE(Form->TablesChanged());
}

TEST_F(GameTablesMain, StrengthChangedAndSavedAsANewMainHam)
{
    ZEV_REQUIRE_REALDATA();
    const std::string demoHam = zev::test::RealDataFile("D2DEMO.HAM");
    if (demoHam.empty() || !CopyDemoFiles(GameDir()))
        GTEST_SKIP() << "demo files not among the real data; test skipped";
    std::filesystem::copy_file(demoHam, Game("d2demo.ham"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    // The status line names the file in use and its version, and is compared again after saving to
    // see that it follows the new path.
    EXPECT_EQ(Status("hamStatus").toStdString(), "Main HAM file: " + Game("d2demo.ham") + " (version 2)");
    ASSERT_TRUE(Enabled("gameTables"));
    // The file is saved under the same name in a folder of its own, so the HAM that was loaded
    // stays in place. The folder must exist before the save.
    std::filesystem::create_directories(Dir.File("out"));
    const std::string saved = Dir.File("out/d2demo.ham");
    test::WithModal([&] { Command("gameTables")->trigger(); },
                    [&](QDialog& d) {
                        auto* w = qobject_cast<GameTablesWindow*>(&d);
                        ASSERT_NE(w, nullptr);
                        EXPECT_EQ(d.windowTitle(), QStringLiteral("Game Tables - d2demo.ham"));
                        ASSERT_TRUE(w->ShowRow("robots", DemoRobot));
                        ASSERT_TRUE(w->SetValueText("strength", 0, QStringLiteral("250")));
                        // The answer to the file dialog has to be waiting before the button is
                        // clicked, because the click asks for it at once.
                        Prompts.ExpectSave(QStringLiteral("Save main HAM file"), QString::fromStdString(saved));
                        test::Click(d, "saveButton");
                        test::Click(d, "closeButton");
                    });
    EXPECT_TRUE(Prompts.AllMet());
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Saving under another path makes that file the main HAM file, and the next check shows that
    // nothing counts as unsaved any more.
    EXPECT_EQ(Status("hamStatus").toStdString(), "Main HAM file: " + saved + " (version 2)");
    EXPECT_FALSE(Form->TablesChanged());
    // Read from the disk again, so the checks below see what was written and not the tables still
    // in memory.
    const TableFile written = LoadTableFile(saved);
    EXPECT_EQ(GetValue(schemas::Robots(), written.Find("robots")->Rows[DemoRobot], "strength"), 250 * 65536);
    TableCheckContext c;
    c.PigBitmaps = static_cast<std::int64_t>(Form->Files().Pig.PigList.size()) + 1;
    EXPECT_FALSE(HasErrors(CheckTableFile(written, c)));
    const std::string text = TableFileToText(written);
    EXPECT_NE(text.find("\"strength\":250.0"), std::string::npos);
    // Everything else as it was.
    TableFile original = LoadTableFile(demoHam);
    // The same single change is made to the demo's own file and the result encoded. Comparing
    // whole files byte by byte then exposes a difference in any other row or field.
    SetValue(*schemas::Robots().Find("strength"), original.Find("robots")->Rows[DemoRobot], 250 * 65536);
    EXPECT_TRUE(EncodeTableFile(original) == ReadWholeFile(saved));
}

} // namespace
} // namespace zev::editor

namespace zev::editor {
namespace {

// A HOG file of the entries given: "DHF", then each name in 13 bytes, its size and its data.
zev::test::Bytes HogOf(const std::vector<std::pair<std::string, zev::test::Bytes>>& entries)
{
    // The entries follow the signature directly, with no count or directory, so their order in the
    // argument is their order in the file.
    zev::test::Bytes b = {'D', 'H', 'F'};
    for (const auto& [name, data] : entries) {
        std::string field = name;
        // Pads a short name with zero bytes and cuts a long one: "level01.rl2" has 11 characters
        // and gets two zeros. A name of 13 or more would be left without an ending zero.
        field.resize(13, '\0');
        b.insert(b.end(), field.begin(), field.end());
        // The size is written lowest byte first, whatever the machine's own order: 16 bytes of
        // data give 10 00 00 00 in hexadecimal.
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

// Adds HOG documents to the main window tests. A test starts the demo, opens a document, changes
// it through the dialog, saves it and reads the entry back from the disk.
class GameTablesDocuments : public test::MainWindowTest {
protected:
    // Returns false instead of skipping, because a skip in here would leave only this helper. The
    // caller does the skipping, before any document is opened.
    bool StartDemo()
    {
        const std::string demoHam = zev::test::RealDataFile("D2DEMO.HAM");
        if (demoHam.empty() || !CopyDemoFiles(GameDir()))
            return false;
        std::filesystem::copy_file(demoHam, Game("d2demo.ham"));
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        Start();
        return true;
    }
    // Returns the first HOG document window in the area, not the one for the path given, so it
    // suits tests that open a single document. The result is null when there is none.
    HogDocumentWindow* OpenDocument(const std::string& path)
    {
        Form->OpenHogDocument(QString::fromStdString(path));
        for (QMdiSubWindow* sub : Form->DocumentArea()->subWindowList())
            if (auto* w = qobject_cast<HogDocumentWindow*>(sub->widget()))
                return w;
        return nullptr;
    }
    // The robot file inside the saved HOG.
    TableFile SavedHxm(const std::string& hog, const std::string& entry)
    {
        // Only the directory of the archive is searched; the entry's own bytes are then cut out by
        // offset and size. When the name is missing, the failure is recorded without stopping the
        // test, since a function that returns a value cannot use a fatal assertion.
        const auto archive = ReadHogArchive(hog);
        for (const auto& e : archive.Entries)
            if (e->Name == entry)
                return ReadTableFile(ReadFileRange(hog, e->Offset, e->Size), entry);
        ADD_FAILURE() << "no " << entry << " in " << hog;
        return {};
    }
};

TEST_F(GameTablesDocuments, RobotCopiedIntoTheLevelsHxmOfAHogDocument)
{
    ZEV_REQUIRE_REALDATA();
    if (!StartDemo())
        GTEST_SKIP() << "demo files not among the real data; test skipped";
    const std::string hog = Dir.File("mission.hog");
    // The HOG holds a level and no HXM, so the copy has to create the entry. The level's 16 filler
    // bytes do not matter to this test; its name does.
    zev::test::WriteBytes(hog, HogOf({{"level01.rl2", zev::test::Bytes(16, 1)}}));
    HogDocumentWindow* doc = OpenDocument(hog);
    ASSERT_NE(doc, nullptr);
    // The name comes from the level's own, with the extension exchanged, before such an entry
    // exists.
    EXPECT_EQ(doc->LevelHxmName(), "level01.hxm");
    test::WithModal([&] { Command("gameTables")->trigger(); },
                    [&](QDialog& d) {
                        auto* w = qobject_cast<GameTablesWindow*>(&d);
                        ASSERT_NE(w, nullptr);
                        // Robot 30 of the demo moves its gun joints.
                        ASSERT_TRUE(w->ShowRow("robots", 30));
                        // Edited in the main tables before the copy is made, so that 321 in the
                        // saved HXM shows the copy was taken from the edited robot.
                        ASSERT_TRUE(w->SetValueText("strength", 0, QStringLiteral("321")));
                        Prompts.ExpectMessage(MessageKind::Information, QStringLiteral("Robot 30 copied into level01.hxm."));
                        test::Click(d, "copyRobotButton");
                        test::Click(d, "closeButton");
                    });
    EXPECT_TRUE(Prompts.AllMet());
    // A step of the document's history: changed, and undone, as it was.
    EXPECT_TRUE(doc->IsModified());
    // The count is one although two things were done: the strength edit belongs to the main tables
    // and must not appear in the document's history.
    ASSERT_EQ(doc->History()->count(), 1);
    EXPECT_EQ(doc->History()->undoText(), QStringLiteral("Copy robot 30 into level01.hxm"));
    doc->History()->undo();
    EXPECT_FALSE(doc->IsModified());
    // Done again after the undo, because the document must hold the copy when it is saved below.
    doc->History()->redo();
    SaveHogDocument(hog, doc->Document());
    const TableFile hxm = SavedHxm(hog, "level01.hxm");
    // Only the copied robot is written, not the whole table. Its index field, checked below, says
    // which robot of the main file it replaces.
    ASSERT_EQ(hxm.Find("robots")->Rows.size(), 1u);
    const std::string text = TableFileToText(hxm);
    EXPECT_NE(text.find("{\"index\":30,\"model_num\":"), std::string::npos);
    EXPECT_NE(text.find("\"strength\":321.0"), std::string::npos);
    // With its model and the joints its animations use.
    const std::int64_t model = GetValue(schemas::RobotReplacements(), hxm.Find("robots")->Rows[0], "model_num");
    ASSERT_EQ(hxm.Find("models")->Rows.size(), 1u);
    // The replacement model carries the number that the robot refers to, so the two stay connected
    // once the level's HXM is applied.
    EXPECT_EQ(GetValue(schemas::ModelReplacements(), hxm.Find("models")->Rows[0], "index"), model);
    EXPECT_FALSE(hxm.Find("joints")->Rows.empty());
    TableCheckContext c;
    // An HXM replaces rows of the main file, so its numbers can be judged only with the main
    // tables as the base.
    c.Base = Form->MainTables();
    const auto findings = CheckTableFile(hxm, c);
    EXPECT_FALSE(HasErrors(findings)) << (findings.empty() ? std::string() : findings[0].Line());
}

TEST_F(GameTablesDocuments, HxmOfAHogDocumentEditedAndSavedBack)
{
    ZEV_REQUIRE_REALDATA();
    if (!StartDemo())
        GTEST_SKIP() << "demo files not among the real data; test skipped";
    const std::string hog = Dir.File("mission.hog");
    // This HOG already holds an HXM, encoded from the fixture's small table file, so the test
    // follows an existing entry instead of creating one.
    zev::test::WriteBytes(hog, HogOf({{"level01.rl2", zev::test::Bytes(16, 1)},
                                      {"level01.hxm", EncodeTableFile(zev::test::SmallHxm())}}));
    HogDocumentWindow* doc = OpenDocument(hog);
    ASSERT_NE(doc, nullptr);
    // Opened from the document and not by the main window's command; the title below shows that
    // the level's tables are the ones being edited.
    test::WithModal([&] { doc->OpenLevelTables(); },
                    [&](QDialog& d) {
                        auto* w = qobject_cast<GameTablesWindow*>(&d);
                        ASSERT_NE(w, nullptr);
                        EXPECT_EQ(d.windowTitle(), QStringLiteral("Game Tables - level01.hxm"));
                        ASSERT_TRUE(w->ShowRow("robots", 0));
                        ASSERT_TRUE(w->SetValueText("strength", 0, QStringLiteral("55")));
                        // A robot number the main file does not have is refused.
                        Prompts.ExpectMessage(MessageKind::Warning, std::nullopt);
                        // The demo has 56 robots, numbered 0 to 55, so 56 is the first number that
                        // must be refused.
                        EXPECT_FALSE(w->SetValueText("index", 0, QStringLiteral("56")));
                        EXPECT_TRUE(Prompts.Shown().back().Text.contains(QStringLiteral("0 … 55 (robots)")));
                        // This button puts the tables back into the document and asks for no path.
                        // The HOG on the disk is written separately by SaveHogDocument below.
                        test::Click(d, "saveButton");
                        test::Click(d, "closeButton");
                    });
    EXPECT_TRUE(Prompts.AllMet());
    SaveHogDocument(hog, doc->Document());
    const TableFile hxm = SavedHxm(hog, "level01.hxm");
    // Strength has 16 fraction bits, so 55 is stored as 55 << 16, or 3604480. The index beside it
    // is still 0, which shows that the refused 56 did not reach the file.
    EXPECT_EQ(GetValue(schemas::RobotReplacements(), hxm.Find("robots")->Rows.at(0), "strength"), 55 << 16);
    EXPECT_EQ(GetValue(schemas::RobotReplacements(), hxm.Find("robots")->Rows.at(0), "index"), 0);
}

} // namespace
} // namespace zev::editor
