// Quantity take-off over terrains written as GeoTIFF rasters into real sample
// models: surface area on a plane, the volume of a cone, the earthwork of a
// road across a slope, and polygons that have no answer.

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/CoreModelQuantities.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/HorizGeomInfo.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/PadGrading.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadZones.h>

#include "common/TestSupport.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace coremodelquantitiestest {

using kvon::GeometryBuffer;
using kvon::Vec3d;

constexpr double kX0 = 500000.0, kY0 = 5500000.0;

// A model of `size` metres with its elevation grid, and one GeoTIFF of
// `cell` metre cells reaching 20 m past it, heights by `height` at the
// cell centres, named by a terrain surface row.
struct QtoTerrain {
    QTemporaryDir dir;
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;

    QtoTerrain(double size, double cell, const std::function<double(double, double)>& height)
    {
        oriv::test::app();
        kvon::SampleModelOptions options;
        options.features = 395;
        options.size = size;
        QString error;
        EXPECT_TRUE(kvon::CreateSampleModel(dir.path(), QStringLiteral("Qto"), options, &error))
            << error.toStdString();
        model = manager.openCityModel(dir.filePath(QStringLiteral("Qto.sqlite")).toStdWString(), journal);
        EXPECT_TRUE(model);
        if (!model)
            return;
        kvon::Database* db = model->Db();
        const QString path = QString::fromStdWString(db->FilesPath()) + QStringLiteral("terrain/t.tif");
        const double left = kX0 - 20.0, top = kY0 + size + 20.0;
        const int cols = int(std::lround((size + 40.0) / cell));
        writeTiff(path, left, top, cell, cols, height);
        const kvon::ClassID surfaces = db->AddClass(L"TerrainSurface", kvon::ClassType_TerrainSurface,
                                                    {{kvon::CityObject::_Uri(), fdo::DataType_String}}, &error);
        EXPECT_GE(surfaces, 0);
        kvon::CityObject row(db, surfaces);
        row.set(kvon::CityObject::_Uri(), std::wstring(L"terrain/t.tif"));
        EXPECT_GE(row.insert(), 0);
        EXPECT_TRUE(db->CommitChanges("Terrain surface", 0));
    }

    static void writeTiff(const QString& path, double left, double top, double cell, int cols,
                          const std::function<double(double, double)>& height)
    {
        GDALAllRegister();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8().constData(), cols, cols, 1,
                                     GDT_Float32, nullptr);
        ASSERT_TRUE(ds);
        double transform[6] = {left, cell, 0.0, top, 0.0, -cell};
        EXPECT_EQ(GDALSetGeoTransform(ds, transform), CE_None);
        std::vector<float> z(size_t(cols) * size_t(cols));
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < cols; ++i)
                z[size_t(j) * size_t(cols) + size_t(i)] = float(height(left + (i + 0.5) * cell, top - (j + 0.5) * cell));
        EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, cols, cols, z.data(), cols, cols,
                               GDT_Float32, 0, 0),
                  CE_None);
        GDALClose(ds);
    }
};

// A ring of plan points relative to the model's origin, not closed.
GeometryBuffer qtoRing(std::initializer_list<std::pair<double, double>> points)
{
    GeometryBuffer ring(8, 1, false);
    bool first = true;
    for (const auto& p : points) {
        ring.AddPoint(first, kX0 + p.first, kY0 + p.second, 0.0);
        first = false;
    }
    return ring;
}

double qtoPlanArea(const GeometryBuffer& ring)
{
    return ring.PolygonArea(0);
}

TEST(CoreModelQuantities, PlaneOfGradeGivesSlopedAreaAndNoVolume)
{
    const double grade = 0.3;
    QtoTerrain t(400.0, 1.0, [&](double x, double) { return 5.0 + grade * (x - kX0); });
    ASSERT_TRUE(t.model);
    // Corners off the lattice; one convex, one not, one wound clockwise.
    const std::vector<GeometryBuffer> rings = {
        qtoRing({{20.3, 30.7}, {180.2, 40.1}, {150.9, 210.4}, {35.5, 170.25}}),
        qtoRing({{50.1, 50.6}, {250.4, 50.6}, {250.4, 120.2}, {120.7, 120.2}, {120.7, 300.3}, {50.1, 300.3}}),
        qtoRing({{300.5, 300.5}, {300.5, 320.5}, {390.25, 10.75}}),
    };
    for (const GeometryBuffer& ring : rings) {
        double net = -1, cut = -1, fill = -1, area3D = -1;
        ASSERT_TRUE(t.model->computeQTO(ring, net, cut, fill, area3D));
        const double expected = qtoPlanArea(ring) * std::sqrt(1.0 + grade * grade);
        EXPECT_NEAR(area3D, expected, expected * 0.005);
        EXPECT_NEAR(cut, 0.0, 1e-3 * expected);
        EXPECT_NEAR(fill, 0.0, 1e-3 * expected);
        EXPECT_NEAR(net, 0.0, 1e-3 * expected);
    }
}

