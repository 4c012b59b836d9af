#pragma once

#include <QtPlugin>

class QMouseEvent;
class QWheelEvent;

namespace kvon {

// Mouse input of a 3-D view; true when the handler consumed the event.
class IMouseEventHandler {
public:
    virtual ~IMouseEventHandler() = default;
    virtual bool OnMouseButtonDown(QMouseEvent* event) = 0;
    virtual bool OnMouseButtonDoubleClick(QMouseEvent* event) = 0;
    virtual bool OnMousePosition(QMouseEvent* event) = 0;
    virtual bool OnMouseButtonUp(QMouseEvent* event) = 0;
    virtual bool OnMouseWheel(QWheelEvent* event) = 0;
};

} // namespace kvon

Q_DECLARE_INTERFACE(kvon::IMouseEventHandler, "IMouseEventHandler")
