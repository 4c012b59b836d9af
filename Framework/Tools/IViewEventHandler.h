#pragma once

#include <QtPlugin>

namespace kvon {

// Focus and cursor notifications of a 3-D view.
class IViewEventHandler {
public:
    virtual ~IViewEventHandler() = default;
    virtual void OnViewHasFocus() = 0;
    virtual void OnViewLostFocus() = 0;
    virtual void OnViewCursorEnter() = 0;
    virtual void OnViewCursorLeave() = 0;
};

} // namespace kvon

Q_DECLARE_INTERFACE(kvon::IViewEventHandler, "IViewEventHandler")
