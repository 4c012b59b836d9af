#pragma once

// The camera of a graphics context: a pinhole camera at a view point that
// sees 60 degrees across the width of its viewport, or the angle set across
// the width or across the height. It also gives the
// renderer its view and projection matrices (OpenGL conventions, column
// vectors) and the frustum for culling. Plain maths: no GL.
//
// World coordinates may be geocentric (millions of metres), too large for
// single precision: the view matrix is built relative to an origin near the
// drawn geometry, so what reaches the GPU is small.

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Visualization/Frustum.h>
#include <Oriv_Visualization/ICamera.h>

namespace kvon {

class BrivoCamera : public ICamera {
public:
    BrivoCamera();

    const ViewPoint& viewPoint() const override;
    void setViewPoint(const ViewPoint& viewPoint) override;

    double horizontalFieldOfView() const override;
    double verticalFieldOfView() const override;
    // The full angle across the width, or across the height (the other then
    // follows from the viewport), in radians, held between 1 and 170
    // degrees; NaN gives the default, 60 degrees across the width.
    void setHorizontalFieldOfView(double radians);
    void setVerticalFieldOfView(double radians);
    // The same angle, kept across the same side, as `other`.
    void takeFieldOfView(const BrivoCamera& other);

    Vec3d world2Screen(const Vec3d& world, int width, int height) const override;
    Vec3d screen2World(const Vec3d& screen, int width, int height) const override;
    Ray screen2WorldRay(double x, double y, int width, int height) const override;

    bool isInView(const Vec3d& world) const override;
    bool isInView(const BBox3d& box) const override;

    // The viewport that isInView, verticalFieldOfView and the frustum use;
    // negative sizes count as 0.
    void setViewportSize(int width, int height);
    int viewportWidth() const { return m_width; }
    int viewportHeight() const { return m_height; }

    // Near and far distances along the viewing direction; the near one is
    // kept above 0 and the far one beyond it.
    void setClipRange(double nearDistance, double farDistance);
    double nearDistance() const { return m_near; }
    double farDistance() const { return m_far; }

    // Whether the view point gives a usable camera (eye apart from target).
    bool hasView() const { return m_hasView; }

    // The orthonormal camera frame: viewing direction, right and up.
    const Vec3d& forward() const { return m_forward; }
    const Vec3d& right() const { return m_right; }
    const Vec3d& up() const { return m_up; }

    Frustum frustum() const;
    // Eye coordinates (looking down -z) of points given relative to `origin`.
    Mat4d viewMatrix(const Vec3d& origin) const;
    // Clip coordinates of the whole viewport; y of the clip space grows
    // upwards while screen y grows downwards.
    Mat4d projectionMatrix(int width, int height) const;
    // Clip coordinates of the part of a width x height viewport whose
    // top-left pixel is (x0, y0) and size subWidth x subHeight: the tiles of
    // a large screenshot and the rectangles of id images use it, so that
    // their pixels are exactly those of the whole view.
    Mat4d projectionMatrix(int width, int height, int x0, int y0, int subWidth, int subHeight) const;

private:
    // Pixels per unit of the image plane at distance 1.
    double focalLength(int width, int height) const;

    ViewPoint m_viewPoint;
    double m_horizontalFov;
    double m_verticalFov = 0.0; // 0: the horizontal angle holds
    bool m_hasView = false;
    Vec3d m_forward{0.0, 1.0, 0.0};
    Vec3d m_right{1.0, 0.0, 0.0};
    Vec3d m_up{0.0, 0.0, 1.0};
    int m_width = 0;
    int m_height = 0;
    double m_near = 0.1;
    double m_far = 1.0e8;
};

} // namespace kvon
