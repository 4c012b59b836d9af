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
    place(area.isEmpty() ? BBox2d(Vec2d(-h, -h), Vec2d(h, h)) : area);
    m_aroundOrigin = area.isEmpty();
    m_modelTilesSeen = false;
}

void PlaceholderGround::place(const BBox2d& plane)
{
    const Vec2d& a = plane.min;
    const Vec2d& b = plane.max;
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(), {Vec3d(a.x, a.y, 0.0), Vec3d(b.x, a.y, 0.0), Vec3d(b.x, b.y, 0.0), Vec3d(a.x, b.y, 0.0)},
                     {0, 1, 2, 0, 2, 3}, TileMeshGenerator::GroundColor());
    m_view.GetGC()->renderList()->setTile(placeholderGroundLayer, TileCoords(), {mesh}, true);
    m_shown = true;
    m_area = plane;
}

void PlaceholderGround::moveTo(const Vec2d& centre)
{
    if (!m_shown || !m_view.GetGC())
        return;
    const Vec2d half = (m_area.max - m_area.min) * 0.5;
    place(BBox2d(centre - half, centre + half));
}

bool PlaceholderGround::firstModelTiles()
{
    BrivoGraphicsContext* gc = m_view.GetGC();
    if (!m_shown || m_modelTilesSeen || !gc || gc->renderList()->snapshot().size() < 2)
        return false;
    m_modelTilesSeen = true;
    return true;
}

bool PlaceholderGround::drop(bool always)
{
    BrivoGraphicsContext* gc = m_view.GetGC();
    if (!m_shown || !gc)
        return false;
    if (!always) {
        // The ground tiles of the model's own layers (its extent, its
        // terrain): while they leave part of the plane bare, it stays.
        BBox2d own;
        for (const auto& entry : gc->renderList()->snapshot())
            if (entry->ground && entry->layer != placeholderGroundLayer && entry->bounds.isValid())
                own.extend(BBox2d(Vec2d(entry->bounds.min.x, entry->bounds.min.y),
                                  Vec2d(entry->bounds.max.x, entry->bounds.max.y)));
        if (!own.contains(m_area))
            return false;
    }
    gc->renderList()->removeLayer(placeholderGroundLayer);
    m_shown = false;
    return true;
}

} // namespace kvon