TEST(CoreModelQuantities, ConeGivesItsVolumeAsCutAndAPitAsFill)
{
    const double cx = 200.0, cy = 180.0, radius = 60.0, h = 25.0;
    const double volume = M_PI * radius * radius * h / 3.0;
    struct Case {
        double sign;  // a cone, or a pit of its shape
        double grade; // of the ground it stands on, eastwards and half of it northwards
    } const cases[] = {{1.0, 0.0}, {-1.0, 0.0}, {1.0, 0.2}};
    for (const Case& c : cases) {
        QtoTerrain t(400.0, 1.0, [&](double x, double y) {
            const double r = std::hypot(x - kX0 - cx, y - kY0 - cy);
            return 10.0 + c.grade * (x - kX0) + 0.5 * c.grade * (y - kY0)
                   + c.sign * std::max(0.0, h * (1.0 - r / radius));
        });
        ASSERT_TRUE(t.model);
        // Corners on the ground round the cone: the reference is that ground.
        const GeometryBuffer ring = qtoRing({{cx - 80.3, cy - 75.1}, {cx + 90.2, cy - 70.6}, {cx + 70.7, cy + 85.9},
                                             {cx - 85.4, cy + 70.2}});
        double net = 0, cut = 0, fill = 0, area3D = 0;
        ASSERT_TRUE(t.model->computeQTO(ring, net, cut, fill, area3D));
        const double main = c.sign > 0 ? cut : fill, other = c.sign > 0 ? fill : cut;
        EXPECT_NEAR(main, volume, volume * 0.01) << c.sign << " " << c.grade;
        EXPECT_NEAR(other, 0.0, volume * 0.001) << c.sign << " " << c.grade;
        EXPECT_NEAR(net, c.sign * volume, volume * 0.01) << c.sign << " " << c.grade;
        if (c.grade != 0.0)
            continue;
        // The cone's mantle replaces its base: pi r s against pi r^2.
        const double mantle = M_PI * radius * std::hypot(radius, h);
        const double expected = qtoPlanArea(ring) - M_PI * radius * radius + mantle;
        EXPECT_NEAR(area3D, expected, expected * 0.005) << c.sign;
    }
}

TEST(CoreModelQuantities, NoAnswerBeyondTheTerrainOrWithoutAPolygon)
{
    QtoTerrain t(400.0, 1.0, [](double x, double) { return 5.0 + 0.1 * (x - kX0); });
    ASSERT_TRUE(t.model);
    struct Case {
        const char* what;
        GeometryBuffer ring;
    };
    const Case cases[] = {
        {"far beyond", qtoRing({{5000, 5000}, {5100, 5000}, {5100, 5100}})},
        {"one corner beyond", qtoRing({{100, 100}, {200, 100}, {200, 6000}})},
        {"edge crosses off the terrain", qtoRing({{100, 100}, {-1000, 200}, {100, 300}, {50, 200}})},
        {"two corners", qtoRing({{100, 100}, {200, 100}})},
        {"corners on a line", qtoRing({{100, 100}, {150, 150}, {200, 200}})},
        {"empty", GeometryBuffer(8, 1, false)},
    };
    for (const Case& c : cases) {
        double net = 7, cut = 7, fill = 7, area3D = 7;
        EXPECT_FALSE(t.model->computeQTO(c.ring, net, cut, fill, area3D)) << c.what;
        EXPECT_EQ(net + cut + fill + area3D, 28.0) << c.what << ": outputs left as they were";
    }
    // A closed ring answers as the open one does.
    GeometryBuffer open = qtoRing({{100, 100}, {200, 100}, {200, 200}}), closed = open;
    closed.Close();
    double a[4], b[4];
    ASSERT_TRUE(t.model->computeQTO(open, a[0], a[1], a[2], a[3]));
    ASSERT_TRUE(t.model->computeQTO(closed, b[0], b[1], b[2], b[3]));
    EXPECT_DOUBLE_EQ(a[3], b[3]);
}

