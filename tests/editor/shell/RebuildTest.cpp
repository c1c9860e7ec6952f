// Save Main ... As: the dialogs, the gauge as the user watches it, the files written and the
// status lines afterwards; and the open commands' questions about unsaved changes.
#include "MainWindowFixture.h"

#include "core/hog/HogEditing.h"
#include "core/images/GamePaletteData.h"
#include "core/shell/DescriptionData.h"
#include "core/music/TestSongs.h"

#include <QComboBox>
#include <QFrame>
#include <QProgressBar>
#include <QStatusBar>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace zev::editor;
using namespace zev::editor::test;
using zev::test::Bytes;

namespace {

// Appends `v` low byte first: 25 becomes 19 00 00 00 in hex.
void U32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A sound file of `n` sounds "snd000" ... of `length` samples each, all of value `fill`.
Bytes Sounds(int n, std::uint32_t length, std::uint8_t fill)
{
    // A 12-byte header, then 20 bytes of directory for each sound, then all samples in one run.
    // Two sounds of 3 samples make 12 + 40 + 6 = 58 bytes.
    Bytes b = {'D', 'S', 'N', 'D'};
    U32(b, 1);
    U32(b, static_cast<std::uint32_t>(n));
    for (int i = 0; i < n; ++i) {
        // Adding 1000 and dropping the first digit pads the number to three places: 7 gives
        // "1007", then "007". Names are distinct up to i = 999; 1000 would give "000" again.
        std::string name = "snd" + std::to_string(1000 + i).substr(1);
        // The name field has a fixed width of 8, so the six characters are filled up with zero
        // bytes.
        name.resize(8, '\0');
        b.insert(b.end(), name.begin(), name.end());
        U32(b, length);
        U32(b, length);
        // The sound's offset, counted from the start of the sample data and not of the file: with
        // a length of 3 they run 0, 3, 6.
        U32(b, static_cast<std::uint32_t>(i) * length);
    }
    b.insert(b.end(), static_cast<std::size_t>(n) * length, fill);
    return b;
}

// What the user sees of the gauge while a rebuild runs.
struct GaugeWatch {
    // Values in the order the gauge reported them. Setting the value it already has reports
    // nothing, so a start at 0 is absent here.
    std::vector<int> Positions;
    // The status bar's messages, without the empty ones that clear it.
    std::vector<std::string> Texts;
    // The gauge's maximum when each text arrived, so entry i belongs to Texts[i].
    std::vector<int> Maxima;
    // Set once the panel was visible at a change of value; a run that never moves the gauge leaves
    // it false.
    bool ShownWhileRunning = false;
};

// Adds a start with a chosen number of HOG entries and sounds, which fixes the steps the gauge
// must take, and a recorder for what the gauge shows meanwhile.
class Rebuild : public MainWindowTest {
protected:
    void StartWith(int hogEntries, int sounds)
    {
        std::vector<std::pair<std::string, Bytes>> entries;
        // Entry i holds i + 1 bytes, so no two entries have the same size and a mix-up would
        // change the file.
        for (int i = 0; i < hogEntries; ++i)
            entries.emplace_back("entry" + std::to_string(i) + ".txt", Bytes(static_cast<std::size_t>(i + 1), 'a'));
        zev::test::WriteBytes(Game("descent2.hog"), zev::test::MakeHog(entries));
        MakePig(Game("groupa.pig"));
        // The two files agree in names and count, as a pair must, but differ in length (3 and 6)
        // and fill value, so one written in place of the other shows in a byte comparison.
        zev::test::WriteBytes(Game("descent2.s11"), Sounds(sounds, 3, 0x11));
        zev::test::WriteBytes(Game("descent2.s22"), Sounds(sounds, 6, 0x22));
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        // Shown, because a child widget of a hidden window counts as not visible and the gauge
        // checks would fail.
        Start().show();
    }
    // Watches the gauge through its widgets while `run` runs.
    GaugeWatch Watch(const std::function<void()>& run)
    {
        GaugeWatch w;
        auto* meter = Form->findChild<QProgressBar*>(QStringLiteral("mainMeter"));
        auto* panel = Form->findChild<QFrame*>(QStringLiteral("mainMeterBar"));
        auto* bar = Form->findChild<QStatusBar*>(QStringLiteral("mainStatusBar"));
        // The slots hold references to locals of this call, which is why both connections are cut
        // before it returns.
        auto c1 = QObject::connect(meter, &QProgressBar::valueChanged, [&](int v) {
            w.Positions.push_back(v);
            w.ShownWhileRunning = w.ShownWhileRunning || panel->isVisible();
        });
        auto c2 = QObject::connect(bar, &QStatusBar::messageChanged, [&](const QString& text) {
            // Clearing the status bar reports an empty text too, which is no message the user
            // reads.
            if (!text.isEmpty()) {
                w.Texts.push_back(text.toStdString());
                w.Maxima.push_back(meter->maximum());
            }
        });
        // The rebuild has to be finished when `run` returns; nothing is recorded after that.
        run();
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        // Checked after the run, so every rebuild watched here must also have hidden its gauge
        // again.
        EXPECT_FALSE(panel->isVisible()) << "the gauge is still shown";
        return w;
    }
};

} // namespace

