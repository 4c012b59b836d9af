// Quantity take-off of a polygon over the model's terrain, read through the
// same ground the tile generator draws and on its own lattice: each lattice
// cell is two triangles with the terrain's heights at their nodes, clipped
// to the polygon in plan where the polygon's edge crosses them.
//
// Two references for the volumes. Where terrain operations (a road's sides,
// a pad) shaped the ground inside the polygon, the volumes are the earthwork:
// the surveyed ground against the designed one by the grid method (cut:
// surveyed above designed), on a lattice fine enough for a road's slopes.
// Elsewhere the terrain is measured against the least-squares plane through
// it at the polygon's corners (cut: terrain above the plane).

#include "CoreModelQuantities.h"

#include "CoreModel.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace kvon {
namespace api {

namespace {

// Lattice cells in the polygon's box at most; a larger polygon is sampled
// at every k-th node of the lattice.
constexpr double kQtoMaxCells = 16.0e6;
// The earthwork's lattice: the ground's cut into cells no wider than this,
// at most this many in the polygon's box. A road's edge is a sharp ridge of
// the cut or fill; the grid method misses about a slope change times the
// step squared over 8 a metre of it (under 0.3 % of a 1:2 slope at 0.1 m).
constexpr double kQtoEarthworkStep = 0.1;
constexpr double kQtoEarthworkMaxCells = 4.0e6;

struct QtoPoint {
    double x, y;
};
using QtoRing = std::vector<QtoPoint>;

// The part of `ring` where a*x + b*y + c >= 0 (convex clip of one edge).
void qtoClip(const QtoRing& ring, double a, double b, double c, QtoRing& out)
{
    out.clear();
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const QtoPoint& p = ring[i];
        const QtoPoint& q = ring[(i + 1) % n];
        const double fp = a * p.x + b * p.y + c, fq = a * q.x + b * q.y + c;
        if (fp >= 0.0)
            out.push_back(p);
        if ((fp >= 0.0) != (fq >= 0.0)) {
            const double t = fp / (fp - fq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
}

// Unsigned area and centroid of a ring (its signed sums, so the spurious
// edges a non-convex subject leaves after clipping cancel out).
double qtoAreaCentroid(const QtoRing& ring, QtoPoint& centroid)
{
    double a = 0.0, cx = 0.0, cy = 0.0;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const QtoPoint& p = ring[i];
        const QtoPoint& q = ring[(i + 1) % n];
        const double w = p.x * q.y - q.x * p.y;
        a += w;
        cx += (p.x + q.x) * w;
        cy += (p.y + q.y) * w;
    }
    if (a == 0.0) {
        centroid = {0.0, 0.0};
        return 0.0;
    }
    centroid = {cx / (3.0 * a), cy / (3.0 * a)};
    return std::abs(a) * 0.5;
}

struct QtoSums {
    double area3D = 0.0, cut = 0.0, fill = 0.0;
};

// Terrain minus reference plane over one lattice triangle: d0 + dx*x + dy*y;
// its slope factor turns plan area into surface area.
struct QtoTriangle {
    QtoPoint p[3];
    double d[3];
    double slope = 1.0;
    double d0 = 0.0, dx = 0.0, dy = 0.0;
};

void qtoAddPiece(const QtoTriangle& t, const QtoRing& piece, QtoSums& sums, QtoRing& scratch)
{
    QtoPoint c;
    const double area = qtoAreaCentroid(piece, c);
    if (area <= 0.0)
        return;
    sums.area3D += area * t.slope;
    const bool above = t.d[0] >= 0.0 && t.d[1] >= 0.0 && t.d[2] >= 0.0;
    const bool below = t.d[0] <= 0.0 && t.d[1] <= 0.0 && t.d[2] <= 0.0;
    if (above || below) {
        const double v = area * (t.d0 + t.dx * c.x + t.dy * c.y);
        (v >= 0.0 ? sums.cut : sums.fill) += std::abs(v);
        return;
    }
    qtoClip(piece, t.dx, t.dy, t.d0, scratch);
    double a = qtoAreaCentroid(scratch, c);
    sums.cut += std::max(0.0, a * (t.d0 + t.dx * c.x + t.dy * c.y));
    qtoClip(piece, -t.dx, -t.dy, -t.d0, scratch);
    a = qtoAreaCentroid(scratch, c);
    sums.fill += std::max(0.0, -a * (t.d0 + t.dx * c.x + t.dy * c.y));
}

// A lattice node: the terrain's height there (for the surface area) and how
// far the existing ground stands above the reference (for the volumes).
// False where there is no terrain.
using QtoNodeHeights = std::function<bool(double x, double y, double& h, double& e)>;

// The surface area and volumes over the polygon `ring` (relative to
// `origin`, counter-clockwise or not) on the lattice of `step` through
// `anchor`. False when the polygon reaches where there is no terrain.
bool qtoSweep(const QtoRing& ring, const Vec2d& origin, const Vec2d& anchor, double step,
              const QtoNodeHeights& nodeHeights, QtoSums& sums)
{
    double minX = ring[0].x, maxX = minX, minY = ring[0].y, maxY = minY;
    for (const QtoPoint& p : ring) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double ax = anchor.x - origin.x, ay = anchor.y - origin.y;
    const long i0 = long(std::floor((minX - ax) / step)), i1 = long(std::ceil((maxX - ax) / step));
    const long j0 = long(std::floor((minY - ay) / step)), j1 = long(std::ceil((maxY - ay) / step));
    const long nx = std::max(1L, i1 - i0), ny = std::max(1L, j1 - j0);
    auto nodeX = [&](long i) { return ax + double(i0 + i) * step; };
    auto nodeY = [&](long j) { return ay + double(j0 + j) * step; };

    // Two node rows, read on demand (NaN: not yet read, infinity: no
    // terrain there).
    struct Node {
        double h, e;
    };
    const double unread = std::numeric_limits<double>::quiet_NaN();
    const double none = std::numeric_limits<double>::infinity();
    std::vector<Node> lower(size_t(nx + 1), {unread, unread}), upper(size_t(nx + 1), {unread, unread});
    auto node = [&](std::vector<Node>& row, long j, long i) {
        Node& n = row[size_t(i)];
        if (std::isnan(n.h)) {
            double h = 0.0, e = 0.0;
            if (nodeHeights(nodeX(i) + origin.x, nodeY(j) + origin.y, h, e))
                n = {h, e};
            else
                n = {none, none};
        }
        return n;
    };

    std::vector<char> edgeCells(static_cast<size_t>(nx));
    std::vector<double> crossings;
    QtoRing piece, scratch, clipped;
    const size_t m = ring.size();
    for (long j = 0; j < ny; ++j) {
        const double yb = nodeY(j), yt = nodeY(j + 1), yc = 0.5 * (yb + yt);
        // Cells the polygon's edge passes through in this row.
        std::fill(edgeCells.begin(), edgeCells.end(), 0);
        crossings.clear();
        for (size_t e = 0; e < m; ++e) {
            const QtoPoint& p = ring[e];
            const QtoPoint& q = ring[(e + 1) % m];
            if ((p.y > yc) != (q.y > yc))
                crossings.push_back(p.x + (yc - p.y) / (q.y - p.y) * (q.x - p.x));
            const double lo = std::max(std::min(p.y, q.y), yb), hi = std::min(std::max(p.y, q.y), yt);
            if (lo > hi)
                continue;
            double xa = p.x, xb = q.x;
            if (p.y != q.y) {
                xa = p.x + (lo - p.y) / (q.y - p.y) * (q.x - p.x);
                xb = p.x + (hi - p.y) / (q.y - p.y) * (q.x - p.x);
            }
            const long a = std::max(0L, long(std::floor((std::min(xa, xb) - ax) / step)) - i0);
            const long b = std::min(nx - 1, long(std::floor((std::max(xa, xb) - ax) / step)) - i0);
            for (long i = a; i <= b; ++i)
                edgeCells[size_t(i)] = 1;
        }
        std::sort(crossings.begin(), crossings.end());

        size_t next = 0;
        bool inside = false;
        for (long i = 0; i < nx; ++i) {
            const double xl = nodeX(i), xr = nodeX(i + 1), xc = 0.5 * (xl + xr);
            while (next < crossings.size() && crossings[next] <= xc) {
                inside = !inside;
                ++next;
            }
            if (!edgeCells[size_t(i)] && !inside)
                continue;
            const Node n00 = node(lower, j, i), n10 = node(lower, j, i + 1);
            const Node n01 = node(upper, j + 1, i), n11 = node(upper, j + 1, i + 1);
            const QtoPoint p00{xl, yb}, p10{xr, yb}, p01{xl, yt}, p11{xr, yt};
            const QtoPoint tri[2][3] = {{p00, p10, p11}, {p00, p11, p01}};
            const Node tn[2][3] = {{n00, n10, n11}, {n00, n11, n01}};
            for (int k = 0; k < 2; ++k) {
                QtoTriangle t;
                for (int v = 0; v < 3; ++v)
                    t.p[v] = tri[k][v];
                // Planes over the triangle (right-angled, legs along the
                // axes through the corner shared by both): the terrain's,
                // and that of its height over the reference.
                const auto gradient = [&](double a, double b, double c, double& gx, double& gy) {
                    gx = k == 0 ? (b - a) / step : (b - c) / step;
                    gy = k == 0 ? (c - b) / step : (c - a) / step;
                };
                double zx = 0.0, zy = 0.0, ex = 0.0, ey = 0.0;
                gradient(tn[k][0].h, tn[k][1].h, tn[k][2].h, zx, zy);
                gradient(tn[k][0].e, tn[k][1].e, tn[k][2].e, ex, ey);
                t.slope = std::sqrt(1.0 + zx * zx + zy * zy);
                t.d0 = tn[k][0].e - ex * t.p[0].x - ey * t.p[0].y;
                t.dx = ex;
                t.dy = ey;
                for (int v = 0; v < 3; ++v)
                    t.d[v] = t.d0 + t.dx * t.p[v].x + t.dy * t.p[v].y;
                if (!edgeCells[size_t(i)]) {
                    if (!std::isfinite(t.slope) || !std::isfinite(t.d0))
                        return false;
                    piece.assign(t.p, t.p + 3);
                    qtoAddPiece(t, piece, sums, scratch);
                    continue;
                }
                // The polygon's part in the triangle: clipped by its three
                // edges (counter-clockwise, inside on the left).
                piece = ring;
                for (int v = 0; v < 3 && !piece.empty(); ++v) {
                    const QtoPoint& a = t.p[v];
                    const QtoPoint& b = t.p[(v + 1) % 3];
                    qtoClip(piece, -(b.y - a.y), b.x - a.x, (b.y - a.y) * a.x - (b.x - a.x) * a.y, clipped);
                    piece.swap(clipped);
                }
                QtoPoint c;
                if (piece.size() < 3 || qtoAreaCentroid(piece, c) <= 0.0)
                    continue;
                if (!std::isfinite(t.slope) || !std::isfinite(t.d0))
                    return false; // the polygon reaches where there is no terrain
                qtoAddPiece(t, piece, sums, scratch);
            }
        }
        lower.swap(upper);
        std::fill(upper.begin(), upper.end(), Node{unread, unread});
    }
    return true;
}

// Whether `has` holds at the ring's corners and along its edges, at most
// `spacing` apart: the polygon lies on the terrain. The lattice nodes round
// it then read the ground as drawn, which reaches a little further.
bool qtoOnTerrain(const QtoRing& ring, const Vec2d& origin, double spacing,
                  const std::function<bool(double x, double y)>& has)
{
    const size_t m = ring.size();
    for (size_t e = 0; e < m; ++e) {
        const QtoPoint& p = ring[e];
        const QtoPoint& q = ring[(e + 1) % m];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        const int pieces = int(std::min(1.0e5, std::ceil(length / spacing)));
        for (int k = 0; k < std::max(1, pieces); ++k) {
            const double t = pieces > 0 ? double(k) / pieces : 0.0;
            if (!has(origin.x + p.x + t * (q.x - p.x), origin.y + p.y + t * (q.y - p.y)))
                return false;
        }
    }
    return true;
}

// The lattice of `step` coarsened to at most `maxCells` cells over the ring's box.
double qtoBoundedStep(const QtoRing& ring, double step, double maxCells)
{
    double minX = ring[0].x, maxX = minX, minY = ring[0].y, maxY = minY;
    for (const QtoPoint& p : ring) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double cells = ((maxX - minX) / step + 2.0) * ((maxY - minY) / step + 2.0);
    return cells > maxCells ? step * std::ceil(std::sqrt(cells / maxCells)) : step;
}

// The earthwork of `operations` over `ring` (relative to `origin`): the
// surveyed ground against the ground they design, on a lattice through the
// ground's nodes fine enough for a road's slopes. False where the ring
// reaches where there is no terrain.
bool qtoEarthwork(const QtoRing& ring, const Vec2d& origin, const Vec2d& anchor, double step,
                  const TileMeshGenerator& ground, const TerrainOperationList& operations, QtoSums& sums)
{
    double fine = step / std::ceil(step / kQtoEarthworkStep);
    fine = qtoBoundedStep(ring, fine, kQtoEarthworkMaxCells);
    return qtoSweep(ring, origin, anchor, fine, [&](double x, double y, double& h, double& e) {
        // A cut-out leaves the height it found, as the ground is drawn.
        const double surveyed = ground.surveyedGroundElevation(x, y);
        bool has = true;
        h = surveyed;
        operations.apply(x, y, has, h);
        e = surveyed - h;
        return true;
    }, sums);
}

} // namespace

bool CoreModel::computeQTO(const GeometryBuffer& polygon, double& net, double& cut, double& fill,
                           double& area3D) const
{
    Database* db = Db();
    if (!db || polygon.cntr_count() < 1 || db->GetClassIDs(TileMeshGenerator::ElevationGridType).empty())
        return false;

    // The ring without repeated points and without its closing point.
    std::vector<Vec2d> corners;
    const size_t start = polygon.cntr_start(0), count = polygon.cntr_size(0);
    for (size_t i = start; i < start + count; ++i) {
        const Vec3d p = polygon.GetPoint(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        if (corners.empty() || corners.back().x != p.x || corners.back().y != p.y)
            corners.emplace_back(p.x, p.y);
    }
    if (corners.size() > 1 && corners.front().x == corners.back().x && corners.front().y == corners.back().y)
        corners.pop_back();
    if (corners.size() < 3)
        return false;

    const TileMeshGenerator ground(db);
    Vec2d anchor;
    double step = 0.0;
    if (!ground.groundLattice(anchor, step))
        return false;

    // Work relative to the first corner: model coordinates are large.
    const Vec2d origin = corners.front();
    QtoRing ring;
    BBox2d box;
    for (const Vec2d& c : corners) {
        ring.push_back({c.x - origin.x, c.y - origin.y});
        box.extend(c);
    }
    QtoPoint unused;
    if (qtoAreaCentroid(ring, unused) <= 0.0)
        return false;

    const auto answer = [&](const QtoSums& sums) {
        cut = sums.cut;
        fill = sums.fill;
        net = sums.cut - sums.fill;
        area3D = sums.area3D;
        return true;
    };

    // The earthwork of the operations that reach the polygon, on a lattice
    // through the ground's nodes.
    std::vector<StoredTerrainOperation> rows;
    if (!TerrainOperationTable::Read(*db, box, rows))
        return false;
    const TerrainOperationList operations(rows);
    // A grid of points is drawn half a spacing past its outer nodes (the
    // samples' nodes lie at their cells' centres, half a spacing in from the
    // model's edge): a point that close to the terrain lies on it.
    const double reach = step / 2.0;
    if (!qtoOnTerrain(ring, origin, reach, [&](double x, double y) {
            double z = 0.0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (ground.terrainElevation(x + dx * reach, y + dy * reach, z))
                        return true;
            return false;
        }))
        return false; // the polygon reaches where there is no terrain
    if (!operations.empty()) {
        QtoSums sums;
        if (!qtoEarthwork(ring, origin, anchor, step, ground, operations, sums))
            return false;
        if (sums.cut > 0.0 || sums.fill > 0.0)
            return answer(sums);
    }

    // The reference plane z = a + b*x + c*y, least squares through the
    // terrain at the corners (centred for a well-conditioned system).
    std::vector<double> cz;
    double mx = 0.0, my = 0.0, mz = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const double z = ground.groundElevation(corners[i].x, corners[i].y);
        cz.push_back(z);
        mx += ring[i].x;
        my += ring[i].y;
        mz += z;
    }
    const double n = double(corners.size());
    mx /= n;
    my /= n;
    mz /= n;
    double sxx = 0.0, sxy = 0.0, syy = 0.0, sxz = 0.0, syz = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const double u = ring[i].x - mx, v = ring[i].y - my, w = cz[i] - mz;
        sxx += u * u;
        sxy += u * v;
        syy += v * v;
        sxz += u * w;
        syz += v * w;
    }
    const double det = sxx * syy - sxy * sxy;
    if (!(std::abs(det) > 1e-12 * std::max(1.0, sxx * syy)))
        return false; // corners on one line: no plane
    const double pb = (sxz * syy - syz * sxy) / det;
    const double pc = (syz * sxx - sxz * sxy) / det;
    const double pa = mz - pb * mx - pc * my;

