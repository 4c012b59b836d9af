#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kvon {

struct KvonCommandDef;

// A node of the main-menu tree: the root holds the top-level groups, which
// hold their sub-groups; every group lists the commands placed in it.
struct CommandGroup {
    // Groups nobody configured sort after every configured one.
    static constexpr double DefaultOrder = 2147483647.0;

    CommandGroup() = default;
    explicit CommandGroup(const QString& groupId);

    // The child with that identifier (the last one when several match);
    // with create, a new child is appended when there is none.
    CommandGroup* FindChild(const QString& childId, bool create);
    // Whether this group or one below it holds a command shown in the menu.
    bool HasCommands() const;
    // Sorts the children and the commands of this group by order; not recursive.
    void SortChildren();

    double order = DefaultOrder;
    QString id;      // untranslated identifier ("Roads", "Design")
    QString title;   // translated
    QString tooltip; // translated
    QString icon;
    int color = 0; // 0xRRGGBB
    bool isUtility = false;
    std::vector<std::shared_ptr<CommandGroup>> children;
    // Definitions are owned by the main window's command registry.
    std::vector<std::pair<KvonCommandDef*, double>> commands;
};

} // namespace kvon
