// A road piece's fingerprint in its JSON form, both ways and through JSON
// text: the defaults of missing and malformed keys, the box and the
// centreline path; the path's geometry form for the shapes a buffer holds;
// an index's pieces found by station range and by reference.

#include <Oriv_ModelCore/GeometryBufferDom.h>
#include <Oriv_ModelCore/RPS/RPSChangeSet.h>
#include <Oriv_ModelCore/RPS/RPSFingerprint.h>
#include <Oriv_ModelCore/RPS/RPSIndex.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kvon::BBox2d;
using kvon::Dom;
using kvon::GeometryBuffer;
using kvon::Vec2d;
using kvon::Vec3d;
using kvon::ModelCore::RPS::RPSFingerprint;

// Parses a test's own JSON and fails the test when the text is not valid. Without that check a
// typing error in a case could pass for a malformed key, since both would end in the defaults.
Dom rpsParse(const char* json)
{
    bool ok = false;
    std::string error;
    const Dom value = Dom::FromJson(json, &ok, &error);
    EXPECT_TRUE(ok) << error;
    return value;
}

// The state of a fingerprint that has read nothing. Both the malformed cases and the round trip of
// an empty fingerprint are held against it, so a changed default has to be changed here too.
void rpsExpectDefaults(const RPSFingerprint& f)
{
    EXPECT_TRUE(f.refGuid.empty());
    EXPECT_FALSE(f.isDefaultRPS);
    EXPECT_TRUE(f.hashes.empty());
    EXPECT_EQ(f.length2D, 0.0);
    EXPECT_TRUE(f.bbox2d.isEmpty());
    // The empty box is turned inside out, its minimum at plus infinity and its maximum at minus
    // infinity. A box of zeros would instead be a real one, a point at the origin.
    EXPECT_EQ(f.bbox2d.min.x, std::numeric_limits<double>::infinity());
    EXPECT_EQ(f.bbox2d.max.y, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(f.clPathInDbCS.point_count(), 0u);
    // Even without points the path is three-dimensional and keeps its heights, so the reader must
    // not leave a two-dimensional buffer behind when it gives up on a path.
    EXPECT_EQ(f.clPathInDbCS.dimensionality(), GeometryBuffer::Dim_XYZ);
    EXPECT_FALSE(f.clPathInDbCS.ignore_z());
}

} // namespace

TEST(RPSFingerprint, MissingOrMalformedKeysReadAsTheDefaults)
{
    // The first four hold no key to read at all; the others hold keys of the wrong type or shape.
    // A box needs exactly four numbers, so three, five, a number written as text and a min/max
    // object all fail. In the long case the path's first position is good and the second is not,
    // and the path must still come out empty, not with one point. CircularString is a type the
    // reader does not take.
    const char* const cases[] = {
        "null",
        "[1, 2]",
        "\"RefGuid\"",
        "{}",
        R"({"RefGuid": 7, "IsDefaultRPS": "yes", "Hashes": {"Key": "a"}, "Length2D": "12",
            "BBox2d": [0, 0, 1], "ClPathInDbCS": {"type": "LineString", "coordinates": [[0, 0], [1, "x"]]}})",
        R"({"BBox2d": [0, 0, "1", 1]})",
        R"({"BBox2d": [0, 0, 1, 1, 2]})",
        R"({"BBox2d": {"min": [0, 0], "max": [1, 1]}, "ClPathInDbCS": "LINESTRING 0 0, 1 1"})",
        R"({"ClPathInDbCS": {"type": "CircularString", "coordinates": [[0, 0], [1, 1], [2, 0]]}})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        rpsExpectDefaults(RPSFingerprint::fromDom(rpsParse(json)));
    }
    // Each hash pair reads its texts; a missing one is empty.
    const RPSFingerprint f = RPSFingerprint::fromDom(
        rpsParse(R"({"Hashes": [{"Key": "Horizontal", "Value": "ab12"}, {"Key": "Style"}, {"Value": "cd"}]})"));
    // A pair is kept even when half of it is missing: without a value it maps to an empty text,
    // and without a key it is stored under the empty key.
    ASSERT_EQ(f.hashes.size(), 3u);
    EXPECT_EQ(f.hashes.at(L"Horizontal"), L"ab12");
    EXPECT_EQ(f.hashes.at(L"Style"), L"");
    EXPECT_EQ(f.hashes.at(L""), L"cd");
}