// Twelve entries give two steps of five, at 5 and 10; the last two entries cause no further move.
// Saving over the file being read from must still give the same bytes.
TEST_F(Rebuild, MainHogOverItselfWithTheGaugeAt0_5_10)
{
    StartWith(12, 1);
    const Bytes before = zev::test::ReadBytes(Game("descent2.hog"));
    // Sets the flag without touching an entry, so the file can be compared byte for byte while the
    // end of the test still proves that the save cleared the flag.
    Form->MarkHogChanged();
    Prompts.ExpectSave(QStringLiteral("Save main HOG file"), QString::fromStdString(Game("descent2.hog")));
    const GaugeWatch w = Watch([&] { Command("saveMainHogFileAs")->trigger(); });
    EXPECT_TRUE(Prompts.AllMet());
    // The save dialog is the last prompt shown, since nothing else was asked after it.
    const auto& dialog = Prompts.Shown().back().Dialog;
    EXPECT_EQ(dialog.Filter, QStringLiteral("HOG files (*.hog)|*.hog"));
    EXPECT_EQ(dialog.InitialDir.toStdString(), GameDir());
    EXPECT_EQ(dialog.FileName, QStringLiteral("descent2.hog"));

    // The gauge starts at 0 (no change to report) and moves at entries 5 and 10.
    EXPECT_EQ(w.Positions, (std::vector<int>{5, 10}));
    EXPECT_TRUE(w.ShownWhileRunning);
    EXPECT_EQ(w.Texts, (std::vector<std::string>{"Saving main HOG file"}));
    EXPECT_EQ(w.Maxima, (std::vector<int>{12}));
    EXPECT_EQ(zev::test::ReadBytes(Game("descent2.hog")), before); // unchanged entries, same file
    EXPECT_FALSE(Form->HogChanged());
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + Game("descent2.hog") + " (version 1.x)");
}

// A save under another name switches the main HOG to the new file, on the status line at once and
// in zev2.ini at the close. No entry was altered, so old and new file must be equal.
TEST_F(Rebuild, MainHogElsewhereBecomesTheMainHog)
{
    StartWith(3, 1);
    Form->MarkHogChanged();
    Prompts.ExpectSave(QStringLiteral("Save main HOG file"), QString::fromStdString(Game("new.hog")));
    Command("saveMainHogFileAs")->trigger();
    EXPECT_EQ(zev::test::ReadBytes(Game("new.hog")), zev::test::ReadBytes(Game("descent2.hog")));
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + Game("new.hog") + " (version 1.x)");
    // The settings reach zev2.ini on closing, so the text can be read only after this.
    Finish();
    EXPECT_NE(IniText().find("MainHOG=" + Game("new.hog")), std::string::npos);
}

