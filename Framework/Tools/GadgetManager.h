#pragma once

// The gadgets of one 3-D view, in registration order. The view offers each
// mouse and key event to the manager after camera navigation and the current
// tool, and animates it once per frame. The manager never reports an event
// as handled, so gadgets do not change the view's own fallbacks.
//
// Owns the registered gadgets: unregistering, an animate that answers false
// and clear delete them. Destroying the manager frees only its list. Main
// thread only.

#include <Framework/Tools/GadgetBase.h>
#include <Framework/Tools/IKeyEventHandler.h>
#include <Framework/Tools/IMouseEventHandler.h>

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class IView;

class GadgetManager : public IMouseEventHandler, public IKeyEventHandler {
public:
    explicit GadgetManager(IView* view);
    ~GadgetManager() override;
    GadgetManager(const GadgetManager&) = delete;
    GadgetManager& operator=(const GadgetManager&) = delete;

    IView* view() const;
    // The manager owns the gadget from now on; the same gadget twice is
    // listed twice.
    void registerGadget(GadgetBase* gadget);
    // Removes the first occurrence, tells it and deletes it; false (nothing
    // done) when it is not registered.
    bool unregisterGadget(GadgetBase* gadget);
    // Type 0: every gadget; otherwise those of the type, in order.
    std::vector<GadgetBase*> findGadget(GadgetType type);
    // The first gadget standing for the object; null when none.
    GadgetBase* findGadget(const ObjectInfo* object) const;
    // Deletes every gadget without telling it.
    void clear();
    void animate(double elapsed);

    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMouseWheel(QWheelEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;

    static MouseEvent toMouseEvent(const QMouseEvent& event);

private:
    IView* m_view;
    std::vector<GadgetBase*> m_gadgets;
    Vec<2, float> m_lastMousePosition{0.0f, 0.0f};
};

} // namespace kvon
