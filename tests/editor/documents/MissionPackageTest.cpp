// What a mission carries for the source ports, made from the document windows: its own sound pair
// ("Use in a mission HOG...") and the HOG's entries as a .dxa add-on.
#include "editor/documents/HogDocumentWindow.h"
#include "editor/documents/PatchDocumentWindow.h"
#include "editor/hog/HogManager.h"
#include "editor/hog/MissionDetailsDialog.h"

#include "addons/DxaArchive.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/images/ImageKit.h"
#include "core/images/PigFile.h"
#include "core/images/PogSheet.h"
#include "core/sounds/SoundFile.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/mission/MissionFixtures.h"
#include "core/images/ImageFixtures.h"
#include "core/music/TestSongs.h"
#include "core/sounds/SoundFixtures.h"
#include "editor/platform/DocumentTestHost.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>
#include <QMdiArea>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zev::editor {
namespace {

using zev::test::Bytes;

// Reduces a sound file to names and lengths in file order. One comparison then checks the count,
// the order and which sound was replaced.
std::vector<std::pair<std::string, std::size_t>> NamesAndLengths(const Bytes& soundFile)
{
    const SoundDirectory d = ParseSoundDirectory(soundFile, soundFile.size(), "pair");
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& s : d.Sounds)
        out.emplace_back(s->Name, static_cast<std::size_t>(s->Length));
    return out;
}

// Fixture with all that a mission package is made from: a stock sound pair, a mission HOG and a
// patch, in one folder that also serves as the game folder.
class MissionPackageTest : public testing::Test {
protected:
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    ScopedPrompts Guard{Prompts};
    std::string Hog;
    // The bytes of the HOG as first written. Tests compare the file with them to prove that a
    // refused or unsaved action left it alone.
    Bytes HogBefore;

    MissionPackageTest()
    {
        // A stock pair of three sounds in the game folder, a mission HOG with one level.
        zev::test::WriteBytes(Dir.File("descent2.s11"),
                              zev::test::MakeSoundFileBytes({{"laser", zev::test::Ramp(10)}, {"door", zev::test::Ramp(11)}, {"boom", zev::test::Ramp(12)}}));
        // The lengths here are twice those of the .s11 file, and within each file they differ from
        // sound to sound. A length alone therefore tells which sound it is and which of the two
        // files it came from.
        zev::test::WriteBytes(Dir.File("descent2.s22"),
                              zev::test::MakeSoundFileBytes({{"laser", zev::test::Ramp(20)}, {"door", zev::test::Ramp(22)}, {"boom", zev::test::Ramp(24)}}));
        // The stock pair is looked up in the host's game folder, so this must point to the folder
        // where the two files were written.
        Host.Game = QString::fromStdString(Dir.Path());
        Hog = Dir.File("mine.hog");
        HogBefore = zev::test::MakeHog({{"level1.rl2", Bytes(40, 3)}, {"notes.txt", zev::test::ToBytes("hello")}});
        zev::test::WriteBytes(Hog, HogBefore);
        // The patch changes boom alone, with 5 bytes for one file of the pair and 9 for the other.
        // Neither length occurs in the stock files.
        zev::test::WriteBytes(Dir.File("p.zev"), zev::test::MakePatchFileBytes({{"boom", Bytes(5, 7)}}, {{"boom", Bytes(9, 7)}}));
    }
    PatchDocumentWindow* OpenPatch()
    {
        return Host.Open(new PatchDocumentWindow(Host, QString::fromStdString(Dir.File("p.zev"))));
    }
    // The ASSERT leaves just this helper when the button is not found. The test itself goes on and
    // fails at its later checks.
    static void Click(QWidget* form, const char* button)
    {
        auto* b = form->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        b->click();
    }
    // Reads the archive from disk on each call, so it sees what was written and not what a window
    // holds. A name that is not in the archive gives empty bytes.
    Bytes EntryOfHog(const std::string& name) const
    {
        const HogArchive archive = ReadHogArchive(Hog);
        const HogEntry* e = FindEntry(archive.Entries, name);
        return e ? HogEntryData(*e, archive.Songs, Hog) : Bytes{};
    }
};