// A backup is the replaced file's name with "~" added. The test goes from a save that replaces
// nothing, through two saves over the same file and a sound pair, to one with backups switched
// off.
TEST_F(Rebuild, SavingOverAGameFileKeepsItOnceAsABackupUnlessTheOptionIsOff)
{
    StartWith(3, 2);
    const Bytes hog = zev::test::ReadBytes(Game("descent2.hog"));
    const Bytes s11 = zev::test::ReadBytes(Game("descent2.s11"));
    const Bytes s22 = zev::test::ReadBytes(Game("descent2.s22"));
    // A new file replaces nothing, so nothing is kept.
    Prompts.ExpectSave(QStringLiteral("Save main HOG file"), QString::fromStdString(Game("new")));
    // The name was given without an extension; the file looked for below is new.hog, so the save
    // has to add it.
    Command("saveMainHogFileAs")->trigger();
    EXPECT_TRUE(std::filesystem::exists(Game("new.hog")));
    EXPECT_FALSE(std::filesystem::exists(Game("new.hog~")));

    // Over the old main HOG, twice: the backup is the file as it was before the first save.
    for (int i = 0; i < 2; ++i) {
        // One byte in the first round, two in the second. The entry name stays the same, so the
        // second round replaces the entry the first one added and each save writes a different
        // file.
        zev::test::WriteBytes(Game("extra.txt"), Bytes(static_cast<std::size_t>(i + 1), 'x'));
        zev::AddOrReplaceHogEntry(Form->Files().Hog, Game("extra.txt"));
        Prompts.ExpectSave(QStringLiteral("Save main HOG file"), QString::fromStdString(Game("descent2.hog")));
        Command("saveMainHogFileAs")->trigger();
    }
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_NE(zev::test::ReadBytes(Game("descent2.hog")), hog);
    // Had the second save made a backup again, this would hold the first round's file with its
    // one-byte extra.txt and differ from `hog`.
    EXPECT_EQ(zev::test::ReadBytes(Game("descent2.hog~")), hog);

    // The sound pair keeps both of its files.
    Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(Game("descent2.s22")))
        .ExpectMessage(MessageKind::Confirmation,
                       QStringLiteral("descent2.s22 and descent2.s11 already exist.\rDo you want to replace both?"),
                       PromptAnswer::Yes);
    // The dialog names only the .s22 file, yet both files are written and each gets its own
    // backup.
    Command("saveMainSndFileAs")->trigger();
    EXPECT_EQ(zev::test::ReadBytes(Game("descent2.s11~")), s11);
    EXPECT_EQ(zev::test::ReadBytes(Game("descent2.s22~")), s22);

    // With the box off, nothing is kept.
    Form->Settings().KeepBackups = false;
    Prompts.ExpectSave(QStringLiteral("Save main PIG file"), QString::fromStdString(Game("groupa.pig")));
    Command("saveMainPigFileAs")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // This is the first save over the PIG, so no backup from an earlier step can be lying there.
    EXPECT_FALSE(std::filesystem::exists(Game("groupa.pig~")));
    Finish();
    EXPECT_NE(IniText().find("KeepBackups=0"), std::string::npos) << IniText();
}

// The dialog is given the .s22 name only, so the command itself must look for the .s11 beside it
// and ask. The cases are none present, only the .s11 present, and both present with the answer No.
TEST_F(Rebuild, SaveMainSoundFileAsNamesBothFilesItWouldReplace)
{
    StartWith(1, 1);
    const Bytes s22 = zev::test::ReadBytes(Game("descent2.s22"));
    // The cases run in this order against one window: "a" and "b" are saved and become the main
    // sound file in turn, then "c" is refused, which must leave "b" in place.
    const struct {
        const char* Base;
        std::vector<const char*> Existing;
        std::optional<QString> Question; // nullopt: written without one
        // Where no question comes, Yes merely marks the case as one that is written.
        PromptAnswer Answer;
    } cases[] = {
        {"a", {}, std::nullopt, PromptAnswer::Yes},
        {"b", {".s11"}, QStringLiteral("b.s11 already exists.\rDo you want to replace it?"), PromptAnswer::Yes},
        {"c", {".s22", ".s11"}, QStringLiteral("c.s22 and c.s11 already exist.\rDo you want to replace both?"),
         PromptAnswer::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Base);
        const std::string base = c.Base;
        // Three bytes that are no sound file, so a file left alone is easily told from one written
        // over.
        for (const char* ext : c.Existing)
            zev::test::WriteBytes(Game(base + ext), {'o', 'l', 'd'});
        Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(Game(base + ".s22")));
        // Scripted only where a question is due; AllMet below then shows that it really came.
        if (c.Question)
            Prompts.ExpectMessage(MessageKind::Confirmation, *c.Question, c.Answer);
        Command("saveMainSndFileAs")->trigger();
        ASSERT_TRUE(Prompts.AllMet());
        // The file dialog asks nothing of its own about the one file it knows.
        EXPECT_FALSE(Prompts.Shown()[Prompts.Shown().size() - (c.Question ? 2 : 1)].Dialog.Options & OverwritePrompt);
        // Equal bytes are expected exactly when the answer is Yes. For "c" the file still holds
        // "old", so both sides are false.
        EXPECT_EQ(zev::test::ReadBytes(Game(base + ".s22")) == s22, c.Answer == PromptAnswer::Yes);
    }
    // A No covers the pair as a whole: the .s11 must not have been written before the question.
    EXPECT_EQ(zev::test::ReadBytes(Game("c.s11")), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Status("soundStatus").toStdString(), "Main sound file: " + Game("b.s22") + " (version 1.x)");
}

