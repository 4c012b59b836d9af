// Our site-design core on a real model file: project sites extracted from
// overlapping coverages are their union, and a road's right of way covers
// its outline stretch by stretch, wider where the road widens.

#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/SiteDesignCoreServices.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <common/ModelCoreServicesStub.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kvon::ClassFeatureID;
using kvon::GeometryBuffer;
using kvon::SiteDesign::SiteCore::ISiteDesignCoreServices;
using kvon::SiteDesign::SiteCore::SiteDesignCoreServices;

// An axis-parallel rectangle from its lower left to its upper right corner. Four points are
// enough, since Close joins the last back to the first.
GeometryBuffer sdcSquare(double x0, double y0, double x1, double y1)
{
    GeometryBuffer g(4, GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(x0, y0);
    g.LineTo(x1, y0);
    g.LineTo(x1, y1);
    g.LineTo(x0, y1);
    g.Close();
    return g;
}

// Adds the polygons up one by one, so ground covered by two of them counts twice. That lets an
// area tell a union from a mere collection: the two overlapping squares below give 175 when joined
// and 200 when kept apart.
double sdcArea(const kvon::PlanPolygonSet& polygons)
{
    double area = 0;
    for (const auto& p : polygons)
        area += kvon::getClipperPolygonArea(p);
    return area;
}

// The model core the services find through the service manager. It hands out the fixture's
// database by plain pointer and doesn't own it, so the fixture must keep the database open as long
// as this is registered.
class SdcModelCore : public oriv::test::ModelCoreServicesStub {
public:
    kvon::Database* db = nullptr;
    kvon::Database* activeDatabase() const override { return db; }
};

// A straight road along x from station 0 to 100: 3 m each side up to
// station 50, 6 m beyond.
class SdcLine : public kvon::ModelCore::IHorizGeomInfo {
public:
    double getStartStation() const override { return 0; }
    double getEndStation() const override { return 100; }
    double getLength() const override { return 100; }
    // The point is written even for a station off the road; only the return value tells that it
    // lies outside 0 to 100.
    bool getPointAtStation(double s, kvon::Vec3d& p) const override
    {
        p = kvon::Vec3d(s, 0, 0);
        return s >= 0 && s <= 100;
    }
    // The road lies on the x axis, so x is the station. The offset y is dropped and stations
    // beyond the ends are not refused.
    bool getStationAtPoint(const kvon::Vec3d& p, double& s, bool) const override
    {
        s = p.x;
        return true;
    }
    bool getGeomDataNearPoint(const kvon::Vec3d&, kvon::ModelCore::HorizLocation&) const override { return false; }
};

// A road with just a centreline and outlines; the zone reader is null and there is no reference
// point. A test can take the centreline away through the public member, which makes
// horizontalGeometry return null.
class SdcRoad : public kvon::ModelCore::IRoadModel {
public:
    SdcRoad() : IRoadModel(ClassFeatureID(1, 1), kvon::ClassType_Road, L"{r}", kvon::BBox2d(), 0) {}
    std::shared_ptr<kvon::ModelCore::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return false; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(kvon::Vec3d&) const override { return false; }
    std::shared_ptr<const kvon::ModelCore::IHorizGeomInfo> horizontalGeometry() const override { return line; }
    // Accepts the two stations in either order and gives null when one is off the road. A range
    // reaching past 50 is 6 m wide each side over its full length: 40 to 60 gives 20 * 12 = 240
    // where the true area is 10 * 6 + 10 * 12 = 180. A footprint is exact only if its stretches
    // break at station 50.
    std::shared_ptr<GeometryBuffer> getStationRangeOutline(double a, double b) const override
    {
        if (std::min(a, b) < 0 || std::max(a, b) > 100)
            return nullptr;
        // The widths cover the whole range, as the road model gives them.
        const double w = std::max(a, b) > 50.0 + 1e-9 ? 6.0 : 3.0;
        return std::make_shared<GeometryBuffer>(sdcSquare(std::min(a, b), -w, std::max(a, b), w));
    }
    std::shared_ptr<SdcLine> line = std::make_shared<SdcLine>();
};

// Gives each test a new database file in its own temporary folder. The folder is declared before
// the database because members are destroyed in reverse: the database closes first and the folder
// is removed after it.
class SiteDesignCoreServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Sites.sqlite")).toStdWString(), L"EPSG:32633",
                                    &error);
        ASSERT_TRUE(db) << error.toStdString();
        coverage = db->AddClass(L"Coverage", kvon::ClassType_Coverage, {}, &error);
        ASSERT_GE(coverage, 0) << error.toStdString();
        // The database is set before the service is registered, so whoever looks the model core up
        // finds an active database.
        core->db = db.get();
        kvon::DynamicServiceManager::instance().registerService(core, typeid(kvon::ModelCore::IModelCoreServices));
    }
    void TearDown() override
    {
        // The service manager outlives the fixture, while the core points into a database that
        // goes away with it. Left registered, it would hand later tests a dangling pointer.
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IModelCoreServices));
    }
    // Stores the geometry as a new coverage row and returns the id made of the class and the
    // inserted row, ready to pass to the services.
    ClassFeatureID add(const GeometryBuffer& g)
    {
        kvon::DatabaseTable row(db.get(), coverage);
        row.setGeometryBuffer(g);
        return ClassFeatureID(coverage, row.insert());
    }

    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID coverage = -1;
    std::shared_ptr<SdcModelCore> core = std::make_shared<SdcModelCore>();
    SiteDesignCoreServices services;
};

