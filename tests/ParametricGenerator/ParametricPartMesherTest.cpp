// Parts drawn in the tiles: a model's girders and manholes through the real
// tile generator, the shipped families and the real worker.

#include "../common/TileMeshModel.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Styles/parametric/ParametricPartMesher.h>
#include <Styles/parametric/SffMesh.h>
#include <Styles/parametric/workers/WorkerProcess.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <map>

using kvon::BBox3d;
using kvon::GeometryBuffer;
using kvon::ParametricInstanceManager;
using kvon::ParametricPartMesher;
using kvon::SceneMesh;
using kvon::Vec3d;
using oriv::test::TileMeshModel;

namespace {

// Builds a small model in a temporary folder, lets the tile generator mesh it with a
// ParametricPartMesher attached, and measures the triangles of each feature. Tests add rows
// through part(), call draw() and compare boxes, volumes and the workers' request log. Library
// registry and worker pool are shared by the process, so SetUp and TearDown must stay matched.
class ParametricPartMesherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m.db) << m.error.toStdString();
        const QString tests = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
        kvon::WorkerProcess::SetGeneratorFolder((tests + QStringLiteral("/../bin/ParametricGenerator")).toStdWString());
        ::setenv("QUONEX_TEST_LOG", m.dir.filePath("requests.log").toLocal8Bit().constData(), 1);
        // Comes after the log variable is set, so that the workers doing the drawing start with
        // it.
        ParametricInstanceManager::clearWorkerPool();
        // Saved before the shipped library takes its place, and handed back in TearDown.
        m_previousTop = ContentManagement::ContentManager::Instance().top();
        ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
            QStringLiteral(ORIV_SHIPPED_LIBRARY).toStdWString(), std::wstring(), nullptr));
        // The columns the mesher reads for both classes: the style names the part family,
        // PartSizeId its size, and ModelRotateZ turns the part in degrees. Dimensions follow as
        // class-specific columns.
        const std::vector<fdo::ColumnDef> common = {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                                    {L"PartSizeId", fdo::DataType_String},
                                                    {L"ModelRotateZ", fdo::DataType_Double}};
        auto girderColumns = common;
        girderColumns.push_back({L"Length", fdo::DataType_Double});
        girders = m.addClass(L"Girder", kvon::ClassType_Girder, girderColumns);
        auto connectorColumns = common;
        connectorColumns.push_back({L"Height", fdo::DataType_Double});
        connectorColumns.push_back({L"CrossSlope", fdo::DataType_Double});
        connectors = m.addClass(L"PipeConnector", kvon::ClassType_PipeConnector, connectorColumns);
        ASSERT_GE(girders, 0);
        ASSERT_GE(connectors, 0);
        // TearDown builds this same path again to unregister the model's library, so the two must
        // be changed together.
        const std::wstring folder = m.dir.filePath(QStringLiteral("Mesh.files/")).toStdWString();
        generator = std::make_unique<kvon::TileMeshGenerator>(m.db.get());
        generator->setPartMesher(std::make_shared<ParametricPartMesher>(
            folder, QStringLiteral(ORIV_SHIPPED_LIBRARY).toStdWString(), folder + L"ResourceCache/"));
    }

    void TearDown() override
    {
        ::unsetenv("QUONEX_TEST_LOG");
        ParametricInstanceManager::clearWorkerPool();
        ContentManagement::ContentManager::Instance().unregisterLibrary(
            m.dir.filePath(QStringLiteral("Mesh.files/")).toStdWString() + kvon::UNVER_CONTENT_PATH);
        ContentManagement::ContentManager::Instance().setTop(m_previousTop);
    }

    // Adds one feature whose style column names the family. The keys of numbers are column names,
    // so each must be among the columns its class was created with.
    int64_t part(kvon::ClassID cls, const GeometryBuffer& g, const char* family, const char* size,
                 std::map<std::wstring, double> numbers = {})
    {
        return m.add(cls, g, [&](kvon::CityObject& row) {
            row.set(kvon::CityFeature::_ManualStyle(), fdo::Value(QString::fromUtf8(family).toStdWString()));
            row.set(L"PartSizeId", fdo::Value(QString::fromUtf8(size).toStdWString()));
            for (const auto& n : numbers)
                row.set(n.first, fdo::Value(n.second));
        });
    }

    // Coordinates are given relative to the model's origin X0, Y0, and draw() subtracts the same
    // origin, so the tests can compare small plain numbers. The point has no height of its own and
    // lies at 0.
    static GeometryBuffer point(double x, double y)
    {
        GeometryBuffer g(1, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, 0.0);
        return g;
    }

    // Has heights at both ends, because a part laid along a line follows its slope as well as its
    // direction.
    static GeometryBuffer line(double x0, double y0, double x1, double y1, double z0 = 0.0, double z1 = 0.0)
    {
        GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + x0, TileMeshModel::Y0 + y0, z0);
        g.LineTo(TileMeshModel::X0 + x1, TileMeshModel::Y0 + y1, z1);
        return g;
    }

    // The measurements of one feature, summed over all tiles that show it.
    struct Drawn {
        BBox3d box;
        size_t triangles = 0;
        double volume = 0.0; // signed: positive when wound outwards
    };

    // What every tile drew of each feature.
    std::map<std::pair<int, int64_t>, Drawn> draw()
    {
        // Keyed by class and feature id. A feature without a single triangle gets no entry, so
        // at() in the tests throws for it instead of passing on an empty box.
        std::map<std::pair<int, int64_t>, Drawn> drawn;
        TileMeshModel::forEachMesh(m.db.get(), *generator,
                                   [&](const kvon::TileSetInfo&, const kvon::TileCoords&, const SceneMesh& mesh) {
                                       for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                                           const kvon::ObjectInfo& o = mesh.triangleObject(t);
                                           Drawn& d = drawn[{int(o.classID()), o.featureID()}];
                                           // The origin is taken off before multiplying. With the
                                           // full map coordinates the products below would be huge
                                           // and their differences would lose the digits that
                                           // matter.
                                           const Vec3d a = mesh.position(mesh.indices[3 * t]) - Vec3d(TileMeshModel::X0, TileMeshModel::Y0, 0);
                                           const Vec3d b = mesh.position(mesh.indices[3 * t + 1]) - Vec3d(TileMeshModel::X0, TileMeshModel::Y0, 0);
                                           const Vec3d c = mesh.position(mesh.indices[3 * t + 2]) - Vec3d(TileMeshModel::X0, TileMeshModel::Y0, 0);
                                           for (const Vec3d& p : {a, b, c})
                                               d.box.extend(p);
                                           // Adds the signed volume of the tetrahedron between the
                                           // origin and the triangle. The corners (1,0,0),
                                           // (0,1,0), (0,0,1) give 1/6, and the reverse order
                                           // gives -1/6. Over a closed solid the parts outside
                                           // cancel, so the sum is its volume, negative if it is
                                           // wound inwards.
                                           d.volume += a.dot(b.cross(c)) / 6.0;
                                           ++d.triangles;
                                       }
                                   });
        return drawn;
    }

    // No log file means no request has been made, which is an empty list and not an error.
    QStringList requests() const
    {
        QFile file(m.dir.filePath("requests.log"));
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Declared before the generator, which holds a plain pointer to this model's database and
    // therefore has to be destroyed first.
    TileMeshModel m;
    kvon::ClassID girders = -1, connectors = -1;
    std::unique_ptr<kvon::TileMeshGenerator> generator;
    std::shared_ptr<ContentManagement::ContentLibrary> m_previousTop;
};