// With 25 sounds each file moves the gauge at 10 and 20, and the pair is written as two runs of
// the gauge, one after the other.
TEST_F(Rebuild, MainSoundsWithTheGaugeAt0_10_20ForEachFile)
{
    StartWith(1, 25);
    Form->MarkSoundsChanged();
    Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(Game("copy.s22")));
    const GaugeWatch w = Watch([&] { Command("saveMainSndFileAs")->trigger(); });
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("descent2.s22"));
    // The 0 in the middle is the reset from 20 for the second file. The first file's 0 is missing
    // because the gauge stood there already.
    EXPECT_EQ(w.Positions, (std::vector<int>{10, 20, 0, 10, 20}));
    EXPECT_EQ(w.Texts, (std::vector<std::string>{"Saving main sound file", "Saving main sound file"}));
    EXPECT_EQ(w.Maxima, (std::vector<int>{25, 25}));
    EXPECT_EQ(zev::test::ReadBytes(Game("copy.s11")), zev::test::ReadBytes(Game("descent2.s11")));
    EXPECT_EQ(zev::test::ReadBytes(Game("copy.s22")), zev::test::ReadBytes(Game("descent2.s22")));
    EXPECT_FALSE(Form->SoundsChanged());
    EXPECT_EQ(Status("soundStatus").toStdString(), "Main sound file: " + Game("copy.s22") + " (version 1.x)");
    Finish();
    const std::string ini = IniText();
    // MainSND1 is the .s11 file and MainSND2 the .s22 one, both derived from the single name
    // chosen.
    EXPECT_NE(ini.find("MainSND1=" + Game("copy.s11")), std::string::npos) << ini;
    EXPECT_NE(ini.find("MainSND2=" + Game("copy.s22")), std::string::npos) << ini;
}

// The 11 kHz file has fewer sounds than the 22 kHz one: the load says so, and Save Main Sound File
// As refuses with the same words instead of writing a pair whose sounds are matched wrongly.
TEST_F(Rebuild, APairWhoseListsDisagreeIsReportedAndNotSaved)
{
    // Both lists begin snd000, snd001, snd002, so they agree at positions 0 to 2. Position 3 is
    // the first that only the 22 kHz file has.
    const QString why = QStringLiteral("descent2.s11 and descent2.s22 do not hold the same sounds: descent2.s11 has 3, "
                                       "descent2.s22 has 4 (they differ from position 3)");
    zev::test::WriteBytes(Game("descent2.hog"), zev::test::MakeHog({{"a.txt", Bytes(1, 'a')}}));
    MakePig(Game("groupa.pig"));
    // Written by hand, because StartWith gives both files the same number of sounds.
    zev::test::WriteBytes(Game("descent2.s11"), Sounds(3, 3, 0x11));
    zev::test::WriteBytes(Game("descent2.s22"), Sounds(4, 6, 0x22));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    // Scripted before Start, as the pair is loaded while the window is being created.
    Prompts.ExpectMessage(MessageKind::Warning, why);
    Start().show();
    EXPECT_TRUE(Prompts.AllMet());
    const Bytes before11 = zev::test::ReadBytes(Game("descent2.s11"));
    Form->MarkSoundsChanged();
    // The refusal comes after the name was chosen, so the dialog is still expected, with the error
    // box following it.
    Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(Game("copy.s22")))
        .ExpectErrorBox(why);
    Command("saveMainSndFileAs")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_FALSE(std::filesystem::exists(Game("copy.s11")));
    EXPECT_FALSE(std::filesystem::exists(Game("copy.s22")));
    EXPECT_EQ(zev::test::ReadBytes(Game("descent2.s11")), before11);
    // A refused save must not clear the flag. The test ends without Finish: destroying a window
    // sends no close event, so there is no question about these changes to script.
    EXPECT_TRUE(Form->SoundsChanged());
}

// The PIG has no entries, so what is under test is the path around the write: suggested name,
// changed flag and status line.
TEST_F(Rebuild, MainPigIsWrittenWithItsStatusLine)
{
    StartWith(1, 1);
    Form->MarkPigChanged();
    Prompts.ExpectSave(QStringLiteral("Save main PIG file"), QString::fromStdString(Game("new.pig")));
    Command("saveMainPigFileAs")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("groupa.pig"));
    // Four signature bytes, the version and a count of 0, four bytes each.
    EXPECT_EQ(zev::test::ReadBytes(Game("new.pig")).size(), 12u);
    EXPECT_FALSE(Form->PigChanged());
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Game("new.pig") + " (version 1.x)");
}

