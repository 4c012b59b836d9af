/*
 * Turns a database's ground and features into drawable meshes, one tile at a time, at a single
 * tile level fixed on construction. The setters swap providers under a mutex, and makeTile copies
 * them under the same mutex, lets a builder sort the features into separate meshes and returns
 * those that hold triangles. Elevation queries, held areas and tiles read a shared ground that
 * stays alive for as long as a caller holds it. After an edit of the model, modelChanged drops
 * that ground and returns the areas to draw again.
 */
#include "TileMeshGenerator.h"

#include "GradedRoadCover.h"
#include "TileCacheUpdater.h"
#include "TileMeshBuilder.h"

#include <Oriv_Generator/CityGenerationContext.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/RoundaboutLayout.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace kvon {

namespace {

constexpr ClassType kMeshGroundAreaType = ClassType_PlatformTerrainOverlay;

// A provider kept as a shared copy (none for an empty one): a tile being made
// holds on to the one it started with while a new one is set.
template <typename Provider>
void meshKeepProvider(std::mutex& mutex, std::shared_ptr<const Provider>& kept, Provider provider)
{
    // Allocated before the lock, so the new provider is wrapped without holding the mutex. An
    // empty function becomes a null pointer, which lets makeTile hand the builder null instead of
    // a callable that would throw when called.
    auto shared = provider ? std::make_shared<const Provider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    kept = std::move(shared);
}

} // namespace

namespace tilemeshgen {

// Level 0 is two columns by one row of 180 degree tiles, and each level halves the size, with rows
// counted from the south. Longitude 10, latitude 50 at level 1: the size is 90, x = floor(190 /
// 90) = 2 and y = floor(140 / 90) = 1.
TileCoords meshTileOf(double lon, double lat, int level)
{
    const double size = 180.0 / std::ldexp(1.0, level);
    const int64_t cols = int64_t(2) << level, rows = int64_t(1) << level;
    // The far edge belongs to the last tile: longitude 180 at level 1 gives column 4, clamped to
    // 3. The clamp works on doubles before the cast, so a coordinate far out of range cannot
    // overflow the integer.
    const int64_t x = int64_t(std::clamp(std::floor((lon + 180.0) / size), 0.0, double(cols - 1)));
    const int64_t y = int64_t(std::clamp(std::floor((lat + 90.0) / size), 0.0, double(rows - 1)));
    return TileCoords(level, int(x), int(y));
}

} // namespace tilemeshgen

const Database* TileMeshGenerator::database() const
{
    return d->db;
}

// A negative level asks for one to be chosen here, while zero or more is taken as given. Both
// transforms stay unset when there is no database or it has no coordinate system.
TileMeshGenerator::TileMeshGenerator(Database* database, int level) : d(std::make_unique<Impl>())
{
    d->db = database;
    if (const std::shared_ptr<SRSCoordSys> cs = database ? database->GetCoordinateSystem() : nullptr) {
        d->toLL = SRSTransform::Create(cs, SRSCoordSys::LL84());
        d->fromLL = SRSTransform::Create(SRSCoordSys::LL84(), cs);
    }
    if (level < 0) {
        TileCacheUpdater* updater = TileCacheUpdater::Instance();
        const auto context = updater->generationContext();
        // When the updater is already generating this very database, its level is taken over, so
        // that both name the same tiles.
        if (context && database && context->database() == database) {
            level = updater->tileLevel();
        } else {
            // Otherwise the level follows from the area the model covers: the extent of the
            // classes in its layers, joined with the model boundary.
            std::vector<short> classes;
            for (const Layer& layer : Layer::GetLayers(database))
                classes.insert(classes.end(), layer.getClassIDs().begin(), layer.getClassIDs().end());
            BBox2d extent = d->classesExtent(classes);
            extent.extend(ModelBoundary::Extent(database));
            d->transformBox(extent, true);
            // Starts at the finest level and goes coarser until the count fits. Each step down
            // cuts a large extent to about a quarter, 64 by 64 tiles becoming 32 by 32, and level
            // 0 is accepted whatever its count.
            level = TileCacheUpdater::MaxTileLevel;
            while (level > 0 && TileCoords::CountCovering(extent, level) > TileCacheUpdater::MaxTilesPerTileSet)
                --level;
        }
    }
    d->level = level;
}