TEST_F(MissionPackageTest, APatchGoesIntoTheMissionHogAsTheFullPairAfterTheSizeIsConfirmed)
{
    PatchDocumentWindow* patch = OpenPatch();
    QString question;
    // The order is part of the check: the HOG is chosen first, then the added size is confirmed,
    // and a report follows once the pair is in.
    Prompts.ExpectOpen(QStringLiteral("Use in a mission HOG"), QString::fromStdString(Hog))
        .ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes)
        .ExpectMessage(MessageKind::Information, std::nullopt);
    // The confirmation is scripted with no text, so the observer keeps what was shown. Fragments
    // of it are checked afterwards, which leaves the exact size open.
    Prompts.SetObserver([&](const ScriptedPrompts::ShownPrompt& p) {
        if (p.Type == MessageKind::Confirmation)
            question = p.Text;
    });
    Click(patch, "useInMissionButton");
    Prompts.Finish();
    EXPECT_TRUE(question.contains(QStringLiteral(" KiB to mine.hog"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("all 3 sounds"))) << question.toStdString();
    // Stock count and order, the patch's sound at both rates, the HOG's own entries kept.
    const auto n11 = NamesAndLengths(EntryOfHog("descent2.s11"));
    const auto n22 = NamesAndLengths(EntryOfHog("descent2.s22"));
    using Row = std::pair<std::string, std::size_t>;
    // Laser and door keep their stock lengths, and boom goes from 12 to 5 here and from 24 to 9 in
    // the other file. The mission gets the full pair of three sounds, not just the changed one.
    EXPECT_EQ(n11, (std::vector<Row>{{"laser", 10}, {"door", 11}, {"boom", 5}}));
    EXPECT_EQ(n22, (std::vector<Row>{{"laser", 20}, {"door", 22}, {"boom", 9}}));
    EXPECT_EQ(EntryOfHog("notes.txt"), zev::test::ToBytes("hello"));
    // Nothing of the work is left beside the HOG.
    EXPECT_EQ(zev::test::ListDir(Dir.Path()).size(), 4u);
}

TEST_F(MissionPackageTest, TheMissionHogIsLeftAsItWasWhenRefusedOrDeclined)
{
    // One way for the action to stop: Arrange brings about the reason, Box and Answer are the
    // prompt it leads to, and Says is a piece of the text that must appear in it.
    struct Case {
        const char* What;
        std::function<void()> Arrange;
        MessageKind Box;
        PromptAnswer Answer;
        const char* Says;
    };
    // The order matters. The last case deletes the stock sounds and nothing puts them back, so a
    // case placed after it would fail for want of them. What the other cases set up is undone at
    // the end of each round.
    const Case cases[] = {
        {"a main file", [&] { Host.MainFiles[QString::fromStdString(Hog)] = QStringLiteral("main HOG file"); }, MessageKind::Error,
         PromptAnswer::Ok, "main HOG file"},
        {"an open document", [&] { Host.Open(new HogDocumentWindow(Host, QString::fromStdString(Hog))); }, MessageKind::Error,
         PromptAnswer::Ok, "open as a document"},
        {"the size declined", [] {}, MessageKind::Confirmation, PromptAnswer::No, "KiB"},
        {"no stock sounds", [&] {
             std::filesystem::remove(Dir.File("descent2.s22"));
             std::filesystem::remove(Dir.File("descent2.s11"));
         },
         MessageKind::Error, PromptAnswer::Ok, "descent2.s22 was not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Arrange();
        PatchDocumentWindow* patch = OpenPatch();
        QString said;
        // Set anew in each round, because it writes to that round's own string. File dialogs reach
        // the observer too, and the test on the kind keeps them from overwriting the message text.
        Prompts.SetObserver([&](const ScriptedPrompts::ShownPrompt& p) {
            if (p.Kind == ScriptedPrompts::PromptKind::Message)
                said = p.Text;
        });
        Prompts.ExpectOpen(QStringLiteral("Use in a mission HOG"), QString::fromStdString(Hog)).ExpectMessage(c.Box, std::nullopt, c.Answer);
        Click(patch, "useInMissionButton");
        Prompts.Finish();
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.Says))) << said.toStdString();
        EXPECT_EQ(zev::test::ReadBytes(Hog), HogBefore);
        // Clears what the case arranged. A HOG still registered as a main file or still open as a
        // document would get the next round refused for the wrong reason.
        Host.MainFiles.clear();
        Host.Area->closeAllSubWindows();
        QApplication::processEvents();
    }
}

