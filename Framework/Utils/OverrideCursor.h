#pragma once

// An application-wide override cursor for the life of a scope, restored on
// every way out of it (returns and exceptions alike).

#include <QCursor>
#include <QGuiApplication>

namespace kvon {

class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape = Qt::WaitCursor) { QGuiApplication::setOverrideCursor(QCursor(shape)); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

} // namespace kvon