TileMeshGenerator::~TileMeshGenerator() = default;

bool TileMeshGenerator::IsUnderlayType(ClassType type)
{
    return UnderlayRank(type) > 0;
}

// Ranks start at 1 so that 0 can mean "not an underlay". The builder's arrays count from 0, so
// makeTile writes index + 1 back to the mesh, and the highest rank returned here has to fit
// UnderlayRanks.
int TileMeshGenerator::UnderlayRank(ClassType type)
{
    // As the surface layer groups stack them: watersheds over the ground
    // imagery and coverages (land uses, soils). A project site, in no group,
    // is the smaller area designed inside a catchment: it lies over both.
    switch (type) {
    case ClassType_LandUse:
    case ClassType_Soil:
        return 1;
    case ClassType_Watershed:
        return 2;
    case ClassType_ProjectSite:
        return 3;
    default:
        return 0;
    }
}

int TileMeshGenerator::tileLevel() const
{
    return d->level;
}

void TileMeshGenerator::setColorProvider(ColorProvider provider)
{
    meshKeepProvider(d->mutex, d->colorProvider, std::move(provider));
}

void TileMeshGenerator::setTextureProvider(TextureProvider provider)
{
    meshKeepProvider(d->mutex, d->textureProvider, std::move(provider));
}

void TileMeshGenerator::setRoadSectionProvider(RoadSectionProvider provider)
{
    meshKeepProvider(d->mutex, d->roadSectionProvider, std::move(provider));
}

void TileMeshGenerator::setRoadStretchProvider(RoadStretchProvider provider)
{
    meshKeepProvider(d->mutex, d->roadStretchProvider, std::move(provider));
}

void TileMeshGenerator::setRoadModelProvider(RoadModelProvider provider)
{
    meshKeepProvider(d->mutex, d->roadModelProvider, std::move(provider));
}

void TileMeshGenerator::setRoadTransitionProvider(RoadTransitionProvider provider)
{
    meshKeepProvider(d->mutex, d->roadTransitionProvider, std::move(provider));
}

void TileMeshGenerator::setRoadSideWidthProvider(RoadSideWidthProvider provider)
{
    meshKeepProvider(d->mutex, d->roadSideWidthProvider, std::move(provider));
}

void TileMeshGenerator::setRailwayWidthProvider(RailwayWidthProvider provider)
{
    meshKeepProvider(d->mutex, d->railwayWidthProvider, std::move(provider));
}

// The mesher arrives as a shared pointer already, so it needs no wrapping, and null simply clears
// it. A tile in progress keeps the mesher it copied.
void TileMeshGenerator::setPartMesher(std::shared_ptr<const TilePartMesher> mesher)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->partMesher = std::move(mesher);
}

void TileMeshGenerator::setPlacedModelProvider(PlacedModelProvider provider)
{
    meshKeepProvider(d->mutex, d->placedModelProvider, std::move(provider));
}

void TileMeshGenerator::setPointColorProvider(PointColorProvider provider)
{
    meshKeepProvider(d->mutex, d->pointColorProvider, std::move(provider));
}

void TileMeshGenerator::setPointDisplay(const PointDisplay& display)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Values out of range are pulled in, not refused: a point size of 25 is stored as 10, and
    // pointDisplay then reports 10.
    d->pointDisplay = {std::clamp(display.pointSize, 1, 10), std::clamp(display.reduction, 0, 10)};
}

TileMeshGenerator::PointDisplay TileMeshGenerator::pointDisplay() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->pointDisplay;
}

void TileMeshGenerator::setFeatureColorProvider(FeatureColorProvider provider)
{
    meshKeepProvider(d->mutex, d->featureColorProvider, std::move(provider));
}

void TileMeshGenerator::releaseIdleMemory()
{
    if (d->db)
        d->db->CloseIdleReaders();
}

