/*
 * Checks how GeometryBuffer is saved to a binary blob, a short header followed by WKB, and loaded
 * again. A shared table of sample shapes feeds the round trip, the refusal of cut blobs and the
 * fuzz seeds, while small byte writers put together blobs by hand for layouts that SaveToDaz does
 * not write itself. Loading is held to two outcomes: a geometry that saves and loads back equal,
 * or a refusal with an error text and an emptied buffer.
 */
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include "common/FuzzLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using kvon::BBox2d;
using kvon::GeometryBuffer;
using kvon::Vec2d;
using kvon::Vec3d;

namespace {

using Bytes = std::vector<uint8_t>;

// Adds one closed contour. The flag passed to AddPoint is true for the first point, which starts a
// new contour, and false after that, so a second call adds a further ring instead of extending the
// last one.
void dazRing(GeometryBuffer& g, std::initializer_list<Vec3d> points)
{
    bool first = true;
    for (const Vec3d& p : points) {
        g.AddPoint(first, p);
        first = false;
    }
    g.Close();
}

// The builder fills a buffer made by the caller, so one shape can be built in any dimensionality.
// The name serves the failure trace.
struct DazSample {
    const char* name;
    std::function<void(GeometryBuffer&)> build;
};

// Every shape in the canonical form that reads back exactly.
const std::vector<DazSample>& dazSamples()
{
    // Built on first use and then shared, so the returned reference stays valid. The order
    // matters: the test for malformed blobs takes index 4, the polygon with holes, by number.
    static const std::vector<DazSample> samples = {
        {"point", [](GeometryBuffer& g) {
             g.SetGeometryType(GeometryBuffer::GT_Point);
             g.MoveTo(500000.25, 5500000.5, 12.75);
         }},
        {"empty point", [](GeometryBuffer& g) { g.SetGeometryType(GeometryBuffer::GT_Point); }},
        {"line string", [](GeometryBuffer& g) {
             g.SetGeometryType(GeometryBuffer::GT_LineString);
             g.MoveTo(0, 0, 1);
             g.LineTo(10, 0, 2);
             g.LineTo(10, 5, -3.5);
         }},
        {"empty line string", [](GeometryBuffer& g) { g.SetGeometryType(GeometryBuffer::GT_LineString); }},
        {"polygon with holes", [](GeometryBuffer& g) {
             g.SetGeometryType(GeometryBuffer::GT_Polygon);
             dazRing(g, {{0, 0, 5}, {20, 0, 5}, {20, 20, 6}, {0, 20, 6}});
             // The holes here run clockwise and the outer ring counter-clockwise.
             dazRing(g, {{2, 2, 5}, {2, 4, 5}, {4, 4, 5}});
             dazRing(g, {{10, 10, 5}, {10, 12, 5}, {12, 12, 5}, {12, 10, 5}});
         }},
        {"multi-point", [](GeometryBuffer& g) {
             g.SetGeometryType(GeometryBuffer::GT_MultiPoint);
             for (int i = 0; i < 3; ++i) {
                 // Each pass opens a geometry of its own, also before the first point, giving
                 // (0,0,0), (1,2,3) and (2,4,6) as separate parts.
                 g.NewGeometry();
                 g.MoveTo(i, 2 * i, 3 * i);
             }
         }},
        {"multi-line string", [](GeometryBuffer& g) {
             g.SetGeometryType(GeometryBuffer::GT_MultiLineString);
             g.MoveTo(0, 0, 0);
             g.LineTo(1, 1, 1);
             g.NewGeometry();
             g.MoveTo(5, 5, 5);
             g.LineTo(6, 5, 5);
             g.LineTo(7, 6, 4);
         }},
        {"multi-polygon", [](GeometryBuffer& g) {
             g.SetGeometryType(GeometryBuffer::GT_MultiPolygon);
             dazRing(g, {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}});
             dazRing(g, {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}});
             g.NewGeometry();
             dazRing(g, {{10, 10, 2}, {14, 10, 2}, {14, 14, 2}});
         }},
        {"collection", [](GeometryBuffer& g) {
             // No part is given a type. What a part is shows in its contours alone: a single
             // point, an open run or closed rings, with NewGeometry marking where the next part
             // begins.
             g.SetGeometryType(GeometryBuffer::GT_MultiGeometry);
             g.MoveTo(1, 1, 1); // a point
             g.NewGeometry();
             g.MoveTo(0, 0, 0); // a line string
             g.LineTo(3, 0, 0);
             g.NewGeometry();
             dazRing(g, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}); // a polygon with a hole
             // This hole runs the same way round as its outer ring, so the round trip also shows
             // that ring direction is neither used to tell holes from outer rings nor changed on
             // the way.
             dazRing(g, {{0.5, 0.5, 0}, {1, 0.5, 0}, {1, 1, 0}});
             g.NewGeometry();
             g.MoveTo(7, 7, 7); // two points of one part
             g.MoveTo(8, 8, 8);
             g.NewGeometry();
             g.MoveTo(0, 9, 0); // two open lines of one part
             g.LineTo(1, 9, 0);
             g.MoveTo(0, 10, 0);
             g.LineTo(1, 10, 0);
         }},
        {"empty collection", [](GeometryBuffer& g) { g.SetGeometryType(GeometryBuffer::GT_MultiGeometry); }},
    };
    return samples;
}

