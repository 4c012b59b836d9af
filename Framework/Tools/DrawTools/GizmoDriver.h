#pragma once

// The automation driver of the gizmos of the active 3-D view: lists the
// gizmos of the current navigation tool and of the view's canvas as
// elements one pixel in size, and turns click, hover and drag into mouse
// events handed straight to that tool (which offers them to the canvas and
// its gizmos first). Coordinates are those of the view's main window.
//
// Main thread only.

#include <UIPlatform/Automation/Driver.h>

#include <Oriv_Platform/Math/Vec.h>

#include <string>

class QMouseEvent;

namespace kvon {
class BrivoView;
class Gizmo;
class NavToolBase;
} // namespace kvon

namespace kvon::ui {

class GizmoDriver : public Driver {
public:
    GizmoDriver();
    GizmoDriver(const GizmoDriver& other);
    GizmoDriver& operator=(const GizmoDriver& other);
    ~GizmoDriver() override;

    // The argument is not used: a gizmo has no hidden state to filter on.
    Dom getUIElements(bool visibleOnly) const override;
    bool clickElement(ElementPtr element, bool left, const char* position) const override;
    bool doubleClickElement(ElementPtr element, const char* position) const override;
    bool mouseOverElement(ElementPtr element, const char* position) const override;
    bool dragStartElement(ElementPtr element, const char* position) const override;
    bool dragMoveElement(ElementPtr element, const Vec<2, double>& delta) const override;
    bool dragEndElement(ElementPtr element) const override;
    bool inputText(ElementPtr element, const std::string& text) const override;
    bool callFunction(ElementPtr element, const std::string& name, Dom& result) const override;
    bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const override;
    std::string getID() const override;

    // Appends the element of one gizmo; nothing when the gizmo or the tool
    // is null. An empty type takes the gizmo's class name.
    void getUIElements(Dom& elements, const Gizmo* gizmo, const NavToolBase* tool, const std::string& type) const;

    // A qualified or prefixed class name reduced to its last word; "Gizmo"
    // for an empty one.
    static std::string ReduceTypeName(const std::string& type);

protected:
    // The view whose gizmos are driven: the application's active document view.
    virtual BrivoView* activeView() const;

private:
    // The active view and its current tool when that is a navigation tool.
    bool target(BrivoView*& view, NavToolBase*& tool) const;
    static Vec<2, double> viewOffset(const BrivoView* view);
    // The element's position in the view's own pixels.
    static bool elementPoint(const ElementPtr& element, const BrivoView* view, Vec<2, double>& point);
    static void send(NavToolBase* tool, int type, const Vec<2, double>& at, int button, int held);

    // Last drag press or move, in the main window's coordinates.
    mutable Vec<2, double> m_lastDragPosition{0.0, 0.0};
};

} // namespace kvon::ui
