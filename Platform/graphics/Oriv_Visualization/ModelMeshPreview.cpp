/*
 * Puts one model into a render list of its own, places a camera far enough away to see the model's
 * whole bounding sphere, and has OffscreenRenderer draw that list into an image.
 */
#include "ModelMeshPreview.h"

#include "BrivoCamera.h"
#include "ModelMesh.h"
#include "OffscreenRenderer.h"
#include "RenderList.h"
#include "SceneMesh.h"
#include "ViewPoint.h"

#include <algorithm>
#include <cmath>

namespace kvon {

QImage ModelMeshPreview::Draw(OffscreenRenderer& renderer, const ModelMesh& model, int width, int height)
{
    // The renderer is asked last, so an empty size or model returns before an OpenGL context is
    // made for it.
    if (width <= 0 || height <= 0 || model.positions.empty() || !renderer.isAvailable())
        return QImage();
    auto mesh = std::make_shared<SceneMesh>();
    ModelMeshReader::AddToSceneMesh(*mesh, ObjectInfo(), model, Mat4d::identity());
    RenderList list;
    list.setTile(0, TileCoords(), {mesh});
    const Vec3d centre = (model.bounds.min + model.bounds.max) * 0.5;
    const double radius = std::max(0.5 * (model.bounds.max - model.bounds.min).length(), 1e-3);
    BrivoCamera camera;
    camera.setViewportSize(width, height);
    camera.setVerticalFieldOfView(0.8);
    // Far enough for the bounding sphere to fit the narrower field of view.
    const double fov = std::min(camera.verticalFieldOfView(), camera.horizontalFieldOfView());
    // A radius of 10 in a square picture gives 10 / sin(0.4) * 1.05, about 27, so the clip range
    // below runs from about 7 to 47.
    const double distance = radius / std::sin(fov / 2.0) * 1.05;
    const Vec3d direction = Vec3d(-1.0, -1.0, 1.0).normalized();
    camera.setViewPoint(ViewPoint(centre + direction * distance, centre, Vec3d(0.0, 0.0, 1.0)));
    camera.setClipRange(std::max(distance - 2.0 * radius, distance * 1e-3), distance + 2.0 * radius);
    return renderer.screenShot(list.snapshot(), [](int64_t, bool) { return true; }, camera, width, height, nullptr);
}

} // namespace kvon