// Builds the sample afresh for each dimensionality. The samples pass z throughout, and an XY
// buffer keeps it at zero.
GeometryBuffer dazBuild(const DazSample& s, GeometryBuffer::Dimensionality dim)
{
    GeometryBuffer g(8, dim, false);
    s.build(g);
    return g;
}

// Returns the buffer even when the outcome is not the expected one: EXPECT records the failure
// with the loader's error text and lets the caller carry on.
GeometryBuffer dazLoad(const Bytes& blob, bool expectOk = true)
{
    GeometryBuffer g;
    std::string error;
    const bool ok = g.LoadFromDaz(blob.data(), blob.size(), &error);
    EXPECT_EQ(ok, expectOk) << error;
    return g;
}

// Copies the bit pattern into an integer and shifts the bytes out, so the output does not depend
// on the byte order of the host. For example, 1.5 is 0x3FF8000000000000: little-endian gives six
// zero bytes, then F8, 3F.
void dazPutF64(Bytes& out, double v, bool little)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * (little ? i : 7 - i))));
}

// Same scheme for 32 bits: 4326 is 0x10E6, written E6 10 00 00 when little is true and 00 00 10 E6
// when it is not.
void dazPutU32(Bytes& out, uint32_t v, bool little)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * (little ? i : 3 - i))));
}

// A header without envelope, then the WKB given.
Bytes dazBlob(const Bytes& wkb, uint8_t flags = 0x01)
{
    // Byte 2 is the version, byte 3 the flags, and the last four the SRID, where zero reads the
    // same in either byte order. The default flags 0x01 mean little-endian header numbers and no
    // envelope; the WKB then starts at byte 8.
    Bytes out = {'G', 'P', 0, flags, 0, 0, 0, 0};
    out.insert(out.end(), wkb.begin(), wkb.end());
    return out;
}