// A feature whose part cannot be made is drawn as a marker of exactly this many triangles. Tests
// for a real solid ask for more, and the failure test asks for this exact number.
constexpr size_t kMarkerTriangles = 8;

// Covers the placements in one draw: along a sloped line, along a line with its own length, at a
// point with a rotation, and at a point going down.
TEST_F(ParametricPartMesherTest, PartsAreDrawnAsTheirFamiliesSolidsPlacedAtTheirPointOrAlongTheirLine)
{
    // Along a line of 25 m rising 1 m: the line's length, unless a column gives one.
    const int64_t along = part(girders, line(0, 0, 0, 25, 2, 3), "IGirder", "IG-2000");
    // The line is 25 m long but the column says 31, and the drawn box must end at 31: the row's
    // value wins over the geometry.
    const int64_t longer = part(girders, line(10, 0, 10, 25, 2, 2), "IGirder", "IG-2000", {{L"Length", 31.0}});
    // At a point, turned a quarter: its 30 m run along y.
    const int64_t turned = part(girders, point(40, 0), "IGirder", "IG-1600", {{L"ModelRotateZ", 90.0}});
    const int64_t manhole = part(connectors, point(60, 60), "RoundManhole", "MH-1500", {{L"Height", 3.0}});
    const auto drawn = draw();

    const Drawn& a = drawn.at({girders, along});
    EXPECT_GT(a.triangles, kMarkerTriangles);
    EXPECT_GT(a.volume, 0.0);
    // The tolerance is wide on purpose. The girder is 2 m deep and climbs 1 in 25, so its ends
    // shift by about 2 x 1/25 = 0.08 m along y.
    EXPECT_NEAR(a.box.min.y, 0.0, 0.1);
    EXPECT_NEAR(a.box.max.y, 25.0, 0.1); // the girder's depth leans with the slope
    EXPECT_NEAR(a.box.min.z, 2.0, 0.1);
    // The line ends at height 3 and the girder stands 2 m above it, so the box reaches about 5.
    EXPECT_NEAR(a.box.max.z, 3.0 + 2.0, 0.1);
    const Drawn& b = drawn.at({girders, longer});
    EXPECT_NEAR(b.box.max.y, 31.0, 1e-3);
    EXPECT_NEAR(b.box.max.z - b.box.min.z, 2.0, 1e-3); // IG-2000's depth
    const Drawn& c = drawn.at({girders, turned});
    // Compares the extent and not the position: after a quarter turn the family's own 30 m length
    // runs along y and the 0.8 m flange along x.
    EXPECT_NEAR(c.box.max.y - c.box.min.y, 30.0, 1e-3);
    EXPECT_NEAR(c.box.max.x - c.box.min.x, 0.8, 1e-3); // its flange
    const Drawn& d = drawn.at({connectors, manhole});
    EXPECT_GT(d.volume, 0.0);
    // The manhole's point is its top, at 0, and its Height of 3 goes down from there.
    EXPECT_NEAR(d.box.min.z, -3.0, 1e-3);
    // One batch per family and size; the two IG-2000 differ, so both are sent.
    QStringList sent = requests();
    // The order in which the batches reach the workers is not part of the rule, so the lines are
    // sorted before they are compared.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"MSFF IGirder IG-1600 1", "MSFF IGirder IG-2000 2", "MSFF RoundManhole MH-1500 1"}));
}

