#pragma once

// The state behind TileMeshGenerator, shared by the files that implement it: the ground,
// the rasters read for it, and the generator's providers and caches.

#include "TileMeshGenerator.h"
#include "GradedRoadCover.h"
#include "RoadSectionSweep.h"
#include "TerrainRaster.h"
#include "TileModelPlacements.h"

#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_set>

namespace kvon {

namespace tilemeshgen {

// The ground: the model's extent and, where the model has an elevation
// grid, its nodes (sorted coordinates, heights row by row); terrain rasters
// over it, each where it reaches, the last on top; the model's terrain
// operations applied over all of it, in their order.
struct MeshGround {
    BBox2d extent;
    // The extent of each class of the layers, read with the ground: every
    // tile set's tiles come from these, without a scan of its own.
    std::map<ClassID, BBox2d> classExtents;
    std::vector<double> xs, ys, z;
    double flat = 0.0;
    std::vector<std::shared_ptr<const TerrainRaster>> rasters;
    // As read, to tell later which of them changed; and rebuilt.
    std::shared_ptr<const std::vector<StoredTerrainOperation>> operationRows;
    TerrainOperationList operations;
    // What the surface layers hide: the features of data sources switched
    // off, and the sketched ones (no data source) of hidden classes.
    std::set<std::wstring> hiddenSources;
    std::unordered_set<ClassID> hiddenSketched;
    // The lattice the ground mesh follows.
    Vec2d anchor;
    double step = 1.0;

    bool hasGrid() const { return xs.size() >= 2 && ys.size() >= 2; }

    // Where the terrain is after the operations: the graded ground, without
    // what a cut-out took away.
    bool measuredElevation(double x, double y, double& h) const
    {
        bool has = surveyedElevation(x, y, h);
        operations.apply(x, y, has, h);
        return has;
    }

    // Only where a raster or the grid reaches: the flat fallback is no
    // measured terrain.
    bool surveyedElevation(double x, double y, double& h) const
    {
        for (auto r = rasters.rbegin(); r != rasters.rend(); ++r)
            if ((*r)->elevation(x, y, h))
                return true;
        if (!hasGrid() || x < xs.front() || x > xs.back() || y < ys.front() || y > ys.back())
            return false;
        h = gridElevation(x, y);
        return true;
    }

    // The ground drawn at (x, y), graded by the operations of `ops` (a
    // cut-out leaves the height it found; `has` tells it took the terrain).
    double elevation(double x, double y, const TerrainOperationList& ops, bool& has) const
    {
        double h = surveyedGround(x, y);
        has = true;
        ops.apply(x, y, has, h);
        return h;
    }

    double elevation(double x, double y) const
    {
        bool has = true;
        return elevation(x, y, operations, has);
    }

    // The height of the ground mesh itself at (x, y): its lattice cells are
    // cut into two triangles along the diagonal from the lower-left corner,
    // which lie off the smooth ground inside the cell.
    double drawnElevation(double x, double y) const
    {
        if (!(step > 0.0) || !std::isfinite(step))
            return elevation(x, y);
        const double fx = (x - anchor.x) / step, fy = (y - anchor.y) / step;
        const double i = std::floor(fx), j = std::floor(fy);
        const double u = fx - i, v = fy - j;
        const double x0 = anchor.x + i * step, y0 = anchor.y + j * step;
        const double za = elevation(x0, y0), zc = elevation(x0 + step, y0 + step);
        if (u >= v) {
            const double zb = elevation(x0 + step, y0);
            return za + u * (zb - za) + v * (zc - zb);
        }
        const double ze = elevation(x0, y0 + step);
        return za + v * (ze - za) + u * (zc - ze);
    }

    double surveyedGround(double x, double y) const
    {
        double h = 0.0;
        for (auto r = rasters.rbegin(); r != rasters.rend(); ++r)
            if ((*r)->elevation(x, y, h))
                return h;
        return gridElevation(x, y);
    }

