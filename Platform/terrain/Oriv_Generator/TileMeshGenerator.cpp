#include "TileMeshGenerator.h"

#include "GradedRoadCover.h"
#include "PadGradingMesh.h"
#include "GradedRoadMesh.h"
#include "RibbonDrape.h"

#include "RoadSectionSweep.h"

#include "TerrainRaster.h"
#include "TileCacheUpdater.h"
#include "TileModelPlacements.h"
#include "TurnArrowMarkings.h"
#include <Oriv_Generator/CityGenerationContext.h>

#include <Oriv_Data/Building.h>
#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_Data/RoundaboutLayout.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>
#include <Oriv_Visualization/ModelMesh.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <list>
#include <mutex>
#include <optional>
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

} // namespace tilemeshgen

using tilemeshgen::MeshGround;

namespace {

constexpr ClassType kMeshGroundAreaType = ClassType_PlatformTerrainOverlay;
// A line or area whose points lie within this of the ground lies on it.
constexpr double kMeshOnGround = 1.0;
// How far a flat piece of a draped ribbon may lie off the ground mesh under
// it: folds that bend the ground less are not cut.
constexpr double kRibbonTolerance = 0.02;

// How far an underlay's pieces on a road's slopes reach past each of the
// slopes' triangles.
constexpr double kOnSlopesWidening = 0.01;

// The part of a convex plan polygon inside a convex ring (counter-clockwise).
std::vector<Vec2d> meshClipConvex(std::vector<Vec2d> piece, const Vec2d* ring, size_t count)
{
    for (size_t e = 0; e < count && piece.size() >= 3; ++e) {
        const Vec2d p = ring[e], q = ring[(e + 1) % count];
        const auto side = [&](const Vec2d& v) { return (q.x - p.x) * (v.y - p.y) - (q.y - p.y) * (v.x - p.x); };
        std::vector<Vec2d> kept;
        for (size_t k = 0; k < piece.size(); ++k) {
            const Vec2d& u = piece[k];
            const Vec2d& w = piece[(k + 1) % piece.size()];
            const double su = side(u), sw = side(w);
            if (su >= 0.0)
                kept.push_back(u);
            if ((su >= 0.0) != (sw >= 0.0))
                kept.push_back(u + (w - u) * (su / (su - sw)));
        }
        piece.swap(kept);
    }
    return piece;
}

// A convex plan piece as a fan of triangles (slivers of no area left out)
// in the plane of the plan triangle p, q, r (counter-clockwise), each
// corner `over(x, y)` above it.
template <typename Over>
void meshFanOnPlane(const std::vector<Vec2d>& piece, const Vec3d& p, const Vec3d& q, const Vec3d& r,
                    const Over& over, std::vector<Vec3d>& out)
{
    const double whole = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    if (!(whole > 1e-12))
        return;
    const auto at = [&](const Vec2d& v) {
        const double a = ((q.x - v.x) * (r.y - v.y) - (q.y - v.y) * (r.x - v.x)) / whole;
        const double b = ((r.x - v.x) * (p.y - v.y) - (r.y - v.y) * (p.x - v.x)) / whole;
        return Vec3d(v.x, v.y, a * p.z + b * q.z + (1.0 - a - b) * r.z + over(v.x, v.y));
    };
    for (size_t k = 1; k + 1 < piece.size(); ++k) {
        const Vec2d &u = piece[0], &v = piece[k], &w = piece[k + 1];
        if ((v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x) <= 1e-9)
            continue;
        out.insert(out.end(), {at(u), at(v), at(w)});
    }
}

// The most lattice cells a draped triangle is cut along one by one; a
// larger one is cut in halves instead.
constexpr double kMeshCutCells = 1 << 18;

// A triangle cut in halves of its edges until none is longer than
// `longest` in plan (at most `depth` times); `emit` gets each piece.
template <typename Emit>
void meshHalves(const Vec3d& a, const Vec3d& b, const Vec3d& c, double longest, int depth, const Emit& emit)
{
    const auto plan = [](const Vec3d& p, const Vec3d& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    if (depth > 0 && std::max({plan(a, b), plan(b, c), plan(c, a)}) > longest) {
        const Vec3d ab = (a + b) * 0.5, bc = (b + c) * 0.5, ca = (c + a) * 0.5;
        meshHalves(a, ab, ca, longest, depth - 1, emit);
        meshHalves(ab, b, bc, longest, depth - 1, emit);
        meshHalves(ca, bc, c, longest, depth - 1, emit);
        meshHalves(ab, bc, ca, longest, depth - 1, emit);
        return;
    }
    emit(a, b, c);
}

// Grid coordinates closer than this are one.
double meshGridKey(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

} // namespace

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

namespace {

void meshRasterWarning(Database* db, const MeshRasterRow& row, const std::wstring& why)
{
    KVON_LOG(Log::Warning, L"Terrain raster \"" << row.uri << L"\" of " << db->GetDBClassName(row.cls) << L" "
                                                 << row.id << L" is not read: " << why);
}

// The raster of a row, opened; null, with a warning naming it, when it
// cannot be. Its path stays inside the model's files folder.
std::unique_ptr<TerrainRaster> meshOpenRaster(Database* db, const MeshRasterRow& row)
{
    std::wstring why = L"its path leaves the model's files folder";
    auto raster = std::make_unique<TerrainRaster>();
    if (File::IsPathInsideFolder(row.uri)
        && raster->open(File::ConcatPaths(db->FilesPath(), row.uri), db->GetCoordinateSystem(), why))
        return raster;
    meshRasterWarning(db, row, why);
    return nullptr;
}

void meshReadHidden(Database* db, MeshGround& ground)
{
    if (const ModelSettings* settings = db->GetModelSettings())
        ground.hiddenSketched = settings->getExcludedSketchedAssetClassIdCollection();
    fdo::DbHandle reader = db->GetPooledConnection();
    if (!reader || !reader->HasTable(L"kvon_datasource"))
        return;
    fdo::Statement st = reader->Prepare("SELECT guid FROM kvon_datasource WHERE visible = 0");
    while (st.isValid() && st.step())
        ground.hiddenSources.insert(st.text(0));
    if (st.failed())
        KVON_LOG(Log::Warning, L"The hidden data sources of the model cannot be read: all of them are drawn");
}

std::shared_ptr<const MeshGround> meshReadGround(Database* db, MeshRasterCache& cache)
{
    auto ground = std::make_shared<MeshGround>();
    // The operations once per ground; their boxes keep each tile and point
    // to those that reach it.
    auto operations = std::make_shared<std::vector<StoredTerrainOperation>>();
    if (db && TerrainOperationTable::Read(*db, BBox2d(), *operations))
        ground->operations = TerrainOperationList(*operations);
    else
        KVON_LOG(Log::Warning, L"The terrain operations of the model cannot be read: the ground is drawn without them");
    ground->operationRows = std::move(operations);
    if (db)
        meshReadHidden(db, *ground);
    for (const Layer& layer : Layer::GetLayers(db))
        for (ClassID cls : layer.getClassIDs()) {
            if (ground->classExtents.count(cls))
                continue;
            DatabaseTable table(db, cls);
            const BBox2d box = table.isValid() ? table.queryExtent() : BBox2d();
            ground->classExtents.emplace(cls, box);
            ground->extent.extend(box);
        }
    // The ground covers the extent the user gave the model, features or not.
    ground->extent.extend(ModelBoundary::Extent(db));

    std::map<std::pair<double, double>, double> nodes;
    double sum = 0.0;
    std::vector<MeshRasterRow> rasterRows;
    for (ClassID cls : db->GetClassIDs(TileMeshGenerator::ElevationGridType)) {
        CityObject table(db, cls);
        if (!table.isValid() || !table.querySequential())
            continue;
        const bool hasElevation = table.getTableDef()->IndexOf(L"Elevation") >= 0;
        const bool hasUri = table.getTableDef()->IndexOf(CityObject::_Uri()) >= 0;
        GeometryBuffer g;
        while (table.readNext()) {
            // A row naming a raster file is a surface of its own, not a node.
            if (hasUri && !table.isNull(CityObject::_Uri())) {
                MeshRasterRow row{table.getUri(), cls, table.getID()};
                if (!row.uri.empty()) {
                    rasterRows.push_back(std::move(row));
                    continue;
                }
            }
            if (!table.getGeometryBuffer(g) || g.point_count() == 0)
                continue;
            const Vec3d p = g.GetPoint(0);
            const double h = hasElevation && !table.isNull(L"Elevation") ? table.get(L"Elevation").AsReal() : p.z;
            if (!std::isfinite(h))
                continue;
            nodes[{meshGridKey(p.y), meshGridKey(p.x)}] = h;
            sum += h;
        }
    }
    if (!nodes.empty())
        ground->flat = sum / double(nodes.size());

    // Each raster opened, or as read before when neither its row nor its
    // file changed since (a read raster keeps its extent and cell size).
    struct OpenRaster {
        MeshRasterRead read;
        std::unique_ptr<TerrainRaster> opened; // null: `read.raster` is the one
        const TerrainRaster& raster() const { return opened ? *opened : *read.raster; }
    };
    std::vector<OpenRaster> rasters;
    BBox2d rasterExtent;
    for (const MeshRasterRow& row : rasterRows) {
        OpenRaster open;
        open.read.row = row;
        if (File::IsPathInsideFolder(row.uri)) {
            const QFileInfo file(QString::fromStdWString(File::ConcatPaths(db->FilesPath(), row.uri)));
            open.read.modified = file.lastModified();
            open.read.bytes = file.size();
        }
        const auto earlier = std::find_if(cache.begin(), cache.end(), [&](const MeshRasterRead& r) {
            return r.row == row && r.bytes == open.read.bytes && r.modified == open.read.modified;
        });
        if (earlier != cache.end())
            open.read = *earlier;
        else if (!(open.opened = meshOpenRaster(db, row)))
            continue;
        rasterExtent.extend(open.raster().extent());
        rasters.push_back(std::move(open));
    }

    std::vector<double> xs, ys;
    for (const auto& n : nodes) {
        ys.push_back(n.first.first);
        xs.push_back(n.first.second);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // A grid with at most half its nodes missing (the last row is often
    // short) is a grid: a missing node takes the nearest height of its
    // column. Scattered heights give a flat ground at their mean.
    const size_t nx = xs.size(), ny = ys.size();
    if (nx >= 2 && ny >= 2 && 2 * nodes.size() >= nx * ny) {
        std::vector<double> z(nx * ny, NAN);
        for (const auto& n : nodes) {
            const size_t i = size_t(std::lower_bound(xs.begin(), xs.end(), n.first.second) - xs.begin());
            const size_t j = size_t(std::lower_bound(ys.begin(), ys.end(), n.first.first) - ys.begin());
            z[j * nx + i] = n.second;
        }
        for (size_t i = 0; i < nx; ++i)
            for (size_t j = 0; j < ny; ++j) {
                if (!std::isnan(z[j * nx + i]))
                    continue;
                double fill = ground->flat;
                for (size_t k = 1; k < ny; ++k) {
                    if (j >= k && !std::isnan(z[(j - k) * nx + i])) {
                        fill = z[(j - k) * nx + i];
                        break;
                    }
                    if (j + k < ny && !std::isnan(z[(j + k) * nx + i])) {
                        fill = z[(j + k) * nx + i];
                        break;
                    }
                }
                z[j * nx + i] = fill;
            }
        ground->xs = xs;
        ground->ys = ys;
        ground->z = std::move(z);
        ground->anchor = Vec2d(xs.front(), ys.front());
        ground->step = std::max((xs.back() - xs.front()) / double(nx - 1), (ys.back() - ys.front()) / double(ny - 1));
        if (ground->extent.isEmpty())
            ground->extent = BBox2d(Vec2d(xs.front(), ys.front()), Vec2d(xs.back(), ys.back()));
    } else {
        // A model of rasters alone has their area.
        if (ground->extent.isEmpty())
            ground->extent = rasterExtent;
        if (!ground->extent.isEmpty()) {
            ground->anchor = ground->extent.min;
            const double side = std::max(ground->extent.max[0] - ground->extent.min[0],
                                         ground->extent.max[1] - ground->extent.min[1]);
            ground->step = side > 0.0 ? side / 64.0 : 1.0;
        }
    }
    if (ground->extent.isEmpty())
        return ground;
    // The ground follows the finest raster it meets; a finer grid or raster
    // than the ground mesh may hold is sampled every k-th node.
    const Vec2d margin(ground->step, ground->step);
    const BBox2d reach(ground->extent.min - margin, ground->extent.max + margin);
    for (const OpenRaster& raster : rasters)
        if (raster.raster().extent().intersects(reach))
            ground->step = std::min(ground->step, raster.raster().cellSize());
    const double longer = std::max(ground->extent.max[0] - ground->extent.min[0],
                                   ground->extent.max[1] - ground->extent.min[1]);
    const double cells = std::ceil(longer / ground->step);
    if (cells > TileMeshGenerator::MaxGroundCells)
        ground->step *= std::ceil(cells / TileMeshGenerator::MaxGroundCells);

    // Each raster is read once, at the ground's spacing, over what the
    // ground mesh reaches (a cell past the extent).
    const Vec2d reads(2 * ground->step, 2 * ground->step);
    const BBox2d area(ground->extent.min - reads, ground->extent.max + reads);
    MeshRasterCache kept;
    for (OpenRaster& raster : rasters) {
        MeshRasterRead& read = raster.read;
        if (!raster.opened && read.area == area && read.step == ground->step) {
            ground->rasters.push_back(read.raster);
            kept.push_back(read);
            continue;
        }
        // Read before for another part: the file was closed by that read.
        if (!raster.opened && !(raster.opened = meshOpenRaster(db, read.row)))
            continue;
        std::wstring why;
        if (raster.opened->read(area, ground->step, why)) {
            KVON_LOG(Log::Debug, L"Terrain raster \"" << read.row.uri << L"\" read for the ground");
            read.area = area;
            read.step = ground->step;
            read.raster = std::move(raster.opened);
            ground->rasters.push_back(read.raster);
            kept.push_back(read);
        } else {
            meshRasterWarning(db, read.row, why);
        }
    }
    cache = std::move(kept);
    return ground;
}

TileCoords meshTileOf(double lon, double lat, int level)
{
    const double size = 180.0 / std::ldexp(1.0, level);
    const int64_t cols = int64_t(2) << level, rows = int64_t(1) << level;
    const int64_t x = int64_t(std::clamp(std::floor((lon + 180.0) / size), 0.0, double(cols - 1)));
    const int64_t y = int64_t(std::clamp(std::floor((lat + 90.0) / size), 0.0, double(rows - 1)));
    return TileCoords(level, int(x), int(y));
}

// The style zones of a design road (its definition's stored "Zones"
// member): the station each starts at and its style, in order. Empty when
// the road has fewer than two, so it is drawn whole in its row's style.
// The row of the definition with the GUID; -1 for none.
int64_t meshDefinitionRow(const Database* db, const std::wstring& guid)
{
    ConstrainedDefinition definitions(db);
    if (guid.empty() || !definitions.isValid())
        return -1;
    const std::vector<int64_t> ids = definitions.queryIDs(DatabaseTable::CreateFilterByGuid(guid));
    return ids.empty() ? -1 : ids.front();
}

std::vector<std::pair<double, std::wstring>> meshStyleZones(const Database* db, const std::wstring& guid)
{
    const std::wstring& column = ConstrainedDefinition::_DesignGeometry();
    std::vector<std::pair<double, std::wstring>> zones;
    ConstrainedDefinition definition(db);
    if (guid.empty() || !definition.isValid() || !definition.getTableDef()
        || definition.getTableDef()->IndexOf(column) < 0
        || !definition.querySequential(DatabaseTable::CreateFilterByGuid(guid)))
        return zones;
    std::string stored;
    if (definition.readNext() && !definition.isNull(column))
        stored = definition.get(column).AsUtf8();
    definition.endQuery();
    bool readable = false;
    const Dom geometry = Dom::FromJson(stored, &readable);
    const std::string property = QString::fromStdWString(CityFeature::_ManualStyle()).toStdString();
    if (!readable || !geometry.isObject() || !geometry.has("Zones") || !geometry["Zones"].isObject()
        || !geometry["Zones"].has(property) || !geometry["Zones"][property].isArray())
        return zones;
    for (const Dom& zone : geometry["Zones"][property].array()) {
        const double station = zone.isObject() && zone.has("Station") ? zone["Station"].asDouble(NAN) : NAN;
        if (!std::isfinite(station) || (!zones.empty() && station <= zones.back().first))
            continue;
        const std::string style = zone.has("Value") && zone["Value"].isString() ? zone["Value"].asString() : "";
        zones.emplace_back(station, QString::fromStdString(style).toStdWString());
    }
    if (zones.size() < 2) {
        zones.clear();
        return zones;
    }
    // The first zone starts where the road does, whatever it stored.
    if (geometry.has("StartStation") && std::isfinite(geometry["StartStation"].asDouble(NAN))
        && geometry["StartStation"].asDouble() < zones[1].first)
        zones.front().first = geometry["StartStation"].asDouble();
    return zones;
}

// The stretch of a line between two distances along it (in plan) from its
// first point; its first contour only.
// The stretches of [from, to] that no cut (sorted, apart) covers.
std::vector<std::pair<double, double>> meshUncut(double from, double to,
                                                 const std::vector<std::pair<double, double>>& cuts)
{
    std::vector<std::pair<double, double>> kept;
    double at = from;
    for (const auto& [a, b] : cuts) {
        if (b <= at || a >= to)
            continue;
        if (a > at)
            kept.emplace_back(at, a);
        at = std::max(at, b);
    }
    if (at < to)
        kept.emplace_back(at, to);
    return kept;
}

GeometryBuffer meshLineStretch(const GeometryBuffer& line, double from, double to)
{
    GeometryBuffer piece(16, GeometryBuffer::Dim_XYZ, false);
    piece.SetGeometryType(GeometryBuffer::GT_LineString);
    if (line.cntr_count() < 1 || !(to > from))
        return piece;
    const size_t s = line.cntr_start(0), n = line.cntr_size(0);
    double along = 0.0;
    bool started = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3d a = line.GetPoint(s + i), b = line.GetPoint(s + i + 1);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double start = along, end = along + len;
        along = end;
        if (end < from || !(len > 0.0))
            continue;
        if (!started) {
            piece.AddPoint(true, a + (b - a) * std::clamp((from - start) / len, 0.0, 1.0));
            started = true;
        }
        if (end >= to) {
            piece.AddPoint(false, a + (b - a) * std::clamp((to - start) / len, 0.0, 1.0));
            return piece;
        }
        piece.AddPoint(false, b);
    }
    return piece;
}

// The line (its first contour) without the stretches `cuts` covers (plan
// metres from its start, sorted, apart): the pieces left, one contour each,
// in the line's own dimensionality.
GeometryBuffer meshCutOut(const GeometryBuffer& line, const std::vector<std::pair<double, double>>& cuts)
{
    GeometryBuffer kept(16, line.dimensionality(), false);
    kept.SetGeometryType(GeometryBuffer::GT_MultiLineString);
    if (line.cntr_count() < 1)
        return kept;
    const size_t s = line.cntr_start(0), n = line.cntr_size(0);
    double along = 0.0;
    size_t next = 0; // the first cut not yet passed
    bool open = false;
    const auto inCut = [&cuts](double at) {
        for (const auto& [from, to] : cuts)
            if (at > from && at < to)
                return true;
        return false;
    };
    if (!inCut(0.0)) {
        kept.AddPoint(true, line.GetPoint(s));
        open = true;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3d a = line.GetPoint(s + i), b = line.GetPoint(s + i + 1);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double start = along, end = along + len;
        along = end;
        if (!(len > 0.0))
            continue;
        // The cut ends and starts inside this segment, in order.
        while (next < cuts.size() && cuts[next].second <= start)
            ++next;
        // A cut that ended on this vertex: the line goes on from it.
        if (!open && !inCut(start)) {
            kept.AddPoint(true, a);
            open = true;
        }
        for (size_t k = next; k < cuts.size() && cuts[k].first < end; ++k) {
            const auto& [from, to] = cuts[k];
            if (open && from > start) {
                kept.AddPoint(false, a + (b - a) * ((from - start) / len));
                open = false;
            } else if (open && from <= start) {
                open = false;
            }
            if (to < end) {
                kept.AddPoint(true, a + (b - a) * (std::max(to, start) - start) / len);
                open = true;
            }
        }
        if (open)
            kept.AddPoint(false, b);
    }
    // A piece of a single point draws nothing.
    GeometryBuffer out(16, line.dimensionality(), false);
    out.SetGeometryType(GeometryBuffer::GT_MultiLineString);
    for (int c = 0; c < kept.cntr_count(); ++c)
        if (kept.cntr_size(c) >= 2)
            for (size_t i = 0; i < kept.cntr_size(c); ++i)
                out.AddPoint(i == 0, kept.GetPoint(kept.cntr_start(c) + i));
    return out;
}

// Triangles of a polygon, counter-clockwise from above.
bool meshTessellate(const GeometryBuffer& polygon, std::vector<Vec3d>& corners)
{
    return polygon.TessellateTriangles(corners);
}

// A ribbon's width along its line where it blends into the features it
// meets: from the width at the joint, over `startLength` (`endLength`)
// plan metres from its start (end), to its own.
struct MeshRibbonTaper {
    double width = 0.0;
    double length = 0.0; // of the line, in plan
    double startLength = 0.0, startWidth = 0.0;
    double endLength = 0.0, endWidth = 0.0;

    // The stretch from `own` metres into a feature of `width` from the
    // joint with one of `adjoiningWidth`, when the blend runs over
    // `adjoiningLength` of that one and `own` of this: false without one.
    static bool Blend(double width, double adjoiningWidth, double own, double adjoiningLength, double& length,
                      double& atJoint)
    {
        const double total = own + adjoiningLength;
        if (!(own > 0.0) || !(total > 0.0) || !std::isfinite(total) || !(std::abs(width - adjoiningWidth) > 1e-9))
            return false;
        length = own;
        atJoint = adjoiningWidth + (width - adjoiningWidth) * adjoiningLength / total;
        return true;
    }

    bool tapers() const { return startLength > 0.0 || endLength > 0.0; }

    // Two transitions longer than the line together share it in their
    // proportion; the widths at the joints stay, so the neighbours still meet.
    void fit()
    {
        const double both = startLength + endLength;
        if (both > length && both > 0.0) {
            startLength *= length / both;
            endLength *= length / both;
        }
    }

    double widthAt(double along) const
    {
        if (startLength > 0.0 && along < startLength)
            return startWidth + (width - startWidth) * std::max(0.0, along) / startLength;
        if (endLength > 0.0 && along > length - endLength)
            return endWidth + (width - endWidth) * std::max(0.0, length - along) / endLength;
        return width;
    }

    // The line with a point where each taper ends (first contour only).
    GeometryBuffer cutAtBreaks(const GeometryBuffer& line) const
    {
        GeometryBuffer out(16, line.dimensionality(), false);
        out.SetGeometryType(GeometryBuffer::GT_LineString);
        const size_t s = line.cntr_start(0), n = line.cntr_size(0);
        std::vector<double> breaks;
        if (startLength > 0.0)
            breaks.push_back(startLength);
        if (endLength > 0.0)
            breaks.push_back(length - endLength);
        double along = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const Vec3d b = line.GetPoint(s + i);
            if (i > 0) {
                const Vec3d a = line.GetPoint(s + i - 1);
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                for (double at : breaks)
                    if (at - along > 1e-6 && along + len - at > 1e-6)
                        out.AddPoint(false, a + (b - a) * ((at - along) / len));
                along += len;
            }
            out.AddPoint(i == 0, b);
        }
        return out;
    }
};

// A design road's ribbon reaching each side as far as its lanes do there:
// the half widths at points along its line, linear between them.
struct MeshRibbonSides {
    std::vector<TileMeshGenerator::RoadSideWidth> widths; // by `along`

    bool empty() const { return widths.empty(); }

    void at(double along, double& left, double& right) const
    {
        const auto after = std::lower_bound(widths.begin(), widths.end(), along,
                                            [](const TileMeshGenerator::RoadSideWidth& w, double a) { return w.along < a; });
        if (after == widths.begin() || after == widths.end()) {
            const auto& w = after == widths.end() ? widths.back() : widths.front();
            left = w.left;
            right = w.right;
            return;
        }
        const auto& a = *(after - 1);
        const auto& b = *after;
        const double t = b.along > a.along ? (along - a.along) / (b.along - a.along) : 1.0;
        left = a.left + (b.left - a.left) * t;
        right = a.right + (b.right - a.right) * t;
    }

    double widest() const
    {
        double most = 0.0;
        for (const auto& w : widths)
            most = std::max({most, w.left, w.right});
        return 2.0 * most;
    }

    // The same `from` metres further along (for a stretch of the line).
    MeshRibbonSides shifted(double from) const
    {
        MeshRibbonSides out = *this;
        for (auto& w : out.widths)
            w.along -= from;
        return out;
    }

    // The line with a point at each of the widths' points (first contour only).
    GeometryBuffer cutAtBreaks(const GeometryBuffer& line) const
    {
        MeshRibbonTaper cuts;
        GeometryBuffer out = line;
        for (const auto& w : widths) {
            // One break a pass: cutAtBreaks of the taper cuts at its ends.
            cuts.startLength = w.along;
            cuts.endLength = 0.0;
            if (w.along > 0.0)
                out = cuts.cutAtBreaks(out);
        }
        return out;
    }
};

// The side widths of a design road's row from the provider; empty without.
MeshRibbonSides meshRibbonSides(const TileMeshGenerator::RoadSideWidthProvider* provider, const Database* db,
                                const ClassFeatureID& road)
{
    MeshRibbonSides sides;
    if (!provider || !(*provider)(db, road, sides.widths))
        sides.widths.clear();
    std::sort(sides.widths.begin(), sides.widths.end(),
              [](const auto& a, const auto& b) { return a.along < b.along; });
    return sides;
}

// What one class reads per row.
struct MeshClassInfo {
    ClassID id = -1;
    ClassType type = -1;
    Color color;
    bool roofHeight = false, height = false, width = false, lanes = false, diameter = false;
    // A class with the absolute flag holds roofs above the ground unless a
    // row says otherwise; one without keeps roof elevations, as files
    // written before the flag do.
    bool roofHeightAbsolute = false;
};

// The ribbon width of a line row: its Width, else 3.5 m a lane, else its
// Diameter, else its class type's.
double meshRowWidth(const DatabaseTable& table, const MeshClassInfo& info)
{
    const auto number = [&](bool has, const wchar_t* column) {
        return has && !table.isNull(column) ? table.get(column).AsReal() : NAN;
    };
    return TileMeshGenerator::LineWidth(number(info.width, L"Width"), number(info.lanes, L"Lanes"),
                                        number(info.diameter, L"Diameter"), info.type);
}

// Builds one tile's feature meshes.

// One model file drawn once at a placement, baked into the tile's mesh: a
// 3-D model file feature, which places its own file once. Models placed
// many times (styled points, a road's decorations) are instances instead
// (TileModelPlacements).
static bool addPlacedModel(SceneMesh& mesh, const ObjectInfo& object, const std::wstring& path,
                           const ModelMeshOptions& options, const Mat4d& placement)
{
    std::wstring error;
    const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Cached(path, options, error);
    if (!model) {
        KVON_LOG(Log::Warning, error);
        return false;
    }
    ModelMeshReader::AddToSceneMesh(mesh, object, *model, placement);
    return true;
}

class MeshBuilder {
public:
    MeshBuilder(const MeshGround& ground) : m_ground(ground) {}

    SceneMesh open;   // surfaces seen from one side or both
    // Model files drawn in full at every level of detail (Direct Display).
    SceneMesh wholeModels;
    // The surfaces of water areas (open too), marked as water for the
    // renderer's realistic water; `addingWater` sends an area's there.
    SceneMesh water;
    bool addingWater = false;
    // Underlay areas by rank (UnderlayRank - 1): drawn first, under the open
    // surfaces, a higher rank over a lower one.
    SceneMesh under[TileMeshGenerator::UnderlayRanks];
    // Their pieces lying on graded roads' side slopes, at the slopes' heights.
    SceneMesh onSlopes[TileMeshGenerator::UnderlayRanks];
    // Roads' side slopes: reshaped ground, under the underlays' pieces.
    SceneMesh earthwork;
    SceneMesh closed; // markers and prisms: seen from outside only
    std::shared_ptr<const TilePartMesher> parts; // null: parts are markers
    // The tile's area when the feature drawn is shared by the tiles it
    // meets: a draped triangle is cut over this area's cells (other tiles
    // draw the rest); empty: whole.
    BBox2d cutBox;
    // The graded roads meeting the tile, whose slopes underlays lie on; null: none.
    const GradedRoadCover* graded = nullptr;

    // The texture of the feature being added (null: none), with the colour
    // its style gives it: laid on what is drawn in that colour (not on a
    // theme's colour, nor on cut and fill).
    const SceneTexture* texture = nullptr;
    void emit(SceneMesh& mesh, const ObjectInfo& object, const std::vector<Vec3d>& corners,
              const std::vector<uint32_t>& indices, const Color& color, const SceneTexture* own = nullptr)
    {
        const SceneTexture* laid = own ? own : texture && color == texture->color ? texture : nullptr;
        if (!laid || laid->imagePath.empty()) {
            mesh.addFeature(object, corners, indices, color);
            return;
        }
        SceneTexture drawn = *laid;
        drawn.color = color;
        mesh.addFeature(object, corners, indices, drawn);
    }

    double groundZ(double x, double y) const { return m_ground.elevation(x, y); }
    double drawnGroundZ(double x, double y) const { return m_ground.drawnElevation(x, y); }

    void addArea(const ObjectInfo& object, const GeometryBuffer& g, const Color& color, double top,
                 int underlay = 0)
    {
        for (int part = 0; part < std::max(1, g.geom_count()); ++part) {
            GeometryBuffer polygon(16, g.dimensionality(), false);
            polygon.SetGeometryType(GeometryBuffer::GT_Polygon);
            const int first = g.geom_count() > 0 ? g.geom_cntr_start(part) : 0;
            const int count = g.geom_count() > 0 ? g.geom_cntr_count(part) : g.cntr_count();
            for (int c = first; c < first + count; ++c)
                for (size_t i = 0; i < g.cntr_size(c); ++i)
                    polygon.AddPoint(i == 0, g.GetPoint(g.cntr_start(c) + i));
            addPolygon(object, polygon, color, top, underlay);
        }
    }

    // As addLine draws a road lying on the ground: its height above the
    // terrain kept over the ground mesh.
    double lieOnGround(double x, double y, double z) const
    {
        double terrain = 0.0;
        if (!m_ground.measuredElevation(x, y, terrain))
            terrain = drawnGroundZ(x, y);
        const double above = z - terrain;
        return std::abs(above) <= kMeshOnGround ? drawnGroundZ(x, y) + std::max(above, TileMeshGenerator::DrapeOffset) : z;
    }

    // A junction's surface at the heights of the roads it meets (lying on
    // the ground where an arm's road does), its triangles cut small enough
    // to follow a road's crown and grade and the ramps between the roads.
    // With `onGround` (no road of it graded) the whole surface lies on the
    // ground within kMeshOnGround, as the roads' ribbons do: a crowned
    // surface at their heights sinks its edges under that ground.
    bool addJunction(const ObjectInfo& object, const GeometryBuffer& g, const JunctionSurface& surface,
                     const Color& color, bool onGround)
    {
        GeometryBuffer polygon(16, g.dimensionality(), false);
        polygon.SetGeometryType(GeometryBuffer::GT_Polygon);
        for (int c = 0; c < g.cntr_count(); ++c)
            for (size_t i = 0; i < g.cntr_size(c); ++i)
                polygon.AddPoint(i == 0, g.GetPoint(g.cntr_start(c) + i));
        std::vector<Vec3d> triangles;
        if (!meshTessellate(polygon, triangles))
            return false;
        return addOnSurface(object, triangles, &surface, onGround, 0.0, color);
    }

    // Plan triangles laid on a junction's surface (the ground where it has
    // none), cut small enough to follow it, `rise` over it.
    bool addOnSurface(const ObjectInfo& object, const std::vector<Vec3d>& triangles, const JunctionSurface* surface,
                      bool onGround, double rise, const Color& color)
    {
        const auto ground = [this](double x, double y) { return drawnGroundZ(x, y); };
        const auto lie = [this](double x, double y, double z) { return lieOnGround(x, y, z); };
        std::vector<Vec3d> corners;
        const auto lay = [&](const Vec3d& p) {
            double z = surface ? surface->heightAt(p.x, p.y, ground, lie) : drawnGroundZ(p.x, p.y);
            if (surface && onGround)
                z = lie(p.x, p.y, z);
            corners.push_back(Vec3d(p.x, p.y, z + rise + TileMeshGenerator::DrapeOffset));
        };
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            meshHalves(triangles[t], triangles[t + 1], triangles[t + 2], 1.5, 7, [&](const Vec3d& a, const Vec3d& b,
                                                                                     const Vec3d& c) {
                lay(a);
                lay(b);
                lay(c);
            });
        std::vector<uint32_t> indices(corners.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = uint32_t(i);
        if (indices.empty())
            return false;
        emit(open, object, corners, indices, color);
        return true;
    }

    // An intersection's turn arrows, painted on its approach lanes: on its
    // surface (the ground where it has none), a little over the roads.
    bool addTurnArrows(const ObjectInfo& object, const std::wstring& record, const JunctionSurface* surface,
                       bool onGround, bool keepRight)
    {
        std::vector<Vec3d> triangles;
        for (const TurnArrowMarkings::Arrow& arrow : TurnArrowMarkings::FromRecord(record, keepRight)) {
            const std::vector<Vec3d> shape = TurnArrowMarkings::Triangles(arrow);
            triangles.insert(triangles.end(), shape.begin(), shape.end());
        }
        return !triangles.empty()
               && addOnSurface(object, triangles, surface, onGround, TileMeshGenerator::TurnArrowRise,
                               TileMeshGenerator::TurnArrowColor());
    }

    // A roundabout drawn from its layout: its roadway (circulatory and arms)
    // in the junction's colour, the apron in concrete, the raised island and
    // splitters in grass, each standing its rise over the surface. A theme's
    // colour paints every piece.
    bool addRoundabout(const ObjectInfo& object, const RoundaboutLayout& layout,
                       const std::optional<JunctionSurface>& surface, const Color& color, bool themed, bool onGround)
    {
        bool drawn = false;
        for (const RoundaboutLayout::Part& part : layout.parts())
            drawn = addOnSurface(object, part.triangles, surface ? &*surface : nullptr, onGround,
                                 RoundaboutLayout::RiseOf(part.piece),
                                 themed ? color : TileMeshGenerator::RoundaboutColor(part.piece, color))
                    || drawn;
        return drawn;
    }

    void addLine(const ObjectInfo& object, const GeometryBuffer& line, const Color& color, double width,
                 const MeshRibbonTaper* taper = nullptr, const MeshRibbonSides* sides = nullptr)
    {
        std::vector<Vec3d> corners;
        std::vector<uint32_t> indices;
        // A tapered ribbon is cut where its tapers end, so its width is
        // linear along each segment; one with side widths where they bend.
        const bool sided = sides && !sides->empty() && line.cntr_count() == 1;
        const bool tapered = !sided && taper && taper->tapers() && line.cntr_count() == 1;
        const GeometryBuffer cut = sided ? sides->cutAtBreaks(line) : tapered ? taper->cutAtBreaks(line) : GeometryBuffer();
        const GeometryBuffer& g = sided || tapered ? cut : line;
        const double widest = sided    ? std::max(width, sides->widest())
                              : tapered ? std::max({width, taper->startWidth, taper->endWidth})
                                        : width;
        const auto halves = [&](double along, double& left, double& right) {
            if (sided) {
                sides->at(along, left, right);
                return;
            }
            left = right = (tapered ? taper->widthAt(along) : width) / 2.0;
        };
        // Pieces no longer than a lattice cell (nor shorter than the line is
        // wide), so the ribbon bends with the ground drawn under it.
        const double spacing =
            m_ground.hasGrid() || !m_ground.rasters.empty() ? std::max({m_ground.step, widest, 0.5}) : 0.0;
        for (int c = 0; c < g.cntr_count(); ++c) {
            const size_t s = g.cntr_start(c), n = g.cntr_size(c);
            double walked = 0.0; // plan metres to the segment's start
            // The end of the last segment drawn (left, middle, right): at a
            // bend the next one's start is joined to it, or the ground shows
            // through a wedge on the outer side.
            bool joined = false;
            Vec3d endLeft, endMiddle, endRight;
            for (size_t i = 0; i + 1 < n; ++i) {
                const Vec3d a = at(g, s + i), b = at(g, s + i + 1);
                const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
                if (!(len > 0.0))
                    continue;
                double leftA = 0.0, rightA = 0.0, leftB = 0.0, rightB = 0.0;
                halves(walked, leftA, rightA);
                halves(walked + len, leftB, rightB);
                const double half = std::max({leftA, rightA, leftB, rightB});
                walked += len;
                const Vec3d unit(-dy / len, dx / len, 0.0); // to the left
                // A line lying on the ground keeps its height above the
                // terrain over the ground mesh at every corner: its edges do
                // not sink into a side slope and its middle does not cut
                // through a rise between its points. (The mesh only nears the
                // terrain between its nodes: on it, a line is never drawn
                // lower than a draped one.)
                double aboveA = 0.0, aboveB = 0.0;
                const bool onGround = lineAboveGround(g, a, aboveA) && lineAboveGround(g, b, aboveB);
                aboveA = std::max(aboveA, TileMeshGenerator::DrapeOffset);
                aboveB = std::max(aboveB, TileMeshGenerator::DrapeOffset);
                // Over cells wider than the ribbon, pieces of a fixed length
                // cross the mesh's folds and pass under the ground between
                // them (a long straight line showed only near its points):
                // the ribbon is cut where the folds bend the ground by more
                // than kRibbonTolerance, and lifted by that much, so a flat
                // quad over gentle folds never sinks below its height.
                const bool alongFolds = onGround && spacing > 0.0 && m_ground.step >= width;
                if (alongFolds) {
                    aboveA += kRibbonTolerance;
                    aboveB += kRibbonTolerance;
                }
                const int pieces = onGround && spacing > 0.0 ? int(std::clamp(std::ceil(len / spacing), 1.0, 256.0)) : 1;
                const auto corner = [&](double t, double toLeft) {
                    const double reach = toLeft > 0.0 ? leftA + (leftB - leftA) * t
                                         : toLeft < 0.0 ? rightA + (rightB - rightA) * t
                                                        : 0.0;
                    Vec3d p = a + (b - a) * t + unit * (toLeft * reach);
                    if (onGround)
                        p.z = drawnGroundZ(p.x, p.y) + aboveA + (aboveB - aboveA) * t;
                    return p;
                };
                if (alongFolds) {
                    const auto aboveAt = [&](double x, double y) {
                        const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (len * len), 0.0, 1.0);
                        return aboveA + (aboveB - aboveA) * t;
                    };
                    const auto emit = [&](const Vec3d& p) {
                        indices.push_back(uint32_t(corners.size()));
                        corners.push_back(p);
                    };
                    if (joined)
                        for (const Vec3d& p : draped({endMiddle, endRight, corner(0.0, -1.0), endMiddle,
                                                      corner(0.0, 1.0), endLeft},
                                                     aboveAt))
                            emit(p);
                    const RibbonDrape drape(m_ground.anchor, m_ground.step,
                                            [this](double x, double y) { return drawnGroundZ(x, y); });
                    for (const RibbonDrape::Piece& piece :
                         drape.pieces(Vec2d(a.x, a.y), Vec2d(b.x, b.y), half, corner, aboveAt, kRibbonTolerance)) {
                        const std::vector<Vec3d> quad = {corner(piece.t0, -1), corner(piece.t1, -1), corner(piece.t1, 1),
                                                         corner(piece.t0, -1), corner(piece.t1, 1), corner(piece.t0, 1)};
                        for (const Vec3d& p : piece.exact ? draped(quad, aboveAt) : quad)
                            emit(p);
                    }
                } else {
                    if (joined) {
                        const uint32_t base = uint32_t(corners.size());
                        corners.insert(corners.end(), {endMiddle, endRight, corner(0.0, -1.0), endLeft, corner(0.0, 1.0)});
                        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 4, base + 3});
                    }
                    for (int k = 0; k < pieces; ++k) {
                        const double t0 = double(k) / pieces, t1 = double(k + 1) / pieces;
                        const uint32_t base = uint32_t(corners.size());
                        corners.insert(corners.end(), {corner(t0, -1.0), corner(t1, -1.0), corner(t1, 1.0), corner(t0, 1.0)});
                        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                    }
                }
                joined = true;
                endLeft = corner(1.0, 1.0);
                endMiddle = corner(1.0, 0.0);
                endRight = corner(1.0, -1.0);
            }
        }
        if (!indices.empty())
            emit(open, object, corners, indices, color);
    }

