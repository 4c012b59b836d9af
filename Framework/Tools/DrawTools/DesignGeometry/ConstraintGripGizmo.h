#pragma once

// The handle on one control point of a design geometry edited in place: a
// list of shapes, each optionally with the drag rule that turns mouse
// motion into a change of the geometry. The grip changes the geometry at
// once while dragged; its grip set reports each accepted move and the edit
// gizmo commits or cancels the gesture. A drag starts once the pointer is
// more than 3 pixels (Manhattan) from the press. Main thread.

#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include "GripGizmoMultiMtbs.h"

#include <QCursor>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QMenu;

namespace kvon {

class ConstraintGripBehaviorOriginal;
class ConstraintGripMtbEdit;
class ConstraintGripShape;
class DesignGeometryFeaturizerBase;
class MiniToolBar;
class DrawToolBase;
class IDesignGeometryDef;

namespace Platform::Properties {
class Property;
}
namespace ModelCore {
class IProfileGeomManip;
}

class ConstraintGripGizmo : public QObject, public GripGizmoMultiMtbs {
    Q_OBJECT
public:
    using ShapePair = std::pair<std::shared_ptr<ConstraintGripShape>, std::shared_ptr<ConstraintGripBehaviorOriginal>>;
    using eGripType = DesignGeom::eGripType;

    ConstraintGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                        std::vector<ShapePair> shapes, eGripType type, unsigned mtbCount, bool visibleInEveryView);
    ConstraintGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                        std::shared_ptr<ConstraintGripShape> shape,
                        std::shared_ptr<ConstraintGripBehaviorOriginal> behavior, eGripType type, unsigned mtbCount,
                        bool visibleInEveryView);
    ~ConstraintGripGizmo() override;

    virtual void initialize();
    // The control point in the tool's local edit frame.
    virtual bool getControlPoint(Vec3d& local) const = 0;
    virtual bool isHorizontal() const = 0;
    virtual bool isVertical() const = 0;
    // The number automation names the grip by (its control point's or
    // transition key's); false when it has none.
    virtual bool controlPointIndex(unsigned& index) const;
    std::shared_ptr<IDesignGeometryDef> getDesignGeometry() const;
    virtual bool addContextMenuActions(QMenu* menu) const;
    virtual bool onGizmoUpdate(float x, float y, double time, const Mat4f& matrix, bool inProfileView,
                               bool rebuildShapes, bool* visible);
    virtual void SetSelected(bool selected, const ShapePair& pair, bool& changed);
    virtual void SetSelected(bool selected, const ObjectInfo& pick, bool& changed);
    virtual void setHover(bool hover);
    virtual void setVisible(bool visible);

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float x, float y, double time) override;
    void SetSelected(bool selected) override;
    bool IsSelected() const override;
    bool hit(const ObjectInfo& pick) const override;
    bool hit(const ObjectInfo& pick, ShapePair& out) const;
    ShapePair selectedShape() const;
    const std::vector<ShapePair>& shapes() const { return m_shapes; }

    double Elevation() const { return m_elevation; }
    bool IsDragging() const { return m_dragging; }
    bool displayMtbOnSelection() const { return m_displayMtbOnSelection; }
    DesignGeometryFeaturizerBase* getFeaturizer() const { return m_featurizer; }
    eGripType getGripType() const { return m_gripType; }
    DrawToolBase* getTool() const { return m_tool; }
    short classId() const { return m_classId; }
    // The class type of the grip's feature class in the tool's database.
    int classType() const;
    void setEndActionProperty(std::shared_ptr<Platform::Properties::Property> property);
    void setIgnoreHeightOffset(bool ignore) { m_ignoreHeightOffset = ignore; }
    bool moveAccepted() const { return m_moveAccepted; }
    // The profile of the edited geometry; null without one.
    std::shared_ptr<ModelCore::IProfileGeomManip> getProfileManip() const;

    // One mini tool bar's edits; with `showOnSelection` false the bar stays
    // up (refreshed and placed only while dragging).
    using MtbEdits = std::vector<std::shared_ptr<ConstraintGripMtbEdit>>;
    void addMtbEdits(MtbEdits edits, bool showOnSelection);
    const std::vector<MtbEdits>& mtbEdits() const { return m_mtbEdits; }
    void ClearToolBars() override;
    bool HideMiniToolBars() const override { return m_mtbEdits.empty(); }
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

    const Vec2f& pressPosition() const { return m_pressPosition; }
    const Vec3d& committedPosition() const { return m_committedPosition; }
    const Vec3d& livePosition() const { return m_livePosition; }

    // Between the geometry's own frame (round its reference point) and the
    // tool's local edit frame; world points are model coordinates.
    Vec3d geometryToLocal(const Vec3d& geometryPoint) const;
    Vec3d worldToGeometry(const Vec3d& world) const;

protected:
    // One bar per edit list: its edits fill it, write its values into the
    // geometry (Return or Enter) and say where it stands.
    bool SetupToolBar(unsigned index) override;
    void UpdateToolBarImpl(unsigned index) override;
    bool UpdateValues(unsigned index) override;
    void UpdateToolBarPos(unsigned index) override;

    virtual void signalGripMoved() const = 0;
    virtual void setVisibleOnUpdate(bool visible);
    virtual void InitNode();
    bool getDrapedElevation(const Vec3d& local, double& elevation) const;

    std::shared_ptr<Platform::Properties::Property> m_endActionProperty;

private:
    DrawToolBase* m_tool;
    bool m_visibleInEveryView;
    bool m_ignoreHeightOffset = false;
    Vec2f m_pressPosition;
    Vec3d m_committedPosition;
    Vec3d m_livePosition;
    short m_classId;
    QCursor m_savedCursor;
    bool m_dragging = false;
    bool m_displayMtbOnSelection = true;
    bool m_elevationDraped = false;
    double m_elevation = 0.0;
    eGripType m_gripType;
    bool m_moveAccepted = true;
    bool m_moved = false; // some move of this gesture changed the geometry
    bool m_initialized = false;
    DesignGeometryFeaturizerBase* m_featurizer;
    std::vector<ShapePair> m_shapes;
    std::vector<MtbEdits> m_mtbEdits;
};

} // namespace kvon