// Compares the terrain operations the last ground was drawn with against those stored now, and
// returns the boxes to redraw in the tiles' coordinates, not the model's. An empty result also
// covers a missing database and a failed read.
std::vector<BBox2d> TileMeshGenerator::modelChanged()
{
    std::shared_ptr<const std::vector<StoredTerrainOperation>> drawn;
    double step = 0.0;
    BBox2d extent;
    Vec2d anchor;
    {
        // The operations, step, extent and anchor are copied under one lock, so they describe the
        // same ground. The table is read later, outside it.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->ground.reset();
        drawn = d->drawnOperations;
        step = d->drawnStep;
        extent = d->drawnExtent;
        anchor = d->drawnAnchor;
    }
    // Before any ground was read nothing was drawn from one: whatever is
    // drawn next reads the model as it is.
    std::vector<BBox2d> areas;
    auto now = std::make_shared<std::vector<StoredTerrainOperation>>();
    if (!drawn || !d->db || !TerrainOperationTable::Read(*d->db, BBox2d(), *now))
        return areas;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // The table was read without the lock, so another thread may have put its own list in
        // place meanwhile. The pointer comparison keeps that list instead of overwriting it.
        if (d->drawnOperations == drawn)
            d->drawnOperations = now;
    }
    // Collects the rows that have no equal in the other list. It runs both ways: a removed
    // operation shows up in the first pass, an added one in the second, and a moved one in both,
    // so its old and its new place are redrawn.
    const auto changed = [](const std::vector<StoredTerrainOperation>& rows,
                            const std::vector<StoredTerrainOperation>& others, std::vector<BBox2d>& boxes) {
        for (const StoredTerrainOperation& row : rows)
            if (std::none_of(others.begin(), others.end(), [&](const auto& o) { return o.sameAs(row); }))
                boxes.push_back(row.box);
    };
    std::vector<BBox2d> boxes;
    changed(*drawn, *now, boxes);
    changed(*now, *drawn, boxes);
    // A lattice cell reaches a step past the points it holds.
    const auto addArea = [&](BBox2d box, double reach) {
        if (box.isEmpty())
            return;
        // With a step of 5, a box from 0 to 100 grows to -5 to 105. The growth is in model units,
        // so it has to come before the transform.
        box = BBox2d(box.min - Vec2d(reach, reach), box.max + Vec2d(reach, reach));
        if (d->transformBox(box, true))
            areas.push_back(box);
    };
    for (const BBox2d& box : boxes)
        addArea(box, step);
    // The ground spans the model's extent: a feature placed beyond it (a
    // first road in an empty model) stretches the lattice, whose cells then
    // all move, so the ground is drawn again where it was and where it
    // reaches now.
    const std::shared_ptr<const MeshGround> ground = d->currentGround();
    if (ground->extent != extent || ground->step != step || ground->anchor != anchor) {
        // Each extent grows by the step of its own ground, since the old and the new lattice can
        // differ in cell size.
        addArea(extent, step);
        addArea(ground->extent, ground->step);
    }
    return areas;
}

// Each elevation query fetches the ground for itself, so two calls on either side of modelChanged
// can answer from different grounds.
double TileMeshGenerator::groundElevation(double x, double y) const
{
    return d->currentGround()->elevation(x, y);
}

bool TileMeshGenerator::terrainElevation(double x, double y, double& z) const
{
    return d->currentGround()->measuredElevation(x, y, z);
}

// On false, for an empty extent or an unusable step, both outputs keep the caller's values.
bool TileMeshGenerator::groundLattice(Vec2d& anchor, double& step) const
{
    const auto ground = d->currentGround();
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (ground->extent.isEmpty() || !(ground->step > 0.0))
        return false;
    anchor = ground->anchor;
    step = ground->step;
    return true;
}

bool TileMeshGenerator::surveyedElevation(double x, double y, double& z) const
{
    return d->currentGround()->surveyedElevation(x, y, z);
}

double TileMeshGenerator::surveyedGroundElevation(double x, double y) const
{
    return d->currentGround()->surveyedGround(x, y);
}

Color TileMeshGenerator::GroundColor()
{
    return Color(118, 146, 96);
}

Color TileMeshGenerator::CutColor()
{
    return Color(150, 112, 74);
}