// The failure is met on the way out of the program: closing asks, Yes leads to the save dialog,
// the write fails, and the close has to be called off, or the changes would be lost with the
// window.
TEST_F(Rebuild, AFailedSaveKeepsTheChangesAndTheWindow)
{
    StartWith(3, 1);
    Form->MarkHogChanged();
    // A replacement file that has gone: the write fails, the target stays, the flag stays.
    Form->Files().Hog.Entries[1]->RepFile = Game("vanished.txt");
    const Bytes before = zev::test::ReadBytes(Game("descent2.hog"));
    Prompts.ExpectMessage(MessageKind::Confirmation,
                          QStringLiteral("HOG resources have changed.\rSave main HOG file before closing?"), PromptAnswer::Yes)
        .ExpectSave(QStringLiteral("Save main HOG file"), QString::fromStdString(Game("descent2.hog")))
        .ExpectErrorBox(std::nullopt);
    // A false result means the window refused to close, which is why Form can still be used below.
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_TRUE(Form->HogChanged());
    EXPECT_EQ(zev::test::ReadBytes(Game("descent2.hog")), before);
    // The gauge has to be taken down on the failing path too, not only after a completed write.
    EXPECT_FALSE(Form->findChild<QFrame*>(QStringLiteral("mainMeterBar"))->isVisible());
}

// A read-only main file is replaced only after a Yes, and keeps its mode; No ends the save as a
// cancel would (no error box), with the changes kept.
TEST_F(Rebuild, AReadOnlyMainFileIsReplacedOnlyAfterAYes)
{
    namespace fs = std::filesystem;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // No comes first. Each round starts a new window over freshly written files, so the second
    // does not build on the first.
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        SCOPED_TRACE(answer == PromptAnswer::Yes ? "yes" : "no");
        // StartWith writes this file again, which fails while the mode set in the first round is
        // still on it.
        if (fs::exists(Game("descent2.hog"))) // read-only from the last case
            fs::permissions(Game("descent2.hog"), fs::perms::owner_write, fs::perm_options::add);
        StartWith(3, 1);
        // Set in each round, since StartWith rewrites zev2.ini without this option. A backup would
        // also add a file to the count below.
        Form->Settings().KeepBackups = false;
        zev::test::WriteBytes(Game("extra.txt"), Bytes(4, 'x'));
        // A real change to the entries, so that a save which went through is visible in the bytes.
        zev::AddOrReplaceHogEntry(Form->Files().Hog, Game("extra.txt"));
        Form->MarkHogChanged();
        const Bytes before = zev::test::ReadBytes(Game("descent2.hog"));
        // Made read-only only now, after StartWith has written the file and the window has loaded
        // it.
        fs::permissions(Game("descent2.hog"), readOnly);
        Prompts.ExpectSave(QStringLiteral("Save main HOG file"), QString::fromStdString(Game("descent2.hog")))
            .ExpectMessage(MessageKind::Confirmation, QStringLiteral("descent2.hog is read-only.\rDo you want to replace it?"),
                           answer);
        Command("saveMainHogFileAs")->trigger();
        EXPECT_TRUE(Prompts.AllMet());
        // The read-only question is the last prompt shown, so neither an error box nor a second
        // question followed it.
        EXPECT_EQ(Prompts.Shown().back().Buttons, PromptButtons::YesNo);
        // The bytes stay the same exactly when the answer was No; the changed flag on the next
        // line follows the same rule.
        EXPECT_EQ(zev::test::ReadBytes(Game("descent2.hog")) == before, answer == PromptAnswer::No);
        EXPECT_EQ(Form->HogChanged(), answer == PromptAnswer::No);
        // After a Yes the new file has to take over the old one's mode; after a No it was never
        // touched.
        EXPECT_EQ(fs::status(Game("descent2.hog")).permissions() & fs::perms::all, readOnly);
        // The HOG, the PIG, the two sound files and extra.txt. zev2.ini lies in the config folder
        // and does not count.
        EXPECT_EQ(zev::test::ListDir(GameDir()).size(), 5u) << "no scratch file left";
        // After a No the changes are still unsaved, so closing asks about them; this must be
        // scripted before Finish. Answering No lets the window close without a save.
        if (answer == PromptAnswer::No)
            Prompts.ExpectMessage(MessageKind::Confirmation,
                                  QStringLiteral("HOG resources have changed.\rSave main HOG file before closing?"),
                                  PromptAnswer::No);
        Finish();
    }
}

