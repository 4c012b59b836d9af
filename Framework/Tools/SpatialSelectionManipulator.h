#pragma once

// A one-shot tool that draws a shape on the ground (polygon, rectangle,
// circle or axis-aligned box) as an extruded outline and selects the
// features that the shape meets. Clicks place points (the last one follows
// the mouse); the third click of a rectangle, a double click, or Return on
// a shape with an area (a polygon with three corners) finishes it, and the
// status line says how. With selection changes switched off a finished shape only
// records its contour (database coordinates). The camera still moves
// (NavToolBase). Main thread only.

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/Math/Vec.h>

#include <QCursor>
#include <QPointer>

#include <memory>
#include <vector>

class QLabel;

namespace kvon {

class CRSHelper;
class ExtrudedPolygonGizmo;
class GeometryBuffer;

namespace SelectionUtil {
// 1 polygon, 2 rectangle, 4 circle, 8 axis-aligned box.
using SpatialShape = int;
} // namespace SelectionUtil

class SpatialSelectionManipulator : public NavToolBase {
    Q_OBJECT

public:
    explicit SpatialSelectionManipulator(QObject* parent = nullptr);
    ~SpatialSelectionManipulator() override;

    bool isOneShot() override;
    void attachView(IView* view) override;
    void detachView() override;
    void setSuspended(bool suspended) override;

    virtual SelectionUtil::SpatialShape Shape() const;
    virtual void SetShape(SelectionUtil::SpatialShape shape);
    virtual SelectionUtil::SpatialShape GetShapeDef(std::vector<Vec2f>& definition) const;
    virtual void SetAllowSelectionSetChange(bool allow);
    virtual bool AllowSelectionSetChange() const;
    void GetContour(std::vector<Vec3d>& contour) const;

    // The outline being drawn; null while detached.
    ExtrudedPolygonGizmo* outline() const { return m_gizmo.get(); }
    QLabel* coordinateLabel() const;

    bool OnMousePosition(QMouseEvent* event) override;
    bool OnMouseButtonDown(QMouseEvent* event) override;
    bool OnMouseButtonUp(QMouseEvent* event) override;
    bool OnMouseButtonDoubleClick(QMouseEvent* event) override;
    bool OnKeyDown(QKeyEvent* event) override;
    bool OnKeyUp(QKeyEvent* event) override;

    // How the shape is drawn and finished, shown on the status line.
    QString Prompt() const;

Q_SIGNALS:
    void beginSelection();
    void endSelection();

protected:
    void ShowGizmo(bool show, ExtrudedPolygonGizmo* gizmo);
    void UpdateCoordinateField(const Vec2d& user, const QPoint& global);
    void ClearCoordinateField();
    void UpdatePolygonExtrusion(const Vec3f& local);
    void UpdateStatusLine() override;

private:
    void NewPolygonGizmoInstance();
    void FinishSelection(bool closeLast);
    bool ExecuteRequest();
    void TransformSceneToDBPolygon(GeometryBuffer& buffer);
    // The world point under the pixel (filter 1).
    bool hitWorld(const QPoint& pixel, Vec3d& world) const;
    void updateReadout(const Vec3d& world, const QPoint& global);
    bool escape();
    void redraw();

    std::vector<Vec3d> m_contour;
    std::vector<Vec2f> m_shapeDef;
    std::shared_ptr<CRSHelper> m_crs;
    QPointer<QLabel> m_label;
    std::shared_ptr<ExtrudedPolygonGizmo> m_gizmo;
    bool m_controlHeld = false;
    bool m_finishPending = false;
    double m_lowestZ;
    double m_highestZ;
    SelectionUtil::SpatialShape m_shape = 2;
    QCursor m_cursor;
    bool m_allowSelectionChange = true;
    int m_precision = 2;
};

} // namespace kvon
