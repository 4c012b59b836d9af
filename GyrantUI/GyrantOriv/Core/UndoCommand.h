#pragma once

namespace Gyrant {

// A command an UndoQueue holds; undone tells whether its effect is
// currently reverted.
class UndoCommand {
public:
    virtual ~UndoCommand() = default;
    virtual void Execute() = 0;
    virtual void Redo() { Execute(); }
    virtual void Undo() = 0;

    bool undone = false;
};

} // namespace Gyrant
