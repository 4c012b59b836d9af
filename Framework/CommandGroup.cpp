#include "CommandGroup.h"

#include <Framework/KvonCommandDef.h>

#include <algorithm>

namespace kvon {

CommandGroup::CommandGroup(const QString& groupId)
    : id(groupId)
{
}

CommandGroup* CommandGroup::FindChild(const QString& childId, bool create)
{
    CommandGroup* found = nullptr;
    for (const auto& child : children)
        if (child->id == childId)
            found = child.get();
    if (!found && create) {
        children.push_back(std::make_shared<CommandGroup>(childId));
        found = children.back().get();
    }
    return found;
}

bool CommandGroup::HasCommands() const
{
    for (const auto& command : commands)
        if (command.first && command.first->appearance == 1)
            return true;
    return std::any_of(children.begin(), children.end(),
                       [](const std::shared_ptr<CommandGroup>& child) { return child->HasCommands(); });
}

void CommandGroup::SortChildren()
{
    std::stable_sort(children.begin(), children.end(),
                     [](const std::shared_ptr<CommandGroup>& a, const std::shared_ptr<CommandGroup>& b) {
                         return a->order < b->order;
                     });
    std::stable_sort(commands.begin(), commands.end(),
                     [](const std::pair<KvonCommandDef*, double>& a, const std::pair<KvonCommandDef*, double>& b) {
                         return a.second < b.second;
                     });
}

} // namespace kvon