// The same grate is placed level, in a sloping gutter, and in that gutter turned by a half. Its
// top must follow the slope while its outline in plan keeps its size.
TEST_F(ParametricPartMesherTest, AGrateLiesInTheFallOfItsGutterThroughItsRimAtTheCurb)
{
    // GI-600: a 0.9 m by 0.6 m frame set 0.3 m out from its point (the rim
    // at the curb's flow line), its grate 0.02 m proud, 0.05 m in from the
    // frame's edges.
    const auto grate = [&](double x, std::map<std::wstring, double> numbers) {
        GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0, 10.0);
        return part(connectors, g, "GrateInlet", "GI-600", numbers);
    };
    const struct {
        const char* what;
        int64_t id;
        // The frame reaches 0.6 m out from the point and the grate ends 0.05 m before that, at
        // 0.55 m. A slope of 1:15 lifts this edge by 0.55 / 15 = 0.037 m, so the top goes from
        // 10.02 to about 10.057.
        double top; // its highest point: the grate's edge away from the curb
    } cases[] = {
        {"level", grate(0, {}), 10.02},
        // Flush: as high over the gutter there as at the curb.
        {"in a gutter rising 1:15 from the curb", grate(10, {{L"CrossSlope", 1.0 / 15}}), 10.02 + 0.55 / 15},
        {"turned a half, the same", grate(20, {{L"CrossSlope", 1.0 / 15}, {L"ModelRotateZ", 180.0}}),
         10.02 + 0.55 / 15},
    };
    const auto drawn = draw();
    for (const auto& c : cases) {
        const Drawn& d = drawn.at({connectors, c.id});
        EXPECT_GT(d.triangles, kMarkerTriangles) << c.what;
        EXPECT_GT(d.volume, 0.0) << c.what;
        EXPECT_NEAR(d.box.max.z, c.top, 1e-3) << c.what;
        // Plan sizes stay 0.9 by 0.6 in the sloped cases because the part is sheared upwards and
        // not tilted; a tilt would move its walls out of plumb and change the box.
        EXPECT_NEAR(d.box.max.x - d.box.min.x, 0.9, 1e-3) << c.what;
        EXPECT_NEAR(d.box.max.y - d.box.min.y, 0.6, 1e-3) << c.what; // its walls plumb
    }
}