    // Whether a road of a junction record is graded (drawn at its own
    // heights over a ground cut to it).
    bool anyGraded(const std::wstring& junction) const
    {
        if (!m_ground.operationRows)
            return false;
        const std::vector<ClassFeatureID> roads = JunctionCutBacks::RoadsOf(junction);
        for (const StoredTerrainOperation& row : *m_ground.operationRows)
            if (row.kind == TerrainOperation::GradingKind
                && std::any_of(roads.begin(), roads.end(), [&row](const ClassFeatureID& road) {
                       return row.owner.classID() == road.classID && row.owner.featureID() == road.featureID;
                   }))
                return true;
        return false;
    }

    // The gradings filed under a feature, in their order; empty without.
    std::vector<std::shared_ptr<const Grading>> gradingsOf(const ObjectInfo& object) const
    {
        std::vector<std::shared_ptr<const Grading>> found;
        if (!m_ground.operationRows)
            return found;
        for (const StoredTerrainOperation& row : *m_ground.operationRows)
            if (row.kind == TerrainOperation::GradingKind && row.owner.classID() == object.classID()
                && row.owner.featureID() == object.featureID())
                if (auto grading = std::dynamic_pointer_cast<const Grading>(row.operation())) {
                    gradingParts[grading.get()] = row.owner.featurePartID();
                    found.push_back(std::move(grading));
                }
        return found;
    }
    // The part each grading found above is filed as (its grading zone's):
    // a pick on its faces names it.
    mutable std::map<const Grading*, int64_t> gradingParts;
    ObjectInfo gradingPart(const ObjectInfo& object, const Grading& grading) const
    {
        const auto it = gradingParts.find(&grading);
        return it == gradingParts.end() || it->second <= 0
                   ? object
                   : ObjectInfo(object.classID(), object.featureID(), it->second);
    }

