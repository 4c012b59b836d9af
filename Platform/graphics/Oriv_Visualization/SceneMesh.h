#pragma once

// Triangles as the renderer draws them and picking finds them: positions in
// single precision relative to a double-precision origin (near the tile they
// belong to), a colour per vertex, and the feature (ObjectInfo) of each
// triangle. Lines and point markers are meshes too: the caller builds them
// as ribbons and small shapes. Plain data, no GL; a mesh handed to the
// render list is shared read-only.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <cstdint>
#include <vector>

namespace kvon {

struct SceneMesh {
    Vec3d origin;
    std::vector<Vec3f> positions;          // relative to origin
    std::vector<Color> colors;             // one per position
    std::vector<uint32_t> indices;         // three per triangle, counter-clockwise seen from the front
    std::vector<uint32_t> triangleObjects; // one per triangle: an index into objects
    std::vector<ObjectInfo> objects;
    // Closed surfaces show no back faces, so the renderer may cull them.
    bool closed = false;
    // Areas that lie under the other features on the ground (watersheds,
    // land uses, soils, sites): drawn below them, and a pick of one gives
    // way to a feature lying on it (RenderList::pick).
    bool underlay = false;
    // Among underlays met at about one place, the higher rank is drawn on
    // top and wins the pick (a watershed over the land uses covering it).
    int underlayRank = 0;
    // A road's side slopes (reshaped ground): drawn right after the
    // underlays, before all else, at every level of detail alike.
    bool earthwork = false;
    // An underlay's pieces lying on such slopes at their heights: drawn
    // over the slopes where they show, in rank order, as the underlays
    // over the ground (with `underlay` set).
    bool onEarthwork = false;
    // Blended by its colours' alpha (a preview or an envelope seen
    // through); any other mesh is drawn opaque, whatever its alpha.
    bool translucent = false;
    // Water's surface: with realistic water on, drawn by the water pass
    // (moving waves, the sky mirrored); otherwise as any other mesh.
    bool water = false;

    size_t triangleCount() const { return indices.size() / 3; }
    // Every index names a position, every triangle an object, every
    // position has a colour.
    bool isValid() const;
    BBox3d bounds() const;
    Vec3d position(uint32_t vertex) const { return origin + Vec3d(positions[vertex]); }
    const ObjectInfo& triangleObject(size_t triangle) const { return objects[triangleObjects[triangle]]; }

    // Appends one feature's triangles: world positions, three indices into
    // them per triangle, one colour for all. Feature parts in a row share
    // their object entry. An empty mesh takes its origin from the first
    // position.
    void addFeature(const ObjectInfo& object, const std::vector<Vec3d>& worldPositions,
                    const std::vector<uint32_t>& triangleIndices, const Color& color);
};

} // namespace kvon