// Ten samples in four dimensionalities make forty round trips. Comparing whole buffers also
// catches a lost type, contour split or dimensionality, not just changed coordinates.
TEST(GeometryBufferDaz, EveryShapeAndDimensionalityReadsBackEqual)
{
    using D = GeometryBuffer::Dimensionality;
    for (const DazSample& s : dazSamples()) {
        for (D dim : {GeometryBuffer::Dim_XY, GeometryBuffer::Dim_XYZ, GeometryBuffer::Dim_XYM,
                      GeometryBuffer::Dim_XYZM}) {
            SCOPED_TRACE(std::string(s.name) + " dim " + std::to_string(dim));
            const GeometryBuffer g = dazBuild(s, dim);
            const Bytes blob = g.SaveToDaz(32633);
            const GeometryBuffer back = dazLoad(blob);
            EXPECT_EQ(back, g);
            // The box the index is kept from.
            BBox2d box;
            // An empty geometry is no failure here: the call still returns true and hands back an
            // empty box. ASSERT is used because the comparisons below mean nothing without a box.
            ASSERT_TRUE(GeometryBuffer::ReadDazBBox2d(blob.data(), blob.size(), box));
            EXPECT_EQ(box.isEmpty(), g.point_count() == 0);
            if (!box.isEmpty()) {
                EXPECT_EQ(box.min, g.GetBBox2d().min);
                EXPECT_EQ(box.max, g.GetBBox2d().max);
            }
        }
    }
}

TEST(GeometryBufferDaz, CurvesAreStoredAsTheirLinearTypes)
{
    const std::pair<GeometryBuffer::GeometryType, GeometryBuffer::GeometryType> cases[] = {
        {GeometryBuffer::GT_CurveString, GeometryBuffer::GT_LineString},
        {GeometryBuffer::GT_CurvePolygon, GeometryBuffer::GT_Polygon},
        {GeometryBuffer::GT_MultiCurveString, GeometryBuffer::GT_MultiLineString},
        {GeometryBuffer::GT_MultiCurvePolygon, GeometryBuffer::GT_MultiPolygon},
    };
    for (const auto& [curve, linear] : cases) {
        GeometryBuffer g(8, GeometryBuffer::Dim_XYZ, false);
        // One closed ring of four points serves for each of the types, since it is valid both as a
        // line and as a polygon ring. The type is set afterwards.
        dazRing(g, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}});
        g.SetGeometryType(curve);
        const Bytes blob = g.SaveToDaz();
        GeometryBuffer back = dazLoad(blob);
        EXPECT_EQ(back.geom_type(), linear);
        // The curve type is the one thing lost in storage. Once it is put back, the buffers must
        // match in full.
        back.SetGeometryType(curve);
        EXPECT_EQ(back, g);
    }
}

