#pragma once

// The tool with which the user reshapes one region in the 3-D view: while
// attached it shows a GeometryEditGizmo over the shared buffer (the model's
// coordinates), which the gizmo updates after every finished edit. Return,
// Enter, a double click or the context menu's exit finish it
// (actionFinished, then endSelection); Escape cancels it (actionCanceled)
// while it may not change the selection, and is an ordinary navigation key
// otherwise. Finishing while the tool may change the selection replaces it
// by the features the region meets. The camera moves as with any navigation
// tool.
//
// Main thread only.

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/SpatialSelectionManipulator.h>

#include <memory>

namespace kvon {

class GeometryEditGizmo;

class GeometryEditingManipulator : public DrawToolBase {
    Q_OBJECT

public:
    GeometryEditingManipulator(std::shared_ptr<GeometryBuffer> geometry, SelectionUtil::SpatialShape shape,
                               bool extruded, QObject* parent = nullptr);
    ~GeometryEditingManipulator() override;

    virtual SelectionUtil::SpatialShape Shape() const;
    // Attached, the gizmo is made again for the new shape.
    virtual void SetShape(SelectionUtil::SpatialShape shape);
    virtual void SetAllowSelectionSetChange(bool allow);
    virtual bool AllowSelectionSetChange() const;

    void attachView(IView* view) override;
    void detachView() override;
    void setSuspended(bool suspended) override;
    bool isOneShot() override;
    EditGizmoBase* FindEditGizmo() override;

    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;

    const std::shared_ptr<GeometryBuffer>& geometry() const { return m_geometry; }
    // The gizmo shown; null while detached. Owned by the tool's gizmo list.
    GeometryEditGizmo* editGizmo() const { return m_editGizmo; }
    bool controlHeld() const { return m_controlHeld; }

Q_SIGNALS:
    void beginSelection();
    void endSelection();

public Q_SLOTS:
    void OnExitEditMode();

protected:
    void ShowGizmo(bool show, GeometryEditGizmo* gizmo);
    // A right click without a drag: the vertex entries of the edit menu.
    void ShowContextMenu(QMouseEvent* event) override;

private:
    void NewPolygonGizmoInstance();
    void FinishSelection(bool repaint);
    // While the selection may change, the edited region replaces it by the
    // features it meets; the Control state does not change the request.
    bool ExecuteRequest(bool controlHeld);

    GeometryEditGizmo* m_editGizmo = nullptr;
    bool m_controlHeld = false;
    std::shared_ptr<GeometryBuffer> m_geometry;
    SelectionUtil::SpatialShape m_shape;
    bool m_allowSelectionSetChange = true;
    bool m_extruded;
};

} // namespace kvon
