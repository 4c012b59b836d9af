#pragma once

// The right-click menu of a road whose design geometry is edited in place
// (the road edit gizmo makes one for each menu the core asks for): on the
// road as a whole its display toggles, views, component-road commands and
// the structure, site-design and drainage sub-menus; on an element a curve
// on a tangent, the convert options of a curve, or, outside plan view, the
// profile at the clicked station; on a point grip its removal and convert
// options. An edit changes the edited geometry and ends the edit, which the
// gizmo stores as one undo step; a refused one tells the user and changes
// nothing. Main thread.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>
#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

struct SelectionInfo;

class RoadContextMenu : public DesignGeometryContextMenuHandlerUi {
public:
    RoadContextMenu(std::shared_ptr<IDesignGeometryDef> geometry, NavToolBase* tool);
    ~RoadContextMenu() override;

    // Check-box keys, each also the id of its toggle.
    static const char* const ShowRoadGeometry;
    static const char* const ShowDesignSpeed;
    static const char* const ShowSuperElevations;

    // Registers the three check boxes: geometry on, the others off, unless
    // a state is stored already.
    void initCheckBoxStates() override;
    unsigned getAssetMenus(const Dom& selection) override;
    unsigned getElementMenus(const Dom& selection) override;
    unsigned getGripMenus(const Dom& selection) override;

    // A new PI on the tangent under the click.
    bool onAddCurve(const Dom& click);
    // The PI of a PI grip, or the point between a point grip's tangents.
    bool onRemovePoint(const Dom& click) override;
    // Profile edits at the station under the click's screen point ("_pt").
    bool onAddPVI(const Dom& click);
    bool onRemoveVerticalCurve(const Dom& click);
    bool onCurveProperties(const Dom& click);
    // The profile element at a point of the geometry's frame; false off the
    // alignment, without an active road or without a profile.
    bool findVerticalElementAtPoint(const Vec3d& point, DesignGeom::ProfileGeomData& element) const;

private:
    bool toggle(const char* key);
    bool onShowProfileView();
    bool onShowCrossSectionView();
    bool onAddDesignSpeed();
    // The profile element under the click's screen point.
    bool verticalElementAtClick(const Dom& click, DesignGeom::ProfileGeomData& element) const;
    // Sub-menus of the road as a whole; the items they added.
    template <typename SubMenu>
    unsigned addAssetSubMenu(const char* id, const char* text);
    unsigned addConvertSubMenu(const SelectionInfo& selection, bool grip);
    bool planView(const SelectionInfo& selection) const;
    // The elevation profile edits end: one undo step, then the views hear of it.
    void commitVertical(const ClassFeatureID& feature);
    void abortVertical(const ClassFeatureID& feature);
    ClassFeatureID selectedFeature() const;
};

} // namespace kvon
