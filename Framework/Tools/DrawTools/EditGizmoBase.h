#pragma once

// Base of the gizmos with which a draw or edit tool edits one feature in
// place. The tool owns its gizmo.
//
// Not here yet: the local coordinate system, drawing and input handling.

namespace kvon {

class DrawToolBase;

class EditGizmoBase {
public:
    explicit EditGizmoBase(DrawToolBase* tool);
    virtual ~EditGizmoBase();
    EditGizmoBase(const EditGizmoBase&) = delete;
    EditGizmoBase& operator=(const EditGizmoBase&) = delete;

    DrawToolBase* tool() const { return m_tool; }

private:
    DrawToolBase* m_tool;
};

} // namespace kvon