    QtoSums sums;
    const bool whole = qtoSweep(ring, origin, anchor, qtoBoundedStep(ring, step, kQtoMaxCells),
                                [&](double x, double y, double& h, double& e) {
                                    h = ground.groundElevation(x, y);
                                    e = h - (pa + pb * (x - origin.x) + pc * (y - origin.y));
                                    return true;
                                },
                                sums);
    return whole && answer(sums);
}

bool ComputeFeatureEarthwork(const CoreModel& model, const ClassFeatureID& owner, double& cut, double& fill)
{
    Database* db = model.Db();
    if (!db || !owner.isValid() || db->GetClassIDs(TileMeshGenerator::ElevationGridType).empty())
        return false;
    std::vector<StoredTerrainOperation> rows;
    if (!TerrainOperationTable::Read(*db, BBox2d(), rows))
        return false;
    // Only the feature's own operations, each over the surveyed ground: what
    // another feature graded beside or over it is not its earthwork.
    BBox2d box;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const StoredTerrainOperation& row) { return row.owner.classFeatureID() != owner; }),
               rows.end());
    for (const StoredTerrainOperation& row : rows)
        box.extend(row.box);
    const TerrainOperationList operations(rows);
    if (operations.empty() || box.isEmpty()) {
        cut = fill = 0.0;
        return true;
    }
    const TileMeshGenerator ground(db);
    Vec2d anchor;
    double step = 0.0;
    if (!ground.groundLattice(anchor, step))
        return false;
    // The box of the operations, a lattice cell wider all round so that the
    // sweep's clipped edge cells hold no earthwork.
    const double margin = step;
    const Vec2d origin(box.min.x - margin, box.min.y - margin);
    const double w = box.max.x - box.min.x + 2.0 * margin, h = box.max.y - box.min.y + 2.0 * margin;
    const QtoRing ring = {{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}};
    QtoSums sums;
    if (!qtoEarthwork(ring, origin, anchor, step, ground, operations, sums))
        return false;
    cut = sums.cut;
    fill = sums.fill;
    return true;
}

} // namespace api
} // namespace kvon
