/*
 * Keeps all points in one flat array, with two index arrays that mark where contours and
 * geometries begin, and builds, measures, clips and merges them. A contour or geometry ends where
 * the next one starts, or at the end of the array for the last. Building goes through startContour
 * and then append, which keeps the three arrays in step. The measures read contours through
 * cntr_start and cntr_size, which turn a bad index into an empty range, so their loops do nothing.
 */
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

GeometryBuffer::GeometryBuffer(int capacity, Dimensionality dim, bool ignoreZ)
    : m_dim(dim), m_ignoreZ(ignoreZ)
{
    // A negative capacity cast to size_t would ask for an enormous block, so it is ignored.
    if (capacity > 0)
        m_points.reserve(static_cast<size_t>(capacity));
}

GeometryBuffer::GeometryBuffer(const BBox<2, double>& box) : GeometryBuffer(5, Dim_XY, false)
{
    if (box.isEmpty())
        return;
    m_type = GT_Polygon;
    MoveTo(box.min.x, box.min.y);
    LineTo(box.max.x, box.min.y);
    LineTo(box.max.x, box.max.y);
    LineTo(box.min.x, box.max.y);
    Close();
}

void GeometryBuffer::Reset(Dimensionality dim, bool ignoreZ)
{
    m_type = GT_None;
    m_dim = dim;
    m_ignoreZ = ignoreZ;
    m_newGeometryPending = false;
    m_points.clear();
    m_cntrStart.clear();
    m_geomStart.clear();
}

// Must run before the contour's first point is appended, since it records the current array sizes
// as start indices. The first contour opens a geometry even without NewGeometry. Two points,
// NewGeometry and a third point give contour starts {0, 2} and geometry starts {0, 1}.
void GeometryBuffer::startContour()
{
    if (m_geomStart.empty() || m_newGeometryPending)
        m_geomStart.push_back(static_cast<int>(m_cntrStart.size()));
    m_newGeometryPending = false;
    m_cntrStart.push_back(m_points.size());
}

void GeometryBuffer::append(double x, double y, double z)
{
    m_points.push_back(Vec3d(x, y, Is3D() ? z : 0.0));
}

void GeometryBuffer::MoveTo(double x, double y, double z)
{
    startContour();
    append(x, y, z);
}

void GeometryBuffer::LineTo(double x, double y, double z)
{
    // After NewGeometry a LineTo must not extend the old contour, which belongs to the previous
    // geometry, so it starts one as MoveTo does.
    if (m_cntrStart.empty() || m_newGeometryPending)
        startContour();
    append(x, y, z);
}

void GeometryBuffer::AddPoint(bool newContour, double x, double y, double z)
{
    if (newContour)
        MoveTo(x, y, z);
    else
        LineTo(x, y, z);
}

void GeometryBuffer::Close()
{
    if (m_cntrStart.empty())
        return;
    // The last contour runs to the end of the point array, so its end is m_points.back(). Earlier
    // contours can no longer be closed here.
    const size_t first = m_cntrStart.back();
    // A single point is its own ring.
    if (m_points.size() - first < 2 || m_points.back() == m_points[first])
        return;
    const Vec3d start = m_points[first];
    m_points.push_back(start);
}

void GeometryBuffer::NewGeometry()
{
    // Only a flag is set, so repeated calls, or one with no contour after it, leave no empty
    // geometry behind.
    m_newGeometryPending = true;
}

void GeometryBuffer::SetPoint(size_t index, const Vec3d& p)
{
    // Only this one point changes. In a closed ring the first point and its repeat at the end are
    // separate entries and have to be set together to keep the ring closed.
    m_points.at(index) = Vec3d(p.x, p.y, Is3D() ? p.z : 0.0);
}

size_t GeometryBuffer::cntr_start(int contour) const
{
    if (contour < 0 || contour >= cntr_count())
        return m_points.size();
    return m_cntrStart[static_cast<size_t>(contour)];
}

size_t GeometryBuffer::cntr_size(int contour) const
{
    if (contour < 0 || contour >= cntr_count())
        return 0;
    const size_t next = contour + 1 < cntr_count() ? m_cntrStart[static_cast<size_t>(contour) + 1]
                                                   : m_points.size();
    return next - m_cntrStart[static_cast<size_t>(contour)];
}