// The file to open is chosen first and the question about unsaved changes comes after it, so each
// way of backing out must also drop the choice already made. The rounds build on each other: the
// flag has to survive the first two for the third to ask at all.
TEST_F(Rebuild, OpeningAnotherMainFileAsksAboutUnsavedChanges)
{
    StartWith(2, 1);
    std::filesystem::create_directories(Dir.File("other"));
    const std::string otherHog = Dir.File("other/descent2.hog");
    // Same file name in another folder, so only the path on the status line tells the two HOGs
    // apart.
    zev::test::WriteBytes(otherHog, zev::test::MakeHog({{"only.txt", {1}}}));
    const QString question = QStringLiteral("HOG resources have changed.\rSave main HOG file?");
    Form->MarkHogChanged();

    // Yes, but the save is cancelled: nothing is opened.
    Prompts.ExpectOpen(QStringLiteral("Open main HOG file"), QString::fromStdString(otherHog))
        .ExpectMessage(MessageKind::Confirmation, question, PromptAnswer::Yes)
        .ExpectSave(QStringLiteral("Save main HOG file"), std::nullopt);
    // Cancelling the save counts as cancelling the open, although the question itself was answered
    // Yes.
    Command("openMainHogFile")->trigger();
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + Game("descent2.hog") + " (version 1.x)");
    // Cancel: nothing either.
    Prompts.ExpectOpen(QStringLiteral("Open main HOG file"), QString::fromStdString(otherHog))
        .ExpectMessage(MessageKind::Confirmation, question, PromptAnswer::Cancel);
    Command("openMainHogFile")->trigger();
    // Covers both rounds above: neither the cancelled save nor Cancel may clear the flag.
    EXPECT_TRUE(Form->HogChanged());
    // No: the other HOG is loaded and the changes are dropped.
    Prompts.ExpectOpen(QStringLiteral("Open main HOG file"), QString::fromStdString(otherHog))
        .ExpectMessage(MessageKind::Confirmation, question, PromptAnswer::No);
    Command("openMainHogFile")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_FALSE(Form->HogChanged());
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + otherHog + " (version 1.x)");

    // A file that is not a HOG changes nothing and says what it is not.
    Prompts.ExpectOpen(QStringLiteral("Open main HOG file"), QString::fromStdString(Game("groupa.pig")))
        .ExpectMessage(MessageKind::Error, QStringLiteral("groupa.pig is not a HOG file: it does not start with DHF."));
    // The last load left no changes, so the error is the only message. The file begins with PPIG,
    // which is what the check of the first bytes catches.
    Command("openMainHogFile")->trigger();
    // The HOG loaded before stays in use, so a file must be recognised before the current one is
    // given up.
    EXPECT_EQ(Status("hogStatus").toStdString(), "Main HOG file: " + otherHog + " (version 1.x)");

    // The sound pair: the same question in its own words.
    Form->MarkSoundsChanged();
    Prompts.ExpectOpen(QStringLiteral("Open main sound file"), QString::fromStdString(Game("descent2.s22")))
        .ExpectMessage(MessageKind::Confirmation, QStringLiteral("Sound resources have changed.\rSave main sound files?"),
                       PromptAnswer::No);
    // This is the pair already loaded; opening it again still reads it afresh and drops the
    // changes.
    Command("openMainSndFile")->trigger();
    EXPECT_FALSE(Form->SoundsChanged());
    Form->MarkPigChanged();
    Prompts.ExpectOpen(QStringLiteral("Open main PIG file"), QString::fromStdString(Game("groupa.pig")))
        .ExpectMessage(MessageKind::Confirmation, QStringLiteral("PIG resources have changed.\rSave main PIG file?"),
                       PromptAnswer::No);
    Command("openMainPigFile")->trigger();
    EXPECT_FALSE(Form->PigChanged());
    EXPECT_TRUE(Prompts.AllMet());
}

// A round trip over real files: they are loaded, saved elsewhere without a change and compared
// byte for byte, which the tiny files made by the other tests cannot stand in for.
TEST_F(Rebuild, TheDemoFilesRewrittenUnchangedAreTheSameFiles)
{
    ZEV_REQUIRE_REALDATA();
    ASSERT_TRUE(CopyDemoFiles(GameDir()));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    // Start-up must pass without a message, so the prompts checked later belong to the saves
    // alone.
    ASSERT_TRUE(Prompts.Shown().empty());
    // A folder of its own, so the loaded files stay as they were for the comparison.
    std::filesystem::create_directories(Dir.File("out"));
    // All three dialogs are scripted at once and are met in the order in which the commands are
    // triggered below.
    Prompts.ExpectSave(QStringLiteral("Save main HOG file"), QString::fromStdString(Dir.File("out/descent2.hog")))
        .ExpectSave(QStringLiteral("Save main PIG file"), QString::fromStdString(Dir.File("out/groupa.pig")))
        .ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(Dir.File("out/descent2.s22")));
    Command("saveMainHogFileAs")->trigger();
    Command("saveMainPigFileAs")->trigger();
    Command("saveMainSndFileAs")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // Four files from three dialogs, as the sound command writes both of its files. Comparing
    // inside EXPECT_TRUE makes a failure print the file's name instead of its bytes.
    for (const char* name : {"descent2.hog", "groupa.pig", "descent2.s11", "descent2.s22"})
        EXPECT_TRUE(zev::test::ReadBytes(Dir.File(std::string("out/") + name)) == zev::test::ReadBytes(Game(name)))
            << name;
    EXPECT_EQ(Status("pigStatus").toStdString(), "Main PIG file: " + Dir.File("out/groupa.pig") + " (version 1.x)");
}

