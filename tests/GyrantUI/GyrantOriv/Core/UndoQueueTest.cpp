/*
 * Pushes commands into an undo queue and checks the calls it makes, the cursor and the deletions.
 * The commands share one log and one deletion counter, so the log string gives the exact order of
 * calls across the queue.
 */
#include <GyrantUI/GyrantOriv/Core/UndoCommand.h>
#include <GyrantUI/GyrantOriv/Core/UndoQueue.h>

#include <gtest/gtest.h>

#include <string>

using namespace Gyrant;

namespace {

// Appends its letter to a log on every call, upper case for Execute, lower
// for Undo; counts its own deletion.
class UndoQueueTestCommand : public UndoCommand {
public:
    UndoQueueTestCommand(char letter, std::string& log, int& deleted) : letter(letter), log(log), deleted(deleted) {}
    ~UndoQueueTestCommand() override { ++deleted; }
    void Execute() override { log += char(letter - 'a' + 'A'); }
    void Undo() override { log += letter; }
    char letter;
    std::string& log;
    int& deleted;
};

} // namespace

TEST(UndoQueueTest, PushingAfterUndoDropsTheRedoTail)
{
    std::string log;
    int deleted = 0;
    UndoQueue queue;
    EXPECT_FALSE(queue.Undo());
    // Kept to read its undone flag later, which is valid because this command stays in the queue
    // until Clear.
    auto* a = new UndoQueueTestCommand('a', log, deleted);
    queue.Push(a, true);
    EXPECT_FALSE(queue.Redo());
    queue.Push(new UndoQueueTestCommand('b', log, deleted), true);
    queue.Push(new UndoQueueTestCommand('c', log, deleted), true);
    EXPECT_TRUE(queue.Undo());
    EXPECT_TRUE(queue.Undo());
    EXPECT_EQ(queue.Cursor(), 1u);
    EXPECT_EQ(log, "ABCcb");
    // The cursor is at 1, so b and c are the redo tail and are deleted, leaving a and d.
    queue.Push(new UndoQueueTestCommand('d', log, deleted), false); // already done
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(queue.Size(), 2u);
    EXPECT_EQ(queue.Cursor(), 2u);
    EXPECT_FALSE(queue.CanRedo());
    EXPECT_EQ(log, "ABCcb");

    EXPECT_TRUE(queue.Undo());
    EXPECT_TRUE(queue.Undo());
    EXPECT_TRUE(a->undone);
    EXPECT_TRUE(queue.Redo()); // Redo defaults to Execute
    EXPECT_FALSE(a->undone);
    EXPECT_EQ(log, "ABCcbdaA");
    queue.Clear();
    // The earlier b and c plus a and d.
    EXPECT_EQ(deleted, 4);
    EXPECT_FALSE(queue.CanUndo());
}
