#pragma once

#include <QtPlugin>

class QKeyEvent;

namespace kvon {

// Key input of a 3-D view; true when the handler consumed the event.
class IKeyEventHandler {
public:
    virtual ~IKeyEventHandler() = default;
    virtual bool OnKeyDown(QKeyEvent* event) = 0;
    virtual bool OnKeyUp(QKeyEvent* event) = 0;
};

} // namespace kvon

Q_DECLARE_INTERFACE(kvon::IKeyEventHandler, "IKeyEventHandler")