// Compares bytes and offsets with hand-worked values, because a round trip alone would also pass
// if writer and reader shared the same mistake.
TEST(GeometryBufferDaz, WritesTheStandardLayout)
{
    GeometryBuffer point(1, GeometryBuffer::Dim_XY, false);
    point.SetGeometryType(GeometryBuffer::GT_Point);
    point.MoveTo(1.5, -2.0);
    // A point has no envelope: it would only repeat the point.
    Bytes expected = {'G', 'P', 0, 0x01};
    dazPutU32(expected, 32633, true);
    expected.push_back(1);
    dazPutU32(expected, 1, true);
    dazPutF64(expected, 1.5, true);
    dazPutF64(expected, -2.0, true);
    EXPECT_EQ(point.SaveToDaz(32633), expected);

    // Two points are a multi-point and keep their XY envelope.
    point.MoveTo(4.0, 3.0);
    Bytes multi = point.SaveToDaz(32633);
    // 8 header bytes, 32 for an envelope of four doubles, 9 for byte order, type and count, then
    // two points of 21 bytes each (1 + 4 + 16): 91 in total.
    ASSERT_EQ(multi.size(), 8u + 32 + 9 + 2 * 21);
    // Bit 0 is the byte order and the next three bits say which envelope follows: 0x03 is
    // indicator 1 (XY) with little-endian, and the 0x05 further down is indicator 2 (XYZ).
    EXPECT_EQ(multi[3], 0x03);
    BBox2d box;
    ASSERT_TRUE(GeometryBuffer::ReadDazBBox2d(multi.data(), multi.size(), box));
    EXPECT_EQ(box.min, Vec2d(1.5, -2.0));
    EXPECT_EQ(box.max, Vec2d(4.0, 3.0));

    // XYZ: an XYZ envelope and the ISO type 1002.
    GeometryBuffer line(2, GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.MoveTo(0, 0, 1);
    line.LineTo(2, 3, 4);
    const Bytes blob = line.SaveToDaz(4326);
    ASSERT_EQ(blob.size(), 8u + 48 + 9 + 2 * 24);
    EXPECT_EQ(blob[3], 0x05);
    // The WKB begins after the header and six envelope doubles, at 8 + 48 = 56, with its own byte
    // order mark.
    EXPECT_EQ(blob[56], 1);
    // Joins the two low bytes of the little-endian type code: EA 03 gives 0x03EA, which is 1002.
    EXPECT_EQ(blob[57] | blob[58] << 8, 1002);

    // Nothing to store: no bytes; an empty point sets the empty flag.
    EXPECT_TRUE(GeometryBuffer().SaveToDaz().empty());
    GeometryBuffer empty(1, GeometryBuffer::Dim_XY, false);
    empty.SetGeometryType(GeometryBuffer::GT_Point);
    // 0x10 is the empty flag, on top of 0x01 for little-endian.
    EXPECT_EQ(empty.SaveToDaz()[3], 0x11);
}

TEST(GeometryBufferDaz, ReadsBigEndianAndOlderZFlags)
{
    // Big-endian header with an XY envelope, big-endian WKB point.
    Bytes big = {'G', 'P', 0, 0x02};
    dazPutU32(big, 4326, false);
    // The envelope lists min x, max x, min y, max y, not two corner points; for the single point
    // (3, 4) that gives 3, 3, 4, 4.
    for (double v : {3.0, 3.0, 4.0, 4.0})
        dazPutF64(big, v, false);
    // The WKB carries its own byte order mark, separate from the one in the header flags; 0 is
    // big-endian.
    big.push_back(0);
    dazPutU32(big, 1, false);
    dazPutF64(big, 3.0, false);
    dazPutF64(big, 4.0, false);
    GeometryBuffer g = dazLoad(big);
    EXPECT_EQ(g.geom_type(), GeometryBuffer::GT_Point);
    EXPECT_FALSE(g.Is3D());
    EXPECT_EQ(g.GetPoint(0), Vec3d(3, 4, 0));

    // The high-bit Z flag of older writers.
    Bytes wkb = {1};
    // Type 1 with the top bit set, in place of the ISO code 1001, also announces a z value.
    dazPutU32(wkb, 0x80000001u, true);
    for (double v : {1.0, 2.0, 3.0})
        dazPutF64(wkb, v, true);
    g = dazLoad(dazBlob(wkb));
    EXPECT_TRUE(g.Is3D());
    EXPECT_EQ(g.GetPoint(0), Vec3d(1, 2, 3));
}

TEST(GeometryBufferDaz, RefusesMalformedBlobsWithAReason)
{
    GeometryBuffer polygon(8, GeometryBuffer::Dim_XYZ, false);
    dazSamples()[4].build(polygon);
    const Bytes valid = polygon.SaveToDaz();

    // Every cut of a valid blob is refused.
    for (size_t n = 0; n < valid.size(); ++n) {
        // Starts from a filled copy on each pass, so the checks below prove that a failed load
        // clears what the buffer held before. The loop includes the length 0.
        GeometryBuffer g = polygon;
        std::string error;
        EXPECT_FALSE(g.LoadFromDaz(valid.data(), n, &error)) << n;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(g.point_count(), 0u); // emptied, not half-filled
        EXPECT_EQ(g.geom_type(), GeometryBuffer::GT_None);
    }

    // Writes the type code and the values without checking that they fit together, which lets the
    // cases pair a point with codes that must be refused.
    auto point = [](uint32_t type, std::initializer_list<double> values) {
        Bytes wkb = {1};
        dazPutU32(wkb, type, true);
        for (double v : values)
            dazPutF64(wkb, v, true);
        return wkb;
    };
    // Wraps a point in the given number of collections (type 7), each with one member. Every level
    // costs just 9 bytes, so a small blob can nest deeply and the reader needs a bound: 30 levels
    // load, 40 are refused.
    auto nested = [&](int depth) {
        Bytes wkb;
        for (int i = 0; i < depth; ++i) {
            wkb.push_back(1);
            dazPutU32(wkb, 7, true);
            dazPutU32(wkb, 1, true);
        }
        const Bytes p = point(1, {0, 0});
        wkb.insert(wkb.end(), p.begin(), p.end());
        return wkb;
    };
    // A line string that claims 2147483647 points with no data behind it. Reserving room for that
    // count at 16 bytes a point would take about 32 GiB, so the count has to be measured against
    // the bytes that are left.
    Bytes hugeCount = {1};
    dazPutU32(hugeCount, 2, true);
    dazPutU32(hugeCount, 0x7fffffff, true);
    // A polygon with one ring, whose point count is zero.
    Bytes emptyRing = {1};
    dazPutU32(emptyRing, 3, true);
    dazPutU32(emptyRing, 1, true);
    dazPutU32(emptyRing, 0, true);
    // A collection of two points, the first XY and the second XYZ (1001), under a collection code
    // that is itself XY.
    Bytes mixed = {1};
    dazPutU32(mixed, 7, true);
    dazPutU32(mixed, 2, true);
    for (const Bytes& member : {point(1, {0, 0}), point(1001, {0, 0, 0})})
        mixed.insert(mixed.end(), member.begin(), member.end());
    Bytes wrongMember = {1};
    dazPutU32(wrongMember, 5, true); // a multi-line string holding a point
    dazPutU32(wrongMember, 1, true);
    const Bytes p = point(1, {0, 0});
    wrongMember.insert(wrongMember.end(), p.begin(), p.end());
    Bytes trailing = valid;
    trailing.push_back(0);

    // The flag cases are built bit by bit: 0x21 is the extended flag 0x20 with little-endian, and
    // 0x0b holds envelope indicator 5. In type 4001 the thousands digit 4 names no known
    // dimensionality.
    const std::pair<const char*, Bytes> cases[] = {
        {"no magic", Bytes{'X', 'P', 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
        {"version", Bytes{'G', 'P', 1, 1, 0, 0, 0, 0}},
        {"extended", dazBlob(point(1, {0, 0}), 0x21)},
        {"envelope indicator", dazBlob(point(1, {0, 0}), 0x0b)},
        {"byte order", dazBlob(Bytes{2, 1, 0, 0, 0})},
        {"circular string", dazBlob(point(8, {0, 0}))},
        {"dimension code", dazBlob(point(4001, {0, 0}))},
        {"embedded srid", dazBlob(point(0x20000001u, {0, 0}))},
        {"not finite", dazBlob(point(1, {0, std::numeric_limits<double>::infinity()}))},
        {"half empty point", dazBlob(point(1, {std::nan(""), 1}))},
        {"huge count", dazBlob(hugeCount)},
        {"empty ring", dazBlob(emptyRing)},
        {"mixed dimensions", dazBlob(mixed)},
        {"wrong member", dazBlob(wrongMember)},
        {"too deep", dazBlob(nested(40))},
        {"trailing byte", trailing},
    };
    for (const auto& [name, blob] : cases) {
        GeometryBuffer g;
        std::string error;
        EXPECT_FALSE(g.LoadFromDaz(blob.data(), blob.size(), &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // Nesting within the bound is fine.
    EXPECT_EQ(dazLoad(dazBlob(nested(30))).point_count(), 1u);
}

TEST(GeometryBufferDaz, BoxWithoutEnvelopeComesFromTheGeometry)
{
    Bytes wkb = {1};
    dazPutU32(wkb, 2, true);
    dazPutU32(wkb, 2, true);
    // The points are (5, -1) and (2, 7), so neither is a corner of the expected box: the reader
    // has to combine both.
    for (double v : {5.0, -1.0, 2.0, 7.0})
        dazPutF64(wkb, v, true);
    const Bytes blob = dazBlob(wkb);
    BBox2d box;
    ASSERT_TRUE(GeometryBuffer::ReadDazBBox2d(blob.data(), blob.size(), box));
    EXPECT_EQ(box.min, Vec2d(2, -1));
    EXPECT_EQ(box.max, Vec2d(5, 7));
    // The magic alone, shorter than the 8-byte header.
    const Bytes junk = {'G', 'P'};
    EXPECT_FALSE(GeometryBuffer::ReadDazBBox2d(junk.data(), junk.size(), box));
}

// Seeds the fuzzer with 20 valid blobs, ten shapes in two dimensionalities, so that mutations
// start from input that gets past the header checks.
TEST(GeometryBufferDazFuzz, Mutations)
{
    std::vector<QByteArray> seeds;
    for (const DazSample& s : dazSamples())
        for (auto dim : {GeometryBuffer::Dim_XY, GeometryBuffer::Dim_XYZ}) {
            const Bytes blob = dazBuild(s, dim).SaveToDaz(32633);
            seeds.emplace_back(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size()));
        }
    oriv::test::FuzzOptions options;
    // Header bytes, WKB type codes of both byte orders, counts and odd doubles.
    for (const char* token :
         {"GP", "\x01\x01\x00\x00\x00", "\x01\x03\x00\x00\x00", "\x01\x07\x00\x00\x00", "\x01\xe9\x03\x00\x00",
          "\x00\x00\x00\x00\x02", "\xff\xff\xff\x7f", "\x00\x00\x00\x00\x00\x00\xf8\x7f"})
        options.dictionary.emplace_back(token);
    options.dictionary.emplace_back(QByteArray("GP\x00\x01", 4));
    options.dictionary.emplace_back(QByteArray("\x01\x02\x00\x00\x00\x00\x00\x00\x00", 9));
    options.maxSize = 4096;
    oriv::test::fuzzLoop("GeometryBufferDaz", seeds, [](const QByteArray& input) {
        GeometryBuffer g;
        std::string error;
        BBox2d box;
        // The result is ignored on purpose, as malformed input may fail here. The box is looked at
        // further down, once the load has succeeded.
        GeometryBuffer::ReadDazBBox2d(input.constData(), static_cast<size_t>(input.size()), box);
        if (!g.LoadFromDaz(input.constData(), static_cast<size_t>(input.size()), &error)) {
            EXPECT_FALSE(error.empty());
            return;
        }
        // Without an envelope the box is the geometry's own.
        if (input.size() > 3 && (input[3] & 0x0e) == 0 && g.point_count() > 0) {
            // The mask 0x0e covers the three envelope indicator bits. With an envelope present, a
            // mutation may have changed the stored box without touching the geometry, so the two
            // could rightly differ.
            EXPECT_EQ(box.min, g.GetBBox2d().min);
            EXPECT_EQ(box.max, g.GetBBox2d().max);
        }
        // What was accepted writes and reads back the same.
        const Bytes again = g.SaveToDaz();
        // The geometries are compared, not the bytes: accepted input may be big-endian or lack an
        // envelope, and saving it again need not give the same blob.
        GeometryBuffer back;
        EXPECT_TRUE(back.LoadFromDaz(again.data(), again.size(), &error)) << error;
        EXPECT_EQ(back, g);
        // Stored geometry meets the plan operations (GEOS) as it is.
        static const GeometryBuffer square(BBox2d(Vec2d(-1, -1), Vec2d(1, 1)));
        // Here and in Tessellate the result does not matter: mutated shapes may be degenerate or
        // cross themselves, and the calls just have to return.
        g.Intersects(square);
        GeometryBuffer out;
        g.Tessellate(out, 25.0);
    }, options);
}

} // namespace
