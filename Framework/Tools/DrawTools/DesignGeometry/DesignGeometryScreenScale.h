#pragma once

// The screen scale of drawn or edited design geometry: the world length
// that 20 pixels span at the point of the geometry nearest the eye that is
// on screen (a band of 20 pixels around the canvas counts). Main thread.

#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kvon {
namespace DesignGeometryScreenScale {

// A local point without elevation (z 0 or NaN) put on the drawn terrain
// (z 0 where there is none).
inline Vec3d Drape(const NavToolBase& tool, Vec3d local)
{
    ICanvas* gc = tool.canvas();
    if (!gc || (local.z != 0.0 && !std::isnan(local.z)))
        return local;
    Vec3d onTerrain = tool.localEdit2World_D(Vec3d(local.x, local.y, 0.0));
    local.z = gc->findElevationECEF(onTerrain) ? tool.world2LocalEditCS_D(onTerrain).z : 0.0;
    return local;
}

// `localPoints` are in the tool's local edit frame; with `drape` a point
// without elevation (z 0 or NaN) is put on the drawn terrain first. 0 when
// no point is on screen or the tool has no canvas or camera.
inline float FromGeometry(const NavToolBase& tool, const std::vector<Vec3d>& localPoints, bool drape)
{
    ICanvas* gc = tool.canvas();
    const ICamera* camera = gc ? gc->getCamera() : nullptr;
    if (!camera || localPoints.empty())
        return 0.0f;
    const ViewPoint& viewPoint = camera->viewPoint();
    const double w = gc->width(), h = gc->height();
    float best = std::numeric_limits<float>::max();
    bool chosen = false;
    Vec3d nearest;
    for (Vec3d local : localPoints) {
        if (drape)
            local = Drape(tool, local);
        const Vec3d world = tool.localEdit2World_D(local);
        const float distance = float((world - viewPoint.eye).length());
        if (distance >= best)
            continue;
        const Vec3d screen = tool.localEdit2Screen_D(local);
        if (screen.z < 0.0 || screen.x < -20.0 || screen.x >= w + 20.0 || screen.y < -20.0 || screen.y >= h + 20.0)
            continue;
        best = distance;
        nearest = world;
        chosen = true;
    }
    if (!chosen)
        return 0.0f;
    const Vec3d a = gc->world2Screen(nearest);
    const Vec3d b = gc->world2Screen(nearest + viewPoint.right(true));
    const double pixels = std::hypot(b.x - a.x, b.y - a.y);
    return pixels > 0.0 ? float(20.0 / pixels) : 0.0f;
}

// The gizmo screen scale at the view's target, where no geometry is on
// screen; 1 without a generator or camera.
inline float AtViewTarget(const NavToolBase& tool, PlaygroundGenerator* generator)
{
    ICanvas* gc = tool.canvas();
    const ICamera* camera = gc ? gc->getCamera() : nullptr;
    if (!camera || !generator)
        return 1.0f;
    GeometryBuffer buffer(1, GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_Point);
    buffer.AddPoint(true, tool.world2LocalEditCS_D(camera->viewPoint().target));
    return generator->ComputeGizmoScreenScale(buffer);
}

} // namespace DesignGeometryScreenScale
} // namespace kvon