// A level road 100 m long and 7 m wide along a 5 % cross slope, its
// centreline on the ground, its halves falling 2 % to their edges, slopes
// 1:2 (rise 0.5 a metre) to the ground. Across it, y from the centreline
// (up the slope), the surveyed ground stands g = 0.05 y above the centre:
//   high half: cut (0.05 + 0.02) y over 3.5 m: 0.07 * 3.5^2 / 2 = 0.42875 m2;
//     its slope starts 0.175 + 0.07 = 0.245 under the ground and closes on
//     it at 0.5 - 0.05 = 0.45 a metre: 0.245^2 / (2 * 0.45) = 0.066694 m2;
//   low half: fill (0.05 - 0.02) y: 0.03 * 3.5^2 / 2 = 0.18375 m2; its slope
//     starts 0.175 - 0.07 = 0.105 over the ground: 0.105^2 / 0.9 = 0.01225 m2.
// Times 100 m: cut 49.5444 m3, fill 19.6000 m3. The plane through the
// polygon's corners is the surveyed ground here too: only the road is
// measured either way, so a slope of the reference plane cannot hide.
TEST(CoreModelQuantities, ARoadAcrossASlopeIsCutOnItsHighSideAndFilledOnItsLowSide)
{
    QtoTerrain t(400.0, 1.0, [](double, double y) { return 10.0 + 0.05 * (y - kY0); });
    ASSERT_TRUE(t.model);
    kvon::Database* db = t.model->Db();
    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    geometry->setReferencePoint(Vec3d(kX0 + 100.0, kY0 + 200.0, 0.0), nullptr);
    geometry->getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment({{0.0, 0.0}, {100.0, 0.0}});
    geometry->getConstraintManager()->vertical() = kvon::DesignGeom::VProfile({{0.0, 20.0, 0.0}, {100.0, 20.0, 0.0}});
    kvon::RoadZones::Defaults defaults;
    defaults.grading = kvon::Dom::FromJson(R"({"gradingComponent": {"type": 3, "gradingLimit": 20,
        "cutSlope": 0.5, "fillSlope": 0.5, "direction": 3}})");
    const kvon::RoadZones zones(geometry, std::make_shared<kvon::HorizGeomInfo>(geometry), defaults);
    const kvon::TileMeshGenerator surveyed(db);
    const auto made = kvon::RoadSideGradings::Make(*geometry, 7.0, &zones, [&](double x, double y, double& z) {
        return surveyed.surveyedElevation(x, y, z);
    });
    ASSERT_EQ(made.size(), 2u);

    const GeometryBuffer ring = qtoRing({{90.3, 180.6}, {210.2, 180.6}, {210.2, 220.4}, {90.3, 220.4}});
    double before[4] = {0, 0, 0, 0};
    ASSERT_TRUE(t.model->computeQTO(ring, before[0], before[1], before[2], before[3]));
    EXPECT_NEAR(before[1] + before[2], 0.0, 1e-3 * qtoPlanArea(ring)) << "no road yet: the ground is the plane";

    const kvon::ClassID roads = db->GetClassID(L"Road");
    ASSERT_GE(roads, 0);
    kvon::TerrainAPI terrain(db);
    for (const auto& m : made)
        ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(kvon::ClassFeatureID(roads, 1), m.part), *m.grading,
                                          std::wstring(), std::wstring(), std::wstring(), -1)
                         .empty());
    ASSERT_TRUE(db->CommitChanges("Road gradings", 0));

    const double cut = 100.0 * (0.07 * 3.5 * 3.5 / 2.0 + 0.245 * 0.245 / 0.9);
    const double fill = 100.0 * (0.03 * 3.5 * 3.5 / 2.0 + 0.105 * 0.105 / 0.9);
    double net = 0, c = 0, f = 0, area3D = 0;
    ASSERT_TRUE(t.model->computeQTO(ring, net, c, f, area3D));
    EXPECT_NEAR(c, cut, cut * 0.01);
    EXPECT_NEAR(f, fill, fill * 0.01);
    EXPECT_NEAR(net, cut - fill, (cut + fill) * 0.01);
    EXPECT_GT(area3D, qtoPlanArea(ring));

    // A polygon over the high half only holds its cut.
    const GeometryBuffer high = qtoRing({{90.3, 200.0}, {210.2, 200.0}, {210.2, 220.4}, {90.3, 220.4}});
    ASSERT_TRUE(t.model->computeQTO(high, net, c, f, area3D));
    EXPECT_NEAR(c, cut, cut * 0.01);
    EXPECT_NEAR(f, 0.0, fill * 0.01);

    // The road's own earthwork, without a polygon, is the same.
    double roadCut = NAN, roadFill = NAN;
    ASSERT_TRUE(kvon::api::ComputeFeatureEarthwork(*t.model, kvon::ClassFeatureID(roads, 1), roadCut, roadFill));
    EXPECT_NEAR(roadCut, cut, cut * 0.01);
    EXPECT_NEAR(roadFill, fill, fill * 0.01);
}