TEST_F(MissionPackageTest, AHogDocumentIsExportedAsAnAddOnOfItsEntriesAsTheWindowHoldsThem)
{
    auto* form = Host.Open(new HogDocumentWindow(Host, QString::fromStdString(Hog)));
    // An unsaved change goes into the add-on as it stands.
    ReplaceHogEntryData(*FindEntry(form->Document().Archive.Entries, "notes.txt"), zev::test::ToBytes("edited"));
    const std::string out = Dir.File("mine-addon.dxa");
    // The name is typed without an extension and .dxa is added to it. The report gives the number
    // of entries and the full path that was written.
    Prompts.ExpectSave(QStringLiteral("Export as add-on"), QString::fromStdString(Dir.File("mine-addon")))
        .ExpectMessage(MessageKind::Information, QStringLiteral("2 entries written to ") + QString::fromStdString(out) + QLatin1Char('.'));
    Click(form, "exportAddonButton");
    Prompts.Finish();
    // Read back from disk: the members keep the order of the entries, and notes.txt has the edited
    // text although the HOG itself was not saved.
    const auto members = addons::ReadDxa(out);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].Name, "level1.rl2");
    EXPECT_EQ(members[0].Data, Bytes(40, 3));
    EXPECT_EQ(members[1].Name, "notes.txt");
    EXPECT_EQ(members[1].Data, zev::test::ToBytes("edited"));

    // Cancel writes nothing.
    std::filesystem::remove(out);
    Prompts.ExpectSave(QStringLiteral("Export as add-on"), std::nullopt);
    Click(form, "exportAddonButton");
    Prompts.Finish();
    EXPECT_FALSE(std::filesystem::exists(out));
}