Color TileMeshGenerator::FillColor()
{
    return Color(176, 160, 104);
}

Color TileMeshGenerator::WallColor()
{
    return Color(172, 172, 166);
}

// The roadway is the one piece that takes the caller's colour; the others have fixed ones.
Color TileMeshGenerator::RoundaboutColor(RoundaboutLayout::Piece piece, const Color& roadway)
{
    switch (piece) {
    case RoundaboutLayout::Piece::Apron: return Color(168, 158, 142);
    case RoundaboutLayout::Piece::Island:
    case RoundaboutLayout::Piece::Splitter: return Color(64, 124, 44);
    case RoundaboutLayout::Piece::Roadway: break;
    }
    return roadway;
}

Color TileMeshGenerator::ClassColor(ClassType type)
{
    switch (type) {
    case kMeshGroundAreaType: return Color(214, 190, 120);
    case ClassType_Road: return Color(70, 72, 80);
    // A junction's surface: asphalt, a shade lighter than its roads.
    case ClassType_Intersection: return Color(96, 98, 106);
    case ClassType_Building: return Color(196, 120, 86);
    case ClassType_Pipeline: return Color(50, 110, 210);
    case ClassType_PipeConnector: return Color(226, 60, 60);
    default: break;
    }
    static const Color others[] = {Color(150, 90, 170), Color(60, 170, 170), Color(200, 160, 40), Color(120, 120, 200)};
    // The same type gets the same colour on every call, though different types can share one: type
    // 10 gives 10 % 4 = 2, the third entry. The absolute value keeps a negative type from indexing
    // before the array.
    return others[size_t(std::abs(type)) % (sizeof(others) / sizeof(others[0]))];
}

// The first positive value wins, in the order width, lanes, diameter, then the type's default. No
// width and 2 lanes give 3.5 * 2 = 7.0; no width, no lanes and a diameter of 0.3 give 0.3. Zero,
// negative and NaN values all fall through to the next choice.
double TileMeshGenerator::LineWidth(double width, double lanes, double diameter, ClassType type)
{
    if (width > 0.0)
        return width;
    return lanes > 0.0 ? 3.5 * lanes : diameter > 0.0 ? diameter : DefaultLineWidth(type);
}

double TileMeshGenerator::DefaultLineWidth(ClassType type)
{
    switch (type) {
    case ClassType_Road: return 7.0;
    case ClassType_Pipeline: return 0.5;
    default: return 1.0;
    }
}

// True with an empty area means the tile set holds nothing, while false means its place could not
// be worked out. A caller has to test both before it uses the area.
bool TileMeshGenerator::heldArea(const TileSetInfo& tileSet, BBox2d& area) const
{
    BBox2d extent;
    const auto g = d->currentGround();
    if (tileSet.isGround()) {
        extent = g->extent;
        if (!extent.isEmpty()) // the ground's last cells reach past the extent
            extent = BBox2d(extent.min - Vec2d(g->step, g->step), extent.max + Vec2d(g->step, g->step));
    } else {
        for (short cls : tileSet.classIds()) {
            // Extents kept with the ground are used first; classesExtent is asked just for a class
            // missing there.
            const auto known = g->classExtents.find(cls);
            extent.extend(known != g->classExtents.end() ? known->second : d->classesExtent({cls}));
        }
    }
    area = extent;
    // A box that cannot be projected could hold anything.
    return extent.isEmpty() || d->transformBox(area, true);
}

std::vector<TileCoords> TileMeshGenerator::tiles(const TileSetInfo& tileSet) const
{
    BBox2d extent;
    if (!heldArea(tileSet, extent) || extent.isEmpty())
        return {};
    // A feature far out of the model's place would ask for a whole globe of
    // tiles at the model's level.
    if (TileCoords::CountCovering(extent, d->level) > MaxTiles) {
        KVON_LOG(Log::Warning, L"Tile set " << tileSet.name() << L" reaches over more than " << MaxTiles
                                 << L" tiles: its tiles are not listed");
        return {};
    }
    return TileCoords::Covering(extent, d->level);
}

