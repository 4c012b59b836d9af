// What the end-to-end plug-ins that edit the drawn model share to check the
// tiles an edit redrew: what the view draws, tile by tile and layer by
// layer (every mesh's vertices, triangles, colours and features, and its
// coarser levels' triangles), taken before and after a full redraw from
// scratch (every drawn tile dropped and every tile set made again whole),
// and the first difference between the two. Inline, as E2eFlow.h.

#pragma once

#include "E2eView.h"

#include <Oriv_Visualization/MeshBVH.h>
#include <Oriv_Visualization/MeshSimplifier.h>
#include <Oriv_Visualization/RenderList.h>

#include <QString>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace oriv::e2e {

struct DrawnTileMesh {
    std::vector<kvon::Vec3d> vertices; // model coordinates
    std::vector<uint32_t> triangles;
    std::vector<kvon::Color> colors;
    std::vector<kvon::ObjectInfo> features; // one per triangle
    bool operator==(const DrawnTileMesh& o) const
    {
        return vertices == o.vertices && triangles == o.triangles && colors == o.colors && features == o.features;
    }
};

struct DrawnTile {
    std::vector<DrawnTileMesh> meshes;
    std::vector<size_t> levelTriangles;
};

// (layer, tile) -> what it draws.
using DrawnScene = std::map<std::tuple<int64_t, int, int, int>, DrawnTile>;

inline DrawnScene drawnScene()
{
    DrawnScene scene;
    kvon::BrivoGraphicsContext* gc = activeGC();
    if (!gc)
        return scene;
    for (const auto& entry : gc->renderList()->snapshot()) {
        DrawnTile& tile = scene[{entry->layer, entry->tile.level, entry->tile.x, entry->tile.y}];
        for (const auto& tree : entry->meshes) {
            const kvon::SceneMesh& mesh = tree->mesh();
            DrawnTileMesh drawn;
            for (uint32_t v = 0; v < mesh.positions.size(); ++v)
                drawn.vertices.push_back(mesh.position(v));
            drawn.triangles = mesh.indices;
            drawn.colors = mesh.colors;
            for (size_t t = 0; t < mesh.triangleCount(); ++t)
                drawn.features.push_back(mesh.triangleObject(t));
            tile.meshes.push_back(std::move(drawn));
        }
        for (const kvon::MeshDetailLevel& level : entry->levels)
            tile.levelTriangles.push_back(level.triangles);
    }
    return scene;
}

// Drops every drawn tile and makes the whole model's tiles again, as a
// model opened anew draws them; wait for pendingTileMeshes() to reach 0.
inline bool redrawFromScratch()
{
    kvon::BrivoGraphicsContext* gc = activeGC();
    if (!gc || !gc->tileMeshSource())
        return false;
    gc->setTileMeshSource(gc->tileMeshSource());
    return true;
}

// Empty when both draw the same; otherwise the first tile that differs.
inline QString drawnSceneDifference(const DrawnScene& edited, const DrawnScene& redrawn)
{
    const auto name = [](const DrawnScene::key_type& k) {
        return QStringLiteral("layer %1 tile %2/%3/%4")
            .arg(std::get<0>(k))
            .arg(std::get<1>(k))
            .arg(std::get<2>(k))
            .arg(std::get<3>(k));
    };
    for (const auto& [key, tile] : redrawn) {
        const auto it = edited.find(key);
        if (it == edited.end())
            return name(key) + QStringLiteral(" is drawn only by the full redraw");
        if (it->second.meshes.size() != tile.meshes.size())
            return name(key) + QStringLiteral(" has %1 meshes after the edit, %2 redrawn")
                                   .arg(it->second.meshes.size())
                                   .arg(tile.meshes.size());
        for (size_t i = 0; i < tile.meshes.size(); ++i) {
            const DrawnTileMesh& a = it->second.meshes[i];
            const DrawnTileMesh& b = tile.meshes[i];
            if (a == b)
                continue;
            QString what = QStringLiteral("%1 vertices and %2 triangles after the edit, %3 and %4 redrawn")
                               .arg(a.vertices.size())
                               .arg(a.triangles.size() / 3)
                               .arg(b.vertices.size())
                               .arg(b.triangles.size() / 3);
            for (size_t v = 0; v < std::min(a.vertices.size(), b.vertices.size()); ++v)
                if (a.vertices[v] != b.vertices[v]) {
                    what += QStringLiteral("; vertex %1 at %2 %3 %4, redrawn %5 %6 %7")
                                .arg(v)
                                .arg(a.vertices[v].x, 0, 'f', 3)
                                .arg(a.vertices[v].y, 0, 'f', 3)
                                .arg(a.vertices[v].z, 0, 'f', 3)
                                .arg(b.vertices[v].x, 0, 'f', 3)
                                .arg(b.vertices[v].y, 0, 'f', 3)
                                .arg(b.vertices[v].z, 0, 'f', 3);
                    break;
                }
            if (a.colors != b.colors)
                what += QStringLiteral("; other colours");
            if (a.features != b.features)
                what += QStringLiteral("; other features");
            if (a.triangles != b.triangles)
                what += QStringLiteral("; other triangles");
            return name(key) + QStringLiteral(" mesh %1 differs: ").arg(i) + what;
        }
        if (it->second.levelTriangles != tile.levelTriangles)
            return name(key) + QStringLiteral(" has other coarser levels");
    }
    for (const auto& entry : edited)
        if (!redrawn.count(entry.first))
            return name(entry.first) + QStringLiteral(" is drawn only after the edit");
    return QString();
}

// Counts for a note: layers, tiles and triangles drawn.
inline QString drawnSceneSummary(const DrawnScene& scene)
{
    std::set<int64_t> layers;
    size_t triangles = 0;
    for (const auto& [key, tile] : scene) {
        layers.insert(std::get<0>(key));
        for (const DrawnTileMesh& mesh : tile.meshes)
            triangles += mesh.triangles.size() / 3;
    }
    return QStringLiteral("%1 layers %2 tiles %3 triangles").arg(layers.size()).arg(scene.size()).arg(triangles);
}

} // namespace oriv::e2e
