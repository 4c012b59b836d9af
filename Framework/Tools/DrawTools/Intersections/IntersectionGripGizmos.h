#pragma once

// The grips of one intersection zone. They hang under the zone's owner (the
// edit gizmo) only while the set is visible; hiding clears their previews,
// deselects them and detaches them.

#include <Framework/Tools/DrawTools/GripGizmo.h>
#include <Framework/Tools/DrawTools/GripGizmos.h>

namespace kvon {

class IntersectionGripGizmoBase;
class LocalCS;
class NavToolBase;
class DrawToolBase;

class IntersectionGripGizmos : public GripGizmos {
public:
    IntersectionGripGizmos(DrawToolBase* tool, const LocalCS* localCS);
    ~IntersectionGripGizmos() override;

    // Keeps the grips at their screen size; nothing without a parent.
    virtual void updateParentScaling(float mouseX, float mouseY, double time);

    // The first grip of that kind, region and side; null for none.
    std::shared_ptr<IntersectionGripGizmoBase> findGrip(int type, int regionIndex, bool incoming) const;
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setParentGizmo(Gizmo3D* parent) { m_parent = parent; }
    Gizmo3D* parentGizmo() const { return m_parent; }

protected:
    // Removes a grip's preview before it is hidden.
    virtual void clearPreview(GripGizmo* grip) const;

private:
    const LocalCS* m_localCS;
    Gizmo3D* m_parent = nullptr;
    bool m_visible = false;
};

} // namespace kvon
