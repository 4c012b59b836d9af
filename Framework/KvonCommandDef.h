#pragma once

#include <QPointer>
#include <QString>

#include <vector>

class QAction;

namespace kvon {

// How a command shows in the main window: 1 puts it into the main menu and
// the toolbar built from it; other values keep it off them.
enum CommandAppearanceFlags : int {};

// One command of the main window's command registry. The registry owns the
// definition; the main-menu groups only point at it.
struct KvonCommandDef {
    struct Placement {
        QString group;
        QString subgroup;
        double order = 0.0;
    };

    // Not owned; reads null once the action is gone.
    QPointer<QAction> action;
    CommandAppearanceFlags appearance = CommandAppearanceFlags(0);
    // Every group/sub-group the command sits in, in the order it was put there.
    std::vector<Placement> placements;
};

} // namespace kvon
