// The GEOS side of GeometryBuffer's plan operations (GeometryBufferPlan.cpp
// decides what needs no GEOS). Geometry crosses over as ISO
// WKB, the same bytes the store writes, so there is one conversion to trust.

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/GeometryBoxClip.h>
#include <Oriv_Platform/Math/GeosOperations.h>

#include <Oriv_Platform/Log.h>

#include <QString>

#include "GeosContext.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

namespace {

void geosOnError(const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    KVON_LOG(Log::Debug, "GEOS: " << text);
}

} // namespace

GEOSContextHandle_t GeosContext()
{
    struct Context {
        GEOSContextHandle_t h = GEOS_init_r();
        Context()
        {
            GEOSContext_setErrorHandler_r(h, geosOnError);
            GEOSContext_setNoticeHandler_r(h, nullptr);
        }
        ~Context() { GEOS_finish_r(h); }
    };
    thread_local Context context;
    return context.h;
}

namespace {

// The geometry without measures and with its polygon rings closed, as GEOS
// takes it.
GeosPtr geosFrom(const GeometryBuffer& in)
{
    if (in.point_count() == 0)
        return nullptr;
    const bool polygons = in.geom_type() == GeometryBuffer::GT_Polygon
                          || in.geom_type() == GeometryBuffer::GT_MultiPolygon
                          || in.geom_type() == GeometryBuffer::GT_CurvePolygon
                          || in.geom_type() == GeometryBuffer::GT_MultiCurvePolygon;
    GeometryBuffer copy(static_cast<int>(in.point_count()) + in.cntr_count(),
                        in.Is3D() ? GeometryBuffer::Dim_XYZ : GeometryBuffer::Dim_XY, false);
    copy.SetGeometryType(in.geom_type() == GeometryBuffer::GT_None ? GeometryBuffer::GT_MultiGeometry
                                                                   : in.geom_type());
    for (int g = 0; g < in.geom_count(); ++g) {
        copy.NewGeometry();
        const int first = in.geom_cntr_start(g);
        for (int c = first; c < first + in.geom_cntr_count(g); ++c) {
            const size_t start = in.cntr_start(c), n = in.cntr_size(c);
            for (size_t i = 0; i < n; ++i)
                copy.AddPoint(i == 0, in.GetPoint(start + i));
            if (polygons)
                copy.Close();
        }
    }
    const std::vector<uint8_t> blob = copy.SaveToDaz();
    // Past the header: 8 bytes and the envelope (none for a point, XY 32, XYZ 48).
    static const size_t envelopeBytes[8] = {0, 32, 48, 48, 64, 0, 0, 0};
    const size_t skip = blob.size() > 3 ? 8 + envelopeBytes[(blob[3] >> 1) & 0x7] : 0;
    if (blob.size() <= skip)
        return nullptr;
    GEOSContextHandle_t h = GeosContext();
    GEOSWKBReader* reader = GEOSWKBReader_create_r(h);
    GEOSGeometry* g = GEOSWKBReader_read_r(h, reader, blob.data() + skip, blob.size() - skip);
    GEOSWKBReader_destroy_r(h, reader);
    return GeosPtr(g);
}

// Reads the GEOS geometry into a scratch buffer (2-D or 3-D as asked).
bool geosTo(const GEOSGeometry* g, bool z, GeometryBuffer& out)
{
    GEOSContextHandle_t h = GeosContext();
    GEOSWKBWriter* writer = GEOSWKBWriter_create_r(h);
    GEOSWKBWriter_setOutputDimension_r(h, writer, z ? 3 : 2);
    GEOSWKBWriter_setByteOrder_r(h, writer, GEOS_WKB_NDR);
    GEOSWKBWriter_setFlavor_r(h, writer, GEOS_WKB_ISO);
    size_t size = 0;
    unsigned char* wkb = GEOSWKBWriter_write_r(h, writer, g, &size);
    GEOSWKBWriter_destroy_r(h, writer);
    if (!wkb)
        return false;
    std::vector<uint8_t> blob = {'G', 'P', 0, 0x01, 0, 0, 0, 0};
    blob.insert(blob.end(), wkb, wkb + size);
    GEOSFree_r(h, wkb);
    std::string error;
    if (!out.LoadFromDaz(blob.data(), blob.size(), &error)) {
        KVON_LOG(Log::Debug, "GEOS result not read: " << QString::fromStdString(error));
        return false;
    }
    return true;
}

bool geosBuffer(const GeometryBuffer& in, double distance, GeometryBuffer& result)
{
    GeosPtr source = geosFrom(in);
    if (!source)
        return false;
    GeosPtr buffered(GEOSBuffer_r(GeosContext(), source.get(), distance, 8));
    return buffered && GEOSisEmpty_r(GeosContext(), buffered.get()) == 0 && geosTo(buffered.get(), false, result);
}

bool geosTriangulate(const GeometryBuffer& in, GeometryBuffer& result)
{
    GeosPtr source = geosFrom(in);
    if (!source)
        return false;
    GeosPtr triangles(GEOSConstrainedDelaunayTriangulation_r(GeosContext(), source.get()));
    return triangles && geosTo(triangles.get(), in.Is3D(), result);
}

bool geosIntersects(const GeometryBuffer& first, const GeometryBuffer& second)
{
    GeosPtr a = geosFrom(first);
    GeosPtr b = a ? geosFrom(second) : nullptr;
    return b && GEOSIntersects_r(GeosContext(), a.get(), b.get()) == 1;
}

bool geosWithin(const GeometryBuffer& first, const GeometryBuffer& second)
{
    GeosPtr a = geosFrom(first);
    GeosPtr b = a ? geosFrom(second) : nullptr;
    return b && GEOSWithin_r(GeosContext(), a.get(), b.get()) == 1;
}

bool geosOverlaps(const GeometryBuffer& first, const GeometryBuffer& second)
{
    GeosPtr a = geosFrom(first);
    GeosPtr b = a ? geosFrom(second) : nullptr;
    return b && GEOSOverlaps_r(GeosContext(), a.get(), b.get()) == 1;
}

int geosDifference(const GeometryBuffer& in, const GeometryBuffer& cutters, GeometryBuffer& result)
{
    GeosPtr source = geosFrom(in);
    GeosPtr cut = source ? geosFrom(cutters) : nullptr;
    if (!cut)
        return -1;
    GEOSContextHandle_t h = GeosContext();
    // The union first: overlapping polygons make an invalid multi-polygon.
    GeosPtr merged(GEOSUnaryUnion_r(h, cut.get()));
    GeosPtr rest(merged ? GEOSDifference_r(h, source.get(), merged.get()) : nullptr);
    if (!rest)
        return -1;
    if (GEOSisEmpty_r(h, rest.get()) != 0)
        return 0;
    return geosTo(rest.get(), false, result) ? 1 : -1;
}

bool geosClipToBox(const GeometryBuffer& in, const BBox<2, double>& box, GeometryBuffer& out)
{
    GeosPtr source = geosFrom(in);
    if (!source)
        return false;
    GEOSContextHandle_t h = GeosContext();
    GeosPtr rectangle(GEOSGeom_createRectangle_r(h, box.min.x, box.min.y, box.max.x, box.max.y));
    // The overlay, not the rectangle clipper: it interpolates the heights at the cut.
    GeosPtr inside(rectangle ? GEOSIntersection_r(h, source.get(), rectangle.get()) : nullptr);
    if (!inside)
        return false;
    const int dimension = GEOSGeom_getDimensions_r(h, source.get());
    GeometryBuffer::GeometryType single = GeometryBuffer::GT_Point, multi = GeometryBuffer::GT_MultiPoint;
    if (dimension == 1)
        single = GeometryBuffer::GT_LineString, multi = GeometryBuffer::GT_MultiLineString;
    else if (dimension == 2)
        single = GeometryBuffer::GT_Polygon, multi = GeometryBuffer::GT_MultiPolygon;
    // Only pieces of this one's kind: a polygon cut along an edge leaves a line.
    const int parts = GEOSGetNumGeometries_r(h, inside.get());
    for (int i = 0; i < parts; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(h, inside.get(), i);
        if (!part || GEOSisEmpty_r(h, part) != 0 || GEOSGeom_getDimensions_r(h, part) != dimension)
            continue;
        GeometryBuffer piece;
        if (!geosTo(part, in.Is3D(), piece))
            return false;
        out += piece;
    }
    out.SetGeometryType(out.geom_count() > 1 ? multi : single);
    return true;
}

} // namespace

void fillGeometryBufferOperations(GeosOperations& table)
{
    table.buffer = geosBuffer;
    table.triangulate = geosTriangulate;
    table.intersects = geosIntersects;
    table.within = geosWithin;
    table.overlaps = geosOverlaps;
    table.difference = geosDifference;
    table.clipToBox = geosClipToBox;
}

} // namespace kvon
