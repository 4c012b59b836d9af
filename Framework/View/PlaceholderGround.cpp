#include "PlaceholderGround.h"

#include <Framework/KvonView.h>

#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <memory>

namespace kvon {

namespace {

// The layer of the plane: no class is -100.
constexpr int64_t placeholderGroundLayer = -100;
// Half the side of the plane.
constexpr double placeholderGroundHalf = 5000.0;

} // namespace

void PlaceholderGround::show(const BBox2d& area)
{
    BrivoGraphicsContext* gc = m_view.GetGC();
    if (!gc || m_shown || !gc->renderList()->isEmpty())
        return;
    const double h = placeholderGroundHalf;
    const BBox2d plane = area.isEmpty() ? BBox2d(Vec2d(-h, -h), Vec2d(h, h)) : area;
    const Vec2d& a = plane.min;
    const Vec2d& b = plane.max;
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(), {Vec3d(a.x, a.y, 0.0), Vec3d(b.x, a.y, 0.0), Vec3d(b.x, b.y, 0.0), Vec3d(a.x, b.y, 0.0)},
                     {0, 1, 2, 0, 2, 3}, TileMeshGenerator::GroundColor());
    gc->renderList()->setTile(placeholderGroundLayer, TileCoords(), {mesh}, true);
    m_shown = true;
    m_aroundOrigin = area.isEmpty();
    m_area = plane;
}

bool PlaceholderGround::drop(bool always)
{
    BrivoGraphicsContext* gc = m_view.GetGC();
    if (!m_shown || !gc)
        return false;
    if (!always && gc->renderList()->snapshot().size() < 2)
        return false;
    gc->renderList()->removeLayer(placeholderGroundLayer);
    m_shown = false;
    return true;
}

} // namespace kvon
