// Adjust volume as a step of the main sound pair's history: undo and redo, the changed state, and a
// save between them.
#include "SoundManagerFixture.h"

#include "core/shell/ResourceClipboard.h"
#include "core/sounds/SoundFile.h"
#include "core/sounds/SoundVolume.h"
#include "editor/platform/AdjustVolumeDialog.h"
#include "editor/platform/UndoHistory.h"

#include <QAbstractButton>
#include <QUndoStack>

#include <array>
#include <functional>

namespace zev::editor::test {
namespace {

TEST_F(SoundManagerTest, AdjustVolumeUndoesToTheSoundAsReadAndRedoesAfterASave)
{
    StartOn("sample");
    auto form = MainManager();
    QUndoStack& history = *Form->MainHistory('S');
    form->SetHistory({&history, Form->HistoryLimit()},
                     [this](int rate) { return Sounds().Source(static_cast<std::size_t>(rate)); });
    const int row = RowOf(*form, "laser02");
    Select(*form, {row});
    const Sound before = *Sounds().SoundList[2][1];
    const zev::Bytes original = ReadSoundSamples(before, Sounds().Source(2));
    const zev::Bytes originalFile = zev::test::ReadBytes(Sounds().SoundPath[2]);
    WithModal([&] { Button(*form, "adjustVolumeButton")->click(); },
              [](QDialog& d) {
                  dynamic_cast<AdjustVolumeDialog&>(d).SetPercent(300);
                  d.findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
              });
    EXPECT_EQ(history.undoText(), QStringLiteral("Adjust volume of laser02"));
    EXPECT_TRUE(Form->SoundsChanged());
    EXPECT_EQ(*Sounds().SoundList[2][1]->Data, AdjustVolumeSamples(original, 300));

    history.undo();
    EXPECT_FALSE(Form->SoundsChanged());
    const Sound& undone = *Sounds().SoundList[2][1];
    EXPECT_FALSE(undone.HasData());
    EXPECT_EQ(undone.Offset, before.Offset);
    EXPECT_EQ(List(*form)->RowText(row), QStringLiteral("Laser fire 2\t0:00.30\tlaser02\t"));

    history.redo();
    EXPECT_TRUE(Form->SoundsChanged());
    EXPECT_EQ(List(*form)->RowText(row), QStringLiteral("Laser fire 2\t0:00.30\tlaser02\tR"));
    form.reset(); // the main window saves with its modal manager closed
    const std::string saved = Dir.File("game/saved.s22");
    Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(saved));
    Command("saveMainSndFileAs")->trigger();
    EXPECT_FALSE(Form->SoundsChanged());
    // Undone after the save, which moved every sound: the samples as read, and the file as it was.
    history.undo();
    EXPECT_TRUE(Form->SoundsChanged());
    EXPECT_EQ(ReadSoundSamples(*Sounds().SoundList[2][1], Sounds().Source(2)), original);
    const std::string again = Dir.File("game/again.s22");
    Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(again));
    Command("saveMainSndFileAs")->trigger();
    EXPECT_EQ(zev::test::ReadBytes(again), originalFile);
}

std::array<std::vector<const Sound*>, 3> RecordsOf(const std::array<SoundRecords, 3>& lists)
{
    std::array<std::vector<const Sound*>, 3> out;
    for (std::size_t k = 1; k <= 2; ++k)
        for (const auto& s : lists[k])
            out[k].push_back(s.get());
    return out;
}