int GeometryBuffer::geom_cntr_start(int geometry) const
{
    if (geometry < 0 || geometry >= geom_count())
        return cntr_count();
    return m_geomStart[static_cast<size_t>(geometry)];
}

int GeometryBuffer::geom_cntr_count(int geometry) const
{
    if (geometry < 0 || geometry >= geom_count())
        return 0;
    const int next = geometry + 1 < geom_count() ? m_geomStart[static_cast<size_t>(geometry) + 1]
                                                 : cntr_count();
    return next - m_geomStart[static_cast<size_t>(geometry)];
}

void GeometryBuffer::To3D(double elevation)
{
    // Only bit 0 is touched: Dim_XYM (2) becomes Dim_XYZM (3), and To2D turns 3 back into 2.
    m_dim = static_cast<Dimensionality>(m_dim | Dim_XYZ);
    for (Vec3d& p : m_points)
        p.z = elevation;
}

void GeometryBuffer::To2D()
{
    m_dim = static_cast<Dimensionality>(m_dim & ~Dim_XYZ);
    // The heights have to be cleared as well as the bit, because PolylineLength and GetBBox3d read
    // z without asking Is3D().
    for (Vec3d& p : m_points)
        p.z = 0.0;
}

BBox<2, double> GeometryBuffer::GetBBox2d() const
{
    BBox<2, double> box;
    for (const Vec3d& p : m_points)
        box.extend(Vec2d(p.x, p.y));
    return box;
}

BBox<3, double> GeometryBuffer::GetBBox3d() const
{
    BBox<3, double> box;
    for (const Vec3d& p : m_points)
        box.extend(p);
    return box;
}

double GeometryBuffer::PolylineLength(int contour) const
{
    const size_t first = cntr_start(contour), n = cntr_size(contour);
    double length = 0.0;
    // Only stored segments count: a ring that was not closed lacks its last side here, whereas the
    // area functions join the last point to the first.
    for (size_t i = 1; i < n; ++i)
        length += (m_points[first + i] - m_points[first + i - 1]).length();
    return length;
}

double GeometryBuffer::PolygonSignedArea(int contour) const
{
    const size_t first = cntr_start(contour), n = cntr_size(contour);
    if (n < 3)
        return 0.0;
    // Relative to the first point: database coordinates are large and the
    // shoelace terms would cancel away the digits that matter.
    const Vec3d o = m_points[first];
    double twice = 0.0;
    // The modulo adds the closing edge; in a ring that is already closed that edge has no length
    // and adds 0. A counter-clockwise square of side 10 sums to 0 + 100 + 100 + 0 = 200, an area
    // of 100.
    for (size_t i = 0; i < n; ++i) {
        const Vec3d& a = m_points[first + i];
        const Vec3d& b = m_points[first + (i + 1) % n];
        twice += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
    }
    return twice / 2.0;
}

double GeometryBuffer::PolygonArea(int contour) const
{
    return std::abs(PolygonSignedArea(contour));
}

