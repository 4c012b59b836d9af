#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>
#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace RoadUtils = kvon::WaterCore::RoadUtils;
namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;

namespace {

// The row of a class with that name, -1 when none.
int64_t sampleStreetRow(kvon::Database& db, kvon::ClassID cls, const std::wstring& name)
{
    kvon::DatabaseTable table(&db, cls);
    for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
        kvon::CityObject row(&db, cls);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == name)
            return id;
    }
    return -1;
}

// A model as the sample maker writes it: Harbour Avenue is a design road
// whose crest and sag the road queries find, its inlets on its curbs.
// `ground` answers the generated ground's height at a point, where there is one.
void checkSampleStreet(const QStringList& options, double expectedLength,
                       const std::function<double(double x, double y)>& ground = {})
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    maker.start(QStringLiteral(ORIV_SAMPLE_MAKER), QStringList{dir.path(), QStringLiteral("Small")} + options);
    ASSERT_TRUE(maker.waitForFinished(120000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    QString error;
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(dir.filePath(QStringLiteral("Small.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    const int64_t avenue = sampleStreetRow(*db, roads, L"Harbour Avenue");
    ASSERT_GT(avenue, 0);

    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    const auto street = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), kvon::ClassFeatureID(roads, avenue)));
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    ASSERT_TRUE(street && street->getDesignGeometry());
    const auto constraints = street->getDesignGeometry()->getConstraintManager();
    const auto& alignment = constraints->horizontal();
    const double length = alignment.length();
    EXPECT_NEAR(length, expectedLength, 0.1);
    const auto profile = street->getProfileManip();
    ASSERT_TRUE(profile);
    double start = 0.0;
    ASSERT_TRUE(profile->getElevationAtStationEx(alignment.startStation(), start));

    // 2 % up, a 40 m crest curve at 0.3 of the street, 2 % down, a 40 m sag
    // curve at 0.67, 2 % up: the high and low points at the PVIs, 0.2 m
    // off them (A L / 8 = 0.04 * 40 / 8).
    const double crest = 0.3 * length, sag = 0.67 * length;
    const double top = start + 0.02 * crest, bottom = top - 0.02 * (sag - crest);
    std::vector<RoadUtils::RoadLocation> found;
    ASSERT_TRUE(RoadUtils::getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                                  std::numeric_limits<double>::infinity(), street,
                                                                  found));
    ASSERT_EQ(found.size(), 4u);
    const std::pair<RoadUtils::RoadLocationType, kvon::Vec2d> expected[] = {
        {RoadUtils::StartLowPoint, {0.0, start}},
        {RoadUtils::HighPoint, {crest, top - 0.2}},
        {RoadUtils::LowPoint, {sag, bottom + 0.2}},
        {RoadUtils::HighPoint, {length, bottom + 0.02 * (length - sag)}},
    };
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].first, expected[i].first);
        EXPECT_NEAR(found[i].second.x, expected[i].second.x, 1e-6);
        EXPECT_NEAR(found[i].second.y, expected[i].second.y, 1e-6);
    }

    // The road's line, which the view sweeps its section along, runs at the
    // profile's heights, over the crest and through the sag as well: the
    // midpoint of each of its pieces within 1 cm of the profile.
    const kvon::Vec3d origin = street->getDesignGeometry()->getReferencePoint();
    {
        kvon::CityObject road(db.get(), roads);
        kvon::GeometryBuffer line;
        ASSERT_TRUE(road.queryID(avenue) && road.getGeometryBuffer(line) && line.point_count() >= 2);
        double worst = 0.0, worstStation = 0.0;
        for (size_t i = 0; i + 1 < line.point_count(); ++i) {
            const kvon::Vec3d m = (line.GetPoint(i) + line.GetPoint(i + 1)) * 0.5;
            double station = 0.0, offset = 0.0, elevation = 0.0;
            ASSERT_TRUE(alignment.getStationOffset(kvon::Vec2d(m.x - origin.x, m.y - origin.y), station, offset));
            ASSERT_TRUE(profile->getElevationAtStationEx(station, elevation));
            if (std::abs(m.z - elevation) > worst) {
                worst = std::abs(m.z - elevation);
                worstStation = station;
            }
        }
        EXPECT_LT(worst, 0.01) << "the line leaves the profile at station " << worstStation;
    }

    // The inlets: 3.95 m off the centre (a 3.5 m lane and the gutter to the
    // curb face), their rims 0.10 m below the profile (the lane's fall and
    // the gutter's drop), lying in the gutter's fall; the sag's grate at the
    // low point.
    const kvon::ClassID connectors = db->GetClassID(L"PipeConnector");
    const struct {
        const wchar_t* name;
        const wchar_t* family;
        const wchar_t* size;
        double station; // negative: anywhere on grade
    } inlets[] = {
        {L"Harbour Avenue Inlet 1", L"GrateInlet", L"GI-600", -1},
        {L"Harbour Avenue Inlet 2", L"CurbOpeningInlet", L"CO-1500", -1},
        {L"Harbour Avenue Inlet 3", L"CombinationInlet", L"CI-900", -1},
        {L"Harbour Avenue Inlet 4", L"GrateInlet", L"GI-900", sag},
    };
    const kvon::Vec3d reference = street->getDesignGeometry()->getReferencePoint();
    for (const auto& inlet : inlets) {
        SCOPED_TRACE(QString::fromWCharArray(inlet.name).toStdString());
        kvon::CityObject row(db.get(), connectors);
        const int64_t id = sampleStreetRow(*db, connectors, inlet.name);
        ASSERT_TRUE(id > 0 && row.queryID(id));
        EXPECT_EQ(row.get(L"ManualStyle").AsString(), inlet.family);
        EXPECT_EQ(row.get(L"PartSizeId").AsString(), inlet.size);
        EXPECT_EQ(row.get(L"Kind").AsInt64(), 1);
        EXPECT_EQ(row.get(L"UtilityType").AsInt64(), 1);
        // Its road's, as the road's own network names it: the road's
        // network and its deletion find it.
        EXPECT_EQ(row.get(L"ParentTable").AsString(), kvon::ConstrainedDefinition::DbTableName());
        EXPECT_EQ(row.get(L"ParentGuid").AsString(), street->getDesignGeometry()->getGuid());
        kvon::GeometryBuffer point;
        ASSERT_TRUE(row.getGeometryBuffer(point) && point.point_count() == 1);
        const kvon::Vec3d p = point.GetPoint(0);
        double station = 0.0, offset = 0.0, elevation = 0.0;
        ASSERT_TRUE(alignment.getStationOffset(kvon::Vec2d(p.x - reference.x, p.y - reference.y), station, offset));
        EXPECT_NEAR(std::abs(offset), 3.95, 1e-3);
        ASSERT_TRUE(profile->getElevationAtStationEx(station, elevation));
        EXPECT_NEAR(p.z, elevation - 0.10, 1e-3);
        EXPECT_NEAR(row.get(L"RimElevation").AsReal(), p.z, 1e-9);
        // The gutter's fall, 0.03 m over its 0.45 m, that its part's top follows.
        EXPECT_NEAR(row.get(L"CrossSlope").AsReal(), 0.03 / 0.45, 1e-6);
        if (ground) {
            EXPECT_LT(std::abs(p.z - ground(p.x, p.y)), 3.0) << "on the ground it follows";
            EXPECT_GT(p.z, ground(p.x, p.y) + 0.1) << "above the ground, not buried under it";
        }
        if (inlet.station >= 0)
            EXPECT_NEAR(station, inlet.station, 1e-3);
        else
            EXPECT_TRUE(std::abs(station - crest) > 20.0 && std::abs(station - sag) > 20.0) << "on a grade";
    }
    // The sizing street's structures read their inverts back where their
    // pipes leave them, the manhole through its six-inch floor, the inlets
    // without one.
    if (options.contains(QStringLiteral("--street"))) {
        const kvon::ClassID pipes = db->GetClassID(L"Pipeline");
        const wchar_t* const structures[] = {L"Canal Road Inlet 1", L"Canal Road Inlet 2", L"Canal Road Inlet 3",
                                             L"Canal Road Manhole"};
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(QString::fromWCharArray(structures[k]).toStdString());
            kvon::CityFeature structure(db.get(), connectors);
            kvon::CityObject pipe(db.get(), pipes);
            kvon::GeometryBuffer line;
            ASSERT_TRUE(structure.queryID(sampleStreetRow(*db, connectors, structures[k])));
            ASSERT_TRUE(pipe.queryID(sampleStreetRow(*db, pipes, L"Canal Road Pipe " + std::to_wstring(k + 1)))
                        && pipe.getGeometryBuffer(line) && line.point_count() == 2);
            EXPECT_NEAR(structure.get(L"BaseFloorThickness").AsReal(), k < 3 ? 0.0 : 0.1524, 1e-12);
            EXPECT_NEAR(Network::connectorInvert(structure), line.GetPoint(0).z, 1e-9);
        }
    }
    // The small sample's own inlets and manholes stay.
    if (options.isEmpty()) {
        for (const wchar_t* name : {L"Inlet 1", L"Inlet 4", L"Manhole 2"})
            EXPECT_GT(sampleStreetRow(*db, connectors, name), 0) << QString::fromWCharArray(name).toStdString();
    }
    cache->unregisterSession(ctx);
}

} // namespace

TEST(SampleDrainageStreet, HarbourAvenueHasACrestAndASagWithInletsOnItsCurbLines)
{
    // Two tangents and the curve at their PI, from 0.5 m over the flat ground.
    checkSampleStreet({}, 268.9);
}

TEST(SampleDrainageStreet, AFeaturesSampleGetsSuchAStreetOnItsGround)
{
    // The shipped samples' street: straight, 300 m, where it fits the ground.
    checkSampleStreet({QStringLiteral("--features"), QStringLiteral("60"), QStringLiteral("--size"),
                       QStringLiteral("1200"), QStringLiteral("--street")},
                      300.0, [](double x, double y) {
                          kvon::SampleModelOptions options;
                          options.size = 1200.0;
                          return kvon::SampleModelElevation(options, x, y);
                      });
}
