// The history's memory bound and clean point, on steps that add a number to a total.
#include "editor/platform/ListChangeCommand.h"
#include "editor/platform/UndoHistory.h"

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

class AddCommand : public EditCommand {
public:
    AddCommand(int& total, int amount, std::size_t cost)
        : EditCommand(QStringLiteral("Add %1").arg(amount)), Total(total), Amount(amount), Cost(cost)
    {
    }
    std::size_t MemoryCost() const override { return Cost; }
    std::unique_ptr<EditCommand> TakeOver() override { return std::make_unique<AddCommand>(Total, Amount, Cost); }

protected:
    void Redo() override { Total += Amount; }
    void Undo() override { Total -= Amount; }

private:
    int& Total;
    int Amount;
    std::size_t Cost;
};

TEST(UndoHistory, PastItsBoundTheOldestStepsGoAndTheOthersStillUndo)
{
    int total = 0;
    QUndoStack stack;
    for (int amount : {1, 10, 100})
        PushEdit(stack, std::make_unique<AddCommand>(total, amount, 400), 1000);
    EXPECT_EQ(total, 111);
    EXPECT_EQ(stack.count(), 2); // "Add 1" is gone: three would keep 1200 bytes
    EXPECT_EQ(stack.text(0), QStringLiteral("Add 10"));
    EXPECT_EQ(HistoryBytes(stack), 800u);
    stack.undo();
    stack.undo();
    EXPECT_EQ(total, 1); // the dropped step stays done
    EXPECT_FALSE(stack.canUndo());
    stack.redo();
    EXPECT_EQ(total, 11);
}

TEST(UndoHistory, ANewestStepLargerThanTheBoundIsStillKept)
{
    int total = 0;
    QUndoStack stack;
    PushEdit(stack, std::make_unique<AddCommand>(total, 1, 10), 100);
    PushEdit(stack, std::make_unique<AddCommand>(total, 2, 500), 100);
    EXPECT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_EQ(total, 1);
}

// Where the clean point lands when the history drops steps: a save before the dropped ones cannot be
// reached again, so the history stays changed.
TEST(UndoHistory, TheCleanPointMovesWithTheKeptSteps)
{
    struct Case {
        int SavedAfter; // steps pushed before the save
        bool CleanAtTop;
        int CleanIndex; // after the fourth push, which drops the first step
    };
    const Case cases[] = {{0, false, -1}, {1, false, 0}, {2, false, 1}, {3, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SavedAfter);
        int total = 0;
        QUndoStack stack;
        for (int i = 0; i < 4; ++i) {
            if (i == c.SavedAfter)
                stack.setClean();
            PushEdit(stack, std::make_unique<AddCommand>(total, 1, 300), 1000);
        }
        if (c.SavedAfter == 4)
            stack.setClean();
        EXPECT_EQ(stack.count(), 3);
        EXPECT_EQ(stack.isClean(), c.CleanAtTop);
        EXPECT_EQ(stack.cleanIndex(), c.CleanIndex);
    }
}

// Steps of list changes, made before they are pushed: their size is the records they keep, and
// past the bound the kept ones, taken over into new commands, still go both ways.
TEST(UndoHistory, ListChangeStepsKeepWithinTheBoundAndStillUndo)
{
    SoundRecords list;
    list.push_back(Sound::CreateWithData("a", Bytes(4000, 1)));
    std::vector<const Sound*> states = {list[0].get()};
    QUndoStack stack;
    const HistoryTarget target{&stack, 9000};
    // Each step puts a sound of 4 000 samples in place of the one there; the third push drops the first.
    for (std::uint8_t n = 2; n <= 4; ++n) {
        ListChanges<SoundRecords> changes;
        changes.Put(list, 0, Sound::CreateWithData("a", Bytes(4000, n)));
        states.push_back(list[0].get());
        EXPECT_TRUE(PushDone(target, QStringLiteral("Paste a"), std::move(changes), {}));
        EXPECT_EQ(list[0].get(), states.back()) << "the push does not do the change again";
    }
    EXPECT_EQ(stack.count(), 2);
    EXPECT_LE(HistoryBytes(stack), 9000u);
    EXPECT_GE(HistoryBytes(stack), 8000u); // the two records put out
    stack.undo();
    EXPECT_EQ(list[0].get(), states[2]);
    stack.undo();
    EXPECT_EQ(list[0].get(), states[1]); // the first step stays done
    stack.redo();
    stack.redo();
    EXPECT_EQ(list[0].get(), states[3]);
    // Nothing changed, or no history: not kept.
    EXPECT_FALSE(PushDone(target, QStringLiteral("Nothing"), ListChanges<SoundRecords>{}, {}));
    ListChanges<SoundRecords> loose;
    loose.Remove(list, 0);
    EXPECT_FALSE(PushDone(HistoryTarget{}, QStringLiteral("Delete a"), std::move(loose), {}));
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace zev::editor
