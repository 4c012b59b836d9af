#pragma once

// One drawn and picked part of a constraint grip: a small box of one
// colour placed by the grip at its control point. The shape's meshes live
// in the grip's own gizmo; the shape keeps their ids, its selection and
// its visibility. Main thread.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>

#include <string>
#include <vector>

namespace kvon {

class Gizmo3D;
class ObjectInfo;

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

    // (Re)builds the meshes in `gizmo`; a shape without a behaviour is not
    // highlighted under the pointer.
    virtual void createShapes(Gizmo3D& gizmo, bool noAutoHighlight, bool visible);
    void setMatrix(Gizmo3D& gizmo, const Mat4f& matrix);
    void setVisible(Gizmo3D& gizmo, bool visible);
    bool isVisible() const { return m_visible; }
    void setSelected(Gizmo3D& gizmo, bool selected);
    bool isSelected() const { return m_selected; }
    bool hit(const Gizmo3D& gizmo, const ObjectInfo& pick) const;
    const std::vector<int>& shapeIds() const { return m_ids; }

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
