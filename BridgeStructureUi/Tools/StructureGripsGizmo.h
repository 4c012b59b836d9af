#pragma once

// The base of the gizmos that hold a selected bridge's or tunnel's grips on
// the edit tool: the grips stay at their size on screen, and a grip pressed
// is selected and dragged. A drag released away from its press is handed on
// to be saved; a click keeps the grip selected with its bar, where Return
// hands a typed value to the grip; Escape during a drag puts it back. Main
// thread only.

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/GripGizmos.h>

#include <Oriv_VisAPI/Gizmo3D.h>

#include <QPointer>

#include <memory>

namespace kvon {

class EditTool;
class KvonDocument;

// The pixel of a model point for a grip of the tool's local edit frame
// (`local` the grip's own toLocal of it); false behind the camera.
bool StructureGripPixel(const DrawToolBase* tool, const Vec3d& local, Vec2d& pixel);

class StructureGripsGizmo : public Gizmo3D {
public:
    ~StructureGripsGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;

protected:
    StructureGripsGizmo(EditTool* tool, KvonDocument* document);

    // A grip of this gizmo pressed, before its drag: false when it is none
    // to drag.
    virtual bool pressed(const std::shared_ptr<CFGripGizmoBase>& /*grip*/) { return true; }
    // The pressed grip moved.
    virtual void dragged() {}
    // The drag ended, by its release or by Escape.
    virtual void dragEnded() {}
    // A drag released at the grip's new place, to be saved.
    virtual void released(const std::shared_ptr<CFGripGizmoBase>& /*grip*/) {}
    // Escape during a drag: the grip back where it stood.
    virtual void putBack() {}

    void deselect();

    EditTool* m_tool;
    QPointer<KvonDocument> m_document;
    GripGizmos m_grips;

private:
    std::shared_ptr<CFGripGizmoBase> m_dragged, m_selected;
};

} // namespace kvon