    // A graded road's surface from its gradings' footprints, at its own
    // heights (never draped on a ground that the lattice draws coarser than
    // the grading), and its side slopes in the cut and fill colours (all in
    // `themed` where given). With style zones (where each starts along
    // `line`, its colour), each piece of the surface takes its zone's. False,
    // with nothing drawn, when no grading has a footprint.
    bool addGradedRoad(const ObjectInfo& object, const std::vector<std::shared_ptr<const Grading>>& gradings,
                       const Color& color, const Color* themed, const GeometryBuffer& line,
                       const std::vector<std::pair<double, Color>>& zones,
                       const std::vector<std::pair<double, double>>& cuts = {},
                       const std::function<Color(const std::wstring&)>& materialColor = {})
    {
        std::vector<double> starts;
        for (const auto& zone : zones)
            starts.push_back(zone.first);
        const auto pieces = GradedRoadMesh::Surface(gradings, TileMeshGenerator::DrapeOffset, line, starts, cuts);
        bool drawn = false;
        for (size_t z = 0; z < pieces.size(); ++z)
            if (!pieces[z].indices.empty()) {
                emit(open, object, pieces[z].corners, pieces[z].indices, zones.empty() ? color : zones[z].second);
                drawn = true;
            }
        if (drawn)
            addGradingFaces(object, gradings, themed, &line, cuts, materialColor);
        return drawn;
    }

    // Its side slopes from its edge out to its daylight line, but where a
    // junction's surface takes the road's place (`cuts` along `line`).
    // Its retaining walls in their material's colour (`materialColor`),
    // else in concrete.
    void addGradingFaces(const ObjectInfo& object, const std::vector<std::shared_ptr<const Grading>>& gradings,
                         const Color* themed, const GeometryBuffer* line = nullptr,
                         const std::vector<std::pair<double, double>>& cuts = {},
                         const std::function<Color(const std::wstring&)>& materialColor = {})
    {
        for (const auto& grading : gradings) {
            if (!grading)
                continue;
            const ObjectInfo part = gradingPart(object, *grading);
            GradedRoadMesh::Piece cut, fill;
            GradedRoadMesh::Faces({grading}, cut, fill, line, cuts);
            if (!cut.indices.empty())
                earthwork.addFeature(part, cut.corners, cut.indices, themed ? *themed : TileMeshGenerator::CutColor());
            if (!fill.indices.empty())
                earthwork.addFeature(part, fill.corners, fill.indices, themed ? *themed : TileMeshGenerator::FillColor());
            GradedRoadMesh::Piece walls;
            GradedRoadMesh::Walls({grading}, walls, line, cuts);
            if (walls.indices.empty())
                continue;
            const auto* wall = dynamic_cast<const RetainingWall*>(grading->component().get());
            const std::wstring material = wall ? wall->wallMaterial() : std::wstring();
            const Color color = themed                                   ? *themed
                                : material.empty() || !materialColor ? TileMeshGenerator::WallColor()
                                                                        : materialColor(material);
            earthwork.addFeature(part, walls.corners, walls.indices, color);
        }
    }

    // The road section provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadSectionProvider* roadSections = nullptr;
    const TileMeshGenerator::TextureProvider* textures = nullptr; // null: none