// Three draws with the lengths 20, 24 and 20 again. Each draw must show the current row, and the
// third must find the first one's part in the cache.
TEST_F(ParametricPartMesherTest, AChangedParameterIsGeneratedOnceAndTheOldOneComesFromTheCache)
{
    const int64_t girder = part(girders, line(0, 0, 20, 0), "IGirder", "IG-1600", {{L"Length", 20.0}});
    EXPECT_NEAR(draw().at({girders, girder}).box.max.x, 20.0, 1e-3);
    // The assertions are allowed in this lambda because it returns nothing. They leave only the
    // lambda, so after a failed update the test goes on and fails at the next box.
    const auto setLength = [&](double length) {
        kvon::CityObject row(m.db.get(), girders);
        ASSERT_TRUE(row.queryID(girder));
        row.set(L"Length", fdo::Value(length));
        ASSERT_TRUE(row.update());
        row.endQuery();
    };
    setLength(24.0);
    // The line itself is still 20 m long, so a box that ends at 24 can come from the changed
    // column alone.
    EXPECT_NEAR(draw().at({girders, girder}).box.max.x, 24.0, 1e-3);
    setLength(20.0);
    EXPECT_NEAR(draw().at({girders, girder}).box.max.x, 20.0, 1e-3);
    // Two requests for three draws: one for each distinct length, none for the return to 20.
    EXPECT_EQ(requests(), (QStringList{"MSFF IGirder IG-1600 1", "MSFF IGirder IG-1600 1"}));
}

// Places parts that cannot be made beside one that can. Bad rows must not stop the good one, and
// many features with the same fault must not flood the log.
TEST_F(ParametricPartMesherTest, APartThatCannotBeMadeKeepsItsMarkerAndIsLoggedOncePerSize)
{
    std::vector<std::wstring> warnings;
    // Writes to a local vector by reference and is unregistered right after the drawing, before
    // the messages are counted.
    const auto handler = kvon::Log::RegisterHandler(
        [&](const kvon::Log::Entry& e) { warnings.push_back(e.message); }, kvon::Log::Warning);
    // Two features share this missing size, so a warning per feature would be counted twice below.
    const int64_t noSize1 = part(connectors, point(10, 10), "RoundManhole", "MH-9999");
    const int64_t noSize2 = part(connectors, point(20, 10), "RoundManhole", "MH-9999");
    const int64_t noFamily = part(connectors, point(30, 10), "NoSuchFamily", "X-1");
    const int64_t noStyle = part(connectors, point(40, 10), "", "MH-1500");
    const int64_t good = part(connectors, point(50, 10), "RoundManhole", "MH-1500");
    const auto drawn = draw();
    kvon::Log::UnregisterCallback(handler);
    for (int64_t id : {noSize1, noSize2, noFamily, noStyle})
        EXPECT_EQ(drawn.at({connectors, id}).triangles, kMarkerTriangles) << id;
    // Has the same family as the two failed manholes, which shows that a missing size does not
    // spoil the rest of its family.
    EXPECT_GT(drawn.at({connectors, good}).triangles, kMarkerTriangles);
    // Counts the messages that contain the text, so the rest of the wording may change without
    // breaking the test.
    const auto count = [&](const wchar_t* text) {
        return std::count_if(warnings.begin(), warnings.end(),
                             [&](const std::wstring& w) { return w.find(text) != std::wstring::npos; });
    };
    EXPECT_EQ(count(L"no size \"MH-9999\""), 1);
    EXPECT_EQ(count(L"\"NoSuchFamily\""), 1);
}

