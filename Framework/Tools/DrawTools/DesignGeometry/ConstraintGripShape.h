#pragma once

// One drawn and picked part of a constraint grip: a small box of one
// colour placed by the grip at its control point (derived shapes draw
// cylinders, arrows, horns and guides, in grip units: the grip scales and
// places them). The shape's meshes live in the grip's own gizmo; the shape
// keeps their ids, its selection and its visibility. Main thread.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ConstraintGripGizmo;
class Gizmo3D;
class ObjectInfo;
class SceneGraph;

class ConstraintGripShape {
public:
    ConstraintGripShape(std::string name, const Color& color, int orientation, bool rebuildOnUpdate,
                        bool visibleByDefault);
    virtual ~ConstraintGripShape();

    const std::string& name() const { return m_name; }
    const Color& color() const { return m_color; }
    int orientation() const { return m_orientation; }
    bool rebuildOnUpdate() const { return m_rebuildOnUpdate; }
    bool visibleByDefault() const { return m_visibleByDefault; }
    // Built only while its grip is selected.
    virtual bool showsOnSelection() const { return false; }

    // Grip units: the size of a grip's box.
    static constexpr float GripSize = 0.65f;

    // (Re)builds the meshes in `gizmo`; a shape without a behaviour is not
    // highlighted under the pointer. A shape that cannot be built (no
    // geometry to orient it) leaves none.
    virtual void createShapes(Gizmo3D& gizmo, bool noAutoHighlight, bool visible);
    // Where the grip places the shape instead of at its control point.
    virtual bool getFixedPosition(Vec3f& point) const;
    void setMatrix(Gizmo3D& gizmo, const Mat4f& matrix);
    void setVisible(Gizmo3D& gizmo, bool visible);
    bool isVisible() const { return m_visible; }
    void setSelected(Gizmo3D& gizmo, bool selected);
    bool isSelected() const { return m_selected; }
    bool hit(const Gizmo3D& gizmo, const ObjectInfo& pick) const;
    const std::vector<int>& shapeIds() const { return m_ids; }
    // Automation names: "<name>Gizmo", and "<name>_<control-point index>"
    // ("<name>_" without a grip or index).
    std::string automationName() const { return m_name + "Gizmo"; }
    std::string automationIndexName(const ConstraintGripGizmo* grip) const;

protected:
    // Fills the scene graph in grip units; false builds nothing.
    virtual bool buildGeometry(Gizmo3D& gizmo, SceneGraph& graph);
    // The road at the grip's control point: its unit plan direction, the
    // profile's grade there (0 without one) and the station.
    static bool roadDirection(const Gizmo3D& gizmo, Vec3d& direction, double& grade, double& station);
    std::unique_ptr<Vec3f> m_fixedPosition;

private:
    std::string m_name;
    Color m_color;
    int m_orientation;
    bool m_rebuildOnUpdate;
    bool m_visibleByDefault;
    bool m_visible = false;
    bool m_selected = false;
    std::vector<int> m_ids;
};

} // namespace kvon