    // A component road: its style's section swept along each of its lines
    // (pieces no longer than a lattice cell, so it follows the ground), each
    // part in its colour, or all in `themed`. False when the style gives no
    // section: the caller draws a ribbon.
    bool addRoadSection(const ObjectInfo& object, const GeometryBuffer& g, const std::wstring& styleId,
                        const Color* themed, const std::vector<std::shared_ptr<const Grading>>& gradings = {})
    {
        if (!roadSections)
            return false;
        auto known = m_sections.find(styleId);
        if (known == m_sections.end()) {
            TileMeshGenerator::RoadSection section;
            bool ok = false;
            try {
                ok = (*roadSections)(styleId, section) && !section.parts.empty();
            } catch (const std::exception& e) {
                KVON_LOG(Log::Error, L"The section of style \"" << styleId << L"\" failed: " << QString::fromUtf8(e.what()));
            }
            known = m_sections.emplace(styleId, ok ? std::make_optional(std::move(section)) : std::nullopt).first;
        }
        if (!known->second)
            return false;
        // A draped road is raised so that the lowest of its top surfaces (a
        // lane's edge, a gutter) stays over the ground: nothing grades the
        // ground under it.
        double lift = 0.0;
        for (const auto& part : known->second->parts)
            lift = std::max(lift, -RoadSectionSweep::LowestTop(part.outline));
        for (int c = 0; c < g.cntr_count(); ++c) {
            const std::vector<Vec3d> centreline =
                sweptCentreline(g, g.cntr_start(c), g.cntr_size(c), g.Is3D(), lift, nullptr);
            // A superelevated curve tilts its sides.
            const std::vector<Vec2d> bank =
                GradedRoadMesh::Bank(centreline, gradings, TileMeshGenerator::RoadCrossSlope);
            for (const auto& part : known->second->parts) {
                std::vector<Vec3d> corners;
                std::vector<uint32_t> indices;
                if (RoadSectionSweep::Sweep(part.outline, centreline, corners, indices, bank.empty() ? nullptr : &bank))
                    emit(open, object, corners, indices, themed ? *themed : part.color,
                         themed ? nullptr : &part.texture);
            }
        }
        return true;
    }

    // The points of g from `first` on that a section is swept along:
    // pieces no longer than a lattice cell, so it follows the ground, each
    // 2-D point on the drawn ground raised by `lift`. Over a level
    // placeholder (no terrain) nothing cuts the ground for a 3-D road
    // either: one lying on it (within kMeshOnGround) keeps its height above
    // it, raised by `lift` too, or its lanes would sink under the plane.
    // `along` gets each point's share (0..1) of the way.
    std::vector<Vec3d> sweptCentreline(const GeometryBuffer& g, size_t first, size_t count, bool is3D, double lift,
                                       std::vector<double>* along) const
    {
        const bool surveyed = m_ground.hasGrid() || !m_ground.rasters.empty();
        const double spacing = surveyed ? std::max(m_ground.step, 0.5) : 0.0;
        std::vector<Vec3d> centreline;
        std::vector<double> walkedTo;
        double walked = 0.0;
        for (size_t i = 0; i + 1 < count; ++i) {
            const Vec3d a = g.GetPoint(first + i), b = g.GetPoint(first + i + 1);
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const int pieces = spacing > 0.0 ? int(std::clamp(std::ceil(len / spacing), 1.0, 256.0)) : 1;
            for (int k = i == 0 ? 0 : 1; k <= pieces; ++k) {
                Vec3d p = a + (b - a) * (double(k) / pieces);
                if (!is3D) {
                    p.z = drawnGroundZ(p.x, p.y) + TileMeshGenerator::DrapeOffset + lift;
                } else if (!surveyed) {
                    const double ground = drawnGroundZ(p.x, p.y);
                    if (std::abs(p.z - ground) <= kMeshOnGround)
                        p.z = ground + std::max(p.z - ground, TileMeshGenerator::DrapeOffset + lift);
                }
                centreline.push_back(p);
                walkedTo.push_back(walked + len * double(k) / pieces);
            }
            walked += len;
        }
        if (along) {
            along->clear();
            for (double t : walkedTo)
                along->push_back(walked > 0.0 ? t / walked : 0.0);
        }
        return centreline;
    }

    // The stretch provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadStretchProvider* roadStretches = nullptr;
    // The road model provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadModelProvider* roadModels = nullptr;
    // The transition provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadTransitionProvider* roadTransitions = nullptr;
    // The railway width provider of this tile's generation; null: none.
    const TileMeshGenerator::RailwayWidthProvider* railwayWidths = nullptr;
    // The side width provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadSideWidthProvider* roadSideWidths = nullptr;
    // The models placed at point features, per model.
    std::optional<TileModelPlacements> placements;
    // Whether styles place their models (else points keep their markers).
    bool placing() const { return placements && placements->isActive(); }

    // A component road whose section changes along its line: each stretch
    // swept with its parts blending from one end's outline to the other's.
    // False when the provider gives none: the caller sweeps the style's.
    // `definitionRow`: the definition that keeps the components, when the
    // drawn row is not the definition itself; `gradings`: the road's, whose
    // footprints tilt its sides on a superelevated curve.
    bool addRoadStretches(const ObjectInfo& object, const Database* db, const GeometryBuffer& g, const Color* themed,
                          int64_t definitionRow = -1, const std::vector<std::pair<double, double>>& cuts = {},
                          const std::vector<std::shared_ptr<const Grading>>& gradings = {})
    {
        if (!roadStretches || g.cntr_count() != 1)
            return false;
        std::vector<TileMeshGenerator::RoadStretch> stretches;
        try {
            if (!(*roadStretches)(db, definitionRow >= 0 ? definitionRow : object.featureID(), stretches)
                || stretches.empty())
                return false;
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, L"The sections of road " << object.featureID() << L" failed: "
                                                          << QString::fromUtf8(e.what()));
            return false;
        }
        double lift = 0.0;
        for (const auto& stretch : stretches)
            for (const auto* section : {&stretch.atFrom, &stretch.atTo})
                for (const auto& part : section->parts)
                    lift = std::max(lift, -RoadSectionSweep::LowestTop(part.outline));
        for (const auto& stretch : stretches)
            for (const auto& [from, to] : meshUncut(stretch.from, stretch.to, cuts)) {
            const GeometryBuffer piece = meshLineStretch(g, from, to);
            if (piece.point_count() < 2 || stretch.atFrom.parts.size() != stretch.atTo.parts.size())
                continue;
            std::vector<double> along;
            const std::vector<Vec3d> centreline = sweptCentreline(piece, 0, piece.point_count(), g.Is3D(), lift, &along);
            // A superelevated curve tilts its sides, as its gradings' footprints do.
            const std::vector<Vec2d> bank =
                GradedRoadMesh::Bank(centreline, gradings, TileMeshGenerator::RoadCrossSlope);
            // A piece left between cuts blends as its share of the stretch.
            const double span = stretch.to - stretch.from;
            if (span > 0.0)
                for (double& t : along)
                    t = (from - stretch.from + t * (to - from)) / span;
            for (size_t p = 0; p < stretch.atFrom.parts.size(); ++p) {
                const auto& from = stretch.atFrom.parts[p];
                const auto& to = stretch.atTo.parts[p];
                if (from.outline.size() != to.outline.size())
                    continue;
                std::vector<Vec3d> corners;
                std::vector<uint32_t> indices;
                const ObjectInfo drawn = from.component > 0
                                             ? ObjectInfo(object.classID(), object.featureID(), from.component)
                                             : object;
                if (RoadSectionSweep::SweepBlended(from.outline, to.outline, centreline, along, corners, indices,
                                                   bank.empty() ? nullptr : &bank))
                    emit(open, drawn, corners, indices, themed ? *themed : from.color,
                         themed ? nullptr : &from.texture);
            }
        }
        addRoadModels(object, db, definitionRow >= 0 ? definitionRow : object.featureID(),
                      sweptCentreline(g, 0, g.point_count(), g.Is3D(), 0.0, nullptr));
        return true;
    }

    // The models along a component road, on its drawn centreline: each
    // placement an instance of its style's model, picked as its decoration.
    // Without a caller taking instances they are not drawn (as a point
    // feature's model is not).
    void addRoadModels(const ObjectInfo& object, const Database* db, int64_t definitionRow,
                       const std::vector<Vec3d>& line)
    {
        if (!roadModels || !placing() || line.size() < 2)
            return;
        std::vector<TileMeshGenerator::RoadModel> models;
        try {
            if (!(*roadModels)(db, definitionRow, line, models))
                return;
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, L"The decorations of road " << object.featureID() << L" failed: "
                                                             << QString::fromUtf8(e.what()));
            return;
        }
        const ClassType type = db ? db->GetClassType(object.classID()) : ClassType_Unknown;
        for (const TileMeshGenerator::RoadModel& model : models)
            placements->addPlaced(model.component > 0
                                      ? ObjectInfo(object.classID(), object.featureID(), model.component)
                                      : object,
                                  type, model.style, {model.placement});
    }

    // The style's model at each point (a 2-D point on the ground); false
    // when the style places none.
    bool addPlacedModels(const ObjectInfo& object, ClassType type, const GeometryBuffer& g, const std::wstring& style,
                         const Mat4d& own)
    {
        if (!placing() || style.empty())
            return false;
        std::vector<Vec3d> points;
        for (size_t i = 0; i < g.point_count(); ++i) {
            Vec3d p = g.GetPoint(i);
            if (!g.Is3D())
                p.z = groundZ(p.x, p.y);
            points.push_back(p);
        }
        return placements->add(object, type, style, points, own);
    }

    void addPoints(const ObjectInfo& object, const GeometryBuffer& g, const Color& color)
    {
        std::vector<Vec3d> corners;
        std::vector<uint32_t> indices;
        const double r = TileMeshGenerator::MarkerRadius;
        for (size_t i = 0; i < g.point_count(); ++i) {
            const Vec3d p = at(g, i);
            const uint32_t b = uint32_t(corners.size());
            corners.insert(corners.end(), {p + Vec3d(r, 0, 0), p + Vec3d(0, r, 0), p + Vec3d(-r, 0, 0),
                                           p + Vec3d(0, -r, 0), p + Vec3d(0, 0, r), p + Vec3d(0, 0, -r)});
            // Four faces up, four down, wound outwards.
            for (uint32_t k = 0; k < 4; ++k) {
                const uint32_t next = (k + 1) % 4;
                indices.insert(indices.end(), {b + k, b + next, b + 4, b + next, b + k, b + 5});
            }
        }
        if (!indices.empty())
            closed.addFeature(object, corners, indices, color);
    }