// This family gives no solid of its own, so the barrels are drawn from the size's dimensions along
// the culvert's line.
TEST_F(ParametricPartMesherTest, ACulvertWithoutGeometryOfItsFamilyIsDrawnAsItsBarrels)
{
    auto columns = std::vector<fdo::ColumnDef>{{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                               {L"PartSizeId", fdo::DataType_String},
                                               {L"BarrelCount", fdo::DataType_Int32}};
    const kvon::ClassID culverts = m.addClass(L"Culvert", kvon::ClassType_Culvert, columns);
    ASSERT_GE(culverts, 0);
    // The shipped metric circle of 900 mm, its barrels 450 mm apart.
    const char* style = "Culvert/Parts/DrainageStructure/Culvert/f0b4b0b2-325a-42fc-8aa2-9279841375ae.PraxItem";
    // The style here is a path to a family's file within the shipped library, where the other
    // tests name a family by its id. The line is level at 5.0, which is the invert height.
    const auto culvert = [&](double y, int barrels) {
        return m.add(culverts, line(10, y, 30, y, 5.0, 5.0), [&](kvon::CityObject& row) {
            row.set(kvon::CityFeature::_ManualStyle(), fdo::Value(QString::fromUtf8(style).toStdWString()));
            row.set(L"PartSizeId", fdo::Value(std::wstring(L"RCP-1-HeadwallWingwalls-Metric-900")));
            row.set(L"BarrelCount", fdo::Value(int32_t(barrels)));
        });
    };
    const int64_t one = culvert(10, 1), two = culvert(40, 2);
    const auto drawn = draw();
    const struct {
        int64_t id;
        // Width over all barrels: one is 0.9, and two with a gap of 0.45 between them are 0.9 x 2
        // + 0.45 = 2.25.
        double across;
    } cases[] = {{one, 0.9}, {two, 0.9 * 2 + 0.45}};
    for (const auto& c : cases) {
        const Drawn& d = drawn.at({culverts, c.id});
        EXPECT_GT(d.triangles, kMarkerTriangles) << c.id;
        EXPECT_NEAR(d.box.max.x - d.box.min.x, 20.0, 1e-3) << c.id;
        EXPECT_NEAR(d.box.max.y - d.box.min.y, c.across, 1e-3) << c.id;
        // From the invert up one rise.
        EXPECT_NEAR(d.box.min.z, 5.0, 1e-3) << c.id;
        EXPECT_NEAR(d.box.max.z, 5.9, 1e-3) << c.id;
        EXPECT_GT(d.volume, 0.0) << c.id;
    }
}

// The rows compare full boxes, so a wrong thickness, height, flare or direction shows up in at
// least one bound.
TEST_F(ParametricPartMesherTest, EndStructuresAreDrawnFromTheirEndTreatmentFamilysSizes)
{
    const std::vector<fdo::ColumnDef> columns = {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                                 {L"PartSizeId", fdo::DataType_String},
                                                 {L"ModelRotateZ", fdo::DataType_Double},
                                                 {L"PartType", fdo::DataType_Int32},
                                                 {L"HeadWallHeight", fdo::DataType_Double}};
    const kvon::ClassID ends = m.addClass(L"DrainageEndStructure", kvon::ClassType_DrainageEndStructure, columns);
    ASSERT_GE(ends, 0);
    // The map is taken by value, so the rotation can be added without touching the caller's. All
    // structures lie at y 10 and height 5.0, the invert, and differ in x to stay apart.
    const auto end = [&](double x, const char* family, const char* size, double rotation,
                         std::map<std::wstring, double> numbers = {}) {
        GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 10, 5.0);
        numbers[L"ModelRotateZ"] = rotation;
        return part(ends, g, family, size, numbers);
    };
    // The shipped 450 mm sizes; the outfall's pipe comes in along +x.
    const double wing = std::sin(M_PI / 4) * 1.062, back = std::cos(M_PI / 4) * 1.062;
    const struct {
        const char* what;
        int64_t id;
        // Bounds along x and z are absolute, while across y only half the extent is given. The
        // turned wall is not symmetric about its point in y: 0.3 of wall lies on one side and
        // 0.1125 of barrel on the other.
        double x0, x1, halfWidth, z0, z1;
    } cases[] = {
        // 1.05 wide (0.45 + 2 x 0.3), 0.3 thick, from 0.2 under the invert
        // up 0.95; its barrel's end stands a quarter of its diameter out.
        {"headwall", end(10, "Headwall", "HW-450", 0), 10.0 - 0.1125, 10.3, 0.525, 4.8, 5.75},
        // Wingwalls 1.062 long flaring 45 degrees downstream.
        {"with wingwalls", end(20, "HeadwallWithWingwall", "HWW-450", 0), 20.0 - back, 20.3, 0.525 + wing, 4.8, 5.75},
        // An apron 1.275 long widening to 1.2, its side walls one pipe high.
        {"flared end section", end(30, "FlaredEndSection", "FES-450", 0), 30.0 - 1.275, 30.0, 0.6, 4.9, 5.45},
        // The row's fitted height wins; turned 90 degrees the wall lies across x.
        {"fitted and turned", end(40, "Headwall", "HW-450", 90, {{L"HeadWallHeight", 2.0}}), 40.0 - 0.525,
         40.0 + 0.525, (0.3 + 0.1125) / 2, 4.8, 6.8},
    };
    const auto drawn = draw();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn& d = drawn.at({ends, c.id});
        EXPECT_GT(d.triangles, kMarkerTriangles);
        EXPECT_NEAR(d.box.min.x, c.x0, 1e-3);
        EXPECT_NEAR(d.box.max.x, c.x1, 1e-3);
        EXPECT_NEAR((d.box.max.y - d.box.min.y) / 2, c.halfWidth, 1e-3);
        EXPECT_NEAR(d.box.min.z, c.z0, 1e-3);
        // For the fitted wall the base stays at 4.8 and the row's height of 2.0 takes the place of
        // the size's 0.95, which gives 6.8.
        EXPECT_NEAR(d.box.max.z, c.z1, 1e-3);
        EXPECT_GT(d.volume, 0.0);
    }
}