bool GeometryBuffer::PointInPolygon(double x, double y, int contour) const
{
    const size_t first = cntr_start(contour), n = cntr_size(contour);
    if (n < 3)
        return false;
    bool inside = false;
    // Counts the edges crossed to the right of the point; an odd number means inside. Comparing
    // with > at both ends counts a vertex at height y for only one of two edges passing through
    // it, and it skips level edges, so the division by b.y - a.y never meets 0. The on-edge test
    // is exact, with no tolerance.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec3d& a = m_points[first + i];
        const Vec3d& b = m_points[first + j];
        // On the edge: collinear and within its extent.
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (cross == 0.0 && std::min(a.x, b.x) <= x && x <= std::max(a.x, b.x)
            && std::min(a.y, b.y) <= y && y <= std::max(a.y, b.y))
            return true;
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Vec2d GeometryBuffer::Centroid(int operation, double* z, bool /*unused*/) const
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Filled before the empty check so that `z` receives NaN too. This mean takes every stored
    // point, closing points included, whichever operation is chosen.
    if (z) {
        double sum = 0.0;
        for (const Vec3d& p : m_points)
            sum += p.z;
        *z = m_points.empty() ? nan : sum / static_cast<double>(m_points.size());
    }
    if (m_points.empty())
        return Vec2d(nan, nan);
    const Vec3d o = m_points.front(); // see PolygonSignedArea

    switch (operation) {
    case 0: {
        return GetBBox2d().center();
    }
    case 1: {
        // Each segment's midpoint counts by its length. For (0, 0), (10, 0), (10, 30) the lengths
        // are 10 and 30, so x is (10 * 5 + 30 * 10) / 40 = 8.75 and y is 30 * 15 / 40 = 11.25.
        // Gaps between contours add nothing.
        double sx = 0.0, sy = 0.0, total = 0.0;
        for (int c = 0; c < cntr_count(); ++c) {
            const size_t first = cntr_start(c), n = cntr_size(c);
            for (size_t i = 1; i < n; ++i) {
                const Vec3d& a = m_points[first + i - 1];
                const Vec3d& b = m_points[first + i];
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                sx += len * ((a.x + b.x) / 2.0 - o.x);
                sy += len * ((a.y + b.y) / 2.0 - o.y);
                total += len;
            }
        }
        if (!(total > 0.0))
            return Vec2d(nan, nan);
        return Vec2d(o.x + sx / total, o.y + sy / total);
    }
    case 2: {
        double sx = 0.0, sy = 0.0, total = 0.0;
        // Walks geometry by geometry because only a contour's place within its geometry tells an
        // outer ring from a hole. All rings are measured from the same origin `o`, so their sums
        // can be added together.
        for (int g = 0; g < geom_count(); ++g) {
            const int firstContour = geom_cntr_start(g);
            for (int c = firstContour; c < firstContour + geom_cntr_count(g); ++c) {
                const size_t first = cntr_start(c), n = cntr_size(c);
                if (n < 3)
                    continue;
                double ax = 0.0, ay = 0.0, twice = 0.0;
                for (size_t i = 0; i < n; ++i) {
                    const Vec3d& pa = m_points[first + i];
                    const Vec3d& pb = m_points[first + (i + 1) % n];
                    const double x0 = pa.x - o.x, y0 = pa.y - o.y;
                    const double x1 = pb.x - o.x, y1 = pb.y - o.y;
                    const double k = x0 * y1 - x1 * y0;
                    twice += k;
                    ax += (x0 + x1) * k;
                    ay += (y0 + y1) * k;
                }
                // Without a net area the ring has no direction from which to take a sign.
                if (twice == 0.0)
                    continue;
                // Outer rings add and holes subtract, whatever way each
                // ring was drawn.
                const double sign = (twice > 0.0 ? 1.0 : -1.0) * (c == firstContour ? 1.0 : -1.0);
                // With a clockwise outer ring of twice = -200 and a counter-clockwise hole of
                // twice = 8, both signs are -1 and the total is 200 - 8 = 192.
                sx += sign * ax;
                sy += sign * ay;
                total += sign * twice;
            }
        }
        if (total == 0.0)
            return Vec2d(nan, nan);
        // Each ring's centroid sum is divided by 3 * (twice its area).
        return Vec2d(o.x + sx / (3.0 * total), o.y + sy / (3.0 * total));
    }
    case 3: {
        double sx = 0.0, sy = 0.0;
        size_t count = 0;
        for (int c = 0; c < cntr_count(); ++c) {
            const size_t first = cntr_start(c);
            size_t n = cntr_size(c);
            if (n > 1 && m_points[first + n - 1] == m_points[first])
                --n; // the closing point repeats the first
            for (size_t i = 0; i < n; ++i) {
                sx += m_points[first + i].x - o.x;
                sy += m_points[first + i].y - o.y;
            }
            count += n;
        }
        // The count is at least 1 here: the buffer has points, and dropping a closing point leaves
        // its contour one or more.
        return Vec2d(o.x + sx / static_cast<double>(count), o.y + sy / static_cast<double>(count));
    }
    default:
        return Vec2d(nan, nan);
    }
}