// Two flat pads of 20 m by 10 m on level ground at 10 m, one raised to 11 m,
// one sunk to 9 m, their faces sloped 1:2 (rise 0.5 a metre) to the ground:
// the top's prism 20 * 10 * 1 = 200 m3, the sides' wedges of 1 m by 2 m
// (1 m2) along the 60 m of edge, and at the four corners a quarter cone
// each of radius 2 m and height 1 m: pi * 2^2 * 1 / 3 = 4.18879 m3. Each
// pad's earthwork is 264.189 m3, fill for the raised one and cut for the
// sunk one; Terrain Statistics over one pad's slopes read the same.
TEST(CoreModelQuantities, APadsEarthworkIsItsOwnPrismAndSlopes)
{
    QtoTerrain t(400.0, 1.0, [](double, double) { return 10.0; });
    ASSERT_TRUE(t.model);
    kvon::Database* db = t.model->Db();
    QString error;
    const kvon::ClassID pads = db->AddClass(L"Pad", kvon::ClassType_BuildingPad, {}, &error);
    ASSERT_GE(pads, 0) << error.toStdString();

    kvon::Dom level = kvon::Dom::Object();
    level["faces"] = kvon::Dom::Array();
    for (int i = 0; i < 4; ++i) {
        kvon::Dom face = kvon::Dom::Object();
        kvon::FixedSlopeGrading(20.0, 0.5, 0.5, kvon::GradingComponent::SlopeDirection1, L"", L"").toDom(face);
        level["faces"].append(face);
    }
    kvon::Dom body = kvon::Dom::Object();
    body["levels"] = kvon::Dom::Array();
    body["levels"].append(level);
    kvon::GradingSchema schema;
    ASSERT_TRUE(schema.fromJson(body.ToJson()));

    const kvon::TileMeshGenerator surveyed(db);
    const kvon::PadGrading::Ground ground = [&](double x, double y, double& z) {
        return surveyed.surveyedElevation(x, y, z);
    };
    kvon::TerrainAPI terrain(db);
    struct Pad {
        int64_t id;
        double x0, y0, z;
    } const layout[] = {{1, 100.0, 100.0, 11.0}, {2, 250.0, 250.0, 9.0}};
    for (const Pad& pad : layout) {
        GeometryBuffer outline(5, GeometryBuffer::Dim_XYZ, false);
        outline.SetGeometryType(GeometryBuffer::GT_Polygon);
        outline.AddPoint(true, kX0 + pad.x0, kY0 + pad.y0, pad.z);
        outline.AddPoint(false, kX0 + pad.x0 + 20.0, kY0 + pad.y0, pad.z);
        outline.AddPoint(false, kX0 + pad.x0 + 20.0, kY0 + pad.y0 + 10.0, pad.z);
        outline.AddPoint(false, kX0 + pad.x0, kY0 + pad.y0 + 10.0, pad.z);
        outline.Close();
        const auto faces = kvon::PadGrading::Faces(outline, schema, ground);
        ASSERT_EQ(faces.size(), 4u);
        for (const kvon::PadGrading::Face& face : faces)
            ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(pads, pad.id, face.partID),
                                              *kvon::PadGrading::Operation(outline, face), L"", L"", L"", -1)
                             .empty());
    }
    ASSERT_TRUE(db->CommitChanges("Pad gradings", 0));

    const double volume = 200.0 + 60.0 + M_PI * 4.0 / 3.0;
    struct Case {
        const char* what;
        int64_t id;
        double cut, fill;
    } const cases[] = {
        {"the raised pad is filled", 1, 0.0, volume},
        {"the sunk pad is cut", 2, volume, 0.0},
        {"a pad without grading shapes nothing", 3, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double cut = NAN, fill = NAN;
        ASSERT_TRUE(kvon::api::ComputeFeatureEarthwork(*t.model, kvon::ClassFeatureID(pads, c.id), cut, fill)) << c.what;
        EXPECT_NEAR(cut, c.cut, volume * 0.01) << c.what;
        EXPECT_NEAR(fill, c.fill, volume * 0.01) << c.what;
    }
    double net = 0, cut = 0, fill = 0, area3D = 0;
    ASSERT_TRUE(t.model->computeQTO(qtoRing({{95.0, 95.0}, {125.0, 95.0}, {125.0, 115.0}, {95.0, 115.0}}), net, cut,
                                    fill, area3D));
    EXPECT_NEAR(fill, volume, volume * 0.01);
    EXPECT_NEAR(cut, 0.0, volume * 0.01);
    double none = 0.0;
    EXPECT_FALSE(kvon::api::ComputeFeatureEarthwork(*t.model, kvon::ClassFeatureID(), none, none));
}