// One picture, matched to each level's palette: red is colour 4 in the mission's alien1.256 and
// colour 9 in the main HOG's groupa.256, which the level naming no palette is drawn in.
TEST_F(MissionPackageTest, PicturesForEveryLevelAreMatchedToEachLevelsPalette)
{
    // Builds palette data in which a single colour is red and the others are black. Each colour
    // takes three bytes, so index 9 sets byte 27 and index 4 sets byte 12. A red picture then has
    // one clear match in each palette.
    const auto redAt = [](std::size_t index) {
        Bytes p(9472, 0);
        p[3 * index] = 63;
        return p;
    };
    zev::test::WriteBytes(Dir.File("descent2.hog"), zev::test::MakeHog({{"groupa.256", redAt(9)}}));
    // The levels name their palette in differing case, ALIEN1.256 and alien1.256, and both have to
    // find the one entry. The second level names none and falls back to the main HOG's groupa.256.
    zev::test::WriteBytes(Hog, zev::test::MakeHog({{"one.rl2", zev::test::FixtureLevel("ALIEN1.256")}, {"two.rl2", zev::test::FixtureLevel("")},
                                                   {"three.rl2", zev::test::FixtureLevel("alien1.256")}, {"alien1.256", redAt(4)}}));
    KitPicture red;
    red.Width = red.Height = 2;
    red.Pixels.assign(4, 1);
    red.PaletteSize = 256;
    // Byte 3 is the red part of colour 1, the colour that all four pixels use.
    red.Palette[3] = 255;
    zev::test::WriteBytes(Dir.File("rock.pcx"), EncodeGraphic(red, ".PCX", "rock.pcx"));
    // The picture file rock.pcx is tied to a bitmap by its name, so the main PIG needs one called
    // rock.
    const TextureList pig =
        ParsePigHeaders(zev::test::MakeBitmapFile("PPIG", 2, {{"rock", 0, 2, 2, Bytes(4, 1)}}), "groupa.pig").Bitmaps;

    auto* form = Host.Open(new HogDocumentWindow(Host, QString::fromStdString(Hog)));
    // Without the main PIG the pictures have nothing to replace.
    Prompts.ExpectMessage(MessageKind::Error, QStringLiteral("Load the main PIG file first: the pictures replace its bitmaps."));
    Click(form, "levelPicturesButton");
    Prompts.Finish();

    // The host is given a plain pointer to the local list. It is set back to null at the end of
    // the test, before the list goes out of scope.
    Host.PigList = &pig;
    // The report groups the levels by palette: one and three share alien1.256, and two stands
    // alone under groupa.256. Each POG takes the name of its level.
    Prompts.ExpectOpenFiles(QStringLiteral("Import pictures for every level"), QStringList{QString::fromStdString(Dir.File("rock.pcx"))})
        .ExpectMessage(MessageKind::Information, QStringLiteral("Each level's POG holds the pictures matched to its palette:\r"
                                                                "alien1.256: 1 bitmap for one.pog, three.pog\r"
                                                                "groupa.256: 1 bitmap for two.pog"));
    Click(form, "levelPicturesButton");
    Prompts.Finish();
    EXPECT_TRUE(form->IsModified());
    // Gives the first pixel of the level's POG drawn over the main PIG, or -1 if the document has
    // no such entry. The picture has a single colour, so one pixel shows which index it was
    // matched to.
    const auto pixel = [&](const char* name) -> int {
        const HogEntry* e = FindEntry(form->Document().Archive.Entries, name);
        if (!e)
            return -1;
        return DrawPogSheet(HogEntryData(*e, form->Document().Archive.Songs, Hog), name, pig).Picture.Pixels.at(0);
    };
    EXPECT_EQ(pixel("one.pog"), 4);
    EXPECT_EQ(pixel("three.pog"), 4);
    EXPECT_EQ(pixel("two.pog"), 9);
    // One step of the document's history: undone, no POG is left; redone, they are back.
    ASSERT_TRUE(form->History());
    EXPECT_EQ(form->History()->undoText(), QStringLiteral("Import pictures for every level"));
    form->History()->undo();
    EXPECT_EQ(pixel("one.pog"), -1);
    EXPECT_EQ(pixel("two.pog"), -1);
    // Undoing the one step returns the document to the state it was read in, so the modified flag
    // goes off with it.
    EXPECT_FALSE(form->IsModified());
    form->History()->redo();
    EXPECT_EQ(pixel("three.pog"), 4);

    // A picture named after no bitmap changes nothing and says so.
    zev::test::WriteBytes(Dir.File("nothing.pcx"), EncodeGraphic(red, ".PCX", "nothing.pcx"));
    // The count is taken before the failed import, so that a POG added by mistake would show.
    const std::size_t entries = form->Document().Archive.Entries.size();
    Prompts.ExpectOpenFiles(QStringLiteral("Import pictures for every level"), QStringList{QString::fromStdString(Dir.File("nothing.pcx"))})
        .ExpectErrorBox();
    Click(form, "levelPicturesButton");
    Prompts.Finish();
    EXPECT_NE(Prompts.MessageTexts().back().find("nothing.pcx: is named after no bitmap"), std::string::npos)
        << Prompts.MessageTexts().back();
    EXPECT_EQ(form->Document().Archive.Entries.size(), entries);
    Host.PigList = nullptr;
}