TEST(RPSFingerprint, WrittenAndReadBackThroughJsonTextKeepsEveryValue)
{
    RPSFingerprint f;
    f.refGuid = L"8d7c3a1e-5b2f-5c10-9e4d-0a1b2c3d4e5f";
    f.isDefaultRPS = true;
    // The accented letters go from wide strings to the narrow strings of the JSON and back, so a
    // conversion that handles only ASCII would show here.
    f.hashes = {{L"Horizontal", L"0f1e"}, {L"Vertical", L"a9"}, {L"Stil\u00e9", L"\u00e9t\u00e9"}};
    // This length and the coordinates below are sums of powers of two (212.625 is 212 + 5/8), so
    // they can be compared exactly after the trip through text.
    f.length2D = 212.625;
    f.bbox2d = BBox2d(Vec2d(1000.5, -20.25), Vec2d(1150, 130));
    f.clPathInDbCS.SetGeometryType(GeometryBuffer::GT_LineString);
    f.clPathInDbCS.MoveTo(1000.5, -20.25, 10);
    f.clPathInDbCS.LineTo(1075, 0.125, 11.5);
    f.clPathInDbCS.LineTo(1150, 130, 12);

    const Dom dom = f.toDom();
    EXPECT_EQ(dom["RefGuid"].asString(), "8d7c3a1e-5b2f-5c10-9e4d-0a1b2c3d4e5f");
    EXPECT_TRUE(dom["IsDefaultRPS"].isBool());
    ASSERT_EQ(dom["Hashes"].size(), 3u);
    EXPECT_TRUE(dom["Hashes"][0].has("Key") && dom["Hashes"][0].has("Value"));
    EXPECT_EQ(dom["BBox2d"], rpsParse("[1000.5, -20.25, 1150.0, 130.0]")) << "minimum x, y, then maximum x, y";
    EXPECT_EQ(dom["ClPathInDbCS"]["type"].asString(), "LineString");
    EXPECT_EQ(dom["ClPathInDbCS"]["coordinates"][1], rpsParse("[1075.0, 0.125, 11.5]"));

    // Written with tabs and CRLF line ends, which the parser has to skip as white space.
    const RPSFingerprint back = RPSFingerprint::fromDom(Dom::FromJson(dom.ToJson("\t", "\r\n")));
    EXPECT_EQ(back.refGuid, f.refGuid);
    EXPECT_TRUE(back.isDefaultRPS);
    EXPECT_EQ(back.hashes, f.hashes);
    EXPECT_EQ(back.length2D, f.length2D);
    EXPECT_EQ(back.bbox2d.min, f.bbox2d.min);
    EXPECT_EQ(back.bbox2d.max, f.bbox2d.max);
    EXPECT_TRUE(back.clPathInDbCS == f.clPathInDbCS);

    // An empty box and path have no JSON form of their own: left out, and
    // read back as the defaults.
    const Dom bare = RPSFingerprint().toDom();
    // JSON has no number for infinity, so the limits of an empty box could not be written as the
    // usual four numbers.
    EXPECT_FALSE(bare.has("BBox2d"));
    EXPECT_FALSE(bare.has("ClPathInDbCS"));
    rpsExpectDefaults(RPSFingerprint::fromDom(Dom::FromJson(bare.ToJson())));
}

