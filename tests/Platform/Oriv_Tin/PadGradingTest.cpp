// A building pad's grading laid out on the ground: where each face's slope
// meets the ground (hand-worked), the faces round the pad with their part
// ids, and the ground the faces' terrain operations make.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/GradingObject.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/PadGrading.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;

namespace {

PadGrading::Ground padFlat(double z)
{
    return [z](double, double, double& out) {
        out = z;
        return true;
    };
}

// A 10 x 10 m pad at `z`, counter-clockwise unless `clockwise`.
GeometryBuffer padSquare(double z, bool clockwise = false)
{
    GeometryBuffer g(5, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    const Vec2d ccw[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        const Vec2d& p = ccw[clockwise ? (4 - i) % 4 : i];
        g.AddPoint(i == 0, p.x, p.y, z);
    }
    g.Close();
    return g;
}

GradingSchema padSchema(int faces, double cutSlope, double fillSlope)
{
    Dom level = Dom::Object();
    level["faces"] = Dom::Array();
    for (int i = 0; i < faces; ++i) {
        Dom face = Dom::Object();
        FixedSlopeGrading(30.0, cutSlope, fillSlope, GradingComponent::SlopeDirection1, L"", L"").toDom(face);
        level["faces"].append(face);
    }
    Dom body = Dom::Object();
    body["levels"] = Dom::Array();
    body["levels"].append(level);
    GradingSchema schema;
    EXPECT_TRUE(schema.fromJson(body.ToJson()));
    return schema;
}

// Plan distance from a point outside the square pad to it.
double padDistance(const Vec3d& p)
{
    const double dx = std::max({0.0 - p.x, 0.0, p.x - 10.0}), dy = std::max({0.0 - p.y, 0.0, p.y - 10.0});
    return std::hypot(dx, dy);
}

} // namespace

TEST(PadGrading, DaylightMeetsTheGround)
{
    struct Case {
        const char* what;
        double padZ;
        PadGrading::Ground ground;
        std::shared_ptr<GradingComponent> component;
        double distance, daylightZ;
    };
    const auto slope = [](double cut, double fill, double limit = 30.0) {
        return std::make_shared<FixedSlopeGrading>(limit, cut, fill, GradingComponent::SlopeDirection1, L"", L"");
    };
    const PadGrading::Ground rising = [](double x, double, double& z) {
        z = 1.0 + 0.25 * x; // 1 m above the pad at its edge, rising 1:4 outward
        return true;
    };
    const PadGrading::Ground ends = [](double x, double, double& z) {
        z = 0.0;
        return x < 2.5; // no ground beyond 2.5 m
    };
    const Case cases[] = {
        // 2 m of fill at 1:2 (rise per run 0.5): 2 / 0.5 = 4 m out.
        {"fill 1:2 over flat ground", 2.0, padFlat(0.0), slope(0.5, 0.5), 4.0, 0.0},
        // 3 m of cut at 1:1: 3 m out, at the ground's 0.
        {"cut 1:1 into flat ground", -3.0, padFlat(0.0), slope(1.0, 0.5), 3.0, 0.0},
        // 0.5 d = 1 + 0.25 d: d = 4 m, at 2 m.
        {"cut 1:2 into rising ground", 0.0, rising, slope(0.5, 0.5), 4.0, 2.0},
        // 2 m at 1:20 needs 40 m: stops at the 30 m limit, 0.5 m up.
        {"limit reached first", 2.0, padFlat(0.0), slope(0.05, 0.05), 30.0, 0.5},
        {"ground ends", 2.0, ends, slope(0.5, 0.1), 2.5, 1.75},
        // A fixed width runs to its width, onto the ground there.
        {"fixed width", 2.0, padFlat(0.0), std::make_shared<FixedWidthGrading>(6.0, L""), 6.0, 0.0},
    };
    for (const Case& c : cases) {
        Vec3d at;
        const double d = PadGrading::Daylight(Vec3d(0, 0, c.padZ), Vec2d(1, 0), *c.component, c.ground, at);
        EXPECT_NEAR(d, c.distance, c.distance * 0.01) << c.what;
        EXPECT_NEAR(at.x, c.distance, c.distance * 0.01) << c.what;
        EXPECT_NEAR(at.z, c.daylightZ, 0.05) << c.what;
    }
}

TEST(PadGrading, FacesCloseRoundThePad)
{
    for (const bool clockwise : {false, true}) {
        const GeometryBuffer pad = padSquare(2.0, clockwise);
        const auto faces = PadGrading::Faces(pad, padSchema(4, 0.5, 0.5), padFlat(0.0));
        ASSERT_EQ(faces.size(), 4u) << clockwise;
        for (size_t i = 0; i < faces.size(); ++i) {
            const PadGrading::Face& face = faces[i];
            EXPECT_EQ(face.index, int(i));
            int level = -1, index = -1;
            ASSERT_TRUE(GradingObject::decodeFeaturePartID(face.partID, level, index));
            EXPECT_EQ(level, 0);
            EXPECT_EQ(index, int(i));
            ASSERT_EQ(face.edge.size(), face.daylight.size());
            // A fan round its starting corner, then its own edge.
            EXPECT_GT(face.edge.size(), 2u);
            for (size_t k = 0; k < face.daylight.size(); ++k) {
                EXPECT_NEAR(padDistance(face.daylight[k]), 4.0, 0.04) << clockwise << " face " << i << " point " << k;
                EXPECT_NEAR(face.daylight[k].z, 0.0, 0.02);
                EXPECT_NEAR(face.edge[k].z, 2.0, 1e-9);
            }
        }
    }
    // A level of fewer faces than edges: the last face grades the rest.
    const auto faces = PadGrading::Faces(padSquare(2.0), padSchema(2, 0.5, 0.5), padFlat(0.0));
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[3].index, 1);
    EXPECT_EQ(faces[3].partID, GradingObject::encodeFeaturePartID(0, 1));
    // Nothing to lay out without a level or a ring.
    EXPECT_TRUE(PadGrading::Faces(padSquare(2.0), GradingSchema(), padFlat(0.0)).empty());
    EXPECT_TRUE(PadGrading::Faces(GeometryBuffer(), padSchema(4, 0.5, 0.5), padFlat(0.0)).empty());
}