private:
    std::map<std::wstring, std::optional<TileMeshGenerator::RoadSection>> m_sections; // per style id

    // Whether a point of a line or area lies on the ground, and how high
    // above it: a 2-D one is draped; a 3-D one lies on it within
    // kMeshOnGround of the terrain (of the ground drawn where no terrain
    // reaches).
    bool lineAboveGround(const GeometryBuffer& g, const Vec3d& p, double& above) const
    {
        above = TileMeshGenerator::DrapeOffset;
        if (!g.Is3D())
            return true;
        double terrain = 0.0;
        if (!m_ground.measuredElevation(p.x, p.y, terrain))
            terrain = drawnGroundZ(p.x, p.y);
        above = p.z - terrain;
        return std::abs(above) <= kMeshOnGround;
    }

    // A point of a 3-D line or point at its own height, of a 2-D one on
    // the ground.
    Vec3d at(const GeometryBuffer& g, size_t i) const
    {
        Vec3d p = g.GetPoint(i);
        if (!g.Is3D())
            p.z = groundZ(p.x, p.y) + TileMeshGenerator::DrapeOffset;
        return p;
    }

    // `underlay`: the area's UnderlayRank, 0 for none.
    void addPolygon(const ObjectInfo& object, const GeometryBuffer& polygon, const Color& color, double top,
                    int underlay = 0)
    {
        std::vector<Vec3d> corners;
        if (!meshTessellate(polygon, corners))
            return;
        if (std::isfinite(top)) {
            addPrism(object, polygon, color, top, corners);
            return;
        }
        // A 3-D area whose corners all lie on the ground (as a vertex drag
        // leaves a 2-D one) is draped like such a line: flat between its
        // corners, it would sink under the ground wherever that rises.
        bool ownZ = false, onGround = true;
        if (polygon.Is3D())
            for (size_t i = 0; i < polygon.point_count(); ++i) {
                const Vec3d p = polygon.GetPoint(i);
                double above = 0.0;
                ownZ = ownZ || p.z != 0.0;
                onGround = onGround && lineAboveGround(polygon, p, above);
            }
        if (underlay > 0) {
            addOnSlopes(object, corners, color, underlay);
            corners = draped(
                corners, [](double, double) { return TileMeshGenerator::UnderlayOffset; }, true);
        }
        else if (!ownZ || onGround)
            corners = draped(corners);
        std::vector<uint32_t> indices(corners.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = uint32_t(i);
        emit(underlay > 0 ? under[underlay - 1] : addingWater ? water : open, object, corners, indices, color);
    }

    // An underlay area's plan triangles where they lie over graded roads'
    // side slopes in the tile's cells: each piece in the plane of its slope
    // (the renderer's offset alone lifts it: lifted, it would leave a band
    // at the slope's foot bare seen at a grazing angle), so the area shows
    // over the slopes as over the ground.
    void addOnSlopes(const ObjectInfo& object, const std::vector<Vec3d>& triangles, const Color& color, int underlay)
    {
        if (!graded || cutBox.isEmpty())
            return;
        const Vec2d tile[4] = {{cutBox.min.x, cutBox.min.y}, {cutBox.max.x, cutBox.min.y},
                               {cutBox.max.x, cutBox.max.y}, {cutBox.min.x, cutBox.max.y}};
        std::vector<Vec3d> slopes, corners;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            std::vector<Vec2d> area = {{triangles[t].x, triangles[t].y},
                                       {triangles[t + 1].x, triangles[t + 1].y},
                                       {triangles[t + 2].x, triangles[t + 2].y}};
            const double turn = (area[1].x - area[0].x) * (area[2].y - area[0].y)
                                - (area[1].y - area[0].y) * (area[2].x - area[0].x);
            if (!(std::abs(turn) > 1e-12))
                continue;
            if (turn < 0.0)
                std::swap(area[1], area[2]);
            area = meshClipConvex(area, tile, 4);
            if (area.size() < 3)
                continue;
            BBox2d box;
            for (const Vec2d& v : area)
                box.extend(v);
            graded->slopes(box, slopes);
            for (size_t s = 0; s + 2 < slopes.size(); s += 3) {
                const Vec3d &p = slopes[s], &q = slopes[s + 1], &r = slopes[s + 2];
                const double whole = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
                if (!(whole > 1e-12))
                    continue;
                // A hair wider, so that no pixel on an edge between two
                // slopes' triangles is left out; beyond the slopes the
                // renderer draws nothing of it.
                Vec2d ring[3] = {{p.x, p.y}, {q.x, q.y}, {r.x, r.y}};
                {
                    const Vec2d corner[3] = {ring[0], ring[1], ring[2]};
                    for (int k = 0; k < 3; ++k) {
                        const Vec2d v = corner[k], a = corner[(k + 2) % 3], b = corner[(k + 1) % 3];
                        const double la = std::hypot(v.x - a.x, v.y - a.y), lb = std::hypot(v.x - b.x, v.y - b.y);
                        if (!(la > 0.0) || !(lb > 0.0))
                            continue;
                        const Vec2d out((v.x - a.x) / la + (v.x - b.x) / lb, (v.y - a.y) / la + (v.y - b.y) / lb);
                        const double length = std::hypot(out.x, out.y);
                        if (!(length > 0.0))
                            continue;
                        // The edges move out by the widening: the corner by
                        // that over sin(half its angle), cos being length / 2.
                        const double half = std::sqrt(std::max(0.0, 1.0 - 0.25 * length * length));
                        const double by = half * 5.0 > 1.0 ? kOnSlopesWidening / half : 5.0 * kOnSlopesWidening;
                        ring[k] = Vec2d(v.x + out.x / length * by, v.y + out.y / length * by);
                    }
                }
                meshFanOnPlane(meshClipConvex(area, ring, 3), p, q, r, [](double, double) { return 0.0; }, corners);
            }
        }
        if (corners.empty())
            return;
        std::vector<uint32_t> indices(corners.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = uint32_t(i);
        onSlopes[underlay - 1].addFeature(object, corners, indices, color);
    }

    // A draped area's triangles cut along the ground mesh's lattice cells
    // and their diagonals, each piece a flat over one flat triangle of the
    // ground: a triangle across cells cut through their folds, and the smooth
    // ground between the nodes dips under the mesh, which hid parts of an
    // area under the ground. Only the cells of the tile (cutBox) are cut;
    // past kMeshCutCells of them a triangle is cut in halves instead (at
    // most 4^5 pieces), each corner over the mesh. `above`
    // gives the height over the ground at a plan point (linear, so each
    // piece stays flat); by default DrapeOffset.
    // With `asGround`, in a cell the ground leaves to graded roads, over
    // the pieces it draws there (at their corners' heights), not the lattice.
    std::vector<Vec3d> draped(const std::vector<Vec3d>& triangles,
                              const std::function<double(double, double)>& above = {}, bool asGround = false) const
    {
        const auto over = [&above](double x, double y) {
            return above ? above(x, y) : TileMeshGenerator::DrapeOffset;
        };
        const double step = m_ground.step;
        const bool lattice = (m_ground.hasGrid() || !m_ground.rasters.empty()) && step > 0.0 && std::isfinite(step);
        std::vector<Vec3d> out;
        out.reserve(triangles.size());
        const auto lie = [&](double x, double y) {
            const double z = lattice ? drawnGroundZ(x, y) : groundZ(x, y);
            out.push_back(Vec3d(x, y, z + over(x, y)));
        };
        const auto halves = [&](const Vec3d& a, const Vec3d& b, const Vec3d& c) {
            meshHalves(a, b, c, step, 5, [&](const Vec3d& p, const Vec3d& q, const Vec3d& r) {
                for (const Vec3d* v : {&p, &q, &r})
                    out.push_back(Vec3d(v->x, v->y, std::max(groundZ(v->x, v->y), drawnGroundZ(v->x, v->y))
                                                        + over(v->x, v->y)));
            });
        };
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vec3d &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
            if (!lattice) {
                for (const Vec3d* p : {&a, &b, &c})
                    lie(p->x, p->y);
                continue;
            }
            double i0 = std::floor((std::min({a.x, b.x, c.x}) - m_ground.anchor.x) / step);
            double i1 = std::floor((std::max({a.x, b.x, c.x}) - m_ground.anchor.x) / step);
            double j0 = std::floor((std::min({a.y, b.y, c.y}) - m_ground.anchor.y) / step);
            double j1 = std::floor((std::max({a.y, b.y, c.y}) - m_ground.anchor.y) / step);
            if (!cutBox.isEmpty()) {
                // Only the cells meeting the tile (those on its edges drawn
                // by both neighbours, so they meet without a gap): other
                // tiles draw the rest. Cut on the
                // lattice, two areas over one place lie in one plane, which
                // halves between the cells would not give them.
                i0 = std::max(i0, std::floor((cutBox.min[0] - m_ground.anchor.x) / step));
                i1 = std::min(i1, std::floor((cutBox.max[0] - m_ground.anchor.x) / step));
                j0 = std::max(j0, std::floor((cutBox.min[1] - m_ground.anchor.y) / step));
                j1 = std::min(j1, std::floor((cutBox.max[1] - m_ground.anchor.y) / step));
                if (i1 < i0 || j1 < j0)
                    continue;
            }
            if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMeshCutCells) {
                halves(a, b, c);
                continue;
            }
            std::vector<Vec3d> rest;
            for (double i = i0; i <= i1; ++i)
                for (double j = j0; j <= j1; ++j) {
                    const double x0 = m_ground.anchor.x + i * step, y0 = m_ground.anchor.y + j * step;
                    const BBox2d box(Vec2d(x0, y0), Vec2d(x0 + step, y0 + step));
                    if (asGround && graded && graded->meets(box) && graded->uncovered(box, rest)) {
                        // Read a hair inside each piece, as the ground reads them.
                        for (size_t k = 0; k + 2 < rest.size(); k += 3) {
                            const Vec3d centre = (rest[k] + rest[k + 1] + rest[k + 2]) * (1.0 / 3.0);
                            Vec3d corner[3];
                            for (int v = 0; v < 3; ++v) {
                                const Vec3d& p = rest[k + size_t(v)];
                                const double toCentre = std::hypot(centre.x - p.x, centre.y - p.y);
                                const double f = toCentre > 0.0 ? std::min(0.5, 1e-3 / toCentre) : 0.0;
                                corner[v] = Vec3d(p.x, p.y, groundZ(p.x + (centre.x - p.x) * f, p.y + (centre.y - p.y) * f));
                            }
                            if ((corner[1].x - corner[0].x) * (corner[2].y - corner[0].y)
                                    - (corner[1].y - corner[0].y) * (corner[2].x - corner[0].x)
                                < 0.0)
                                std::swap(corner[1], corner[2]);
                            const Vec2d ring[3] = {{corner[0].x, corner[0].y}, {corner[1].x, corner[1].y},
                                                   {corner[2].x, corner[2].y}};
                            meshFanOnPlane(meshClipConvex({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}, ring, 3), corner[0],
                                           corner[1], corner[2], over, out);
                        }
                        continue;
                    }
                    // The cell's two ground triangles, split as drawnElevation does.
                    const Vec2d cell[2][3] = {{{x0, y0}, {x0 + step, y0}, {x0 + step, y0 + step}},
                                              {{x0, y0}, {x0 + step, y0 + step}, {x0, y0 + step}}};
                    for (const auto& g : cell) {
                        const std::vector<Vec2d> piece = meshClipConvex({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}, g, 3);
                        // Convex: a fan; slivers of no area are left out.
                        for (size_t k = 1; k + 1 < piece.size(); ++k) {
                            const Vec2d &u = piece[0], &v = piece[k], &w = piece[k + 1];
                            if ((v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x) <= 1e-9)
                                continue;
                            lie(u.x, u.y);
                            lie(v.x, v.y);
                            lie(w.x, w.y);
                        }
                    }
                }
        }
        return out;
    }

    // Where a prism's walls start: on the ground, or at its roof where the
    // roof lies lower, so that no wall turns inside out; a roof sunk under
    // the ground everywhere keeps its walls up to the ground.
    Vec3d prismBase(const Vec3d& p, double top, bool sunk) const
    {
        const double ground = groundZ(p.x, p.y);
        return Vec3d(p.x, p.y, sunk ? ground : std::min(ground, top));
    }

    // A closed prism, every face wound outwards: the roof up, the walls out
    // of the outer ring and into the holes, and a floor down. The ground
    // hides the floor from above, but a camera under the ground with the
    // ground layer hidden would otherwise look into a building whose back
    // faces are culled.
    void addPrism(const ObjectInfo& object, const GeometryBuffer& polygon, const Color& color, double top,
                  const std::vector<Vec3d>& roof)
    {
        bool sunk = true;
        for (size_t i = 0; i < polygon.point_count() && sunk; ++i) {
            const Vec3d p = polygon.GetPoint(i);
            sunk = groundZ(p.x, p.y) >= top;
        }
        const size_t roofCorners = roof.size();
        std::vector<Vec3d> corners;
        corners.reserve(2 * roofCorners + 4 * polygon.point_count());
        for (const Vec3d& p : roof)
            corners.push_back(Vec3d(p.x, p.y, top));
        for (size_t i = 0; i < roofCorners; i += 3)
            for (size_t k : {i, i + 2, i + 1})
                corners.push_back(prismBase(roof[k], top, sunk));
        std::vector<uint32_t> indices(corners.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = uint32_t(i);
        addWalls(polygon, top, sunk, corners, indices);
        // Under the ground the roof is the prism's bottom: all turns over.
        if (sunk)
            for (size_t t = 0; t + 2 < indices.size(); t += 3)
                std::swap(indices[t + 1], indices[t + 2]);
        emit(closed, object, corners, indices, color);
    }

    // Walls from the ground up to `top`, facing out of the outer ring and
    // into the holes.
    void addWalls(const GeometryBuffer& polygon, double top, bool sunk, std::vector<Vec3d>& corners,
                  std::vector<uint32_t>& indices) const
    {
        for (int c = 0; c < polygon.cntr_count(); ++c) {
            const size_t s = polygon.cntr_start(c), n = polygon.cntr_size(c);
            if (n < 3)
                continue;
            // Outer ring counter-clockwise, holes clockwise: outside lies to
            // the right of every edge.
            const bool ccw = polygon.PolygonSignedArea(c) > 0.0;
            const bool reverse = (c == 0) != ccw;
            for (size_t i = 0; i < n; ++i) {
                Vec3d a = polygon.GetPoint(s + i), b = polygon.GetPoint(s + (i + 1) % n);
                if (reverse)
                    std::swap(a, b);
                const Vec3d a0 = prismBase(a, top, sunk), b0 = prismBase(b, top, sunk);
                if ((a.x == b.x && a.y == b.y) || (a0.z == top && b0.z == top))
                    continue;
                const uint32_t base = uint32_t(corners.size());
                corners.insert(corners.end(), {a0, b0, Vec3d(b.x, b.y, top), Vec3d(a.x, a.y, top)});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }

    const MeshGround& m_ground;
};

// How a road's or railway's ribbon blends into those it meets, from the
// provider's transitions and the adjoining rows' widths.
MeshRibbonTaper meshRibbonTaper(const TileMeshGenerator::RoadTransitionProvider& provider, const Database* db,
                                const MeshClassInfo& info, int64_t id, const GeometryBuffer& line, double width)
{
    MeshRibbonTaper taper;
    taper.width = width;
    if (line.cntr_count() != 1)
        return taper;
    TileMeshGenerator::RoadTransition ends[2];
    try {
        if (!provider(db, ClassFeatureID(info.id, id), ends[0], ends[1]))
            return taper;
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, L"The transitions of feature " << id << L" failed: " << QString::fromUtf8(e.what()));
        return taper;
    }
    if (ends[0].adjoiningId < 0 && ends[1].adjoiningId < 0)
        return taper;
    for (size_t i = 0; i + 1 < line.point_count(); ++i) {
        const Vec3d a = line.GetPoint(i), b = line.GetPoint(i + 1);
        taper.length += std::hypot(b.x - a.x, b.y - a.y);
    }
    DatabaseTable adjoining(db, info.id);
    for (int side = 0; side < 2; ++side) {
        const TileMeshGenerator::RoadTransition& end = ends[side];
        if (end.adjoiningId < 0 || !adjoining.queryID(end.adjoiningId))
            continue;
        const double other = meshRowWidth(adjoining, info);
        adjoining.endQuery();
        double& length = side == 0 ? taper.startLength : taper.endLength;
        double& atJoint = side == 0 ? taper.startWidth : taper.endWidth;
        if (!MeshRibbonTaper::Blend(width, other, end.length, end.adjoiningLength, length, atJoint))
            length = 0.0;
    }
    taper.fit();
    return taper;
}

} // namespace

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
    void addFeatures(MeshBuilder& builder, const MeshGround& g, ClassID cls, const BBox2d& tileBox,
                     const TileCoords& tile, const ColorProvider* colors,
                     const FeatureColorProvider* featureColors) const;
};

const Database* TileMeshGenerator::database() const
{
    return d->db;
}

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
        if (context && database && context->database() == database) {
            level = updater->tileLevel();
        } else {
            std::vector<short> classes;
            for (const Layer& layer : Layer::GetLayers(database))
                classes.insert(classes.end(), layer.getClassIDs().begin(), layer.getClassIDs().end());
            BBox2d extent = d->classesExtent(classes);
            extent.extend(ModelBoundary::Extent(database));
            d->transformBox(extent, true);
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
    auto shared = provider ? std::make_shared<const ColorProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->colorProvider = std::move(shared);
}

void TileMeshGenerator::setTextureProvider(TextureProvider provider)
{
    auto shared = provider ? std::make_shared<const TextureProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->textureProvider = std::move(shared);
}

void TileMeshGenerator::setRoadSectionProvider(RoadSectionProvider provider)
{
    auto shared = provider ? std::make_shared<const RoadSectionProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->roadSectionProvider = std::move(shared);
}

void TileMeshGenerator::setRoadStretchProvider(RoadStretchProvider provider)
{
    auto shared = provider ? std::make_shared<const RoadStretchProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->roadStretchProvider = std::move(shared);
}

void TileMeshGenerator::setRoadModelProvider(RoadModelProvider provider)
{
    auto shared = provider ? std::make_shared<const RoadModelProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->roadModelProvider = std::move(shared);
}

void TileMeshGenerator::setRoadTransitionProvider(RoadTransitionProvider provider)
{
    auto shared = provider ? std::make_shared<const RoadTransitionProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->roadTransitionProvider = std::move(shared);
}

void TileMeshGenerator::setRoadSideWidthProvider(RoadSideWidthProvider provider)
{
    auto shared = provider ? std::make_shared<const RoadSideWidthProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->roadSideWidthProvider = std::move(shared);
}

void TileMeshGenerator::setRailwayWidthProvider(RailwayWidthProvider provider)
{
    auto shared = provider ? std::make_shared<const RailwayWidthProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->railwayWidthProvider = std::move(shared);
}

void TileMeshGenerator::setPartMesher(std::shared_ptr<const TilePartMesher> mesher)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->partMesher = std::move(mesher);
}

void TileMeshGenerator::setPlacedModelProvider(PlacedModelProvider provider)
{
    auto shared = provider ? std::make_shared<const PlacedModelProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->placedModelProvider = std::move(shared);
}

void TileMeshGenerator::setPointColorProvider(PointColorProvider provider)
{
    auto shared = provider ? std::make_shared<const PointColorProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->pointColorProvider = std::move(shared);
}

void TileMeshGenerator::setFeatureColorProvider(FeatureColorProvider provider)
{
    auto shared = provider ? std::make_shared<const FeatureColorProvider>(std::move(provider)) : nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->featureColorProvider = std::move(shared);
}

void TileMeshGenerator::releaseIdleMemory()
{
    if (d->db)
        d->db->CloseIdleReaders();
}

std::vector<BBox2d> TileMeshGenerator::modelChanged()
{
    std::shared_ptr<const std::vector<StoredTerrainOperation>> drawn;
    double step = 0.0;
    BBox2d extent;
    Vec2d anchor;
    {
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
        if (d->drawnOperations == drawn)
            d->drawnOperations = now;
    }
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
        addArea(extent, step);
        addArea(ground->extent, ground->step);
    }
    return areas;
}

double TileMeshGenerator::groundElevation(double x, double y) const
{
    return d->currentGround()->elevation(x, y);
}

bool TileMeshGenerator::terrainElevation(double x, double y, double& z) const
{
    return d->currentGround()->measuredElevation(x, y, z);
}

bool TileMeshGenerator::groundLattice(Vec2d& anchor, double& step) const
{
    const auto ground = d->currentGround();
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
    return others[size_t(std::abs(type)) % (sizeof(others) / sizeof(others[0]))];
}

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
    instances.clear();
    return d->makeTile(tileSet, tile, 1, &instances);
}