TEST(RPSFingerprint, ThePathsGeometryFormKeepsPartsRingsAndDimensionality)
{
    GeometryBuffer polygons(8, GeometryBuffer::Dim_XY, false);
    polygons.SetGeometryType(GeometryBuffer::GT_MultiPolygon);
    // Two triangles, the second one 100 further east. NewGeometry begins a part, and a MoveTo
    // without it begins another ring in the same part, which is how the hole below joins the
    // second polygon: two parts, three rings.
    for (const double at : {0.0, 100.0}) {
        polygons.NewGeometry();
        polygons.MoveTo(at, 0);
        polygons.LineTo(at + 10, 0);
        polygons.LineTo(at + 10, 10);
        polygons.Close();
    }
    polygons.MoveTo(102, 2); // a hole in the second part
    polygons.LineTo(104, 2);
    polygons.LineTo(104, 4);
    polygons.Close();

    GeometryBuffer lines(8, GeometryBuffer::Dim_XYZ, false);
    lines.SetGeometryType(GeometryBuffer::GT_MultiLineString);
    lines.NewGeometry();
    lines.MoveTo(0, 0, 1);
    lines.LineTo(5, 5, 2);
    lines.NewGeometry();
    lines.MoveTo(9, 9, 3);
    lines.LineTo(9, 12, 4);

    GeometryBuffer point(8, GeometryBuffer::Dim_XYZ, false);
    point.SetGeometryType(GeometryBuffer::GT_Point);
    point.MoveTo(3, 4, 5);

    // One shape for each depth of nesting: polygons with rings, several lines, and a single
    // position.
    for (const GeometryBuffer* g : {&polygons, &lines, &point}) {
        SCOPED_TRACE(int(g->geom_type()));
        const Dom dom = kvon::to_dom(*g);
        // Starts out with settings that differ from the sources: the polygons are two-dimensional,
        // so the reader must take the dimensionality from the positions, while ignore_z is not in
        // the JSON and has to stay as the caller set it.
        GeometryBuffer back(8, GeometryBuffer::Dim_XYZ, true);
        ASSERT_TRUE(kvon::from_dom(Dom::FromJson(dom.ToJson()), back)) << dom.ToJson();
        EXPECT_EQ(back.geom_type(), g->geom_type());
        EXPECT_EQ(back.dimensionality(), g->dimensionality());
        EXPECT_EQ(back.geom_count(), g->geom_count());
        EXPECT_EQ(back.cntr_count(), g->cntr_count());
        // Fatal, unlike the counts above, because the loop below reads both buffers by the same
        // index.
        ASSERT_EQ(back.point_count(), g->point_count());
        for (size_t i = 0; i < g->point_count(); ++i)
            EXPECT_EQ(back.GetPoint(i), g->GetPoint(i)) << i;
        EXPECT_TRUE(back.ignore_z()) << "the reader's flag is kept";
    }
    EXPECT_EQ(kvon::to_dom(polygons)["coordinates"][1].size(), 2u) << "the second polygon: its ring and its hole";
    // The indices go from polygon to ring to position.
    EXPECT_EQ(kvon::to_dom(polygons)["coordinates"][0][0][0], rpsParse("[0.0, 0.0]")) << "2-D positions";
    // A buffer without any geometry gives a null value and not an object with empty coordinates.
    EXPECT_TRUE(kvon::to_dom(GeometryBuffer()).isNull());
}

TEST(RPSIndex, FindsItsPiecesByStationRangeAndByReference)
{
    std::vector<kvon::ModelCore::RPS::RPSPiece> pieces(3);
    // Handed over out of station order as c, a, b, so the sorted answers below must come from the
    // index and not from the order of the input.
    const double ranges[3][2] = {{300, 500}, {0, 120}, {120, 300}};
    const wchar_t* refs[3] = {L"c", L"a", L"b"};
    for (int i = 0; i < 3; ++i) {
        pieces[i].fingerprint.refGuid = refs[i];
        pieces[i].startStation = ranges[i][0];
        pieces[i].endStation = ranges[i][1];
    }
    const kvon::ModelCore::RPS::RPSIndex index(pieces);
    using Refs = std::vector<std::wstring>;
    // The range reaches past the last piece's end at 500; it is not refused but gives the piece it
    // does touch.
    EXPECT_EQ(index.piecesBetween(400, 700), Refs({L"c"}));
    // Given backwards, this is 100 to 250: it meets a (0 to 120) and b (120 to 300).
    EXPECT_EQ(index.piecesBetween(250, 100), Refs({L"a", L"b"})) << "either order; in station order";
    EXPECT_EQ(index.piecesBetween(300, 300), Refs({L"b", L"c"})) << "ends belong to both pieces";
    EXPECT_TRUE(index.piecesBetween(600, 700).empty());
    ASSERT_NE(index.piece(L"b"), nullptr);
    double start = 0, end = 0;
    ASSERT_TRUE(index.piece(L"b")->stationRange(start, end));
    EXPECT_EQ(start, 120.0);
    EXPECT_EQ(end, 300.0);
    // An unknown reference gives null, so the result must be tested before it is used.
    EXPECT_EQ(index.piece(L"d"), nullptr);
}

