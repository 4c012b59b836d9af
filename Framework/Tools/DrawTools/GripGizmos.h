#pragma once

// The grips of an edit gizmo: added as child shapes of it, kept at a
// constant size on screen (20 pixels at the nearest visible grip) and placed
// on their points, in insertion order.
//
// Main thread only.

#include <memory>
#include <vector>

namespace kvon {

class CFGripGizmoBase;
class DrawToolBase;
class Gizmo3D;
class ObjectInfo;

class GripGizmos {
public:
    explicit GripGizmos(DrawToolBase* tool);
    virtual ~GripGizmos();

    virtual void clear();
    // An empty grip is ignored; with a parent, the grip becomes its child shape.
    virtual void add(std::shared_ptr<CFGripGizmoBase> grip, Gizmo3D* parent);
    virtual float updateScaling(float mouseX, float mouseY, double time, Gizmo3D* parent);
    virtual float screenScale() const;

    std::shared_ptr<CFGripGizmoBase> findHitGrip(const ObjectInfo& object) const;
    const std::vector<std::shared_ptr<CFGripGizmoBase>>& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }

protected:
    // The grip's child shape at its point, drawn at `scale`.
    void place(CFGripGizmoBase& grip, Gizmo3D* parent, float scale) const;

private:
    DrawToolBase* m_tool;
    std::vector<std::shared_ptr<CFGripGizmoBase>> m_items;
};

} // namespace kvon