std::vector<std::shared_ptr<const SceneMesh>> TileMeshGenerator::generateGroundTile(const TileSetInfo& tileSet,
                                                                                    const TileCoords& tile,
                                                                                    int spacing) const
{
    return d->makeTile(tileSet, tile, std::max(1, spacing));
}

std::vector<std::shared_ptr<const SceneMesh>>
TileMeshGenerator::Impl::makeTile(const TileSetInfo& tileSet, const TileCoords& tile, int groundSpacing,
                                  std::vector<std::shared_ptr<const ModelInstances>>* instances) const
{
    std::vector<std::shared_ptr<const SceneMesh>> meshes;
    const BBox2d tileBox = db && tile.level == level ? modelTileArea(tile) : BBox2d();
    if (tileBox.isEmpty())
        return meshes;
    const std::shared_ptr<const MeshGround> ground = currentGround();

    if (tileSet.isGround()) {
        const std::vector<ClassID> grids = db->GetClassIDs(ElevationGridType);
        if (auto mesh = groundMesh(*ground, tileBox, tile, grids.empty() ? ClassID(-1) : grids.front(), groundSpacing))
            meshes.push_back(std::move(mesh));
    }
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
    MeshBuilder builder(*ground);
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
    const auto& ids = tileSet.classIds();
    if (ground->operationRows && !tileBox.isEmpty()
        && std::any_of(ids.begin(), ids.end(), [&](short cls) { return UnderlayRank(db->GetClassType(cls)) > 0; })) {
        const double step = ground->step > 0.0 && std::isfinite(ground->step) ? ground->step : 1.0;
        // The cells meeting the tile, which its areas are cut over.
        const BBox2d cells(tileBox.min - Vec2d(step, step), tileBox.max + Vec2d(step, step));
        if (!ground->operations.meeting(cells).empty()) {
            cover.emplace(db, *ground->operationRows, cells, step, ground->hiddenSources, ground->hiddenSketched,
                          sectionedTest());
            if (!cover->empty())
                builder.graded = &*cover;
        }
    }
    for (short cls : tileSet.classIds())
        if (db->GetClassType(cls) != ElevationGridType)
            addFeatures(builder, *ground, cls, tileBox, tile, colors.get(), featureColors.get());
    // The meshes stay drawn: built by appending, they keep only what they hold.
    const auto share = [&meshes](SceneMesh& mesh) {
        mesh.shrinkToFit();
        meshes.push_back(std::make_shared<const SceneMesh>(std::move(mesh)));
    };
    for (int rank = 0; rank < UnderlayRanks; ++rank)
        if (builder.under[rank].triangleCount() > 0) {
            builder.under[rank].underlay = true;
            builder.under[rank].underlayRank = rank + 1;
            share(builder.under[rank]);
        }
    for (int rank = 0; rank < UnderlayRanks; ++rank)
        if (builder.onSlopes[rank].triangleCount() > 0) {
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
    if (instances && builder.placements)
        *instances = builder.placements->take();
    return meshes;
}

std::shared_ptr<SceneMesh> TileMeshGenerator::Impl::groundMesh(const MeshGround& g, const BBox2d& tileBox,
                                                               const TileCoords& tile, ClassID gridClass,
                                                               int spacing) const
{
    if (g.extent.isEmpty())
        return nullptr;
    // Cells of the lattice over the model's extent whose centre lies in the
    // tile: neighbouring tiles share edges and never overlap.
    const double step = g.step;
    if (!(step > 0.0) || !std::isfinite(step))
        return nullptr;
    const auto range = [&](int axis, int64_t& lo, int64_t& hi) {
        const double from = std::max(tileBox.min[axis], g.extent.min[axis] - step);
        const double to = std::min(tileBox.max[axis], g.extent.max[axis] + step);
        const double first = std::floor((g.extent.min[axis] - g.anchor[axis]) / step);
        const double last = std::max(std::ceil((g.extent.max[axis] - g.anchor[axis]) / step), first + 1);
        const double a = std::max(std::floor((from - g.anchor[axis]) / step), first);
        const double b = std::min(std::ceil((to - g.anchor[axis]) / step), last);
        // The lattice holds at most MaxGroundCells across the extent (and a
        // cell of margin); anything else is no lattice of this ground.
        if (!(b > a) || !std::isfinite(a) || !std::isfinite(b) || std::abs(a) > 1e9 || std::abs(b) > 1e9
            || b - a > MaxGroundCells + 2)
            return false;
        lo = int64_t(a);
        hi = int64_t(b);
        return true;
    };
    int64_t x0, x1, y0, y1;
    if (!range(0, x0, x1) || !range(1, y0, y1))
        return nullptr;

    std::vector<double> cx, cy;
    for (int64_t j = y0; j < y1; ++j)
        for (int64_t i = x0; i < x1; ++i) {
            cx.push_back(g.anchor[0] + (double(i) + 0.5) * step);
            cy.push_back(g.anchor[1] + (double(j) + 0.5) * step);
        }
    std::vector<bool> keep = inTile(cx, cy, tile);

    // Only the operations that reach the tile's cells are tried at its points.
    const BBox2d cells(g.anchor + Vec2d(double(x0) * step, double(y0) * step),
                       g.anchor + Vec2d(double(x1) * step, double(y1) * step));
    const TerrainOperationList ops = g.operations.meeting(cells);
    bool has = true;
    // A cell whose centre a cut-out took away is left out: the hole.
    if (!ops.empty())
        for (size_t c = 0; c < keep.size(); ++c)
            if (keep[c]) {
                g.elevation(cx[c], cy[c], ops, has);
                keep[c] = has;
            }

    // A graded road draws its own surface and slopes: the cells it reaches
    // leave that area to it, cut along its outline, and are drawn alone.
    const int64_t cellsX = x1 - x0, cellsY = y1 - y0;
    const auto cellBox = [&](int64_t i, int64_t j) {
        const Vec2d low = g.anchor + Vec2d(double(x0 + i) * step, double(y0 + j) * step);
        return BBox2d(low, low + Vec2d(step, step));
    };
    std::vector<bool> graded(keep.size(), false);
    std::optional<GradedRoadCover> cover;
    // Only over surveyed ground: a flat placeholder has no cut to rise over.
    if (!ops.empty() && g.operationRows && (g.hasGrid() || !g.rasters.empty())) {
        cover.emplace(db, *g.operationRows, cells, step, g.hiddenSources, g.hiddenSketched, sectionedTest());
        if (cover->empty())
            cover.reset();
        else
            for (int64_t j = 0; j < cellsY; ++j)
                for (int64_t i = 0; i < cellsX; ++i)
                    if (keep[size_t(j * cellsX + i)] && cover->meets(cellBox(i, j)))
                        graded[size_t(j * cellsX + i)] = true;
    }

    // With a spacing of k, each block of k x k cells aligned on the lattice
    // whose cells are all kept is one quad over its corner nodes; the other
    // kept cells (along the tile's edge and around holes) are joined along
    // their row within their block's columns, so the tile covers exactly
    // what it covers in full.
    const int64_t k = std::max(1, spacing);
    const int64_t nx = cellsX + 1;
    const auto kept = [&](int64_t i, int64_t j) {
        return keep[size_t(j * cellsX + i)] && !graded[size_t(j * cellsX + i)];
    };
    const auto blockStart = [k](int64_t global) { return global >= 0 ? global / k * k : -((-global + k - 1) / k) * k; };
    std::vector<bool> covered(keep.size(), false);
    struct GroundQuad {
        int64_t node; // lower-left, local
        int64_t width, height; // in cells
    };
    std::vector<GroundQuad> quads;
    if (k > 1)
        for (int64_t bj = blockStart(y0); bj < y1; bj += k)
            for (int64_t bi = blockStart(x0); bi < x1; bi += k) {
                if (bi < x0 || bj < y0 || bi + k > x1 || bj + k > y1)
                    continue;
                bool all = true;
                for (int64_t j = bj - y0; all && j < bj - y0 + k; ++j)
                    for (int64_t i = bi - x0; all && i < bi - x0 + k; ++i)
                        all = kept(i, j);
                if (!all)
                    continue;
                for (int64_t j = bj - y0; j < bj - y0 + k; ++j)
                    for (int64_t i = bi - x0; i < bi - x0 + k; ++i)
                        covered[size_t(j * cellsX + i)] = true;
                quads.push_back(GroundQuad{(bj - y0) * nx + (bi - x0), k, k});
            }
    const auto loose = [&](int64_t i, int64_t j) { return kept(i, j) && !covered[size_t(j * cellsX + i)]; };
    for (int64_t j = 0; j < cellsY; ++j)
        for (int64_t i = 0; i < cellsX; ++i) {
            if (!loose(i, j))
                continue;
            int64_t w = 1;
            while (i + w < cellsX && (x0 + i + w) % k != 0 && loose(i + w, j))
                ++w;
            quads.push_back(GroundQuad{j * nx + i, w, 1});
            i += w - 1;
        }
    // Only the nodes the quads use become vertices.
    std::vector<uint32_t> vertexOf(size_t(nx * (cellsY + 1)), UINT32_MAX);
    std::vector<Vec3d> corners;
    const auto vertex = [&](int64_t node) {
        uint32_t& v = vertexOf[size_t(node)];
        if (v == UINT32_MAX) {
            const double x = g.anchor[0] + double(x0 + node % nx) * step;
            const double y = g.anchor[1] + double(y0 + node / nx) * step;
            v = uint32_t(corners.size());
            corners.push_back(Vec3d(x, y, g.elevation(x, y, ops, has)));
        }
        return v;
    };
    std::vector<uint32_t> indices;
    for (const GroundQuad& q : quads) {
        const uint32_t a = vertex(q.node), b = vertex(q.node + q.width),
                       c = vertex(q.node + q.height * nx + q.width), e = vertex(q.node + q.height * nx);
        indices.insert(indices.end(), {a, b, c, a, c, e});
    }
    if (cover) {
        std::vector<Vec3d> pieces;
        for (int64_t j = 0; j < cellsY; ++j)
            for (int64_t i = 0; i < cellsX; ++i) {
                if (!graded[size_t(j * cellsX + i)])
                    continue;
                if (!cover->uncovered(cellBox(i, j), pieces)) {
                    const int64_t node = j * nx + i;
                    const uint32_t a = vertex(node), b = vertex(node + 1), c = vertex(node + nx + 1),
                                   e = vertex(node + nx);
                    indices.insert(indices.end(), {a, b, c, a, c, e});
                    continue;
                }
                // The graded ground at the road's outline is where its
                // slopes end. It is read a hair inside the piece: where the
                // outline is also the end of the road's surface (at a
                // bridge's end) a point on it may count as the road's, and
                // the piece would rise to the deck across the opening.
                for (size_t t = 0; t + 2 < pieces.size(); t += 3) {
                    const Vec3d centre = (pieces[t] + pieces[t + 1] + pieces[t + 2]) * (1.0 / 3.0);
                    for (size_t v = t; v < t + 3; ++v) {
                        const Vec3d& p = pieces[v];
                        const double toCentre = std::hypot(centre.x - p.x, centre.y - p.y);
                        const double f = toCentre > 0.0 ? std::min(0.5, 1e-3 / toCentre) : 0.0;
                        indices.push_back(uint32_t(corners.size()));
                        corners.push_back(Vec3d(p.x, p.y,
                                                g.elevation(p.x + (centre.x - p.x) * f, p.y + (centre.y - p.y) * f,
                                                            ops, has)));
                    }
                }
            }
        // Under the road, once: in the cell holding each triangle's centre.
        pieces.clear();
        cover->under(
            [&](double x, double y) {
                const double fi = std::floor((x - g.anchor.x) / step) - double(x0);
                const double fj = std::floor((y - g.anchor.y) / step) - double(y0);
                return fi >= 0.0 && fj >= 0.0 && fi < double(cellsX) && fj < double(cellsY)
                       && graded[size_t(int64_t(fj) * cellsX + int64_t(fi))];
            },
            pieces);
        for (const Vec3d& p : pieces) {
            indices.push_back(uint32_t(corners.size()));
            corners.push_back(p);
        }
    }
    if (indices.empty())
        return nullptr;
    auto mesh = std::make_shared<SceneMesh>();
    const ObjectInfo object = g.hasGrid() ? ObjectInfo(gridClass, -1) : ObjectInfo();
    // The model's terrain material: its colour (a texture's mean colour)
    // where it gives one, and its texture where it has one.
    std::shared_ptr<const TextureProvider> textures;
    std::shared_ptr<const ColorProvider> colors;
    {
        std::lock_guard<std::mutex> lock(mutex);
        textures = textureProvider;
        colors = colorProvider;
    }
    SceneTexture texture;
    texture.color = GroundColor();
    const std::wstring groundStyle = textures || colors ? db->GetMetaValue(GroundMaterialKey) : std::wstring();
    if (!groundStyle.empty() && colors) {
        try {
            const Color styled = (*colors)(ElevationGridType, groundStyle);
            if (styled != ClassColor(ElevationGridType))
                texture.color = styled;
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error,
                     L"The colour of style \"" << groundStyle << L"\" failed: " << QString::fromUtf8(e.what()));
        }
    }
    if (groundStyle.empty() || !textures || !textureFrom(*textures, ElevationGridType, groundStyle, texture))
        texture.imagePath.clear();
    mesh->addFeature(object, corners, indices, texture);
    return mesh;
}

void TileMeshGenerator::Impl::addPointClouds(SceneMesh& mesh, const MeshGround& g, ClassID cls,
                                             const BBox2d& tileBox, const TileCoords& tile) const
{
    PointCloud table(db, cls);
    if (!table.isValid() || table.getTableDef()->IndexOf(CityObject::_Uri()) < 0 || !table.querySequential())
        return;
    const bool sourced = table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0;
    struct CloudRow {
        int64_t id;
        std::wstring uri;
        Mat4d placement;
    };
    std::vector<CloudRow> rows;
    while (table.readNext()) {
        if (table.isNull(CityObject::_Uri()))
            continue;
        const bool sketched = !sourced || table.isNull(CityObject::_DataSourceID());
        if (sketched ? g.hiddenSketched.count(cls) > 0
                     : g.hiddenSources.count(table.get(CityObject::_DataSourceID()).AsString()) > 0)
            continue;
        rows.push_back({table.getID(), table.getUri(), table.getBaseXForm()});
    }
    table.endQuery();
    std::shared_ptr<const PointColorProvider> colors;
    {
        std::lock_guard<std::mutex> lock(mutex);
        colors = pointColorProvider;
    }
    // The tile's box in model coordinates is a little off where the model is
    // projected: the points near it are tried against the tile itself.
    const Vec2d margin = (tileBox.max - tileBox.min) * 0.01;
    const BBox2d near(tileBox.min - margin, tileBox.max + margin);
    for (const auto& [id, uri, placement] : rows) {
        if (!File::IsPathInsideFolder(uri)) {
            KVON_LOG(Log::Warning, L"The point cloud \"" << uri << L"\" of " << db->GetDBClassName(cls) << L" " << id
                                                        << L" is not drawn: its path leaves the model's files folder");
            continue;
        }
        std::shared_ptr<const PointCloudMesher::Cloud> cloud
            = clouds.cloud(File::ConcatPaths(db->FilesPath(), uri), db->GetCoordinateSystem());
        if (!cloud)
            continue;
        // A moved cloud: its points where the view put them.
        if (!(placement == Mat4d::identity()))
            cloud = PointCloudMesher::placed(*cloud, placement);
        std::vector<size_t> candidates;
        std::vector<double> xs, ys;
        for (size_t i = 0; i < cloud->points.size(); ++i) {
            const auto& p = cloud->points[i];
            if (near.contains(Vec2d(p.x, p.y))) {
                candidates.push_back(i);
                xs.push_back(p.x);
                ys.push_back(p.y);
            }
        }
        const std::vector<bool> inside = inTile(std::move(xs), std::move(ys), tile);
        std::vector<size_t> which;
        for (size_t k = 0; k < candidates.size(); ++k)
            if (inside[k])
                which.push_back(candidates[k]);
        PointCloudMesher::addPoints(mesh, ObjectInfo(cls, id), *cloud, which, colors.get(),
                                    ClassColor(ClassType_PlatformPointCloud));
    }
}

