#pragma once

// An interactive object living in a 3-D view independently of the current
// tool: it sees mouse and key input after the tool, is animated every frame
// and ends itself by answering false from animate. Whoever makes one hands
// it to the view's GadgetManager, which owns it from then on.

#include <Framework/Tools/MouseEvent.h>

namespace kvon {

class ObjectInfo;

// 0 asks a search for every gadget; the navigation tool removes the first
// gadget of type 1 when the selection becomes empty.
enum GadgetType : int {
    GadgetType_Any = 0,
    GadgetType_Selection = 1,
};

class GadgetBase {
public:
    GadgetBase() = default;
    GadgetBase(const GadgetBase&) = default;
    GadgetBase& operator=(const GadgetBase&) = default;
    virtual ~GadgetBase() = default;

    virtual GadgetType gadgetType() const = 0;
    // The picked object the gadget stands for; may be null.
    virtual const ObjectInfo* objectInfo() const = 0;
    virtual void onRegistered() = 0;
    virtual void onUnregistered() = 0;
    virtual void reserved() = 0;
    // Every frame with the last mouse position and the frame time; false
    // ends the gadget (it is then deleted without onUnregistered).
    virtual bool animate(float x, float y, double time) = 0;
    // True stops the event for the gadgets registered later.
    virtual bool onMouseDown(const MouseEvent& event) = 0;
    virtual bool onMouseMove(const MouseEvent& event) = 0;
    virtual bool onMouseUp(const MouseEvent& event) = 0;
    virtual bool onKeyDown(int key) = 0;
};

} // namespace kvon
