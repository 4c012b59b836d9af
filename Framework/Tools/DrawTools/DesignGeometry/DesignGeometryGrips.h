#pragma once

// The constraint grips one design geometry shows while it is edited in
// place: made from the control points the core reports (the grip factory
// MakeGrip), given the press, drag, release and keys of the edit gizmo,
// kept at screen size, shown or hidden by view direction, refreshed when
// the geometry changes. Horizontal sets report each accepted move as a
// design-geometry change of kind 1. Main thread.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>

#include <Oriv_Data/CONTROL_POINT_ID.h>
#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <signals.h>

#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QMenu;

namespace kvon {

class ConstraintGripGizmo;
class DesignGeometryFeaturizerBase;
class MiniToolBarEdit;
class DrawToolBase;
namespace Gizmos {
class PlaygroundSceneGraphicsGizmo;
}

namespace DesignGeometry {
using eGripType = DesignGeom::eGripType;
}

class DesignGeometryGrips : public QObject, public Gizmo3D {
    Q_OBJECT
public:
    enum eViewVisibility : int32_t { Never = 0, Always = 1, PlanViewOnly = 2, NonPlanViewOnly = 3 };
    using ColorOverrides = std::map<std::wstring, Color>;
    using ElementPick = std::pair<DesignGeom::DesignGeomElementID, unsigned>;

    DesignGeometryGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                        const LocalCS* localCS, eViewVisibility visibility);
    ~DesignGeometryGrips() override;

    static std::shared_ptr<ConstraintGripGizmo> MakeGrip(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                                         short classId, CONTROL_POINT_ID id, const Unit& unit,
                                                         DesignGeometry::eGripType type,
                                                         const ColorOverrides* overrides);
    static Color getGripColor(DesignGeometry::eGripType type, bool horizontal, const ColorOverrides* overrides);
    // "#rrggbb" or "#rrggbbaa" ("x" in place of "#" too; either case);
    // anything else leaves `color` alone and answers false.
    static bool parseGripColor(const std::string& text, Color& color);

    void add(const std::shared_ptr<ConstraintGripGizmo>& grip);
    void clear();
    unsigned getGripCount() const { return unsigned(m_grips.size()); }
    std::shared_ptr<ConstraintGripGizmo> getGrip(unsigned index) const;
    std::shared_ptr<ConstraintGripGizmo> getGrip(const ObjectInfo& pick) const;
    const std::shared_ptr<ConstraintGripGizmo>& getCurrentGrip() const { return m_currentGrip; }
    bool getGripPoint(unsigned index, Vec3d& point) const;
    // The pick naming the grip of PVI `index`; invalid when the set holds none.
    ObjectInfo pviGripPick(int index) const;

    eViewVisibility getViewVisibility() const { return m_viewVisibility; }
    void setViewVisibility(eViewVisibility visibility) { m_viewVisibility = visibility; }
    bool isHidden() const { return m_hidden; }
    bool showAllMtbs() const { return m_showAllMtbs; }
    void setShowAllMtbs(bool show) { m_showAllMtbs = show; }

    void connectViewChangedSignal(signals::signal<void(DesignGeometryUI::ViewChangeInfo)>& signal);
    void onViewChanged(const DesignGeometryUI::ViewChangeInfo& info);
    void update();
    void updateGrips(float x, float y, double time, bool& updated);
    float ComputeScreenScale() const;

    virtual bool OnMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event);
    virtual void onGripEditCanceled(bool canceled);
    virtual bool addContextMenuActions(QMenu* menu, int x, int y, const ElementPick& clicked,
                                       ElementPick& chosen) const;
    bool KeyTest(int key, bool& handledByGrip);
    // The edit of the selected grip's open box; null when none shows.
    MiniToolBarEdit* openEdit() const;
    // What the set's moves change: 1 the alignment, 2 the profile, 0
    // neither (transition keys).
    virtual int geometryKind() const { return 0; }

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    void Show() override;
    void Hide() override;
    // The set's element with one child per grip, in grip order.
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

protected:
    virtual void signalGripMoved() const;
    // One grip from the factory per control point, in the order given.
    void addGrips(const std::vector<std::pair<CONTROL_POINT_ID, std::int32_t>>& ids, const ColorOverrides& overrides);
    void onDesignGeometryModified(int source, int kind, const ClassFeatureID& id, bool final);
    void onDesignGeometryEditAborted(int source, int kind, const ClassFeatureID& id);
    ClassFeatureID featureId() const;
    // A menu entry's edit of this set's geometry kind: a change is final
    // (one undo step), a refusal aborts the edit.
    void announce(bool changed) const;

    DesignGeometryFeaturizerBase* m_featurizer;
    DrawToolBase* m_tool;
    // Extra graphics of a derived set (the design-speed carpet): shown,
    // hidden and updated with the set.
    std::shared_ptr<Gizmos::PlaygroundSceneGraphicsGizmo> m_sceneGraphicsGizmo;

private:
    std::vector<std::shared_ptr<ConstraintGripGizmo>> m_grips;
    std::shared_ptr<ConstraintGripGizmo> m_currentGrip;
    bool m_hidden = false;
    eViewVisibility m_viewVisibility;
    float m_screenScale = 0.0f;
    signals::connections m_connections;
    bool m_showAllMtbs = false;
    bool m_awaitingOwnMove = false;
    bool m_heardOwnMove = false;
};

} // namespace kvon
