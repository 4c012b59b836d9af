#pragma once

// Base of every interactive tool of a 3-D view. A tool gets the view's input
// through its five handler interfaces, is attached to one view at a time and
// may be suspended while something else owns the input. Tool itself handles
// nothing: every handler answers "not handled" and changes nothing.
//
// Tools belong to whoever made them; the tool stack only references them.
// Main thread only.

#include <Framework/Tools/I3DEventHandler.h>
#include <Framework/Tools/IKeyEventHandler.h>
#include <Framework/Tools/IMouseEventHandler.h>
#include <Framework/Tools/ITabletEventHandler.h>
#include <Framework/Tools/IViewEventHandler.h>

#include <QObject>

#include <memory>
#include <vector>

namespace kvon {

class Gizmo;
class IView;

class Tool : public QObject,
             public IMouseEventHandler,
             public IKeyEventHandler,
             public ITabletEventHandler,
             public IViewEventHandler,
             public I3DEventHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IMouseEventHandler kvon::IKeyEventHandler kvon::ITabletEventHandler
                     kvon::IViewEventHandler kvon::I3DEventHandler)

public:
    explicit Tool(QObject* parent = nullptr);
    ~Tool() override;

    // Detaches from the old view first; ends resumed. Null or the same view: nothing.
    virtual void attachView(IView* view);
    // Suspends, forgets the view and emits viewDetached; nothing without a view.
    virtual void detachView();
    virtual IView* view() const;
    virtual bool suspended() const;
    virtual void setSuspended(bool suspended);
    // Called by the tool stack when this tool becomes the current tool.
    virtual void becameActive();
    virtual Qt::MouseButton beginDragButton() const;
    virtual void setBeginDragButton(Qt::MouseButton button);
    virtual Qt::KeyboardModifiers beginDragModifiers() const;
    virtual void setBeginDragModifiers(Qt::KeyboardModifiers modifiers);
    // Once per rendered frame while current, with the elapsed seconds.
    virtual void animate(double elapsed);
    // A one-shot tool leaves the stack by itself when its action ends.
    virtual bool isOneShot();
    virtual void cleanupOneShotAfterToolPopped();
    virtual bool isDragging();
    virtual std::vector<Gizmo*> AllGizmos() const;

    // --- Input (all "not handled") ---
    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMouseWheel(QWheelEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;
    bool OnTabletEvent(QTabletEvent* event) override;
    void OnViewHasFocus() override;
    void OnViewLostFocus() override;
    void OnViewCursorEnter() override;
    void OnViewCursorLeave() override;
    bool OnMove3D(const SpaceMouseEvent& event) override;

Q_SIGNALS:
    void actionStarted(Tool* tool);
    void actionFinished(Tool* tool);
    void actionCanceled(Tool* tool);
    void viewDetached(Tool* tool);

protected:
    virtual void setView(IView* view);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace kvon