// The repairs its data source asks for, read from the source's stored
// settings, whether it is drawn by Direct Display (in full at every level of
// detail) and, for Use LOD, the distance its coarser form takes over from
// (0 otherwise: the other handlings coarsen it with its tile).
static ModelMeshOptions meshModelOptions(Database* db, const std::wstring& sourceGuid, const std::wstring& file,
                                         bool& direct, double& lodDistance)
{
    ModelMeshOptions options;
    direct = false;
    lodDistance = 0.0;
    fdo::DbHandle reader = db->GetPooledConnection();
    if (sourceGuid.empty() || !reader || !reader->HasTable(L"kvon_datasource"))
        return options;
    fdo::Statement st = reader->Prepare("SELECT mapping FROM kvon_datasource WHERE guid = ?");
    if (!st.isValid() || !st.bind(1, fdo::Value(sourceGuid)) || !st.step())
        return options;
    const QJsonObject model = QJsonDocument::fromJson(QString::fromStdWString(st.text(0)).toUtf8())
                                  .object()
                                  .value(QStringLiteral("model"))
                                  .toObject();
    options.flipYZ = ModelMeshOptions::StoredFlipYZ(model.value(QStringLiteral("flipYZ")).toBool(false),
                                                    model.value(QStringLiteral("upAxisFromFile")).toBool(false), file);
    options.invertUpAxis = model.value(QStringLiteral("invertUpAxis")).toBool(false);
    options.invertOrientation = model.value(QStringLiteral("invertOrientation")).toBool(false);
    options.overrideColorOn = model.value(QStringLiteral("overrideColorOn")).toBool(false);
    options.invertTransparency = model.value(QStringLiteral("invertTransparency")).toBool(false);
    // ModelRenderFlags::DirectDisplay.
    direct = model.value(QStringLiteral("modelHandling")).toInt() == 1;
    // ModelRenderFlags::UseLod.
    if (model.value(QStringLiteral("modelHandling")).toInt() == 2) {
        const double distance = model.value(QStringLiteral("lodDistance")).toDouble(100.0);
        lodDistance = std::isfinite(distance) && distance > 0.0 ? distance : 0.0;
    }
    // Hand-made levels of detail (the largest int) are drawn as they were made.
    if (model.value(QStringLiteral("modelHandling")).toInt() != 2147483647)
        options.simplification = std::clamp(model.value(QStringLiteral("simplification")).toInt(100), 1, 100);
    const QJsonArray color = model.value(QStringLiteral("overrideColor")).toArray();
    if (color.size() == 4)
        options.overrideColor = Color(uint8_t(std::clamp(color.at(0).toInt(), 0, 255)),
                                      uint8_t(std::clamp(color.at(1).toInt(), 0, 255)),
                                      uint8_t(std::clamp(color.at(2).toInt(), 0, 255)),
                                      uint8_t(std::clamp(color.at(3).toInt(), 0, 255)));
    return options;
}

// A model file drawn with its coarser form from `lodDistance` on, made once
// for the model as it is read now (a few kept): every tile that places it
// shares it.
static std::shared_ptr<const InstanceModel> lodModelOf(const std::shared_ptr<const ModelMesh>& model,
                                                       double lodDistance)
{
    struct Entry {
        std::weak_ptr<const ModelMesh> mesh;
        double distance = 0.0;
        std::shared_ptr<const InstanceModel> model;
    };
    static std::mutex mutex;
    static std::list<Entry> entries;
    constexpr size_t kKept = 8;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->distance == lodDistance && it->mesh.lock() == model) {
            entries.splice(entries.begin(), entries, it);
            return it->model;
        }
    entries.push_front({model, lodDistance, InstanceModel::FromModelMesh(*model, lodDistance, 1)});
    if (entries.size() > kKept)
        entries.pop_back();
    return entries.front().model;
}

void TileMeshGenerator::Impl::addModels(SceneMesh& mesh, SceneMesh& whole, TileModelPlacements* placements,
                                        const MeshGround& g, ClassID cls, const TileCoords& tile) const
{
    PointCloud table(db, cls);
    if (!table.isValid() || table.getTableDef()->IndexOf(CityObject::_Uri()) < 0 || !table.querySequential())
        return;
    const bool sourced = table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0;
    struct ModelRow {
        int64_t id;
        std::wstring uri;
        std::wstring source;
        Mat4d placement;
    };
    std::vector<ModelRow> rows;
    while (table.readNext()) {
        if (table.isNull(CityObject::_Uri()))
            continue;
        const bool sketched = !sourced || table.isNull(CityObject::_DataSourceID());
        const std::wstring source = sketched ? std::wstring() : table.get(CityObject::_DataSourceID()).AsString();
        if (sketched ? g.hiddenSketched.count(cls) > 0 : g.hiddenSources.count(source) > 0)
            continue;
        rows.push_back({table.getID(), table.getUri(), source, table.getBaseXForm()});
    }
    table.endQuery();
    // A model is drawn whole by the one tile that holds its placed origin.
    std::vector<double> xs, ys;
    for (const ModelRow& row : rows) {
        xs.push_back(row.placement(0, 3));
        ys.push_back(row.placement(1, 3));
    }
    const std::vector<bool> inside = inTile(std::move(xs), std::move(ys), tile);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!inside[i])
            continue;
        const ModelRow& row = rows[i];
        if (!File::IsPathInsideFolder(row.uri)) {
            KVON_LOG(Log::Warning, L"The 3-D model \"" << row.uri << L"\" of " << db->GetDBClassName(cls) << L" "
                                                       << row.id << L" is not drawn: its path leaves the model's files folder");
            continue;
        }
        bool direct = false;
        double lodDistance = 0.0;
        const ModelMeshOptions options = meshModelOptions(db, row.source, row.uri, direct, lodDistance);
        const std::wstring path = File::ConcatPaths(db->FilesPath(), row.uri);
        // Use LOD: placed once, its coarser form taking over at the distance
        // the source gives, as every placed model does; without a caller
        // taking placed models it coarsens with its tile.
        if (lodDistance > 0.0 && placements) {
            std::wstring error;
            const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Cached(path, options, error);
            if (!model) {
                KVON_LOG(Log::Warning, error);
                continue;
            }
            if (!model->positions.empty()) {
                placements->addModel(ObjectInfo(cls, row.id), lodModelOf(model, lodDistance), row.placement);
                continue;
            }
        }
        addPlacedModel(direct ? whole : mesh, ObjectInfo(cls, row.id), path, options, row.placement);
    }
}

