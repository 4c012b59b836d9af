// The store's binary geometry: GeoPackage geometry (the "GP" header with its
// envelope, then ISO WKB). The reader trusts no byte: every length is checked
// against what is left, every count is bounded by the bytes that could hold
// it, and nesting is bounded, so a hostile blob costs at most its own size.

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace kvon {

namespace {

enum DazWkbBase : uint32_t {
    DazWkb_Point = 1,
    DazWkb_LineString = 2,
    DazWkb_Polygon = 3,
    DazWkb_MultiPoint = 4,
    DazWkb_MultiLineString = 5,
    DazWkb_MultiPolygon = 6,
    DazWkb_Collection = 7,
};

constexpr int kDazMaxDepth = 32;
constexpr uint8_t kDazFlagLittleEndian = 0x01;
constexpr uint8_t kDazFlagEmpty = 0x10;
constexpr uint8_t kDazFlagExtended = 0x20;
constexpr size_t kDazEnvelopeBytes[5] = {0, 32, 48, 48, 64};

// ---- Writing (always little-endian) ----

class DazWriter {
public:
    DazWriter(std::vector<uint8_t>& out, bool z, bool m) : m_out(out), m_z(z), m_m(m) {}

    void u8(uint8_t v) { m_out.push_back(v); }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void f64(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            m_out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void wkbHeader(uint32_t base)
    {
        u8(1);
        u32(base + (m_z ? 1000u : 0u) + (m_m ? 2000u : 0u));
    }
    void coords(const Vec3d& p)
    {
        f64(p.x);
        f64(p.y);
        if (m_z)
            f64(p.z);
        if (m_m)
            f64(0.0);
    }
    void point(const Vec3d& p)
    {
        wkbHeader(DazWkb_Point);
        coords(p);
    }
    void emptyPoint()
    {
        // GeoPackage's POINT EMPTY: every ordinate NaN.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        wkbHeader(DazWkb_Point);
        f64(nan);
        f64(nan);
        if (m_z)
            f64(nan);
        if (m_m)
            f64(nan);
    }

private:
    std::vector<uint8_t>& m_out;
    bool m_z, m_m;
};

// ---- Reading ----

class DazReader {
public:
    DazReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t pos() const { return m_pos; }
    size_t left() const { return m_size - m_pos; }
    const std::string& error() const { return m_error; }

    bool fail(const std::string& text)
    {
        if (m_error.empty())
            m_error = text + " (at byte " + std::to_string(m_pos) + " of " + std::to_string(m_size) + ")";
        return false;
    }
    bool need(size_t n)
    {
        return n <= left() || fail("the geometry blob is truncated");
    }
    bool u8(uint8_t& v)
    {
        if (!need(1))
            return false;
        v = m_data[m_pos++];
        return true;
    }
    bool u32(uint32_t& v, bool little)
    {
        if (!need(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t b = m_data[m_pos + static_cast<size_t>(little ? i : 3 - i)];
            v |= b << (8 * i);
        }
        m_pos += 4;
        return true;
    }
    bool f64(double& v, bool little)
    {
        if (!need(8))
            return false;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            const uint64_t b = m_data[m_pos + static_cast<size_t>(little ? i : 7 - i)];
            bits |= b << (8 * i);
        }
        std::memcpy(&v, &bits, sizeof v);
        m_pos += 8;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    std::string m_error;
};

struct DazHeader {
    bool empty = false;
    int envelope = 0; // 0 none, 1 XY, 2 XYZ, 3 XYM, 4 XYZM
    bool little = true;
    int32_t srsId = 0;
    double env[8] = {};
};

bool dazReadHeader(DazReader& r, DazHeader& h)
{
    uint8_t magic0 = 0, magic1 = 0, version = 0, flags = 0;
    if (r.left() < 8)
        return r.fail("the geometry blob is too short for its header");
    r.u8(magic0);
    r.u8(magic1);
    if (magic0 != 'G' || magic1 != 'P')
        return r.fail("the blob is not a GeoPackage geometry (no GP header)");
    r.u8(version);
    if (version != 0)
        return r.fail("unsupported GeoPackage geometry version " + std::to_string(version));
    r.u8(flags);
    if (flags & kDazFlagExtended)
        return r.fail("extended GeoPackage geometry is not supported");
    h.little = (flags & kDazFlagLittleEndian) != 0;
    h.empty = (flags & kDazFlagEmpty) != 0;
    h.envelope = (flags >> 1) & 0x7;
    if (h.envelope > 4)
        return r.fail("invalid envelope indicator " + std::to_string(h.envelope));
    uint32_t srs = 0;
    r.u32(srs, h.little);
    h.srsId = static_cast<int32_t>(srs);
    const size_t values = kDazEnvelopeBytes[h.envelope] / 8;
    for (size_t i = 0; i < values; ++i)
        if (!r.f64(h.env[i], h.little))
            return false;
    return true;
}

struct DazDims {
    bool z = false;
    bool m = false;
    bool operator==(const DazDims& o) const { return z == o.z && m == o.m; }
    size_t pointBytes() const { return 16 + (z ? 8 : 0) + (m ? 8 : 0); }
};

class DazGeometryReader {
public:
    DazGeometryReader(DazReader& r, GeometryBuffer& g) : m_r(r), m_g(g) {}

    // `sharedPart`: the contours join the part that is being built (a member
    // of a collection); otherwise each top-level part starts its own.
    bool read(int depth, bool sharedPart, uint32_t requiredBase, uint32_t* baseOut)
    {
        if (depth > kDazMaxDepth)
            return m_r.fail("the geometry is nested too deeply");
        uint8_t order = 0;
        uint32_t type = 0;
        if (!m_r.u8(order))
            return false;
        if (order > 1)
            return m_r.fail("invalid WKB byte order " + std::to_string(order));
        const bool little = order == 1;
        if (!m_r.u32(type, little))
            return false;

        DazDims dims;
        // The extended (high-bit) flags of older writers, besides ISO codes.
        if (type & 0x20000000u)
            return m_r.fail("WKB with an embedded SRID is not supported");
        const bool flagZ = (type & 0x80000000u) != 0, flagM = (type & 0x40000000u) != 0;
        type &= 0x0fffffffu;
        const uint32_t base = type % 1000, iso = type / 1000;
        if (iso > 3 || ((flagZ || flagM) && iso != 0))
            return m_r.fail("invalid WKB geometry type " + std::to_string(type));
        dims.z = flagZ || iso == 1 || iso == 3;
        dims.m = flagM || iso == 2 || iso == 3;
        if (base < DazWkb_Point || base > DazWkb_Collection)
            return m_r.fail("unsupported WKB geometry type " + std::to_string(base));
        if (requiredBase != 0 && base != requiredBase)
            return m_r.fail("a multi-geometry holds a member of WKB type " + std::to_string(base));
        if (!m_hasDims) {
            m_dims = dims;
            m_hasDims = true;
        } else if (!(dims == m_dims)) {
            return m_r.fail("the parts of the geometry have different dimensions");
        }
        if (baseOut)
            *baseOut = base;

        switch (base) {
        case DazWkb_Point: {
            Vec3d p;
            bool empty = false;
            if (!readCoords(little, p, &empty))
                return false;
            if (!empty) {
                if (!sharedPart)
                    m_g.NewGeometry();
                m_g.MoveTo(p);
            }
            return true;
        }
        case DazWkb_LineString: {
            uint32_t count = 0;
            if (!readCount(little, m_dims.pointBytes(), count))
                return false;
            if (count > 0 && !sharedPart)
                m_g.NewGeometry();
            return readContour(little, count);
        }
        case DazWkb_Polygon: {
            uint32_t rings = 0;
            if (!readCount(little, 4, rings))
                return false;
            if (rings > 0 && !sharedPart)
                m_g.NewGeometry();
            for (uint32_t i = 0; i < rings; ++i) {
                uint32_t count = 0;
                if (!readCount(little, m_dims.pointBytes(), count))
                    return false;
                if (count == 0)
                    return m_r.fail("a polygon ring has no points");
                if (!readContour(little, count))
                    return false;
            }
            return true;
        }
        case DazWkb_MultiPoint:
        case DazWkb_MultiLineString:
        case DazWkb_MultiPolygon: {
            uint32_t count = 0;
            if (!readCount(little, 5, count))
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (!read(depth + 1, sharedPart, base - 3, nullptr))
                    return false;
            return true;
        }
        default: { // collection: each member a part of its own
            uint32_t count = 0;
            if (!readCount(little, 5, count))
                return false;
            for (uint32_t i = 0; i < count; ++i) {
                m_g.NewGeometry();
                if (!read(depth + 1, true, 0, nullptr))
                    return false;
            }
            return true;
        }
        }
    }

    const DazDims& dims() const { return m_dims; }

private:
    // A count no larger than the bytes left could hold.
    bool readCount(bool little, size_t bytesEach, uint32_t& count)
    {
        if (!m_r.u32(count, little))
            return false;
        if (count > m_r.left() / bytesEach)
            return m_r.fail("a count of " + std::to_string(count) + " exceeds the blob");
        return true;
    }

    bool readCoords(bool little, Vec3d& p, bool* emptyPoint)
    {
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        const int n = 2 + (m_dims.z ? 1 : 0) + (m_dims.m ? 1 : 0);
        for (int i = 0; i < n; ++i)
            if (!m_r.f64(v[i], little))
                return false;
        if (emptyPoint && std::isnan(v[0]) && std::isnan(v[1])) {
            *emptyPoint = true;
            return true;
        }
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(v[i]))
                return m_r.fail("a coordinate is not a finite number");
        p = Vec3d(v[0], v[1], m_dims.z ? v[2] : 0.0);
        return true;
    }

    bool readContour(bool little, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i) {
            Vec3d p;
            if (!readCoords(little, p, nullptr))
                return false;
            if (i == 0)
                m_g.MoveTo(p);
            else
                m_g.LineTo(p);
        }
        return true;
    }

    DazReader& m_r;
    GeometryBuffer& m_g;
    DazDims m_dims;
    bool m_hasDims = false;
};

GeometryBuffer::GeometryType dazTypeOfBase(uint32_t base)
{
    switch (base) {
    case DazWkb_Point: return GeometryBuffer::GT_Point;
    case DazWkb_LineString: return GeometryBuffer::GT_LineString;
    case DazWkb_Polygon: return GeometryBuffer::GT_Polygon;
    case DazWkb_MultiPoint: return GeometryBuffer::GT_MultiPoint;
    case DazWkb_MultiLineString: return GeometryBuffer::GT_MultiLineString;
    case DazWkb_MultiPolygon: return GeometryBuffer::GT_MultiPolygon;
    default: return GeometryBuffer::GT_MultiGeometry;
    }
}

} // namespace

bool GeometryBuffer::LoadFromDaz(const void* blob, size_t length, std::string* error)
{
    Reset(m_dim, m_ignoreZ);
    auto fail = [&](const std::string& text) {
        Reset(m_dim, m_ignoreZ);
        if (error)
            *error = text;
        return false;
    };
    if (!blob || length == 0)
        return fail("the geometry blob is empty");

    DazReader r(static_cast<const uint8_t*>(blob), length);
    DazHeader header;
    if (!dazReadHeader(r, header))
        return fail(r.error());
    // Parsed into a scratch buffer of the same flags, so the points keep z
    // whatever this buffer's dimensionality was.
    GeometryBuffer parsed(0, Dim_XYZ, m_ignoreZ);
    DazGeometryReader reader(r, parsed);
    uint32_t base = 0;
    if (!reader.read(0, false, 0, &base))
        return fail(r.error());
    if (r.left() != 0) {
        r.fail("bytes follow the geometry");
        return fail(r.error());
    }
    const int dim = (reader.dims().z ? Dim_XYZ : 0) | (reader.dims().m ? Dim_XYM : 0);
    parsed.m_dim = static_cast<Dimensionality>(dim);
    parsed.m_type = dazTypeOfBase(base);
    parsed.m_newGeometryPending = false;
    *this = std::move(parsed);
    if (error)
        error->clear();
    return true;
}

std::vector<uint8_t> GeometryBuffer::SaveToDaz(int32_t srsId) const
{
    std::vector<uint8_t> out;
    if (m_type == GT_None && m_points.empty())
        return out;
    const bool z = Is3D();
    const bool m = (m_dim & Dim_XYM) != 0;
    const bool empty = m_points.empty();
    out.reserve(8 + 48 + 16 + m_points.size() * (16 + (z ? 8 : 0) + (m ? 8 : 0)));
    DazWriter w(out, z, m);

    w.u8('G');
    w.u8('P');
    w.u8(0);
    // A point's envelope would only repeat it (GeoPackage leaves it out):
    // 48 bytes of 85 for a 3-D point.
    const bool envelope = !empty && !(m_type == GT_Point && m_points.size() == 1);
    w.u8(static_cast<uint8_t>(kDazFlagLittleEndian
                              | (empty ? kDazFlagEmpty : !envelope ? 0 : (z ? 2 << 1 : 1 << 1))));
    w.u32(static_cast<uint32_t>(srsId));
    if (envelope) {
        const BBox<3, double> box = GetBBox3d();
        w.f64(box.min.x);
        w.f64(box.max.x);
        w.f64(box.min.y);
        w.f64(box.max.y);
        if (z) {
            w.f64(box.min.z);
            w.f64(box.max.z);
        }
    }

    auto contour = [&](int c) {
        const size_t first = cntr_start(c), n = cntr_size(c);
        w.u32(static_cast<uint32_t>(n));
        for (size_t i = 0; i < n; ++i)
            w.coords(m_points[first + i]);
    };
    auto lineString = [&](int c) {
        w.wkbHeader(DazWkb_LineString);
        contour(c);
    };
    auto polygon = [&](int g) {
        w.wkbHeader(DazWkb_Polygon);
        const int first = geom_cntr_start(g), n = geom_cntr_count(g);
        w.u32(static_cast<uint32_t>(n));
        for (int c = first; c < first + n; ++c)
            contour(c);
    };
    auto multiPoint = [&](int firstContour, int contours) {
        size_t count = 0;
        for (int c = firstContour; c < firstContour + contours; ++c)
            count += cntr_size(c);
        w.wkbHeader(DazWkb_MultiPoint);
        w.u32(static_cast<uint32_t>(count));
        for (int c = firstContour; c < firstContour + contours; ++c)
            for (size_t i = 0; i < cntr_size(c); ++i)
                w.point(m_points[cntr_start(c) + i]);
    };
    auto multiLineString = [&](int firstContour, int contours) {
        w.wkbHeader(DazWkb_MultiLineString);
        w.u32(static_cast<uint32_t>(contours));
        for (int c = firstContour; c < firstContour + contours; ++c)
            lineString(c);
    };
    auto multiPolygon = [&]() {
        w.wkbHeader(DazWkb_MultiPolygon);
        w.u32(static_cast<uint32_t>(geom_count()));
        for (int g = 0; g < geom_count(); ++g)
            polygon(g);
    };
    // A part of a collection, by its shape: what reads back as the same part.
    auto part = [&](int g) {
        const int first = geom_cntr_start(g), n = geom_cntr_count(g);
        bool allSingle = true, allClosed = true;
        for (int c = first; c < first + n; ++c) {
            const size_t size = cntr_size(c), start = cntr_start(c);
            allSingle = allSingle && size == 1;
            allClosed = allClosed && size >= 4 && m_points[start] == m_points[start + size - 1];
        }
        if (allSingle)
            n == 1 ? w.point(m_points[cntr_start(first)]) : multiPoint(first, n);
        else if (allClosed)
            polygon(g);
        else if (n == 1)
            lineString(first);
        else
            multiLineString(first, n);
    };

    switch (m_type) {
    case GT_Point:
        if (m_points.empty())
            w.emptyPoint();
        else if (m_points.size() == 1)
            w.point(m_points.front());
        else
            multiPoint(0, cntr_count());
        break;
    case GT_MultiPoint:
        multiPoint(0, cntr_count());
        break;
    case GT_LineString:
    case GT_CurveString:
        if (cntr_count() <= 1) {
            w.wkbHeader(DazWkb_LineString);
            if (cntr_count() == 1)
                contour(0);
            else
                w.u32(0);
        } else {
            multiLineString(0, cntr_count());
        }
        break;
    case GT_MultiLineString:
    case GT_MultiCurveString:
        multiLineString(0, cntr_count());
        break;
    case GT_Polygon:
    case GT_CurvePolygon:
        if (geom_count() == 0) {
            w.wkbHeader(DazWkb_Polygon);
            w.u32(0);
        } else if (geom_count() == 1) {
            polygon(0);
        } else {
            multiPolygon();
        }
        break;
    case GT_MultiPolygon:
    case GT_MultiCurvePolygon:
        multiPolygon();
        break;
    default: // collections, and types this buffer does not know
        w.wkbHeader(DazWkb_Collection);
        w.u32(static_cast<uint32_t>(geom_count()));
        for (int g = 0; g < geom_count(); ++g)
            part(g);
        break;
    }
    return out;
}

bool GeometryBuffer::ReadDazBBox2d(const void* blob, size_t length, BBox<2, double>& box)
{
    box = BBox<2, double>();
    if (!blob || length == 0)
        return false;
    DazReader r(static_cast<const uint8_t*>(blob), length);
    DazHeader header;
    if (!dazReadHeader(r, header))
        return false;
    if (header.envelope > 0 && !header.empty) {
        // minx, maxx, miny, maxy; NaN ordinates mean an empty geometry.
        const double* e = header.env;
        if (std::isnan(e[0]) && std::isnan(e[1]) && std::isnan(e[2]) && std::isnan(e[3]))
            return true;
        box = BBox<2, double>(Vec2d(e[0], e[2]), Vec2d(e[1], e[3]));
        return true;
    }
    // A lone point without envelope, read in place: the spatial index's
    // triggers ask for its box five times a row.
    {
        DazReader p = r;
        uint8_t order = 0;
        uint32_t type = 0;
        if (p.u8(order) && order <= 1 && p.u32(type, order == 1)) {
            const uint32_t iso = type / 1000;
            const size_t ordinates = type % 1000 == DazWkb_Point && iso <= 3 ? 2 + (iso == 1 || iso == 2) + 2 * (iso == 3) : 0;
            double v[4] = {};
            bool finite = ordinates > 0 && p.left() == ordinates * 8;
            for (size_t i = 0; finite && i < ordinates; ++i)
                finite = p.f64(v[i], order == 1) && std::isfinite(v[i]);
            if (finite) {
                box = BBox<2, double>(Vec2d(v[0], v[1]), Vec2d(v[0], v[1]));
                return true;
            }
        }
    }
    GeometryBuffer g(0, Dim_XYZ, false);
    if (!g.LoadFromDaz(blob, length))
        return false;
    box = g.GetBBox2d();
    return true;
}

} // namespace kvon
