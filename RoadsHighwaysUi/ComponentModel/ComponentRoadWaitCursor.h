#pragma once

// The application's wait cursor while a component-road commit runs,
// restored on every path out of the scope.

#include <QApplication>

namespace kvon {

class ComponentRoadWaitCursor {
public:
    ComponentRoadWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ComponentRoadWaitCursor() { QApplication::restoreOverrideCursor(); }
    ComponentRoadWaitCursor(const ComponentRoadWaitCursor&) = delete;
    ComponentRoadWaitCursor& operator=(const ComponentRoadWaitCursor&) = delete;
};

} // namespace kvon
