#pragma once

// The view's camera operations that need the model's extent: the overview,
// the bird's-eye view, panning to a point and fitting to an extent or to
// the selection. The view's (virtual) operations delegate here, and this
// calls back through them, so a derived view's extents count throughout.
// Main thread only.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class KvonView;
class PlaceholderGround;
struct ViewPoint;

class CameraFits {
public:
    CameraFits(KvonView& view, PlaceholderGround& ground)
        : m_view(view)
        , m_ground(ground)
    {
    }

    // As KvonView's operations of the same names.
    void cityExtent(BBox3d& box) const;
    BBox3d cityTerrainExtents() const;
    void resetViewPoint();
    ViewPoint birdsEyeView() const;
    void setBirdsEyeView();
    void panToPoint(const Vec3d& point);
    void zoomToExtent(const BBox3d& box);
    void zoomToSelection();

private:
    // Moves the camera to `target`: an animated move with camera
    // navigation, at once without.
    void moveCameraTo(const ViewPoint& target);

    KvonView& m_view;
    PlaceholderGround& m_ground;
};

} // namespace kvon