    double gridElevation(double x, double y) const
    {
        if (!hasGrid())
            return flat;
        const auto cell = [](const std::vector<double>& v, double c, double& t) {
            c = std::clamp(c, v.front(), v.back());
            size_t i = size_t(std::upper_bound(v.begin(), v.end(), c) - v.begin());
            i = std::clamp<size_t>(i, 1, v.size() - 1) - 1;
            t = (c - v[i]) / (v[i + 1] - v[i]);
            return i;
        };
        double tx = 0.0, ty = 0.0;
        const size_t i = cell(xs, x, tx), j = cell(ys, y, ty);
        const size_t nx = xs.size();
        const double z00 = z[j * nx + i], z10 = z[j * nx + i + 1];
        const double z01 = z[(j + 1) * nx + i], z11 = z[(j + 1) * nx + i + 1];
        return (z00 * (1 - tx) + z10 * tx) * (1 - ty) + (z01 * (1 - tx) + z11 * tx) * ty;
    }
};


class TileMeshBuilder;

// The tile of a longitude-latitude point at a level.
TileCoords meshTileOf(double lon, double lat, int level);
// The row of the definition with the GUID; -1 for none.
int64_t meshDefinitionRow(const Database* db, const std::wstring& guid);

} // namespace tilemeshgen

using tilemeshgen::MeshGround;
using tilemeshgen::TileMeshBuilder;
using tilemeshgen::meshTileOf;
using tilemeshgen::meshDefinitionRow;

// Not file-local: the generator keeps a cache of them.
// A terrain surface row that names a raster file.
struct MeshRasterRow {
    std::wstring uri;
    ClassID cls = -1;
    int64_t id = -1;

    bool operator==(const MeshRasterRow& other) const
    {
        return uri == other.uri && cls == other.cls && id == other.id;
    }
};

// A raster as an earlier ground read it. The ground is built anew after
// every edit; its rasters are read again only when their row, their file or
// the part the ground needs of them changed, so an edit never waits for a
// large raster to be read from the disk once more.
struct MeshRasterRead {
    MeshRasterRow row;
    QDateTime modified;
    int64_t bytes = -1;
    BBox2d area;
    double step = 0.0;
    std::shared_ptr<const TerrainRaster> raster;
};
using MeshRasterCache = std::vector<MeshRasterRead>;

// The ground as the model holds it now; `cache` keeps the rasters read for it.
std::shared_ptr<const MeshGround> meshReadGround(Database* db, MeshRasterCache& cache);

struct TileMeshGenerator::Impl {
    Database* db = nullptr;
    int level = 0;
    std::shared_ptr<SRSTransform> toLL;   // null: the model's coordinates are kept
    std::shared_ptr<SRSTransform> fromLL;
    mutable std::mutex mutex;
    mutable std::shared_ptr<const MeshGround> ground;
    mutable MeshRasterCache rasterReads; // under `mutex`
    // The terrain operations the drawn ground was made with, as far as
    // known (null before any ground was read).
    mutable std::shared_ptr<const std::vector<StoredTerrainOperation>> drawnOperations;
    mutable double drawnStep = 0.0; // its lattice spacing
    mutable BBox2d drawnExtent;     // and the extent and corner of its lattice
    mutable Vec2d drawnAnchor;
    std::shared_ptr<const ColorProvider> colorProvider; // under `mutex`; null: class colours
    std::shared_ptr<const FeatureColorProvider> featureColorProvider; // under `mutex`; null: none
    std::shared_ptr<const RoadSectionProvider> roadSectionProvider;   // under `mutex`; null: none
    std::shared_ptr<const RoadStretchProvider> roadStretchProvider;   // under `mutex`; null: none
    std::shared_ptr<const RoadModelProvider> roadModelProvider;       // under `mutex`; null: none
    std::shared_ptr<const RoadTransitionProvider> roadTransitionProvider; // under `mutex`; null: none
    std::shared_ptr<const RoadSideWidthProvider> roadSideWidthProvider; // under `mutex`; null: none
    std::shared_ptr<const RailwayWidthProvider> railwayWidthProvider; // under `mutex`; null: none
    std::shared_ptr<const TilePartMesher> partMesher; // under `mutex`; null: markers
    std::shared_ptr<const PointColorProvider> pointColorProvider; // under `mutex`; null: the files' colours
    PointDisplay pointDisplay; // under `mutex`
    std::shared_ptr<const PlacedModelProvider> placedModelProvider; // under `mutex`; null: markers
    std::shared_ptr<const TextureProvider> textureProvider; // under `mutex`; null: no textures
    // The texture of a style, or none (also when the provider throws).
    static bool textureFrom(const TextureProvider& provider, ClassType type, const std::wstring& styleId,
                            SceneTexture& texture)
    {
        try {
            return provider(type, styleId, texture) && !texture.imagePath.empty();
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error,
                     L"The texture of style \"" << styleId << L"\" failed: " << QString::fromUtf8(e.what()));
            return false;
        }
    }
    PointCloudMesher clouds;

