#pragma once

// The labels of a plain feature geometry (a markup's polyline or polygon in
// the local edit frame) while its vertices are edited. The elements are
// numbered over all contours: segment k (element kind 0) runs from point
// k + j to k + j + 1 of contour j; corner k (kind 1) is the vertex at the
// end of segment k (on a closed contour the last corner is its first point).
// Only the elements of the current selection are published, each as
//   "SegmentLength_<k>" (binding "SegmentLengthAnnotation"): the leg's
//                      length, at its middle;
//   "VertexAngle_<k>"  (binding "VertexAngleAnnotation"): the turn of the
//                      line at the corner in plan, degrees, at the vertex;
//   "CornerRadius_<k>" (binding "CornerRadiusAnnotation"): with circular
//                      corners, the radius the corner is drawn with (the
//                      parameter, smaller where the legs are too short for
//                      it), at the vertex.
// Values are {"Value", "Position": [x, y, z], "Element": "<kind>:<k>"}; a
// 2-D geometry gives no height (the label stands on the terrain). Lengths
// are measured in world units through the frame when there is one.

#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>
#include <set>
#include <utility>

namespace kvon {
class LocalCS;
}

namespace kvon::DesignGeometry {

class GeometryBufferFeaturePropertyProvider : public IFeaturePropertyProvider {
public:
    GeometryBufferFeaturePropertyProvider(std::shared_ptr<const GeometryBuffer> geometry,
                                          GeometryBuffer::CornerCurveType smoothType, double smoothParam,
                                          const LocalCS* frame);
    ~GeometryBufferFeaturePropertyProvider() override;

    std::vector<FeatureProperty> getFeatureProperties() const override;
    // The geometry keeps no history here: the edit gizmo reloads it.
    bool undo() override;
    bool onSelectionChanged(const Dom& elements) override;

    // The edited geometry, when the editor replaced its buffer.
    void setGeometry(std::shared_ptr<const GeometryBuffer> geometry) { m_geometry = std::move(geometry); }

private:
    std::shared_ptr<const GeometryBuffer> m_geometry;
    GeometryBuffer::CornerCurveType m_smoothType;
    double m_smoothParam;
    const LocalCS* m_frame;
    // (kind, index) of the selected elements.
    std::set<std::pair<int, int>> m_selected;
};

} // namespace kvon::DesignGeometry
