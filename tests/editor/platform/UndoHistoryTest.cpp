// The history's memory bound and clean point, on steps that add a number to a total.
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

} // namespace
} // namespace zev::editor