// The palette comes from where the game takes it: a PIG saved under a name of its own has no
// palette of that name in the main HOG, so it keeps the one it was shown with, next start too.
TEST_F(Rebuild, APigSavedUnderANewNameKeepsItsPaletteAfterARestart)
{
    zev::test::Bytes pal(768);
    // The values run 0, 7, 14 up to 63 and then go on at 6, all of them below 64.
    for (std::size_t i = 0; i < pal.size(); ++i)
        pal[i] = static_cast<std::uint8_t>((i * 7) % 64);
    // The entry carries the PIG's base name with .256, which is how the palette for groupa.pig is
    // found in the HOG.
    zev::test::WriteBytes(Game("descent2.hog"), zev::test::MakeHog({{"groupa.256", pal}}));
    MakePig(Game("groupa.pig"));
    MakeSnd(Game("descent2.s11"));
    MakeSnd(Game("descent2.s22"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start().show();
    // Held in a local, because Finish destroys the window it came from and the comparison is made
    // with the next one.
    const auto shown = Form->GamePalette().RgbTable();
    // Without this the test would prove nothing: if the fallback palette were in use from the
    // start, it would also be "kept" after the restart.
    ASSERT_NE(shown, zev::GamePaletteData(zev::DescriptionPalette()).RgbTable()) << "the HOG's palette was not taken";
    Prompts.ExpectSave(QStringLiteral("Save main PIG file"), QString::fromStdString(Game("groupa-mod.pig")));
    Command("saveMainPigFileAs")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    Finish();
    // The name of the palette entry is stored, not its colours, so the next start has to find that
    // entry in the HOG again.
    EXPECT_NE(IniText().find("MainPIGPalette=groupa.256"), std::string::npos) << IniText();

    Start().show();
    // Confirms that the renamed PIG is the one loaded. The HOG holds no groupa-mod.256, so only
    // the stored name can lead to the palette.
    EXPECT_EQ(Form->Settings().MainPig, Game("groupa-mod.pig"));
    EXPECT_EQ(Form->GamePalette().RgbTable(), shown);
    EXPECT_EQ(Status("paletteStatus"),
              QStringLiteral("Palette: groupa.256 from descent2.hog (the one groupa-mod.pig was shown with)"));
}

namespace {

// A palette told apart by its seed: byte 1 is the seed itself for seeds below 64, so 7, 11 and 13
// give three different tables. All values stay below 64.
zev::test::Bytes PaletteOf(int seed)
{
    zev::test::Bytes pal(768);
    for (std::size_t i = 0; i < pal.size(); ++i)
        pal[i] = static_cast<std::uint8_t>((i * static_cast<std::size_t>(seed)) % 64);
    return pal;
}

// The table the window should hold for the raw palette `pal`. It goes through the same conversion
// as the fallback comparison, so the tests check which palette was chosen, not how colours are
// converted. `pal` must have at least PaletteBytes bytes, as the span has a fixed size and does
// not check it.
zev::Rgb8Table Shown(const zev::test::Bytes& pal)
{
    return zev::GamePaletteData(std::span<const std::uint8_t, zev::PaletteBytes>(pal.data(), zev::PaletteBytes)).RgbTable();
}

// Chooses the item of the Options box's palette list whose text starts with `item`; "Browse" asks
// for a file instead. OK closes the box.
void ChoosePalette(QAction* options, const QString& item)
{
    WithModal([&] { options->trigger(); },
              [&](QDialog& d) {
                  auto* combo = d.findChild<QComboBox*>(QStringLiteral("paletteCombo"));
                  ASSERT_NE(combo, nullptr);
                  if (item == QStringLiteral("Browse")) {
                      // The button asks for a file while the box is open, so the caller has to
                      // script that prompt before calling ChoosePalette.
                      Click(d, "paletteBrowseButton");
                  } else {
                      // Stays -1 until an item matches, and the `at < 0` test keeps the first
                      // match if several begin alike.
                      int at = -1;
                      for (int i = 0; i < combo->count(); ++i)
                          if (at < 0 && combo->itemText(i).startsWith(item))
                              at = i;
                      ASSERT_GE(at, 0) << item.toStdString();
                      combo->setCurrentIndex(at);
                  }
                  // Closes the box, which lets the trigger in the first lambda return.
                  Click(d, "okButton");
              });
}

} // namespace

// The palette line names the palette bitmaps are shown and imports matched in, and where it came
// from; Options chooses another (an entry of the main HOG or a .256 file), kept over a restart and
// given back to the game's own choice.
TEST_F(Rebuild, ThePaletteLineSaysWhichPaletteAndOptionsChoosesAnother)
{
    // Three distinct palettes, one for each source: the entry matching the PIG, another entry of
    // the HOG, and a file on disk.
    const zev::test::Bytes groupa = PaletteOf(7), fire = PaletteOf(11), mine = PaletteOf(13);
    zev::test::WriteBytes(Game("descent2.hog"), zev::test::MakeHog({{"groupa.256", groupa}, {"FIRE.256", fire}}));
    zev::test::Bytes file = mine;
    // 768 + 34 * 256 = 9472 bytes. The added ones are zero; only the first 768 matter to the
    // comparison with `mine`.
    file.resize(768 + 34 * 256); // a .256 file: the fade tables behind the palette
    zev::test::WriteBytes(Game("mine.256"), file);
    MakePig(Game("groupa.pig"));
    MakeSnd(Game("descent2.s11"));
    MakeSnd(Game("descent2.s22"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start().show();
    EXPECT_EQ(Status("paletteStatus"), QStringLiteral("Palette: groupa.256 from descent2.hog"));
    EXPECT_EQ(Form->GamePalette().RgbTable(), Shown(groupa));

    ChoosePalette(Command("options"), QStringLiteral("FIRE.256"));
    // The entry's own capitals are kept on the line, unlike the lower-case groupa.256.
    EXPECT_EQ(Status("paletteStatus"), QStringLiteral("Palette: FIRE.256 from descent2.hog (chosen in Options)"));
    EXPECT_EQ(Form->GamePalette().RgbTable(), Shown(fire));

    // Scripted ahead, because ChoosePalette does not return until the box is closed.
    Prompts.ExpectOpen(QStringLiteral("Choose a palette"), QString::fromStdString(Game("mine.256")));
    ChoosePalette(Command("options"), QStringLiteral("Browse"));
    EXPECT_TRUE(Prompts.AllMet());
    // A file from disk is named by its full path, an entry by its name and the HOG it is in.
    EXPECT_EQ(Status("paletteStatus").toStdString(), "Palette: " + Game("mine.256") + " (chosen in Options)");
    EXPECT_EQ(Form->GamePalette().RgbTable(), Shown(mine));
    Finish();
    EXPECT_NE(IniText().find("PaletteFile=" + Game("mine.256")), std::string::npos) << IniText();

    Start().show();
    // Nothing was chosen since the restart, so this palette can only come from the PaletteFile
    // line in zev2.ini.
    EXPECT_EQ(Form->GamePalette().RgbTable(), Shown(mine));
    // Going back to the game's choice must drop the stored one; the checks after Finish want both
    // keys gone from zev2.ini, or a later start would apply the old choice again.
    ChoosePalette(Command("options"), QStringLiteral("As the game"));
    EXPECT_EQ(Status("paletteStatus"), QStringLiteral("Palette: groupa.256 from descent2.hog"));
    EXPECT_EQ(Form->GamePalette().RgbTable(), Shown(groupa));
    Finish();
    EXPECT_EQ(IniText().find("PaletteFile="), std::string::npos) << IniText();
    EXPECT_EQ(IniText().find("PaletteEntry="), std::string::npos) << IniText();

    // No palette for the PIG anywhere: the line says the fallback colours are in use.
    zev::test::WriteBytes(Game("descent2.hog"), zev::test::MakeHog({{"FIRE.256", fire}}));
    // The HOG was replaced while no window was open, and it now has only FIRE.256. An entry with
    // another name must not be taken for groupa.pig merely because it is the only palette there.
    Start().show();
    EXPECT_EQ(Status("paletteStatus"), QStringLiteral("Palette: the fallback colours (no game palette found for groupa.pig)"));
    // The colours are checked as well as the line, so the text cannot claim the fallback while
    // another palette is in use.
    EXPECT_EQ(Form->GamePalette().RgbTable(), zev::GamePaletteData(zev::DescriptionPalette()).RgbTable());
}
