#pragma once

// The height grip of a bounding box: a teal cylinder with a cone on top
// that is dragged up and down above a fixed base, never below it; the mini
// tool bar shows and takes the height above the base. The grip only
// measures; the box previews and commits (with scaleFactor, which needs a
// start height above the base: see hasStartHeight).
//
// Main thread only.

#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <QCursor>

#include <cmath>

namespace kvon {

class EditTool;

class ScalingGrip : public GripGizmo {
public:
    ScalingGrip(EditTool* tool, const LocalCS* cs, const Vec3f& position, const Vec3f& base);
    ~ScalingGrip() override;

    float heightAboveBase() const { return Position().z - m_base.z; }
    // The height now over the height at the press; meaningless (infinite or
    // NaN) without a start height.
    float scaleFactor() const { return (Position().z - m_base.z) / (m_start.z - m_base.z); }
    bool hasStartHeight() const { return std::abs(m_start.z - m_base.z) > 0.001f; }
    bool IsDragging() const { return m_dragging; }
    const Vec3f& base() const { return m_base; }
    MiniToolBarEdit* heightEdit() const { return m_heightEdit; }

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    MiniToolBarEdit* m_heightEdit = nullptr;
    EditTool* m_tool;
    QCursor m_savedCursor;
    bool m_dragging = false;
    Vec3f m_start;
    Vec2f m_offset;
    Vec3f m_base;
};

} // namespace kvon
