#pragma once
// The undo histories: each change a window makes is an EditCommand pushed on the history of the file
// it changes (one per document, one per main file). A command holds only what it needs to go both
// ways, and says how much memory that is, so a history can keep within its bound by dropping its
// oldest steps.
//
//   PushEdit(*history, std::make_unique<SwapRecordsCommand<Texture>>(...), limitBytes);
#include <QPointer>
#include <QUndoCommand>
#include <QUndoGroup>
#include <QUndoStack>

#include <cstddef>
#include <memory>

namespace zev::editor {

// 256 MB unless the options say otherwise.
inline constexpr std::size_t DefaultHistoryLimit = std::size_t{256} << 20;

class EditCommand : public QUndoCommand {
public:
    explicit EditCommand(const QString& text) : QUndoCommand(text) {}
    void redo() final;
    void undo() final { Undo(); }
    // The memory the command keeps for its way back and forth.
    virtual std::size_t MemoryCost() const = 0;
    // The same step in a new command that takes over this one's records; this one is left empty.
    // Used when the history is rebuilt without its oldest steps.
    virtual std::unique_ptr<EditCommand> TakeOver() = 0;
    // The file is about to be written anew: what the command holds by its place in the file is read
    // in now, since that place will hold something else.
    virtual void BeforeFileRewritten() {}
    // The next redo does nothing: the step is done already (a history put back together).
    void SkipNextRedo() { Skip = true; }

protected:
    virtual void Redo() = 0;
    virtual void Undo() = 0;

private:
    bool Skip = false;
};

// A step's name: "Paste laser02" for one resource, "Paste 2 sounds" for more.
inline QString StepText(const QString& verb, std::size_t count, const QString& plural, const QString& onlyName)
{
    return count == 1 ? verb + QLatin1Char(' ') + onlyName : QStringLiteral("%1 %2 %3").arg(verb).arg(count).arg(plural);
}

// Where a window pushes its changes: the file's history and the memory it may keep.
struct HistoryTarget {
    QUndoStack* Stack = nullptr;
    std::size_t LimitBytes = DefaultHistoryLimit;
};

// What the commands of `stack` keep.
std::size_t HistoryBytes(const QUndoStack& stack);

// Does the change (the stack runs its redo) and keeps it; then, while the history keeps more than
// `limitBytes`, drops its oldest step. The newest step is always kept, however large. A dropped step
// that was the clean point leaves the history changed for good.
void PushEdit(QUndoStack& stack, std::unique_ptr<EditCommand> command, std::size_t limitBytes);
void PushEdit(const HistoryTarget& target, std::unique_ptr<EditCommand> command);
// Every command of `stack` before its file is rewritten.
void PrepareForRewrite(QUndoStack& stack);

// While a window of the file is in front: its history is the one the Edit menu works on, and the
// one before comes back after.
class ActiveHistory {
public:
    ActiveHistory(QUndoGroup& group, QUndoStack* stack) : Group(&group), Before(group.activeStack())
    {
        group.setActiveStack(stack);
    }
    ~ActiveHistory()
    {
        if (Group)
            Group->setActiveStack(Before);
    }
    ActiveHistory(const ActiveHistory&) = delete;
    ActiveHistory& operator=(const ActiveHistory&) = delete;

private:
    QPointer<QUndoGroup> Group;
    QPointer<QUndoStack> Before;
};

} // namespace zev::editor