TEST_F(SiteDesignCoreServicesTest, ExtractedSitesAreTheUnionOfTheSelectedAreas)
{
    // Two overlapping squares join into one site; a square apart is a second.
    const std::vector<ClassFeatureID> ids{add(sdcSquare(0, 0, 10, 10)), add(sdcSquare(5, 5, 15, 15)),
                                          add(sdcSquare(100, 100, 104, 104))};
    std::set<short> classes;
    kvon::BBox2d region;
    // The extractor reports through its arguments: the classes it wrote sites to, and the region
    // they cover. The sites themselves are read back from the database below.
    ASSERT_TRUE(services.siteExtractor()->extractSites(ids, classes, region));
    ASSERT_EQ(classes.size(), 1u);
    const short sites = *classes.begin();
    EXPECT_EQ(db->GetClassType(sites), kvon::ClassType_ProjectSite) << "the class is added to an older model";
    // The region spans both sites: it starts at the first square's left edge and ends at the top
    // of the square standing apart.
    EXPECT_NEAR(region.min.x, 0, 1e-9);
    EXPECT_NEAR(region.max.y, 104, 1e-9);
    kvon::DatabaseTable rows(db.get(), sites);
    std::vector<double> areas;
    ASSERT_TRUE(rows.querySequential());
    while (rows.readNext()) {
        GeometryBuffer g;
        ASSERT_TRUE(rows.getGeometryBuffer(g));
        areas.push_back(sdcArea(SiteDesignCoreServices::PolygonsOf(g)));
    }
    // Sorting makes the checks independent of the order in which the sites were stored.
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 2u);
    // The square apart, 4 by 4.
    EXPECT_NEAR(areas[0], 16.0, 1e-6);
    EXPECT_NEAR(areas[1], 175.0, 1e-6) << "100 + 100 less the 25 they share";
}