// A model whose ground is its elevation grid of points, without a raster:
// the sample's grid of 80 m over 720 m, nodes at the cells' centres.
TEST(CoreModelQuantities, AGridOfPointsIsMeasuredAsARasterIs)
{
    QTemporaryDir dir;
    kvon::SampleModelOptions options;
    options.features = 405; // 81 grid nodes: 9 x 9
    options.size = 720.0;
    oriv::test::app();
    QString error;
    ASSERT_TRUE(kvon::CreateSampleModel(dir.path(), QStringLiteral("Grid"), options, &error)) << error.toStdString();
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    const auto model = manager.openCityModel(dir.filePath(QStringLiteral("Grid.sqlite")).toStdWString(), journal);
    ASSERT_TRUE(model);
    struct Case {
        const char* what;
        GeometryBuffer ring;
    } const cases[] = {
        {"between the nodes", qtoRing({{100.3, 120.7}, {500.2, 140.1}, {450.9, 610.4}, {135.5, 570.25}})},
        {"to the model's edge, past the outer nodes", qtoRing({{2.0, 3.0}, {718.0, 3.0}, {718.0, 717.0}, {2.0, 717.0}})},
    };
    for (const Case& c : cases) {
        double net = NAN, cut = NAN, fill = NAN, area3D = NAN;
        ASSERT_TRUE(model->computeQTO(c.ring, net, cut, fill, area3D)) << c.what;
        EXPECT_GE(area3D, qtoPlanArea(c.ring)) << c.what;
        EXPECT_TRUE(std::isfinite(cut) && std::isfinite(fill) && cut >= 0.0 && fill >= 0.0) << c.what;
        EXPECT_NEAR(net, cut - fill, 1e-6 * (cut + fill + 1.0)) << c.what;
    }
}

// Time of the terrain statistics of a square kilometre on a 1 m terrain:
//   build-asan/tests/Oriv_CoreAPI_tests --gtest_also_run_disabled_tests
//   --gtest_filter='*DISABLED_SquareKilometreOnAMetreTerrain*'
TEST(CoreModelQuantities, DISABLED_SquareKilometreOnAMetreTerrain)
{
    QtoTerrain t(1000.0, 1.0, [](double x, double y) {
        return 50.0 + 10.0 * std::sin((x - kX0) / 90.0) * std::cos((y - kY0) / 70.0);
    });
    ASSERT_TRUE(t.model);
    const GeometryBuffer ring = qtoRing({{0.5, 0.5}, {1000.0, 0.5}, {1000.0, 1000.0}, {0.5, 1000.0}});
    double net = 0, cut = 0, fill = 0, area3D = 0;
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(t.model->computeQTO(ring, net, cut, fill, area3D));
    std::printf("terrain statistics of %.0f m2: %lld ms (area3D %.0f, cut %.0f, fill %.0f)\n", qtoPlanArea(ring),
                static_cast<long long>(timer.elapsed()), area3D, cut, fill);
}

} // namespace coremodelquantitiestest
