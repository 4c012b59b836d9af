#pragma once

// Lets the user draw a region (a rectangle, a box or a polygon) in the active
// 3-D view and hands it back in database coordinates, modally (exec) or with
// a completion callback (execAsync). Between selections the last region
// stays shown as an extruded outline over the terrain. The drawing itself is
// the spatial selection tool's, with selection changes switched off.
//
// Results: -1 running, 1 accepted, 0 cancelled, 2 the document is closing
// (after which only destruction is valid). Main thread only.

#include <Framework/Tools/SpatialSelectionManipulator.h>

#include <Oriv_Platform/Math/BBox.h>

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace kvon {

class KvonDocument;
class RegionSelectorImpl;

class RegionSelector : public QObject {
    Q_OBJECT

public:
    explicit RegionSelector(SelectionUtil::SpatialShape shape = 8, QWidget* parent = nullptr);
    ~RegionSelector() override;

    int exec();
    // Returns at once; `callback` gets the result when the selection ends.
    void execAsync(const std::function<void(int)>& callback);
    void cancelExecAsync();
    int result() const { return m_result; }

    // Null when the contour has fewer than three points.
    std::shared_ptr<GeometryBuffer> region() const;
    // Shows `region` (database coordinates); null clears the outline.
    void setRegion(const std::shared_ptr<GeometryBuffer>& region);
    // The box of the contour; empty without a contour.
    BBox<2, double> extent() const;
    SelectionUtil::SpatialShape spatialShape() const;

    void Show();
    void Hide();

    // The drawing tool and the outline; null once the document went away.
    SpatialSelectionManipulator* manipulator() const;
    ExtrudedPolygonGizmo* regionGizmo() const;

public Q_SLOTS:
    void onAccepted();
    void onCanceled();
    void onViewDetached();
    void onDocumentClosing(kvon::KvonDocument* document);

private:
    void finish(int result);
    void releaseImpl();

    std::shared_ptr<RegionSelectorImpl> m_impl;
    std::function<void()> m_completion = [] {};
    int m_result = -1;
};

} // namespace kvon
