// A second click on a selected constrained definition of a real design road
// picks the bridge or tunnel standing at the clicked station.

#include <Framework/Policies/BridgeHighlightPolicies.h>
#include <Framework/Policies/TunnelHighlightPolicies.h>
#include <Framework/Services/BridgeServicesImpl.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include "Framework/Views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kvon;
namespace mc = kvon::ModelCore;
namespace sf = kvon::LogicLayer::StructureFeatures;

constexpr double kStructPickX0 = 500000.0, kStructPickY0 = 5500000.0;

// A straight design road of 100 m along y = Y0 + 50 from x = X0 (station =
// x - X0), a bridge from 20 to 60 and a tunnel from 80 to 95 on it, in `db`,
// whose cache session is open.
struct StructPickRoad {
    ClassFeatureID definition;
    ObjectInfo bridge, tunnel;
    std::string error;

    StructPickRoad(Database* db, int64_t ctx)
    {
        DesignRoadModel::RegisterRoadModelFactory();
        sf::RegisterFactories();
        QString message;
        const ClassID road = db->AddClass(L"PickRoad", 205,
                                          {{CityObject::_ParentGuid(), fdo::DataType_String},
                                           {CityObject::_ParentTable(), fdo::DataType_String}},
                                          &message);
        if (classOf(db, 230) < 0)
            db->AddClass(L"PickBridge", 230, sf::BridgeColumns(), &message);
        if (classOf(db, 243) < 0)
            db->AddClass(L"PickTunnel", 243, sf::TunnelColumns(), &message);
        DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db));
        if (road < 0 || !controller.initialize({Vec3d(kStructPickX0, kStructPickY0 + 50, 0), Vec3d()}, road)
            || !controller.addPoint(Vec3d(100, 0, 0))) {
            error = "no road: " + message.toStdString();
            return;
        }
        definition = ConstraintUtils::getConstrainedDefIDFromRoadID(db, controller.commitDesignGeometry());
        const BridgeServicesImpl service;
        const auto b = service.createBridge(definition, ctx, nullptr, nullptr, 20, 60);
        const auto t = service.createTunnel(definition, ctx, 80, 95);
        if (!b || !t) {
            error = "no structures";
            return;
        }
        bridge = ObjectInfo(b->id());
        tunnel = ObjectInfo(t->id());
    }
    ~StructPickRoad()
    {
        sf::UnregisterFactories();
        DesignRoadModel::UnregisterRoadModelFactory();
    }

    static ClassID classOf(Database* db, ClassType type)
    {
        const auto ids = db->GetClassIDs(type);
        return ids.empty() ? -1 : ids.front();
    }

    // The world point `offset` metres beside the road at a station.
    static Vec3d at(double station, double offset = 3.0)
    {
        return Vec3d(kStructPickX0 + station, kStructPickY0 + 50 + offset, 12.0);
    }
};

class StructureAtStationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = Database::Create((dir.path() + "/Road.sqlite").toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        ctx = mc::CacheManager::GenerateContext(db.get());
        mc::CacheManager::Instance()->registerSession(ctx, db.get());
        road = std::make_unique<StructPickRoad>(db.get(), ctx);
        ASSERT_TRUE(road->error.empty()) << road->error;
        definition = ObjectInfo(road->definition);
        ASSERT_EQ(db->GetClassType(definition.classID()), 52);
    }
    void TearDown() override
    {
        road.reset();
        mc::CacheManager::Instance()->unregisterSession(ctx);
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    int64_t ctx = 0;
    std::unique_ptr<StructPickRoad> road;
    ObjectInfo definition;
};

