#pragma once

// Where a graphics context gets the meshes of its tiles: the tile generator
// of the open model implements it (the graphics layer knows no model). The
// context calls it from pool threads, several tiles at once.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_TileCache/TileCoords.h>
#include <Oriv_TileCache/TileSetInfo.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <memory>
#include <vector>

namespace kvon {

class ITileMeshSource {
public:
    virtual ~ITileMeshSource();

    // The tiling level of the tile coordinates it answers for.
    virtual int tileLevel() const = 0;
    // The tiles that may hold something of the tile set now.
    virtual std::vector<TileCoords> tiles(const TileSetInfo& tileSet) const = 0;
    // The longitude-latitude area that holds whatever the tile set draws now
    // (empty: it draws nothing): a tile touching none of it draws nothing of
    // the set. False when the source cannot tell.
    virtual bool heldArea(const TileSetInfo& tileSet, BBox2d& area) const
    {
        (void)tileSet;
        (void)area;
        return false;
    }
    // What one tile of the tile set draws; empty: nothing.
    virtual std::vector<std::shared_ptr<const SceneMesh>> generateTile(const TileSetInfo& tileSet,
                                                                       const TileCoords& tile) const = 0;
    // The same, and the models the tile places many times (trees, street
    // furniture), each drawn as one model with its places. By default
    // (a source that places none) generateTile's meshes alone.
    virtual std::vector<std::shared_ptr<const SceneMesh>>
    generateTileWithInstances(const TileSetInfo& tileSet, const TileCoords& tile,
                              std::vector<std::shared_ptr<const ModelInstances>>& instances) const
    {
        instances.clear();
        return generateTile(tileSet, tile);
    }
    // A tile of the ground tile set with its ground coarser: lattice blocks
    // of `spacing` x `spacing` cells as one cell each where the tile holds
    // them whole. By default (a source without a lattice) the full tile.
    virtual std::vector<std::shared_ptr<const SceneMesh>> generateGroundTile(const TileSetInfo& tileSet,
                                                                             const TileCoords& tile,
                                                                             int spacing) const
    {
        (void)spacing;
        return generateTile(tileSet, tile);
    }
    // The tile's plan area in the coordinates of its meshes, which orders
    // tiles by their distance from the camera; by default its
    // longitude-latitude box.
    virtual BBox2d tileArea(const TileCoords& tile) const { return tile.llRegion(); }
    // The model changed: what the source derived from it as a whole (the
    // ground, the extent) is read again. Answers the longitude-latitude
    // areas where that changed (the ground under a changed terrain
    // operation, the lattice stretched): every tile set's tiles there are
    // made again too, since features of any layer may lie on the ground.
    virtual std::vector<BBox2d> modelChanged() { return {}; }
    // A large batch of tiles is made: what the source keeps only to make
    // the next tiles sooner (its idle readers' caches) may go.
    virtual void releaseIdleMemory() {}
};

} // namespace kvon
