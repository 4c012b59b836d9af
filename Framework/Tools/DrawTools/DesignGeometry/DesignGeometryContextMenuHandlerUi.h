#pragma once

// The right-click menu of an edited design geometry: "Profile View Graph" on
// the whole feature (behind a development toggle) and, on point grips,
// "Remove Point", which removes the point between two tangents of the
// horizontal alignment (disabled on a geometry point where an arc meets). A
// removal that is refused changes nothing and tells the user. Each edit
// made on the graph ends this menu's action, which the edit gizmo stores as
// one undo step; the next gizmo of the geometry takes the graph over.
// Main thread.

#include <Oriv_DesignGeometryCore/FeaturePropertySystemContextMenuHandler.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {

class IDesignGeometryDef;
class NavToolBase;
class ProfileViewSession;

class DesignGeometryContextMenuHandlerUi : public FeaturePropertySystemContextMenuHandler {
public:
    DesignGeometryContextMenuHandlerUi(std::shared_ptr<IDesignGeometryDef> designGeometry, NavToolBase* tool);
    ~DesignGeometryContextMenuHandlerUi() override;

    // A handler's menus add their items and answer how many (separators and
    // sub-menu entries not counted; a sub-menu counts its own items).
    // "Remove Point" and a separator for every grip but a mid-point grip.
    virtual unsigned getGripMenus(const Dom& selection);
    // "Profile View Graph" and a separator while the graph toggle is on.
    virtual unsigned getAssetMenus(const Dom& selection);
    // Nothing of its own.
    virtual unsigned getElementMenus(const Dom& selection);

    // An action of a click; true when it was carried out.
    using Command = std::function<bool(const Dom& click)>;
    // An item: not checkable unless said, way-point type 1; `toolTip`
    // shows when the pointer rests on it.
    void addMenu(const std::string& id, const std::string& text, Command command, const std::string& icon = {},
                 bool enabled = true, bool checkable = false, bool checked = false,
                 const std::string& toolTip = {});
    void addSubMenu(const std::string& id, const std::string& text,
                    std::shared_ptr<DesignGeometryContextMenuHandlerUi> subMenu, bool enabled);
    void addSeparator();
    // Called by the edit gizmo whose menu this is: when the profile-view
    // graph shows this geometry (through another gizmo's menu, or one gone),
    // it shows it through this one from now on.
    void followProfileView();
    // What the profile-view graph shows of this geometry; null when it shows nothing of it.
    const ProfileViewSession* profileView() const { return m_profileView.get(); }

protected:
    void prepareMenus(const Dom& selection) override;
    // The click of "Remove Point": the two tangents of the selection become
    // one; false, and the user is told, when that is refused.
    virtual bool onRemovePoint(const Dom& click);
    // Shows the profile-view graph panel when one is registered, drawing
    // this geometry's profile on it; true.
    virtual bool onShowProfileGraph(const Dom& click);
    // Removes the point between tangent A and tangent B in `result`.
    // Plain: refused unless both are lines and A's end meets B's start.
    // Curve-aware: A and B are consecutive tangents and the PI between them
    // goes with its curve, the neighbouring curves keeping their radius and
    // spirals (refused when they no longer fit); an unknown A removes the
    // first tangent B, an unknown B the last tangent A, the PI there
    // becoming the new end.
    virtual bool removePoint(const DesignGeom::HAlignment& alignment, const std::string& a, const std::string& b,
                             DesignGeom::HAlignment& result, DesignGeom::CurveChangeInfo& changes,
                             bool curveAware) const;
    void endAction(const Dom& value);
    // Draws this geometry's profile on the profile-view graph, replacing
    // what it showed.
    void openProfileView();

    std::shared_ptr<IDesignGeometryDef> m_designGeometry;
    NavToolBase* m_tool;

private:
    void addItemAndSeparator(const char* actionId, const char* text, bool enabled, Action action);
    bool removePointBetweenCurves(const DesignGeom::HAlignment& alignment, const DesignGeom::HCurve* first,
                                  const DesignGeom::HCurve* second, DesignGeom::HAlignment& result,
                                  DesignGeom::CurveChangeInfo& changes) const;

    std::unique_ptr<ProfileViewSession> m_profileView;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kvon