// The result is in the model's coordinates, the opposite direction to heldArea, which gives the
// tiles' own.
BBox2d TileMeshGenerator::tileArea(const TileCoords& tile) const
{
    return d->modelTileArea(tile);
}

std::vector<std::shared_ptr<const SceneMesh>> TileMeshGenerator::generateTile(const TileSetInfo& tileSet,
                                                                              const TileCoords& tile) const
{
    return d->makeTile(tileSet, tile, 1);
}

std::vector<std::shared_ptr<const SceneMesh>>
TileMeshGenerator::generateTileWithInstances(const TileSetInfo& tileSet, const TileCoords& tile,
                                             std::vector<std::shared_ptr<const ModelInstances>>& instances) const
{
    // makeTile leaves the list alone when it returns early, for example for a tile of another
    // level, so without this the previous tile's instances would remain.
    instances.clear();
    return d->makeTile(tileSet, tile, 1, &instances);
}

std::vector<std::shared_ptr<const SceneMesh>> TileMeshGenerator::generateGroundTile(const TileSetInfo& tileSet,
                                                                                    const TileCoords& tile,
                                                                                    int spacing) const
{
    // Zero and negative spacings count as 1, the spacing generateTile uses. The value affects the
    // ground mesh alone, not the features.
    return d->makeTile(tileSet, tile, std::max(1, spacing));
}