TEST_F(StructureAtStationTest, TheStructureWhoseRangeHoldsTheStationStrictlyIsTaken)
{
    struct Case {
        double station, offset;
        bool bridge, tunnel;
    };
    const Case cases[] = {
        {40, 3, true, false},    {40, -4, true, false},  {20.5, 0, true, false}, {59.5, 3, true, false},
        {87, 3, false, true},    {10, 3, false, false},  {70, 3, false, false},  {20, 3, false, false},
        {60, 3, false, false},   {80, 3, false, false},  {95, 3, false, false},  {120, 3, false, false},
        {-15, 3, false, false},
    };
    BridgeHighlightPolicy bridges;
    TunnelHighlightPolicy tunnels;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station << " offset " << c.offset);
        ObjectInfo out;
        EXPECT_EQ(bridges.reactSelectAction(db.get(), definition, definition, StructPickRoad::at(c.station, c.offset), out),
                  c.bridge);
        if (c.bridge) {
            EXPECT_EQ(out, road->bridge);
        }
        out = ObjectInfo();
        EXPECT_EQ(tunnels.reactSelectAction(db.get(), definition, definition, StructPickRoad::at(c.station, c.offset), out),
                  c.tunnel);
        if (c.tunnel) {
            EXPECT_EQ(out, road->tunnel);
        }
    }
}

TEST_F(StructureAtStationTest, OnlyASecondClickOnTheSelectedDefinitionReacts)
{
    ObjectInfo out;
    BridgeHighlightPolicy bridges;
    TunnelHighlightPolicy tunnels;
    EXPECT_FALSE(bridges.reactSelectAction(db.get(), ObjectInfo(), definition, StructPickRoad::at(40), out))
        << "nothing selected";
    EXPECT_FALSE(tunnels.reactSelectAction(db.get(), road->tunnel, definition, StructPickRoad::at(87), out))
        << "another feature selected";
    EXPECT_FALSE(bridges.reactSelectAction(db.get(), road->bridge, road->bridge, StructPickRoad::at(40), out))
        << "not a constrained definition";
    const ObjectInfo missing(definition.classID(), 999);
    EXPECT_FALSE(tunnels.reactSelectAction(db.get(), missing, missing, StructPickRoad::at(87), out)) << "no road model";
    EXPECT_FALSE(bridges.reactSelectAction(nullptr, definition, definition, StructPickRoad::at(40), out));

    // A bridge moved away from the clicked station is no longer taken.
    ASSERT_TRUE(BridgeServicesImpl().updateBridgeGeometry(road->bridge.classFeatureID(), ctx, 0, 30));
    EXPECT_FALSE(bridges.reactSelectAction(db.get(), definition, definition, StructPickRoad::at(40), out));
    EXPECT_TRUE(bridges.reactSelectAction(db.get(), definition, definition, StructPickRoad::at(25), out));
}

// The edit tool, current in the active view, keeps a design road's clicks
// for its editing.
class StructureAtStationEditToolTest : public viewtest::DocumentViewFixture {};

TEST_F(StructureAtStationEditToolTest, TheEditToolOnADesignRoadRefuses)
{
    Database* db = model->Db();
    StructPickRoad road(db, doc->sessionHandler());
    ASSERT_TRUE(road.error.empty()) << road.error;
    const ObjectInfo definition(road.definition);
    BridgeHighlightPolicy bridges;
    TunnelHighlightPolicy tunnels;
    ObjectInfo out;
    EXPECT_TRUE(bridges.reactSelectAction(db, definition, definition, StructPickRoad::at(40), out));
    EXPECT_EQ(out, road.bridge);

    EditTool editTool;
    view->GetToolManager()->PushTool(&editTool, false);
    EXPECT_FALSE(bridges.reactSelectAction(db, definition, definition, StructPickRoad::at(40), out));
    EXPECT_FALSE(tunnels.reactSelectAction(db, definition, definition, StructPickRoad::at(87), out));
    view->GetToolManager()->PopTool();

    EXPECT_TRUE(tunnels.reactSelectAction(db, definition, definition, StructPickRoad::at(87), out));
    EXPECT_EQ(out, road.tunnel);
}