void TileMeshGenerator::Impl::addFeatures(MeshBuilder& builder, const MeshGround& g, ClassID cls,
                                          const BBox2d& tileBox, const TileCoords& tile,
                                          const ColorProvider* colors,
                                          const FeatureColorProvider* featureColors) const
{
    if (db->GetClassType(cls) == ClassType_PlatformPointCloud) {
        addPointClouds(builder.open, g, cls, tileBox, tile);
        return;
    }
    if (db->GetClassType(cls) == ClassType_PlatformModel3D) {
        addModels(builder.open, builder.wholeModels, builder.placements ? &*builder.placements : nullptr, g, cls,
                  tile);
        return;
    }
    DatabaseTable table(db, cls);
    if (!table.isValid())
        return;
    MeshClassInfo info;
    info.id = cls;
    info.type = db->GetClassType(cls);
    // Which side of an arm its approach lanes (and their turn arrows) lie on.
    const ModelSettings* modelSettings = info.type == ClassType_Intersection ? db->GetModelSettings() : nullptr;
    const bool keepRight = !modelSettings || modelSettings->getRightSideDriving();
    // A junction's regions are parts of its surface, which its own row draws.
    if (info.type == ClassType_IntersectionRegion)
        return;
    const bool junctions = (info.type == ClassType_Road || info.type == ClassType_Railway)
                           && !db->GetClassIDs(ClassType_Intersection).empty();
    // A road carried by bridges is not drawn over their decks.
    const bool bridged = info.type == ClassType_Road && !db->GetClassIDs(ClassType_Bridge).empty();
    static const std::wstring kMeshJunctionData = L"JunctionData";
    const bool junctionRecords =
        info.type == ClassType_Intersection && table.getTableDef()->IndexOf(kMeshJunctionData) >= 0;
    info.color = ClassColor(info.type);
    const fdo::TableDef* def = table.getTableDef();
    // A class without data sources holds sketched features only.
    const bool sourced = def->IndexOf(CityObject::_DataSourceID()) >= 0;
    if (!sourced && g.hiddenSketched.count(cls) > 0)
        return;
    info.roofHeight = def->IndexOf(Building::_RoofHeight()) >= 0;
    info.roofHeightAbsolute = def->IndexOf(Building::_RoofHeightAbsolute()) >= 0;
    info.height = def->IndexOf(L"Height") >= 0;
    info.width = def->IndexOf(L"Width") >= 0;
    info.lanes = def->IndexOf(L"Lanes") >= 0;
    info.diameter = def->IndexOf(L"Diameter") >= 0;
    // Component roads read their style for their section too, and so do
    // roads styled with an instanced assembly (converted to component roads).
    const bool styled = colors
                        || (builder.roadSections
                            && (info.type == ClassType_ConstrainedDefinition || info.type == ClassType_Road));
    // A design road whose definition keeps several style zones is drawn
    // zone by zone, each in its own style, its ribbon as wide as its lanes.
    const bool designRoads = (colors || builder.roadSideWidths) && info.type == ClassType_Road
                             && def->IndexOf(CityObject::_ParentGuid()) >= 0
                             && ConstrainedDefinition::DbClassID(db) != -1;
    // Roads and railways blend into the ones they meet over their
    // transition lengths (the defaults where their class keeps none).
    // A railway is as wide as its style's tracks.
    const bool railwayWidth = info.type == ClassType_Railway && builder.railwayWidths;
    const bool transportation = info.type == ClassType_Road || info.type == ClassType_Railway;

    using fdo::Expression;
    // The spatial index finds the rows whose geometry meets the tile without
    // reading the others (the extent columns alone scan the whole table for
    // every tile). A row is drawn by the tile holding its geometry box's
    // centre, so no row it leaves out was drawn here.
    // The extent columns are compared as the file keeps them: a
    // geographic model's frame leaves that to the box test of the index.
    const Expression filter = db->GetMetricFrame() ? Expression::CreateExtentFilter(DatabaseTable::_Geometry(), tileBox)
                                                   : Expression::And(
        Expression::CreateExtentFilter(DatabaseTable::_Geometry(), tileBox),
        Expression::And(
            Expression::And(
                Expression::CreateValueFilter(DatabaseTable::_MinX(), Expression::Op_LessOrEqual, tileBox.max[0]),
                Expression::CreateValueFilter(DatabaseTable::_MaxX(), Expression::Op_GreaterOrEqual, tileBox.min[0])),
            Expression::And(
                Expression::CreateValueFilter(DatabaseTable::_MinY(), Expression::Op_LessOrEqual, tileBox.max[1]),
                Expression::CreateValueFilter(DatabaseTable::_MaxY(), Expression::Op_GreaterOrEqual, tileBox.min[1]))));
    if (!table.querySequential(filter))
        return;

    struct Row {
        int64_t id;
        GeometryBuffer geometry;
        double top = NAN, width = NAN;
        std::wstring style;
        std::wstring parentGuid; // of a design road's definition
        std::wstring junction;   // a junction's record
        TilePartMesher::Row part;
        std::wstring hostGuid;   // a bridged road's definition
        std::wstring grading;    // a building pad's grading text
        std::wstring pointStyle; // a point feature's, when models may stand at points
        Mat4d ownPlacement;      // its own placement of such a model
        std::wstring markupGuid; // the markup a line or area was drawn from
        double spacing = 0.0;    // that markup's instance spacing: models stand along it
    };
    std::vector<Row> rows;
    std::vector<double> cx, cy;
    const auto number = [&](bool has, const wchar_t* column) {
        return has && !table.isNull(column) ? table.get(column).AsReal() : NAN;
    };
    const auto text = [&](bool has, const std::wstring& column) {
        return has && !table.isNull(column) ? table.get(column).AsString() : std::wstring();
    };
    // Rows of one style share one answer of the provider, asked once the
    // query is done.
    std::map<std::wstring, Color> styleColors;
    std::map<std::wstring, std::optional<SceneTexture>> styleTextures;
    // A feature without a style asks too: the provider may know its class's.
    const auto textureOf = [&](const std::wstring& styleId, const Color& color) -> const SceneTexture* {
        if (!builder.textures)
            return nullptr;
        auto known = styleTextures.find(styleId);
        if (known == styleTextures.end()) {
            SceneTexture texture;
            known = styleTextures
                        .emplace(styleId, textureFrom(*builder.textures, info.type, styleId, texture)
                                              ? std::make_optional(std::move(texture))
                                              : std::nullopt)
                        .first;
        }
        if (!known->second)
            return nullptr;
        known->second->color = color;
        return &*known->second;
    };
    const auto colorOf = [&](const std::wstring& styleId) {
        if (!colors)
            return info.color;
        const auto known = styleColors.find(styleId);
        if (known != styleColors.end())
            return known->second;
        Color color = info.color;
        try {
            color = (*colors)(info.type, styleId);
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error,
                     L"The colour of style \"" << styleId << L"\" failed: " << QString::fromUtf8(e.what()));
        }
        styleColors.emplace(styleId, color);
        return color;
    };
    // The columns a part mesher reads, of those the class has.
    const bool parts = builder.parts && builder.parts->drawsClass(info.type);
    std::vector<std::wstring> partNumbers, partTexts;
    if (parts) {
        for (const std::wstring& c : builder.parts->numberColumns(info.type))
            if (def->IndexOf(c) >= 0)
                partNumbers.push_back(c);
        for (const std::wstring& c : builder.parts->textColumns(info.type))
            if (def->IndexOf(c) >= 0)
                partTexts.push_back(c);
    }
    const bool hiding = sourced && (!g.hiddenSources.empty() || g.hiddenSketched.count(cls) > 0);
    const bool fromMarkups = builder.placing() && def->IndexOf(CityObject::_ParentGuid()) >= 0
                             && def->IndexOf(CityObject::_ParentTable()) >= 0 && Markup::DbClassID(db) >= 0;
    // A bridge laid out into parts (its regeneration's record GUID set) is
    // drawn by them: its own line would cover the deck.
    static const std::wstring kMeshRecordGuid = L"RecordGuid";
    const bool bridgeByParts = info.type == ClassType_Bridge && builder.parts && builder.parts->drawsClass(ClassType_Deck)
                               && def->IndexOf(kMeshRecordGuid) >= 0;
    while (table.readNext()) {
        if (bridgeByParts && !table.isNull(kMeshRecordGuid) && !table.get(kMeshRecordGuid).AsString().empty())
            continue;
        if (hiding) {
            const bool sketched = table.isNull(CityObject::_DataSourceID());
            if (sketched ? g.hiddenSketched.count(cls) > 0
                         : g.hiddenSources.count(table.get(CityObject::_DataSourceID()).AsString()) > 0)
                continue;
        }
        Row row{table.getID(), GeometryBuffer(), NAN, NAN, std::wstring(), std::wstring(), std::wstring(), {}, {}, {},
                {}, Mat4d::identity(), std::wstring(), 0.0};
        if (!table.getGeometryBuffer(row.geometry) || row.geometry.point_count() == 0)
            continue;
        if (builder.placing() && (row.geometry.geom_type() == GeometryBuffer::GT_Point
                                   || row.geometry.geom_type() == GeometryBuffer::GT_MultiPoint)) {
            row.pointStyle = CityFeature::CurrentStyleOf(table);
            row.ownPlacement = TileModelPlacements::FeatureTransform(table);
        } else if (fromMarkups && !table.isNull(CityObject::_ParentGuid())
                   && text(true, CityObject::_ParentTable()) == Markup::DbTableName()) {
            row.markupGuid = table.get(CityObject::_ParentGuid()).AsString();
            row.pointStyle = CityFeature::CurrentStyleOf(table);
            row.ownPlacement = TileModelPlacements::FeatureTransform(table);
        }
        const BBox2d box = row.geometry.GetBBox2d();
        const double roof = number(info.roofHeight, Building::_RoofHeight().c_str());
        const double height = number(info.height, L"Height");
        const auto ground = [&] { return g.elevation((box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2); };
        const bool roofAbove = info.roofHeightAbsolute
                               && (table.isNull(Building::_RoofHeightAbsolute())
                                   || !table.get(Building::_RoofHeightAbsolute()).AsBool());
        row.top = Building::RoofTop(roof, roofAbove, height, ground);
        row.width = meshRowWidth(table, info);
        if (railwayWidth && !info.width) {
            const bool own = def->IndexOf(TransportationBase::_Tracks()) >= 0 && !table.isNull(TransportationBase::_Tracks());
            const int tracks = own ? int(table.get(TransportationBase::_Tracks()).AsInt64()) : -1;
            const double styled = (*builder.railwayWidths)(CityFeature::CurrentStyleOf(table), tracks);
            if (styled > 0.0 && std::isfinite(styled))
                row.width = styled;
        }
        row.style = styled ? CityFeature::CurrentStyleOf(table) : std::wstring();
        row.parentGuid = text(designRoads, CityObject::_ParentGuid());
        row.junction = text(junctionRecords, kMeshJunctionData);
        row.hostGuid = text(bridged && def->IndexOf(CityObject::_ParentGuid()) >= 0, CityObject::_ParentGuid());
        row.grading = text(info.type == ClassType_BuildingPad && def->IndexOf(BuildingPad::_Grading()) >= 0,
                           BuildingPad::_Grading());
        for (const std::wstring& c : partNumbers)
            if (!table.isNull(c))
                row.part.numbers[c] = table.get(c).AsReal();
        for (const std::wstring& c : partTexts)
            if (!table.isNull(c))
                row.part.texts[c] = table.get(c).AsString();
        cx.push_back((box.min[0] + box.max[0]) / 2);
        cy.push_back((box.min[1] + box.max[1]) / 2);
        rows.push_back(std::move(row));
    }
    table.endQuery();
    // A row or stand of trees: its models stand at its markup's spacing.
    if (fromMarkups) {
        std::map<std::wstring, double> spacings;
        Markup markups(db);
        for (Row& row : rows) {
            if (row.markupGuid.empty())
                continue;
            auto known = spacings.find(row.markupGuid);
            if (known == spacings.end()) {
                double spacing = 0.0;
                if (markups.querySequential(DatabaseTable::CreateFilterByGuid(row.markupGuid))) {
                    if (markups.readNext())
                        spacing = markups.getSpacing();
                    markups.endQuery();
                }
                known = spacings.emplace(row.markupGuid, spacing).first;
            }
            row.spacing = known->second;
        }
    }

    const std::vector<bool> owned = inTile(cx, cy, tile);
    // The tile's parts in one call, so the mesher can batch equal ones.
    std::vector<TilePartMesher::Mesh> partMeshes(rows.size());
    if (parts) {
        std::vector<TilePartMesher::Row> asked;
        std::vector<size_t> index;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!owned[i])
                continue;
            TilePartMesher::Row& r = rows[i].part;
            r.id = rows[i].id;
            r.geometry = &rows[i].geometry;
            const Vec3d first = rows[i].geometry.GetPoint(0);
            r.groundZ = g.elevation(first.x, first.y);
            asked.push_back(r);
            index.push_back(i);
        }
        std::vector<TilePartMesher::Mesh> drawn;
        try {
            drawn = builder.parts->meshRows(info.type, asked);
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, L"Parts of class " << cls << L" were not drawn: " << QString::fromUtf8(e.what()));
        }
        for (size_t k = 0; k < drawn.size() && k < index.size(); ++k)
            partMeshes[index[k]] = std::move(drawn[k]);
    }
    const bool underlay = TileMeshGenerator::UnderlayRank(info.type) > 0 && !tileBox.isEmpty();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // An area lying on the ground under others (a watershed over its
        // land uses) is drawn by every tile it meets, each over its own
        // cells: meshed whole by one tile, a large one would hold that
        // tile's mesh to the whole area's size. Anything else is drawn
        // whole by the tile holding its centre.
        const auto kind = row.geometry.geom_type();
        const bool shared = underlay && !std::isfinite(row.top)
                            && (kind == GeometryBuffer::GT_Polygon || kind == GeometryBuffer::GT_MultiPolygon
                                || kind == GeometryBuffer::GT_CurvePolygon
                                || kind == GeometryBuffer::GT_MultiCurvePolygon);
        if (!owned[i] && !shared)
            continue;
        builder.cutBox = shared ? tileBox : BBox2d();
        const ObjectInfo object(cls, row.id);
        Color color = colorOf(row.style);
        bool themed = false;
        if (featureColors) {
            Color theme;
            if ((*featureColors)(cls, row.id, theme)) {
                color = theme;
                themed = true;
            }
        }
        // A theme's colour shows as it is; else the style's texture lies on
        // what is drawn in the style's colour.
        builder.texture = themed ? nullptr : textureOf(row.style, color);
        if (!partMeshes[i].indices.empty()) {
            builder.closed.addFeature(object, partMeshes[i].positions, partMeshes[i].indices, color);
            continue;
        }
        if (row.spacing > 0.0 && !row.pointStyle.empty()) {
            GeometryBuffer places(8, GeometryBuffer::Dim_XY, false);
            for (const Vec2d& p : TileModelPlacements::SpacedPlaces(row.geometry, row.spacing, uint64_t(row.id)))
                places.AddPoint(true, p.x, p.y);
            places.SetGeometryType(GeometryBuffer::GT_MultiPoint);
            if (places.point_count() > 0
                && builder.addPlacedModels(object, info.type, places, row.pointStyle, row.ownPlacement))
                continue;
        }
        switch (row.geometry.geom_type()) {
        case GeometryBuffer::GT_Point:
        case GeometryBuffer::GT_MultiPoint:
            if (!builder.addPlacedModels(object, info.type, row.geometry, row.pointStyle, row.ownPlacement))
                builder.addPoints(object, row.geometry, color);
            break;
        case GeometryBuffer::GT_LineString:
        case GeometryBuffer::GT_MultiLineString:
        case GeometryBuffer::GT_CurveString:
        case GeometryBuffer::GT_MultiCurveString: {
            // A road is cut back to the junctions it meets: their surface
            // takes its place there.
            std::vector<std::pair<double, double>> cuts =
                junctions && row.geometry.cntr_count() == 1
                    ? JunctionCutBacks::ForRoad(db, ClassFeatureID(cls, row.id), row.geometry.GetBBox2d())
                    : std::vector<std::pair<double, double>>();
            // A road whose definition keeps components (a converted one)
            // is drawn by them, whatever its style, cut back to its
            // junctions as before, with its gradings' side slopes: the
            // ground is cut for them as for a road drawn from its footprints.
            const auto stretchGradings = info.type == ClassType_Road && builder.roadStretches
                                                 && !row.parentGuid.empty() && row.geometry.Is3D()
                                             ? builder.gradingsOf(object)
                                             : std::vector<std::shared_ptr<const Grading>>();
            if (info.type == ClassType_Road && builder.roadStretches && !row.parentGuid.empty()
                && builder.addRoadStretches(object, db, row.geometry, themed ? &color : nullptr,
                                            meshDefinitionRow(db, row.parentGuid), cuts, stretchGradings)) {
                if (row.geometry.Is3D())
                    builder.addGradingFaces(object, stretchGradings, themed ? &color : nullptr, &row.geometry, cuts, colorOf);
                break;
            }
            // ... and over its bridges their decks do.
            if (bridged && row.geometry.cntr_count() == 1) {
                std::vector<ClassFeatureID> hosts{ClassFeatureID(cls, row.id)};
                if (const int64_t definition = meshDefinitionRow(db, row.hostGuid); definition >= 0)
                    hosts.emplace_back(ConstrainedDefinition::DbClassID(db), definition);
                const auto decks = Bridge::HostedStretches(db, hosts, row.geometry);
                if (!decks.empty()) {
                    cuts.insert(cuts.end(), decks.begin(), decks.end());
                    cuts = Bridge::MergedRanges(std::move(cuts));
                }
            }
            // A named street style keeps its ribbon; an instanced body
            // (beginning with "{") is an assembly. A road graded by its
            // design has its side slopes drawn with it.
            const auto gradings = info.type == ClassType_Road && row.geometry.Is3D()
                                      ? builder.gradingsOf(object)
                                      : std::vector<std::shared_ptr<const Grading>>();
            if ((info.type == ClassType_ConstrainedDefinition
                 || (info.type == ClassType_Road && !row.style.empty() && row.style.front() == L'{'))
                && ((info.type == ClassType_ConstrainedDefinition
                     && builder.addRoadStretches(object, db, row.geometry, themed ? &color : nullptr))
                    || builder.addRoadSection(object, row.geometry, row.style, themed ? &color : nullptr, gradings))) {
                builder.addGradingFaces(object, gradings, themed ? &color : nullptr, nullptr, {}, colorOf);
                break;
            }
            if (!gradings.empty()) {
                // Its style zones as they start along its line.
                std::vector<std::pair<double, Color>> zoneColors;
                const auto zones = !row.parentGuid.empty() && !themed ? meshStyleZones(db, row.parentGuid)
                                                                      : std::vector<std::pair<double, std::wstring>>();
                for (const auto& zone : zones)
                    zoneColors.emplace_back(zone.first - zones.front().first,
                                            colorOf(zone.second.empty() ? row.style : zone.second));
                if (builder.addGradedRoad(object, gradings, color, themed ? &color : nullptr, row.geometry, zoneColors,
                                          cuts, colorOf))
                    break;
            }
            // A design road drawn as a ribbon reaches as far as its lanes.
            const MeshRibbonSides sides = !row.parentGuid.empty() && row.geometry.cntr_count() == 1
                                              ? meshRibbonSides(builder.roadSideWidths, db, ClassFeatureID(cls, row.id))
                                              : MeshRibbonSides();
            if (!row.parentGuid.empty() && !themed && row.geometry.cntr_count() == 1) {
                const auto zones = meshStyleZones(db, row.parentGuid);
                for (size_t z = 0; z < zones.size(); ++z) {
                    const double from = zones[z].first - zones.front().first;
                    const double to = z + 1 < zones.size() ? zones[z + 1].first - zones.front().first : HUGE_VAL;
                    // Each piece left between a bridge's or junction's cuts
                    // keeps the widths of its own stretch of the line.
                    for (const auto& [a, b] : meshUncut(from, to, cuts)) {
                        const GeometryBuffer stretch = meshLineStretch(row.geometry, a, b);
                        const MeshRibbonSides stretchSides = sides.shifted(a);
                        if (stretch.point_count() >= 2)
                            builder.addLine(object, stretch,
                                            colorOf(zones[z].second.empty() ? row.style : zones[z].second), row.width,
                                            nullptr, &stretchSides);
                    }
                }
                if (!zones.empty())
                    break;
            }
            if (!cuts.empty() && !sides.empty()) {
                for (const auto& [a, b] : meshUncut(0.0, HUGE_VAL, cuts)) {
                    const GeometryBuffer piece = meshLineStretch(row.geometry, a, b);
                    const MeshRibbonSides pieceSides = sides.shifted(a);
                    if (piece.point_count() >= 2)
                        builder.addLine(object, piece, color, row.width, nullptr, &pieceSides);
                }
            } else if (!cuts.empty()) {
                builder.addLine(object, meshCutOut(row.geometry, cuts), color, row.width);
            } else if (!sides.empty()) {
                builder.addLine(object, row.geometry, color, row.width, nullptr, &sides);
            } else if (transportation && builder.roadTransitions) {
                const MeshRibbonTaper taper =
                    meshRibbonTaper(*builder.roadTransitions, db, info, row.id, row.geometry, row.width);
                builder.addLine(object, row.geometry, color, row.width, &taper);
            } else
                builder.addLine(object, row.geometry, color, row.width);
            break;
        }
        case GeometryBuffer::GT_Polygon:
        case GeometryBuffer::GT_MultiPolygon:
        case GeometryBuffer::GT_CurvePolygon:
        case GeometryBuffer::GT_MultiCurvePolygon:
            if (!row.junction.empty())
                if (const std::optional<RoundaboutLayout> layout = RoundaboutLayout::FromRecord(row.junction))
                    if (builder.addRoundabout(object, *layout, JunctionSurface::FromRecord(row.junction), color, themed,
                                              !builder.anyGraded(row.junction)))
                        break;
            if (!row.junction.empty() && row.geometry.geom_type() == GeometryBuffer::GT_Polygon)
                if (const std::optional<JunctionSurface> surface = JunctionSurface::FromRecord(row.junction)) {
                    const bool onGround = !builder.anyGraded(row.junction);
                    if (builder.addJunction(object, row.geometry, *surface, color, onGround)) {
                        builder.addTurnArrows(object, row.junction, &*surface, onGround, keepRight);
                        break;
                    }
                }
            // A pad's grading faces, each picked as its own part, in its
            // material's colour where one was given it.
            if (info.type == ClassType_BuildingPad && g.operationRows)
                for (const auto& face : PadGradingMesh::Faces(*g.operationRows, ClassFeatureID(cls, row.id), row.grading)) {
                    const ObjectInfo part(cls, row.id, face.partID);
                    const auto faceColor = [&](const Color& plain) {
                        return themed ? color : face.material.empty() ? plain : colorOf(face.material);
                    };
                    const auto faceTexture = [&](const Color& plain) {
                        return themed || face.material.empty() ? nullptr : textureOf(face.material, faceColor(plain));
                    };
                    if (!face.cut.indices.empty())
                        builder.emit(builder.earthwork, part, face.cut.corners, face.cut.indices,
                                     faceColor(TileMeshGenerator::CutColor()),
                                     faceTexture(TileMeshGenerator::CutColor()));
                    if (!face.fill.indices.empty())
                        builder.emit(builder.earthwork, part, face.fill.corners, face.fill.indices,
                                     faceColor(TileMeshGenerator::FillColor()),
                                     faceTexture(TileMeshGenerator::FillColor()));
                }
            builder.addingWater = info.type == ClassType_Water;
            builder.addArea(object, row.geometry, color, row.top, TileMeshGenerator::UnderlayRank(info.type));
            builder.addingWater = false;
            if (!row.junction.empty())
                builder.addTurnArrows(object, row.junction, nullptr, true, keepRight);
            break;
        default:
            break;
        }
    }
}

} // namespace kvon