TEST_F(SiteDesignCoreServicesTest, NothingIsExtractedFromLinesOrMissingRows)
{
    GeometryBuffer line(2, GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.MoveTo(0, 0);
    line.LineTo(10, 0);
    std::set<short> classes;
    kvon::BBox2d region;
    // One id is a real row whose line encloses no area, the other has no row at all. With nothing
    // left to join, the call returns false, adds no class and leaves the region invalid.
    EXPECT_FALSE(services.siteExtractor()->extractSites({add(line), ClassFeatureID(coverage, 999)}, classes, region));
    EXPECT_TRUE(classes.empty());
    EXPECT_FALSE(region.isValid());
}

TEST_F(SiteDesignCoreServicesTest, ARoadsFootprintFollowsItsWidthAlongIt)
{
    const SdcRoad road;
    // Built from the outlines of SdcRoad, whose width doubles at station 50; the two widths must
    // still come out as one polygon without a gap or hole.
    const kvon::PlanPolygonSet footprint = SiteDesignCoreServices::RoadFootprint(road);
    ASSERT_EQ(footprint.size(), 1u) << "the stretches join into one polygon";
    EXPECT_TRUE(footprint[0].holes.empty());
    // 50 m at 6 m across is 300 and 50 m at 12 m across is 600, together 900. Using the widest
    // outline for the whole road would give 1200.
    EXPECT_NEAR(sdcArea(footprint), 50 * 6 + 50 * 12, 1e-6) << "not the widest width all along";

    // Stored as it reads back.
    const GeometryBuffer stored = SiteDesignCoreServices::GeometryOf(footprint);
    // Going to a geometry buffer and back must keep the area of 900, since the database holds the
    // footprint as such a buffer.
    EXPECT_NEAR(sdcArea(SiteDesignCoreServices::PolygonsOf(stored)), 900, 1e-6);
}

TEST_F(SiteDesignCoreServicesTest, ARoadWithoutGeometryGivesNoRightOfWay)
{
    SdcRoad road;
    // From here horizontalGeometry returns null, so there are no stations to walk and the
    // footprint is empty.
    road.line.reset();
    EXPECT_TRUE(SiteDesignCoreServices::RoadFootprint(road).empty());
    // An id the model core has no road for: counted as failed, with why.
    std::vector<ClassFeatureID> created;
    std::set<short> classes;
    kvon::BBox2d region;
    std::wstring message;
    int made = 0, failed = 0;
    // The call returns false when its only road can't be found, yet it still counts the failure
    // and fills the message, so a caller can report why.
    EXPECT_FALSE(services.siteObject()->createRightOfWay(created, {ClassFeatureID(7, 7)}, classes, region, message,
                                                         made, failed));
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(db->GetClassIDs(kvon::ClassType_RightOfWay).empty()) << "no class added for nothing";
}

TEST_F(SiteDesignCoreServicesTest, LandFeaturesConvertIntoAnotherLandClass)
{
    QString error;
    const kvon::ClassID parcels = db->AddClass(L"Parcel", kvon::ClassType_Parcel,
                                               {{L"Name", fdo::DataType_String}}, &error);
    ASSERT_GE(parcels, 0) << error.toStdString();
    kvon::DatabaseTable row(db.get(), parcels);
    row.setGeometryBuffer(sdcSquare(0, 0, 30, 20));
    row.set(L"Name", fdo::Value(std::wstring(L"Lot 4")));
    const ClassFeatureID parcel(parcels, row.insert());
    const auto converter = services.featureConverter();
    ASSERT_TRUE(converter);

    // Four refusals come before the one conversion that works. Two of them ask for an easement, so
    // the later check for one class with one row also shows that they left nothing behind.
    EXPECT_FALSE(converter->convertFeature(parcel, kvon::ClassType_Parcel)) << "already of that class";
    EXPECT_FALSE(converter->convertFeature(parcel, kvon::ClassType_Coverage)) << "no land class";
    EXPECT_FALSE(converter->convertFeature(add(sdcSquare(0, 0, 1, 1)), kvon::ClassType_Easement)) << "no land feature";
    // The class is right but it has no row 99.
    EXPECT_FALSE(converter->convertFeature(ClassFeatureID(parcels, 99), kvon::ClassType_Easement));

    ASSERT_TRUE(converter->convertFeature(parcel, kvon::ClassType_Easement));
    const std::vector<kvon::ClassID> easements = db->GetClassIDs(kvon::ClassType_Easement);
    ASSERT_EQ(easements.size(), 1u) << "the class is added on first use";
    // The new class must hold the converted parcel and nothing else, with its outline unchanged:
    // 30 * 20 = 600.
    kvon::DatabaseTable made(db.get(), easements.front());
    ASSERT_EQ(made.queryCount(), 1);
    ASSERT_TRUE(made.querySequential() && made.readNext());
    GeometryBuffer g;
    ASSERT_TRUE(made.getGeometryBuffer(g));
    EXPECT_NEAR(sdcArea(SiteDesignCoreServices::PolygonsOf(g)), 600.0, 1e-6);
    EXPECT_TRUE(kvon::DatabaseTable(db.get(), parcels).queryID(parcel.featureID)) << "the caller deletes the source";
}

} // namespace