std::vector<std::shared_ptr<const SceneMesh>>
TileMeshGenerator::Impl::makeTile(const TileSetInfo& tileSet, const TileCoords& tile, int groundSpacing,
                                  std::vector<std::shared_ptr<const ModelInstances>>* instances) const
{
    std::vector<std::shared_ptr<const SceneMesh>> meshes;
    // A missing database or a tile of another level gives an empty box, and so no meshes.
    const BBox2d tileBox = db && tile.level == level ? modelTileArea(tile) : BBox2d();
    if (tileBox.isEmpty())
        return meshes;
    // Held to the end of the function because the builder works on a reference to it: modelChanged
    // on another thread can drop the shared ground while this tile is being made.
    const std::shared_ptr<const MeshGround> ground = currentGround();

    if (tileSet.isGround()) {
        // The ground mesh is given the first elevation grid class, or -1 when the database has
        // none.
        const std::vector<ClassID> grids = db->GetClassIDs(ElevationGridType);
        if (auto mesh = groundMesh(*ground, tileBox, tile, grids.empty() ? ClassID(-1) : grids.front(), groundSpacing))
            meshes.push_back(std::move(mesh));
    }
    // These copies own the providers for the whole tile, as the builder gets most of them as raw
    // pointers. They have to be declared before the builder and outlive its work.
    std::shared_ptr<const ColorProvider> colors;
    std::shared_ptr<const FeatureColorProvider> featureColors;
    std::shared_ptr<const RoadSectionProvider> sections;
    std::shared_ptr<const RoadStretchProvider> stretches;
    std::shared_ptr<const RoadModelProvider> roadModels;
    std::shared_ptr<const RoadTransitionProvider> transitions;
    std::shared_ptr<const RoadSideWidthProvider> sideWidths;
    std::shared_ptr<const RailwayWidthProvider> railwayWidths;
    std::shared_ptr<const TilePartMesher> parts;
    std::shared_ptr<const PlacedModelProvider> placedModels;
    std::shared_ptr<const TextureProvider> textures;
    {
        // Held for the copying alone. The providers are called later without the mutex, so a slow
        // one does not block the setters or other tiles.
        std::lock_guard<std::mutex> lock(mutex);
        // Without a caller to take them, point features keep their markers.
        if (instances)
            placedModels = placedModelProvider;
        colors = colorProvider;
        textures = textureProvider;
        featureColors = featureColorProvider;
        sections = roadSectionProvider;
        stretches = roadStretchProvider;
        roadModels = roadModelProvider;
        transitions = roadTransitionProvider;
        sideWidths = roadSideWidthProvider;
        railwayWidths = railwayWidthProvider;
        parts = partMesher;
    }
    TileMeshBuilder builder(*ground);
    builder.roadSections = sections.get();
    builder.textures = textures.get();
    builder.roadStretches = stretches.get();
    builder.roadModels = roadModels.get();
    builder.roadTransitions = transitions.get();
    builder.roadSideWidths = sideWidths.get();
    builder.railwayWidths = railwayWidths.get();
    builder.parts = parts;
    // A caller taking placed models takes the model files drawn at their
    // own distances too, with or without styles that place models.
    if (instances)
        builder.placements.emplace(placedModels.get());
    // Underlay areas lie over the graded roads' slopes as over the ground.
    std::optional<GradedRoadCover> cover;
    // The cover is built just when the tile set has an underlay class and a terrain operation
    // meets the tile.
    const auto& ids = tileSet.classIds();
    if (ground->operationRows && !tileBox.isEmpty()
        && std::any_of(ids.begin(), ids.end(), [&](short cls) { return UnderlayRank(db->GetClassType(cls)) > 0; })) {
        // A zero, negative or non-finite step is replaced by 1, so the box built from it stays
        // usable.
        const double step = ground->step > 0.0 && std::isfinite(ground->step) ? ground->step : 1.0;
        // The cells meeting the tile, which its areas are cut over.
        const BBox2d cells(tileBox.min - Vec2d(step, step), tileBox.max + Vec2d(step, step));
        if (!ground->operations.meeting(cells).empty()) {
            cover.emplace(db, *ground->operationRows, cells, step, ground->hiddenSources, ground->hiddenSketched,
                          sectionedTest());
            // An empty cover is not handed over, so the builder then works as if there were no
            // graded roads. When it is handed over, the builder points into the optional, which
            // therefore lives outside this block.
            if (!cover->empty())
                builder.graded = &*cover;
        }
    }
    // Elevation grids are left out here, as they are no features to draw. This loop also runs for
    // the ground tile set, after its ground mesh.
    for (short cls : tileSet.classIds())
        if (db->GetClassType(cls) != ElevationGridType)
            addFeatures(builder, *ground, cls, tileBox, tile, colors.get(), featureColors.get());
    // The meshes stay drawn: built by appending, they keep only what they hold.
    const auto share = [&meshes](SceneMesh& mesh) {
        mesh.shrinkToFit();
        meshes.push_back(std::make_shared<const SceneMesh>(std::move(mesh)));
    };
    // The flags apply to a whole mesh, which is why each rank has its own. Index 0 becomes rank 1,
    // matching UnderlayRank.
    for (int rank = 0; rank < UnderlayRanks; ++rank)
        if (builder.under[rank].triangleCount() > 0) {
            builder.under[rank].underlay = true;
            builder.under[rank].underlayRank = rank + 1;
            share(builder.under[rank]);
        }
    for (int rank = 0; rank < UnderlayRanks; ++rank)
        if (builder.onSlopes[rank].triangleCount() > 0) {
            // The parts lying on graded slopes keep the rank they have on the ground and carry the
            // earthwork mark besides, so the two can be told apart.
            builder.onSlopes[rank].underlay = true;
            builder.onSlopes[rank].onEarthwork = true;
            builder.onSlopes[rank].underlayRank = rank + 1;
            share(builder.onSlopes[rank]);
        }
    if (builder.open.triangleCount() > 0)
        share(builder.open);
    if (builder.wholeModels.triangleCount() > 0) {
        builder.wholeModels.whole = true;
        share(builder.wholeModels);
    }
    if (builder.points.triangleCount() > 0) {
        // Without a reduction the clouds keep every point from afar too.
        builder.points.whole = builder.points.markerThinning <= 0.0;
        share(builder.points);
    }
    if (builder.water.triangleCount() > 0) {
        builder.water.water = true;
        share(builder.water);
    }
    if (builder.earthwork.triangleCount() > 0) {
        builder.earthwork.earthwork = true;
        share(builder.earthwork);
    }
    if (builder.closed.triangleCount() > 0) {
        builder.closed.closed = true;
        share(builder.closed);
    }
    // Taken last, once addFeatures has run for every class. It replaces the caller's list, even
    // when no model was placed.
    if (instances && builder.placements)
        *instances = builder.placements->take();
    return meshes;
}

} // namespace kvon
