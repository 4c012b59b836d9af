#pragma once

#include <QtPlugin>

class QTabletEvent;

namespace kvon {

// Tablet input of a 3-D view; true when the handler consumed the event.
class ITabletEventHandler {
public:
    virtual ~ITabletEventHandler() = default;
    virtual bool OnTabletEvent(QTabletEvent* event) = 0;
};

} // namespace kvon

Q_DECLARE_INTERFACE(kvon::ITabletEventHandler, "ITabletEventHandler")
