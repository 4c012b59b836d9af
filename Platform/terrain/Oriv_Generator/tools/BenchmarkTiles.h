#pragma once

// What the tile benchmarks share: every layer's tiles of a model made in
// full through the context's tile source, as a view asks for them, waiting
// until all are made; then what the render list holds.

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <QCoreApplication>

#include <cstddef>
#include <limits>
#include <memory>

namespace kvon {

struct BenchmarkTiles {
    size_t tiles = 0;
    size_t triangles = 0;
};

inline BenchmarkTiles MakeEveryTile(BrivoGraphicsContext& gc, const Database* db)
{
    // Every tile in full: the figure is the generator's.
    gc.setFullDetailBudget(std::numeric_limits<size_t>::max());
    for (const Layer& layer : Layer::GetLayers(db))
        gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                             layer.isGround(), nullptr),
                         L"");
    while (gc.pendingTileMeshes() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    BenchmarkTiles made;
    for (const auto& entry : gc.renderList()->snapshot()) {
        ++made.tiles;
        for (const auto& mesh : entry->meshes)
            made.triangles += mesh->mesh().triangleCount();
    }
    return made;
}

} // namespace kvon
