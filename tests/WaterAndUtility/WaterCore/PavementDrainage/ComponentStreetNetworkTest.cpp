// The sample's Harbour Avenue, a component road (two lanes between curbs
// and gutters) with a crest and a sag: its network's inlets sit on the
// gutters' flow lines of its curb components.

#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>

#include "../TestModelCoreServices.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/StyleManager.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;

TEST(ComponentStreetNetworkTest, InletsSitOnTheCurbComponentsGutters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess maker;
    maker.start(QStringLiteral(ORIV_SAMPLE_MAKER), QStringList{dir.path(), QStringLiteral("Small")});
    ASSERT_TRUE(maker.waitForFinished(120000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
    QString error;
    std::unique_ptr<kvon::Database> db =
        kvon::Database::Open(dir.filePath(QStringLiteral("Small.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    int64_t avenue = -1;
    kvon::DatabaseTable table(db.get(), roads);
    for (int64_t id : table.queryIDs()) {
        kvon::CityObject row(db.get(), roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue")
            avenue = id;
    }
    ASSERT_GT(avenue, 0);

    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    cache->registerSession(ctx, db.get());
    kvon::DesignRoadModel::RegisterRoadModelFactory();
    const auto street = cache->getFeatureAs<kvon::ModelCore::IRoadModel>(
        ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), kvon::ClassFeatureID(roads, avenue)));
    ASSERT_TRUE(street && street->isComponentRoad());
    kvon::StyleManager styles(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/Styles").toStdWString());
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric",
                                                   QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
    rule.LoadClp();
    Network::NetworkLayout layout;
    const bool laid = Network::layOutNetworkAlongRoad(street, db.get(), &styles, Network::metricRuleInfo(rule), {}, layout);
    kvon::DesignRoadModel::UnregisterRoadModelFactory();
    cache->unregisterSession(ctx);
    ASSERT_TRUE(laid);

    // 3.95 m off the centre: a 3.5 m lane and the gutter to the curb face;
    // the rim below the profile by the lane's fall and the gutter's.
    int inlets = 0, manholes = 0;
    for (const Network::NetworkStructure& s : layout.structures) {
        if (s.kind == 2) {
            ++manholes;
            continue;
        }
        ++inlets;
        kvon::Vec3d centre;
        ASSERT_TRUE(street->centrelinePoint(s.station, centre));
        EXPECT_NEAR(std::hypot(s.position.x - centre.x, s.position.y - centre.y), 3.95, 0.01) << s.station;
        EXPECT_LT(s.position.z, centre.z) << s.station;
    }
    // The sag, the low start and the stretches between them.
    EXPECT_GE(manholes, 1);
    EXPECT_EQ(inlets % 2, 0);
    EXPECT_GE(inlets, 4);
    EXPECT_FALSE(layout.pipes.empty());
}