// Checks values that come from the row and not from the size: the number, offset and spacing of
// barrels in a headwall, and a second wingwall that differs from the first.
TEST_F(ParametricPartMesherTest, EndStructuresPlaceTheirBarrelsAndSecondWingwallAsTheirRowsSay)
{
    std::vector<fdo::ColumnDef> columns = {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                           {L"PartSizeId", fdo::DataType_String},
                                           {L"ConnectionCount", fdo::DataType_Int32}};
    for (const wchar_t* name : {L"ModelRotateZ", L"HeadWallWidth", L"HeadWallConnectionOffset",
                                L"HeadWallConnectionSpacing", L"WingWallLength2", L"FlareAngle2"})
        columns.push_back({name, fdo::DataType_Double});
    const kvon::ClassID ends = m.addClass(L"DrainageEndStructure", kvon::ClassType_DrainageEndStructure, columns);
    ASSERT_GE(ends, 0);
    // The rotation is fixed at 0, so x runs through the wall and y along it in all the figures
    // below.
    const auto end = [&](double x, const char* family, const char* size, std::map<std::wstring, double> numbers) {
        GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 10, 5.0);
        numbers[L"ModelRotateZ"] = 0.0;
        return part(ends, g, family, size, numbers);
    };
    // Headwalls 3 m wide for two 450 mm barrels 0.3 apart: 0.3 in from the
    // wall's left edge (-y) they run from y -1.2 to 0; an offset that would
    // put the second past the wall centres them. What stands out of the
    // wall's face at x are the barrels.
    const struct {
        const char* what;
        int64_t id;
        // The wall runs from y -1.5 to 1.5 and the barrels take 0.45 + 0.3 + 0.45 = 1.2. An offset
        // of 0.3 gives -1.2 to 0. An offset of 2.0 would start at 0.5 and end at 1.7, past the
        // edge, so they are centred at -0.6 to 0.6.
        double face, y0, y1;
    } barrels[] = {
        {"offset", end(10, "Headwall", "HW-450",
                       {{L"HeadWallWidth", 3.0}, {L"ConnectionCount", 2}, {L"HeadWallConnectionOffset", 0.3},
                        {L"HeadWallConnectionSpacing", 0.3}}),
         10.0, -1.2, 0.0},
        {"centred", end(20, "Headwall", "HW-450",
                        {{L"HeadWallWidth", 3.0}, {L"ConnectionCount", 2}, {L"HeadWallConnectionOffset", 2.0},
                         {L"HeadWallConnectionSpacing", 0.3}}),
         20.0, -0.6, 0.6},
    };
    // With wingwalls: the first 1.062 long at 45 degrees on the left, the
    // second 2.0 long at 30 degrees on the right.
    const int64_t wings = end(30, "HeadwallWithWingwall", "HWW-450", {{L"WingWallLength2", 2.0}, {L"FlareAngle2", 30.0}});
    // Two boxes per feature: one of the whole structure, and one of just the corners in front of
    // the wall's face.
    std::map<int64_t, BBox3d> outOfFace, all;
    // Walks the meshes itself because draw() keeps only one box per feature and cannot separate
    // the barrels from the wall.
    TileMeshModel::forEachMesh(m.db.get(), *generator,
                               [&](const kvon::TileSetInfo&, const kvon::TileCoords&, const SceneMesh& mesh) {
                                   for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                                       const kvon::ObjectInfo& o = mesh.triangleObject(t);
                                       for (int k = 0; k < 3; ++k) {
                                           // Here the structures' y of 10 is subtracted too, so y
                                           // is measured from the point of each structure, while x
                                           // stays comparable with face.
                                           const Vec3d p = mesh.position(mesh.indices[3 * t + k])
                                                           - Vec3d(TileMeshModel::X0, TileMeshModel::Y0 + 10, 0);
                                           all[o.featureID()].extend(p);
                                           for (const auto& b : barrels)
                                               if (o.featureID() == b.id && p.x < b.face - 1e-6)
                                                   outOfFace[b.id].extend(p);
                                       }
                                   }
                               });
    for (const auto& b : barrels) {
        SCOPED_TRACE(b.what);
        // The lookup below would silently create an empty box if nothing stood out of the wall, so
        // the presence of the entry is checked first.
        ASSERT_TRUE(outOfFace.count(b.id));
        const BBox3d& box = outOfFace[b.id];
        EXPECT_NEAR(box.min.y, b.y0, 1e-3);
        EXPECT_NEAR(box.max.y, b.y1, 1e-3);
        // The barrel's end stands out a quarter of its diameter, 0.45 / 4 = 0.1125.
        EXPECT_NEAR(box.min.x, b.face - 0.1125, 1e-3);
        // From the invert up one diameter.
        EXPECT_NEAR(box.min.z, 5.0, 1e-3);
        EXPECT_NEAR(box.max.z, 5.45, 1e-3);
        EXPECT_NEAR(all[b.id].max.y - all[b.id].min.y, 3.0, 1e-3) << "the wall as wide as the row says";
    }
    ASSERT_TRUE(all.count(wings));
    const BBox3d& w = all[wings];
    // On the left the first wingwall keeps the size's own length and angle: 0.525 + 0.751 = 1.276
    // from the axis.
    EXPECT_NEAR(w.min.y, -(0.525 + std::sin(M_PI / 4) * 1.062), 1e-3);
    // On the right the row's values count: 0.525 + 2.0 x sin 30 = 1.525.
    EXPECT_NEAR(w.max.y, 0.525 + std::sin(M_PI / 6) * 2.0, 1e-3);
    // The longer second wingwall reaches furthest back, 2.0 x cos 30 = 1.732 against 0.751 for the
    // first, so it alone sets this bound.
    EXPECT_NEAR(w.min.x, 30.0 - std::cos(M_PI / 6) * 2.0, 1e-3);
}

TEST(SffMeshTest, AStreamWhoseTrianglesNameMissingPositionsIsRefused)
{
    kvon::SffMesh mesh;
    std::string error;
    // These four bytes are a correct start with nothing after them, so the check of the header is
    // not enough and the missing content has to be noticed.
    EXPECT_FALSE(kvon::loadSff(QByteArray("SFF0"), mesh, error));
    EXPECT_FALSE(kvon::loadSff(QByteArray("not a stream"), mesh, error));
    // Both refusals used the same mesh, and neither may leave triangles in it that a caller could
    // draw.
    EXPECT_TRUE(mesh.indices.empty());
}

} // namespace
