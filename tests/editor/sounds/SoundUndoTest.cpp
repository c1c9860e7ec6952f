// Adjust volume as a step of the main sound pair's history: undo and redo, the changed state, and a
// save between them.
#include "SoundManagerFixture.h"

#include "core/sounds/SoundFile.h"
#include "core/sounds/SoundVolume.h"
#include "editor/platform/AdjustVolumeDialog.h"
#include "editor/platform/UndoHistory.h"

#include <QAbstractButton>
#include <QUndoStack>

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

} // namespace
} // namespace zev::editor::test