TEST(PadGrading, OperationsShapeTheGroundToTheFaces)
{
    const GeometryBuffer pad = padSquare(2.0);
    const auto faces = PadGrading::Faces(pad, padSchema(4, 0.5, 0.5), padFlat(0.0));
    ASSERT_EQ(faces.size(), 4u);
    std::vector<StoredTerrainOperation> rows;
    for (const auto& face : faces) {
        const auto operation = PadGrading::Operation(pad, face);
        ASSERT_TRUE(operation);
        // As the model stores it: geometry and body, rebuilt.
        StoredTerrainOperation row;
        row.kind = operation->kind();
        row.box = operation->extent();
        const std::vector<uint8_t> daz = operation->geometry().SaveToDaz();
        row.geometry = QByteArray(reinterpret_cast<const char*>(daz.data()), int(daz.size()));
        Dom body = Dom::Object();
        operation->toDom(body);
        row.body = body.ToJson();
        ASSERT_TRUE(row.operation());
        rows.push_back(row);
    }
    const TerrainOperationList list(rows);
    struct Probe {
        const char* what;
        double x, y, z;
    };
    const Probe probes[] = {
        {"on the pad", 5, 5, 2.0},
        {"2 m out of the south edge: half way down", 5, -2, 1.0},
        {"3 m out of the east edge", 13, 5, 0.5},
        {"beyond the daylight", 5, 15, 0.0},
        // The corner's fan: 2 m out along the diagonal.
        {"2 m out of a corner", 10 + std::sqrt(2.0), 10 + std::sqrt(2.0), 1.0},
        {"far out of a corner", -5, -5, 0.0},
    };
    for (const Probe& p : probes) {
        bool has = true;
        double z = 0.0;
        list.apply(p.x, p.y, has, z);
        EXPECT_TRUE(has) << p.what;
        EXPECT_NEAR(z, p.z, 0.02) << p.what;
    }
}

TEST(PadGrading, AFurtherLevelGoesOnWhereTheOneBelowStopsShortOfTheGround)
{
    // A pad 5 m over flat ground: the first level falls 1:2 for its 4 m
    // limit (2 m down), the second goes on at 1:4 for the 3 m left: 12 m
    // more (of its 13), 16 m out. A third level finds nothing left to grade.
    Dom body = Dom::Object();
    body["levels"] = Dom::Array();
    for (const auto& [slope, limit] : {std::pair{0.5, 4.0}, std::pair{0.25, 13.0}, std::pair{0.1, 30.0}}) {
        Dom level = Dom::Object();
        level["faces"] = Dom::Array();
        Dom face = Dom::Object();
        FixedSlopeGrading(limit, slope, slope, GradingComponent::SlopeDirection1, L"", L"").toDom(face);
        level["faces"].append(face);
        body["levels"].append(level);
    }
    GradingSchema schema;
    ASSERT_TRUE(schema.fromJson(body.ToJson()));
    const GeometryBuffer pad = padSquare(5.0);
    const auto faces = PadGrading::Faces(pad, schema, padFlat(0.0));
    ASSERT_EQ(faces.size(), 8u) << "four faces on each of the two levels that grade";
    for (const auto& face : faces) {
        SCOPED_TRACE(face.level);
        EXPECT_EQ(face.partID, GradingObject::encodeFeaturePartID(face.level, face.index));
        ASSERT_EQ(face.edge.size(), face.daylight.size());
        for (size_t k = 0; k < face.edge.size(); ++k) {
            EXPECT_NEAR(padDistance(face.edge[k]), face.level == 0 ? 0.0 : 4.0, 1e-6);
            EXPECT_NEAR(padDistance(face.daylight[k]), face.level == 0 ? 4.0 : 16.0, 0.02);
            EXPECT_NEAR(face.daylight[k].z, face.level == 0 ? 3.0 : 0.0, 0.01);
        }
    }
    // Applied in order, as the model files them: the ground follows both.
    const struct {
        double out, z;
    } probes[] = {{2.0, 4.0}, {4.0, 3.0}, {8.0, 2.0}, {14.0, 0.5}, {18.0, 0.0}};
    // The south edge's second face reaches past its own limit from the pad.
    EXPECT_TRUE(PadGrading::Operation(pad, faces[4])->extent().contains(Vec2d(5.0, -15.9)));
    for (const auto& p : probes) {
        bool has = true;
        double z = 0.0;
        for (const auto& face : faces) {
            const auto operation = PadGrading::Operation(pad, face);
            ASSERT_TRUE(operation);
            operation->apply(5.0, -p.out, has, z);
        }
        EXPECT_NEAR(z, p.z, 0.02) << p.out << " m out of the south edge";
    }
}