// Every edit of the main pair as a step: done, undone (the very records as before, and a save
// writes the files as read), redone, and the changed state at each step.
TEST_F(SoundManagerTest, EachEditOfTheMainPairUndoesToTheFilesAsRead)
{
    StartOn("sample");
    QUndoStack& history = *Form->MainHistory('S');
    zev::test::WriteBytes(Dir.File("new.wav"), MakeWav(22050, 1, 16, 4000, [](std::size_t f, int) {
                              return static_cast<int>(f % 200) * 100 - 10000;
                          }));
    // A clipboard of one sound of a new name and one of a name the pair has.
    PatchDocument clipDoc;
    for (std::size_t k = 1; k <= 2; ++k) {
        clipDoc.PatchSounds[k].push_back(Sound::CreateWithData("zzz", zev::Bytes(k * 300, 3)));
        clipDoc.PatchSounds[k].push_back(Sound::CreateWithData("vulcan", zev::Bytes(k * 200, 4)));
    }
    auto open = [&] {
        auto form = MainManager();
        form->SetHistory({&history, Form->HistoryLimit()},
                         [this](int rate) { return Sounds().Source(static_cast<std::size_t>(rate)); });
        return form;
    };
    struct Case {
        const char* What;
        QString Step;
        std::function<void(SoundManager&)> Do;
    };
    const Case cases[] = {
        {"replace", QStringLiteral("Replace laser01"),
         [&](SoundManager& f) {
             Select(f, {RowOf(f, "laser01")});
             Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("new.wav")));
             Button(f, "replaceButton")->click();
         }},
        {"paste", QStringLiteral("Paste 2 sounds"),
         [&](SoundManager& f) {
             const std::vector<std::pair<const Sound*, const Sound*>> pairs = {
                 {clipDoc.PatchSounds[1][0].get(), clipDoc.PatchSounds[2][0].get()},
                 {clipDoc.PatchSounds[1][1].get(), clipDoc.PatchSounds[2][1].get()}};
             ResourceClipboard().CopySounds(pairs, {}, {});
             f.PasteResources(); // the clipboard filled from outside this window
         }},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto before = RecordsOf(Sounds().SoundList);
        const std::array<zev::Bytes, 3> files = {zev::Bytes{}, zev::test::ReadBytes(Sounds().SoundPath[1]),
                                                 zev::test::ReadBytes(Sounds().SoundPath[2])};
        auto form = open();
        c.Do(*form);
        ASSERT_TRUE(Prompts.AllMet());
        EXPECT_EQ(history.undoText(), c.Step);
        EXPECT_TRUE(Form->SoundsChanged());
        const auto after = RecordsOf(Sounds().SoundList);
        const QString shown = Rows(*form).empty() ? QString() : Rows(*form).back();

        history.undo();
        EXPECT_FALSE(Form->SoundsChanged());
        EXPECT_EQ(RecordsOf(Sounds().SoundList), before);
        form.reset(); // the main window saves with its modal manager closed
        const std::string saved = Dir.File("game/undone" + std::to_string(++saves) + ".s22");
        Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(saved));
        Command("saveMainSndFileAs")->trigger();
        for (std::size_t k = 1; k <= 2; ++k)
            EXPECT_EQ(zev::test::ReadBytes(Sounds().SoundPath[k]), files[k]) << k;

        history.redo();
        EXPECT_TRUE(Form->SoundsChanged());
        EXPECT_EQ(RecordsOf(Sounds().SoundList), after);
        history.undo(); // the next case starts from the files as read
        EXPECT_FALSE(Form->SoundsChanged());
    }
    ResourceClipboard().Clear();
}

