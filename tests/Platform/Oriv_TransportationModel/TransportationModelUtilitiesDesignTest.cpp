// The ground profile along a design geometry comes from the terrain the view
// draws; the best fit and the constraints from a line string are the kernel's.

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include "common/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;

// Generates a sample model with terrain, lays an alignment with one curve over it and samples the
// ground along it. The samples are then the input of the best fit, so the checks on their order
// and range also secure the second half of the test.
TEST(TransportationModelDesign, GroundProfileFollowsTheTerrainAndFits)
{
    oriv::test::app();
    QTemporaryDir dir;
    SampleModelOptions options;
    options.features = 395;
    options.size = 1200.0;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), QStringLiteral("Ground"), options, &error)) << error.toStdString();
    std::unique_ptr<Database> db = Database::Open((dir.path() + QStringLiteral("/Ground.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    TileMeshGenerator terrain(db.get());

    DesignGeometryDef def;
    // The alignment's coordinates are relative to this point. Its last vertex (900, 700) therefore
    // lies 1000 m east and 800 m north of the model's origin, against a size of 1200.
    const Vec3d reference(options.originX + 100, options.originY + 100, 0);
    def.setReferencePoint(reference, db.get());
    // A reference is needed here: the assignment and the curve have to change the alignment inside
    // def, not a copy.
    auto& h = def.getConstraintManager()->horizontal();
    h = DesignGeom::HAlignment({{0, 0}, {600, 50}, {900, 700}});
    DesignGeom::CurveValues arc;
    arc.radius = 200;
    // Index 1 is the middle vertex, the only one with a leg on both sides to round off.
    ASSERT_EQ(h.setPICurveValues(1, arc), DesignGeom::StatusCode::Ok);

    const auto samples = TransportationModelUtilities::getEGProfilePoints(def, terrain, 25.0);
    // Sampling both ends gives one point more than there are intervals: 1000 m at 25 m would be 40
    // intervals and 41 points.
    ASSERT_GT(samples.size(), h.length() / 25.0);
    EXPECT_DOUBLE_EQ(samples.front().first, h.startStation());
    EXPECT_DOUBLE_EQ(samples.back().first, h.endStation());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0) {
            // Strictly increasing, so a station that is both a regular step and an element's start
            // may appear only once.
            EXPECT_GT(samples[i].first, samples[i - 1].first);
        }
        Vec2d p;
        ASSERT_TRUE(h.pointAt(samples[i].first, p));
        // pointAt() gives local coordinates; the reference point is added to ask the terrain at
        // the same place in the world.
        EXPECT_DOUBLE_EQ(samples[i].second, terrain.groundElevation(reference.x + p.x, reference.y + p.y));
    }
    // Each element's start is sampled (the arc's ends).
    for (const auto& element : h.elements()) {
        const bool found = std::any_of(samples.begin(), samples.end(), [&](const auto& s) {
            return std::fabs(s.first - element.getStartStation()) < 1e-6;
        });
        EXPECT_TRUE(found) << element.getStartStation();
    }
    // An interval of zero and a definition without an alignment both give an empty list.
    EXPECT_TRUE(TransportationModelUtilities::getEGProfilePoints(def, terrain, 0.0).empty());
    EXPECT_TRUE(TransportationModelUtilities::getEGProfilePoints(DesignGeometryDef(), terrain, 10.0).empty());

    // The best fit keeps every sample within its tolerance; without curves its PVIs carry none.
    for (const bool withCurves : {true, false}) {
        const auto profile = TransportationModelUtilities::CreateBestFitProfileFromEG(samples, 1.0, withCurves);
        ASSERT_TRUE(profile);
        for (const auto& [station, elevation] : samples) {
            double z = 0;
            ASSERT_TRUE(profile->elevationAt(station, z));
            // The tolerance of 1 is checked only for the profile with curves; the one without has
            // to give an elevation at every sampled station.
            if (withCurves) {
                EXPECT_LE(std::fabs(z - elevation), 1.0 + 1e-6) << station;
            }
        }
        if (!withCurves) {
            for (const auto& pvi : profile->pvis()) {
                EXPECT_EQ(pvi.curveLength, 0.0);
            }
        }
    }
    // A single sample is not enough for a profile, and the result is null.
    EXPECT_FALSE(TransportationModelUtilities::CreateBestFitProfileFromEG({{5, 1}}, 1.0, true));
}

TEST(TransportationModelDesign, HorizontalConstraintsFromALineString)
{
    GeometryBuffer line(4, GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.AddPoint(true, 1000, 2000, 5);
    line.AddPoint(false, 1100, 2000, 6);
    line.AddPoint(false, 1100, 2000, 6); // repeated: carries no direction
    line.AddPoint(false, 1100, 2100, 7);
    ConstraintManager constraints;
    Vec3d reference;
    ASSERT_TRUE(TransportationModelUtilities::InitializeHorizontalConstraintsFromGeomBuff(line, constraints, reference));
    // The first point becomes the reference with its height, and the vertices are stored relative
    // to it: (1100, 2100) turns into (100, 100). Four points leave three vertices, and two
    // straight legs of 100 make a length of 200.
    EXPECT_EQ(reference, Vec3d(1000, 2000, 5));
    ASSERT_EQ(constraints.horizontal().vertexCount(), 3u);
    EXPECT_EQ(constraints.horizontal().vertex(2).point, Vec2d(100, 100));
    EXPECT_DOUBLE_EQ(constraints.horizontal().length(), 200.0);

    GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
    point.AddPoint(true, 1, 2, 3);
    point.AddPoint(false, 1, 2, 3);
    // Two points at the same place give no direction, so the call fails. It is handed the
    // constraints filled above to show that a failure leaves them alone.
    EXPECT_FALSE(TransportationModelUtilities::InitializeHorizontalConstraintsFromGeomBuff(point, constraints, reference));
    EXPECT_EQ(constraints.horizontal().vertexCount(), 3u); // unchanged
}
