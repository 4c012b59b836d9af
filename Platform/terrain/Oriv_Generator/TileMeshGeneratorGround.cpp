// TileMeshGenerator's ground: the elevation grid, rasters and terrain operations read from the model,
// and a tile's ground mesh.

#include "TileMeshGeneratorImpl.h"

#include "GradedRoadCover.h"
#include "TerrainRaster.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <optional>

namespace kvon {

namespace {


// Grid coordinates closer than this are one.
double meshGridKey(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}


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

} // namespace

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
    const int64_t cellsX = x1 - x0, cellsY = y1 - y0;
    const auto cellBox = [&](int64_t i, int64_t j) {
        const Vec2d low = g.anchor + Vec2d(double(x0 + i) * step, double(y0 + j) * step);
        return BBox2d(low, low + Vec2d(step, step));
    };
    // A cut-out takes the ground away inside its footprint alone: a cell it
    // reaches is drawn without that part, alone (whole, a coarse cell round
    // a tunnel's portal left a hole many times the portal's size).
    std::vector<std::vector<const GeometryBuffer*>> holes(keep.size());
    bool anyCut = false;
    if (!ops.empty())
        for (int64_t j = 0; j < cellsY; ++j)
            for (int64_t i = 0; i < cellsX; ++i)
                if (keep[size_t(j * cellsX + i)]) {
                    holes[size_t(j * cellsX + i)] = ops.cutOutFootprints(cellBox(i, j));
                    anyCut = anyCut || !holes[size_t(j * cellsX + i)].empty();
                }

    // A graded road draws its own surface and slopes: the cells it reaches
    // leave that area to it, cut along its outline, and are drawn alone.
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
        const size_t c = size_t(j * cellsX + i);
        return keep[c] && !graded[c] && holes[c].empty();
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
    if (cover || anyCut) {
        std::vector<Vec3d> pieces;
        for (int64_t j = 0; j < cellsY; ++j)
            for (int64_t i = 0; i < cellsX; ++i) {
                const size_t cell = size_t(j * cellsX + i);
                if (!graded[cell] && holes[cell].empty())
                    continue;
                const BBox2d box = cellBox(i, j);
                if (!(graded[cell] ? cover->uncovered(box, pieces, holes[cell])
                                   : GradedRoadCover::Outside(box, holes[cell], pieces))) {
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
                        const double f = graded[cell] && toCentre > 0.0 ? std::min(0.5, 1e-3 / toCentre) : 0.0;
                        indices.push_back(uint32_t(corners.size()));
                        corners.push_back(Vec3d(p.x, p.y,
                                                g.elevation(p.x + (centre.x - p.x) * f, p.y + (centre.y - p.y) * f,
                                                            ops, has)));
                    }
                }
            }
        // Under the road, once: in the cell holding each triangle's centre.
        pieces.clear();
        if (cover)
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

} // namespace kvon