bool GeometryBuffer::ClipPolyline(const BBox<2, double>& box, GeometryBuffer& out) const
{
    // `out` has to be another buffer than this one, since the reset empties it before any point is
    // read.
    out.Reset(m_dim, m_ignoreZ);
    if (box.isEmpty())
        return false;

    for (int c = 0; c < cntr_count(); ++c) {
        const size_t first = cntr_start(c), n = cntr_size(c);
        if (n == 1) {
            const Vec3d& p = m_points[first];
            if (box.contains(Vec2d(p.x, p.y))) {
                out.NewGeometry();
                out.MoveTo(p);
            }
            continue;
        }
        // While this is true the next segment may continue the piece in `out`; it starts false for
        // each contour so that pieces of different contours are never joined.
        bool open = false; // whether the last clipped piece reached its segment's end
        for (size_t i = 1; i < n; ++i) {
            const Vec3d& a = m_points[first + i - 1];
            const Vec3d& b = m_points[first + i];
            // Liang-Barsky in plan: keep t in [t0, t1] of a + t (b - a).
            double t0 = 0.0, t1 = 1.0;
            const double d[2] = {b.x - a.x, b.y - a.y};
            const double lo[2] = {a.x - box.min.x, a.y - box.min.y};
            const double hi[2] = {box.max.x - a.x, box.max.y - a.y};
            bool visible = true;
            for (int axis = 0; axis < 2 && visible; ++axis) {
                // A negative p means the segment enters across that side and raises t0; a positive
                // one means it leaves and lowers t1. With p at 0 it runs parallel and is dropped
                // if it lies outside. From (-5, 5) to (15, 5) in a box of 0..10, x gives t0 = 5 /
                // 20 = 0.25 and t1 = 15 / 20 = 0.75, so the piece runs from x = 0 to x = 10.
                const double p[2] = {-d[axis], d[axis]};
                const double q[2] = {lo[axis], hi[axis]};
                for (int k = 0; k < 2; ++k) {
                    if (p[k] == 0.0) {
                        if (q[k] < 0.0)
                            visible = false;
                    } else {
                        const double t = q[k] / p[k];
                        if (p[k] < 0.0)
                            t0 = std::max(t0, t);
                        else
                            t1 = std::min(t1, t);
                    }
                }
                // Equal values stay visible, so a segment that merely touches the box yields a
                // piece without length.
                if (t0 > t1)
                    visible = false;
            }
            if (!visible) {
                open = false;
                continue;
            }
            // Ends that were not cut are copied rather than computed, so vertices inside the box
            // keep their exact coordinates. Cut ends get their z from the same t.
            const Vec3d from = t0 == 0.0 ? a : a + (b - a) * t0;
            const Vec3d to = t1 == 1.0 ? b : a + (b - a) * t1;
            // A line that leaves the box and comes back becomes two geometries, because the
            // returning segment either has t0 above 0 or follows one that was cut.
            if (!open || t0 > 0.0) {
                out.NewGeometry();
                out.MoveTo(from);
            }
            out.LineTo(to);
            open = t1 == 1.0;
        }
    }
    if (out.point_count() == 0)
        return false;
    out.SetGeometryType(out.geom_count() > 1 ? GT_MultiLineString : GT_LineString);
    return true;
}

GeometryBuffer& GeometryBuffer::operator+=(const GeometryBuffer& other)
{
    // Appending a buffer to itself needs the copy: the loop below rereads other.geom_count(),
    // which would grow with every part added and never be reached.
    if (this == &other) {
        const GeometryBuffer copy(other);
        return *this += copy;
    }
    // A type that is already set stays, whatever is appended; the caller has to set a multi type
    // if one is wanted.
    if (m_type == GT_None)
        m_type = other.m_type;
    m_points.reserve(m_points.size() + other.m_points.size());
    for (int g = 0; g < other.geom_count(); ++g) {
        // Keeps each part separate from what is already here. The first startContour uses up the
        // flag, so the part's later contours, such as holes, stay in the same geometry.
        NewGeometry();
        const int firstContour = other.geom_cntr_start(g);
        for (int c = firstContour; c < firstContour + other.geom_cntr_count(g); ++c) {
            const size_t first = other.cntr_start(c), n = other.cntr_size(c);
            startContour();
            for (size_t i = 0; i < n; ++i) {
                const Vec3d& p = other.m_points[first + i];
                append(p.x, p.y, p.z);
            }
        }
    }
    return *this;
}

bool operator==(const GeometryBuffer& a, const GeometryBuffer& b)
{
    // A pending NewGeometry is not compared, so two buffers can be equal and still group the next
    // contour differently.
    return a.m_type == b.m_type && a.m_dim == b.m_dim && a.m_ignoreZ == b.m_ignoreZ
        && a.m_points == b.m_points && a.m_cntrStart == b.m_cntrStart
        && a.m_geomStart == b.m_geomStart;
}

} // namespace kvon