// An edit's change set: a piece under a new reference is added, one whose
// hashes changed updated, one gone deleted, the rest unchanged; only the
// first two are changed references. Its JSON form, both ways.
TEST(RPSChangeSet, SortsThePiecesByWhatTheEditDidToThem)
{
    using kvon::ModelCore::RPS::RPSChangeSet;
    using kvon::ModelCore::RPS::RPSIndex;
    using kvon::ModelCore::RPS::RPSPiece;
    // Pieces here differ only in reference and in one hash, the two things the sorting goes by;
    // the stations are not set.
    const auto piece = [](const wchar_t* ref, const wchar_t* hash) {
        RPSPiece p;
        p.fingerprint.refGuid = ref;
        p.fingerprint.hashes[L"Vertical"] = hash;
        return p;
    };
    // The three pieces on each side cover the four outcomes: kept has the same hash, raised goes
    // from 1 to 2, gone is only in the first index and new only in the second.
    const RPSIndex before({piece(L"kept", L"1"), piece(L"raised", L"1"), piece(L"gone", L"1")});
    const RPSIndex after({piece(L"kept", L"1"), piece(L"raised", L"2"), piece(L"new", L"1")});
    const RPSChangeSet set = RPSChangeSet::Between(&before, &after, L"road");
    using Refs = std::set<std::wstring>;
    EXPECT_EQ(set.added, Refs({L"new"}));
    EXPECT_EQ(set.updated, Refs({L"raised"}));
    EXPECT_EQ(set.deleted, Refs({L"gone"}));
    EXPECT_EQ(set.unchanged, Refs({L"kept"}));
    EXPECT_EQ(set.changedReferences(), Refs({L"new", L"raised"}));
    // The indexes are passed as pointers so that null can stand for no earlier state, in which
    // case every piece counts as added.
    EXPECT_EQ(RPSChangeSet::Between(nullptr, &after, L"").added, Refs({L"kept", L"new", L"raised"})) << "a new road";

    const Dom json = set.toDom();
    for (const char* key : {"ParentGuid", "RPSBeforeVec", "RPSAfterVec", "AddSet", "UpdateSet", "DeleteSet",
                            "UnchangedSet"})
        EXPECT_TRUE(json.has(key)) << key;
    const RPSChangeSet back = RPSChangeSet::fromDom(Dom::FromJson(json.ToJson()));
    EXPECT_EQ(back.parentGuid, L"road");
    ASSERT_EQ(back.after.size(), 3u);
    EXPECT_EQ(back.updated, set.updated);
    EXPECT_EQ(back.deleted, set.deleted);
    // Sets that are no arrays, or no object at all, read as empty.
    EXPECT_TRUE(RPSChangeSet::fromDom(rpsParse(R"({"AddSet": "new", "UpdateSet": ["a"]})")).added.empty());
    // Keys are read one by one: the text under AddSet gives an empty set, yet UpdateSet beside it
    // is still read.
    EXPECT_EQ(RPSChangeSet::fromDom(rpsParse(R"({"AddSet": "new", "UpdateSet": ["a"]})")).changedReferences(),
              Refs({L"a"}));
    EXPECT_TRUE(RPSChangeSet::fromDom(rpsParse("[1]")).changedReferences().empty());
}
