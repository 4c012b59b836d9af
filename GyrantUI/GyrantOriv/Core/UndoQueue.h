#pragma once

#include <cstdint>
#include <deque>

namespace Gyrant {

class UndoCommand;

// An undo and redo list of commands it owns; cursor counts the commands
// applied. No capacity limit. One thread.
class UndoQueue {
public:
    UndoQueue() = default;
    virtual ~UndoQueue();
    virtual bool Undo();
    virtual bool Redo();
    virtual bool CanUndo() const { return cursor > 0; }
    virtual bool CanRedo() const { return cursor < commands.size(); }
    // Drops the redo tail, takes ownership, and executes when asked.
    virtual void Push(UndoCommand* command, bool execute);
    virtual void Clear();

    uint64_t Cursor() const { return cursor; }
    uint64_t Size() const { return commands.size(); }

private:
    UndoQueue(const UndoQueue&) = delete;
    UndoQueue& operator=(const UndoQueue&) = delete;

    std::deque<UndoCommand*> commands;
    uint64_t cursor = 0;
};

} // namespace Gyrant