// In a patch document, Delete and Paste as steps of the document's history, both windows on it
// following; the document saved after an undo is the file as read.
TEST_F(SoundManagerTest, DeleteAndPasteInAPatchDocumentUndoToTheFileAsRead)
{
    StartOn("sample");
    PatchDocument doc;
    for (const char* name : {"laser01", "laser02", "vulcan"})
        for (std::size_t k = 1; k <= 2; ++k)
            doc.PatchSounds[k].push_back(Sound::CreateWithData(name, zev::Bytes(k * 50, static_cast<std::uint8_t>(name[5]))));
    const std::string path = Dir.File("patch.zev");
    SavePatchFile(doc, path);
    const zev::Bytes original = zev::test::ReadBytes(path);
    QUndoStack history;
    auto form = PatchManager(doc);
    auto second = PatchManager(doc);
    for (SoundManager* f : {form.get(), second.get()})
        f->SetHistory({&history, DefaultHistoryLimit}, [&doc](int rate) { return doc.SoundLists().Source[static_cast<std::size_t>(rate)]; });
    const auto before = RecordsOf(doc.PatchSounds);

    Select(*form, {RowOf(*form, "laser01"), RowOf(*form, "vulcan")});
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 2 resources?"), PromptAnswer::Yes);
    Action(*form, "deleteItem")->trigger();
    EXPECT_EQ(history.undoText(), QStringLiteral("Delete 2 sounds"));
    EXPECT_FALSE(doc.Modified()); // the history says it
    EXPECT_EQ(RowOf(*second, "vulcan"), -1);
    // Saved with the step done: the held sounds are read in before the file is rewritten.
    PrepareForRewrite(history);
    SavePatchFile(doc, Dir.File("deleted.zev"));
    history.setClean();
    history.undo();
    EXPECT_FALSE(history.isClean());
    EXPECT_EQ(RecordsOf(doc.PatchSounds), before);
    EXPECT_GE(RowOf(*second, "vulcan"), 0);
    PrepareForRewrite(history);
    SavePatchFile(doc, Dir.File("undone.zev"));
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("undone.zev")), original);

    // Paste of a name the document has: the copy takes the old one's place.
    const std::vector<std::pair<const Sound*, const Sound*>> pair = {{doc.PatchSounds[1][0].get(), doc.PatchSounds[2][0].get()}};
    ResourceClipboard().CopySounds(pair, doc.SoundLists().Source[1], doc.SoundLists().Source[2]);
    form->PasteResources();
    EXPECT_EQ(history.undoText(), QStringLiteral("Paste laser01"));
    const auto pasted = RecordsOf(doc.PatchSounds);
    EXPECT_NE(pasted[2][0], before[2][0]);
    EXPECT_EQ(pasted[2][0]->Name, "laser01");
    history.undo();
    EXPECT_EQ(RecordsOf(doc.PatchSounds), before);
    history.redo();
    EXPECT_EQ(RecordsOf(doc.PatchSounds), pasted);

    // The pasted copy holds its samples; Revert to saved brings back the one of the patch file.
    Select(*form, {RowOf(*form, "laser01")});
    ASSERT_TRUE(Action(*form, "revertItem")->isEnabled());
    Action(*form, "revertItem")->trigger();
    EXPECT_EQ(history.undoText(), QStringLiteral("Revert laser01"));
    EXPECT_FALSE(doc.PatchSounds[2][0]->HasData());
    PrepareForRewrite(history);
    SavePatchFile(doc, Dir.File("reverted.zev"));
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("reverted.zev")), original);
    form.reset();
    second.reset();
    ResourceClipboard().Clear();
}

// Revert to saved on a replaced sound: both rates as the files hold them, as a step; offered only
// where the sound was replaced.
TEST_F(SoundManagerTest, RevertToSavedBringsBackBothRatesAsAStep)
{
    StartOn("sample");
    QUndoStack& history = *Form->MainHistory('S');
    zev::test::WriteBytes(Dir.File("new.wav"), MakeWav(22050, 1, 16, 3000, [](std::size_t f, int) {
                              return static_cast<int>(f % 100) * 200 - 10000;
                          }));
    const std::array<zev::Bytes, 3> files = {zev::Bytes{}, zev::test::ReadBytes(Sounds().SoundPath[1]),
                                             zev::test::ReadBytes(Sounds().SoundPath[2])};
    auto form = MainManager();
    form->SetHistory({&history, Form->HistoryLimit()},
                     [this](int rate) { return Sounds().Source(static_cast<std::size_t>(rate)); });
    const int row = RowOf(*form, "laser01");
    Select(*form, {row});
    EXPECT_FALSE(Action(*form, "revertItem")->isEnabled());
    Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("new.wav")));
    Button(*form, "replaceButton")->click();
    EXPECT_TRUE(Action(*form, "revertItem")->isEnabled());
    EXPECT_TRUE(Action(*form, "revertPopupItem")->isEnabled());
    Action(*form, "revertItem")->trigger();
    EXPECT_EQ(history.undoText(), QStringLiteral("Revert laser01"));
    for (std::size_t k = 1; k <= 2; ++k)
        EXPECT_FALSE(Sounds().SoundList[k][0]->HasData()) << k;
    EXPECT_FALSE(List(*form)->RowText(row).endsWith(QStringLiteral("\tR")));
    EXPECT_FALSE(Action(*form, "revertItem")->isEnabled());
    history.undo();
    EXPECT_TRUE(List(*form)->RowText(row).endsWith(QStringLiteral("\tR")));
    history.redo();
    form.reset();
    Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(Dir.File("game/reverted.s22")));
    Command("saveMainSndFileAs")->trigger();
    for (std::size_t k = 1; k <= 2; ++k)
        EXPECT_EQ(zev::test::ReadBytes(Sounds().SoundPath[k]), files[k]) << k;
}

} // namespace
} // namespace zev::editor::test