TEST_F(MissionPackageTest, TheMissionDetailsShowTheSoundAndMusicItemsAndPutAPatchsSoundsIntoTheDocument)
{
    // Replaces the archive made by the constructor and its remembered bytes, before the window
    // reads it. The song list has two lines, which the summary has to report as 2 songs.
    HogBefore = zev::test::MakeHog({{"level1.rl2", Bytes(40, 3)}, {"descent.sng", zev::test::ToBytes("game01.hmp\r\ngame02.hmp\r\n")}});
    zev::test::WriteBytes(Hog, HogBefore);
    auto* doc = Host.Open(new HogDocumentWindow(Host, QString::fromStdString(Hog)));
    QString before, after;
    bool offered = false;
    // Two modal dialogs are nested here, so the timers are too. The outer one fires in the HOG
    // Manager's loop and queues the inner one, then its click opens the mission details, whose
    // loop fires the inner one. Each timer has to be queued before the click that blocks.
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
        ASSERT_TRUE(manager);
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<MissionDetailsDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            auto* summary = form->findChild<QLabel*>(QStringLiteral("packageSummary"));
            ASSERT_TRUE(summary);
            before = summary->text();
            offered = form->findChild<QPushButton*>(QStringLiteral("musicPackButton")) &&
                      form->findChild<QPushButton*>(QStringLiteral("exportAddonButton"));
            Prompts.ExpectOpen(QStringLiteral("Sounds from a patch"), QString::fromStdString(Dir.File("p.zev")))
                .ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes);
            form->findChild<QPushButton*>(QStringLiteral("useSoundsButton"))->click();
            // Read from the same label with the dialog still open, so the summary must be
            // refreshed as soon as the sounds are in.
            after = summary->text();
            // Both dialogs are ended from here, the inner one first. Rejecting the mission details
            // does not take the sounds back, as they are still found in the document below.
            form->reject();
            manager->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        manager->findChild<QPushButton*>(QStringLiteral("missionButton"))->click();
    });
    doc->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click();
    Prompts.Finish();
    EXPECT_EQ(before, QStringLiteral("Sounds: the game's\ndxx-r.sng: none\ndescent.sng: 2 songs"));
    EXPECT_EQ(after, QStringLiteral("Sounds: descent2.s11 and descent2.s22 (its own, read instead of the game's)\n"
                                    "dxx-r.sng: none\ndescent.sng: 2 songs"));
    EXPECT_TRUE(offered);
    // The pair is in the document, which waits for its Save; the file is as it was.
    EXPECT_TRUE(doc->IsModified());
    const HogEntry* pair = FindEntry(doc->Document().Archive.Entries, "descent2.s22");
    ASSERT_TRUE(pair);
    const auto n22 = NamesAndLengths(HogEntryData(*pair, doc->Document().Archive.Songs, Hog));
    // The patch's boom, 9 long, stands last as it does in the stock file, so the pair was built in
    // stock order.
    EXPECT_EQ(n22.back(), (std::pair<std::string, std::size_t>{"boom", 9}));
    EXPECT_EQ(zev::test::ReadBytes(Hog), HogBefore);
    // A step of the document's history: undone, the pair is gone and the document as read.
    EXPECT_EQ(doc->History()->undoText(), QStringLiteral("Sounds from p.zev"));
    doc->History()->undo();
    EXPECT_EQ(FindEntry(doc->Document().Archive.Entries, "descent2.s22"), nullptr);
    EXPECT_EQ(FindEntry(doc->Document().Archive.Entries, "descent2.s11"), nullptr);
    EXPECT_FALSE(doc->IsModified());
    doc->Document().MarkSaved(Hog);
}

} // namespace
} // namespace zev::editor
