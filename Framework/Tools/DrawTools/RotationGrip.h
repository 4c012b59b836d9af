#pragma once

// The rotation grip of a bounding box: an orange quarter circle around the
// grip's position with an arrowhead at each end. Horizontal mouse movement
// turns, 0.01 radian a pixel, in the direction that looks right from where
// the camera stands; the mini tool bar shows and takes the angle in
// degrees. The grip only measures; the box previews and commits.
//
// Main thread only.

#include <Framework/Tools/DrawTools/GripGizmo.h>

namespace kvon {

class EditTool;

class RotationGrip : public GripGizmo {
public:
    struct RotationAxis {
        Vec3f centre;
        Vec3f axis;
    };

    RotationGrip(EditTool* tool, const LocalCS* cs, const RotationAxis& axis, const Vec3f& position, float arcStart,
                 float initialAngle);
    ~RotationGrip() override;

    const Vec3f& Axis() const { return m_axis.axis; }
    const Vec3f& RotationCenter() const { return m_axis.centre; }
    float RotationAngle() const { return m_initialAngle + m_dragAngle; }
    bool IsDragging() const { return m_dragging; }
    void setInitialRotationAngle(float angle);
    // 0, 1 or 2 for an axis along x, y or z.
    int BrivoRotationAxis() const;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    // One element a shape, typed "RotationGrip"; the last one answers.
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    bool IsSelected() const override { return Gizmo3D::IsSelected(); }
    int getRenderMode() const override { return 2; }
    MiniToolBarEdit* angleEdit() const { return m_angleEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    float dragAngleAt(float x) const;

    MiniToolBarEdit* m_angleEdit = nullptr;
    RotationAxis m_axis;
    Vec2f m_press;
    MouseEvent m_pressEvent;
    float m_initialAngle;
    float m_dragAngle = 0.0f;
    float m_direction = 1.0f;
    bool m_dragging = false;
};

} // namespace kvon
