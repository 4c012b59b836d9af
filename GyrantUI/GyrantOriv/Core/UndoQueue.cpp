#include <GyrantUI/GyrantOriv/Core/UndoQueue.h>

#include <GyrantUI/GyrantOriv/Core/UndoCommand.h>

namespace Gyrant {

UndoQueue::~UndoQueue()
{
    Clear();
}

bool UndoQueue::Undo()
{
    if (cursor == 0)
        return false;
    --cursor;
    UndoCommand* command = commands[size_t(cursor)];
    command->Undo();
    command->undone = true;
    return true;
}

bool UndoQueue::Redo()
{
    if (cursor == commands.size())
        return false;
    UndoCommand* command = commands[size_t(cursor)];
    command->Redo();
    ++cursor;
    command->undone = false;
    return true;
}

void UndoQueue::Push(UndoCommand* command, bool execute)
{
    if (!command)
        return;
    while (cursor < commands.size()) {
        delete commands[size_t(cursor)];
        commands.erase(commands.begin() + std::ptrdiff_t(cursor));
    }
    commands.push_back(command);
    cursor = commands.size();
    if (execute)
        command->Execute();
}

void UndoQueue::Clear()
{
    for (UndoCommand* command : commands)
        delete command;
    commands.clear();
    cursor = 0;
}

} // namespace Gyrant