    std::shared_ptr<const MeshGround> currentGround() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (ground)
            return ground;
        ground = meshReadGround(db, rasterReads);
        drawnOperations = ground->operationRows;
        drawnStep = ground->step;
        drawnExtent = ground->extent;
        drawnAnchor = ground->anchor;
        return ground;
    }

    // As addFeatures tells a road drawn by its components' sections, or by
    // its style's (an instanced assembly): how far the lowest of their tops
    // lies below its centreline.
    GradedRoadCover::Sectioned sectionedTest() const
    {
        std::shared_ptr<const RoadStretchProvider> stretches;
        std::shared_ptr<const RoadSectionProvider> sections;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stretches = roadStretchProvider;
            sections = roadSectionProvider;
        }
        const Database* model = db;
        return [stretches, sections, model](const ClassFeatureID& road, const std::wstring& parentGuid,
                                            const std::wstring& style) {
            std::vector<RoadSection> drawn;
            try {
                std::vector<RoadStretch> found;
                const int64_t definition = parentGuid.empty() ? -1 : meshDefinitionRow(model, parentGuid);
                if (stretches && *stretches && !parentGuid.empty()
                    && (*stretches)(model, definition >= 0 ? definition : road.featureID, found) && !found.empty()) {
                    for (RoadStretch& stretch : found) {
                        drawn.push_back(std::move(stretch.atFrom));
                        drawn.push_back(std::move(stretch.atTo));
                    }
                } else if (RoadSection section; sections && *sections && !style.empty() && style.front() == L'{'
                                                && (*sections)(style, section)) {
                    drawn.push_back(std::move(section));
                }
            } catch (const std::exception&) {
                return double(NAN); // drawn some other way
            }
            if (drawn.empty())
                return double(NAN);
            double dip = 0.0;
            for (const RoadSection& section : drawn)
                for (const auto& part : section.parts)
                    dip = std::max(dip, -RoadSectionSweep::LowestTop(part.outline));
            return dip;
        };
    }

    bool transformBox(BBox2d& box, bool toLongLat) const
    {
        if (box.isEmpty())
            return false;
        const auto& t = toLongLat ? toLL : fromLL;
        return !t || t->Transform(box);
    }

    // A tile's area in model coordinates: the same tiles are asked for
    // after every edit, and a box through the projection follows its edges.
    mutable std::mutex tileAreaMutex;
    mutable std::map<std::tuple<int, int, int>, BBox2d> tileAreas; // under `tileAreaMutex`; empty: none
    BBox2d modelTileArea(const TileCoords& tile) const
    {
        const auto key = std::make_tuple(tile.level, tile.x, tile.y);
        {
            std::lock_guard<std::mutex> lock(tileAreaMutex);
            const auto known = tileAreas.find(key);
            if (known != tileAreas.end())
                return known->second;
        }
        BBox2d box = tile.llRegion();
        if (!transformBox(box, false))
            box = BBox2d();
        std::lock_guard<std::mutex> lock(tileAreaMutex);
        if (tileAreas.size() >= 65536)
            tileAreas.clear();
        tileAreas.emplace(key, box);
        return box;
    }

    // Keeps the model points (x, y) whose longitude-latitude lies in `tile`.
    std::vector<bool> inTile(std::vector<double> x, std::vector<double> y, const TileCoords& tile) const
    {
        std::vector<double> z(x.size(), 0.0);
        std::vector<bool> inside(x.size(), false);
        if (x.empty() || (toLL && !toLL->TransformPoints(x.data(), y.data(), z.data(), x.size())))
            return inside;
        for (size_t i = 0; i < x.size(); ++i)
            inside[i] = std::isfinite(x[i]) && std::isfinite(y[i]) && meshTileOf(x[i], y[i], tile.level) == tile;
        return inside;
    }

    // Through the store's kept extents: the open and the tile sets read
    // each class once.
    BBox2d classesExtent(const std::vector<short>& classes) const
    {
        return ClassExtents::Of(db, std::vector<ClassID>(classes.begin(), classes.end()));
    }

    std::shared_ptr<SceneMesh> groundMesh(const MeshGround& g, const BBox2d& tileBox, const TileCoords& tile,
                                          ClassID gridClass, int spacing) const;
    std::vector<std::shared_ptr<const SceneMesh>>
    makeTile(const TileSetInfo& tileSet, const TileCoords& tile, int groundSpacing,
             std::vector<std::shared_ptr<const ModelInstances>>* instances = nullptr) const;
    void addPointClouds(SceneMesh& mesh, const MeshGround& g, ClassID cls, const BBox2d& tileBox,
                        const TileCoords& tile) const;
    void addModels(SceneMesh& mesh, SceneMesh& whole, TileModelPlacements* placements, const MeshGround& g, ClassID cls,
                   const TileCoords& tile) const;
    void addFeatures(TileMeshBuilder& builder, const MeshGround& g, ClassID cls, const BBox2d& tileBox,
                     const TileCoords& tile, const ColorProvider* colors,
                     const FeatureColorProvider* featureColors) const;
};

} // namespace kvon
