// A road's commit brings its bridges along through the bridge library's
// handlers: once each, held ones left alone, the piers placed by the
// commit's rule, the spatial-dependency pass, and the same result without
// the library's handlers.

#include <BridgeStructure/BridgeLibrary.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_FeatureUpdater/SpatialDependencyManager.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RPS/RPSChangeSet.h>
#include <Oriv_ModelCore/RPS/RPSIndex.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include "common/BridgeStructuresModel.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>

using namespace kvon;
namespace mc = kvon::ModelCore;
namespace fu = kvon::FeatureUpdate;
namespace um = kvon::LogicLayer::UpdateManager;
using oriv::test::BridgeStructuresModel;
using oriv::test::TileMeshModel;

namespace {

double roadDrivenFlatGround(double, double) { return 0.0; }

// Reads a bridge's record GUID from its row at the end event, before (at
// context 1) or after (at 9) the bridge handler.
struct RoadDrivenProbe : fu::FeatureUpdateHandler {
    RoadDrivenProbe(ClassID bridgeClass) : bridgeClass(bridgeClass) {}
    void HandleBeginFeatureCreate(const Dom&, Dom&) override {}
    void HandleEndFeatureCreate(const Dom&, Dom&) override {}
    void HandleBeginFeatureUpdate(const Dom&, Dom&) override {}
    void HandleEndFeatureUpdate(const Dom&, Dom& update) override
    {
        DatabaseTable row(database(), bridgeClass);
        if (row.queryID(watched.featureID))
            seen.push_back(row.get(L"RecordGuid").AsString());
        listed = update["updatedBridgeIds"].ToJson();
    }
    ClassID bridgeClass;
    ClassFeatureID watched;
    std::vector<std::wstring> seen;
    std::string listed;
};

// A flat road 20 m above flat ground with the bridge classes and the
// bridge library's handlers; the handlers are gone afterwards.
struct RoadDrivenModel : BridgeStructuresModel {
    explicit RoadDrivenModel(bool library = true) : BridgeStructuresModel(false, roadDrivenFlatGround)
    {
        addPartClasses();
        if (library)
            registerBridgeLibrary();
        road_ = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(ctx, road);
        if (road_ && road_->getDesignGeometry())
            setProfile(20.0);
    }
    ~RoadDrivenModel()
    {
        auto* manager = fu::FeatureUpdateHandlerManager::Instance();
        for (const auto& [context, handler] : manager->handlers())
            manager->unregisterFeatureUpdateHandler(context, handler);
        DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeExtendedServices));
    }
    void setProfile(double z)
    {
        road_->getDesignGeometry()->getConstraintManager()->vertical() = DesignGeom::VProfile({{0, z, 0}, {100, z, 0}});
    }
    std::shared_ptr<mc::IBridgeModel> bridgeOn(double start, double end)
    {
        um::StartStateInfo state;
        return um::createBridgeAndSave(road_, L"", L"", start, end, state);
    }
    std::shared_ptr<mc::IBridgeModel> bridge(const ClassFeatureID& id) const
    {
        mc::CacheManager::Instance()->removeFeatureFromCache(ctx, id);
        return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(ctx, id);
    }
    // The road's profile raised to `z` and committed by a road editor.
    bool commitProfile(double z, int rule, std::set<short>& changed)
    {
        const um::StartStateInfo start = um::StartUpdate(road_);
        setProfile(z);
        return um::CommitUpdates(road_, rule, start, changed, nullptr);
    }
    void writeSettings(const ClassFeatureID& id, const char* json)
    {
        CityFeature row(db.get(), id.classID);
        ASSERT_TRUE(row.queryID(id.featureID));
        row.set(L"Settings", QString(json).toStdWString());
        ASSERT_TRUE(row.update());
    }
    static double pierColumn(const mc::IBridgeModel& bridge)
    {
        const auto piers = bridge.piers();
        return piers.empty() ? -1.0 : piers[0]->dimension(L"Height");
    }
    std::shared_ptr<mc::IRoadModel> road_;
};

} // namespace

// One commit lays a bridge out once, by its handler: nothing before the
// handlers, nothing after them. A held bridge stays as it was; what the user
// set in a bridge's settings survives its regeneration.
TEST(RoadDrivenUpdate, ACommitLaysEachBridgeOnceByItsHandlerAndLeavesAHeldOneAlone)
{
    RoadDrivenModel model;
    ASSERT_TRUE(model.road_) << model.error.toStdString();
    const auto free = model.bridgeOn(10, 48); // two spans each
    const auto held = model.bridgeOn(52, 90);
    ASSERT_TRUE(free && held);
    model.writeSettings(held->id(), R"({"hold": true})");
    CityFeature row(model.db.get(), free->id().classID);
    ASSERT_TRUE(row.queryID(free->id().featureID));
    Dom settings = Dom::FromJson(QString::fromStdWString(row.get(L"Settings").AsString()).toStdString());
    settings["designStandard"] = 2;
    settings["verticalClearance"] = 5.5;
    model.writeSettings(free->id(), settings.ToJson().c_str());
    const std::wstring freeRecord = model.bridge(free->id())->recordGuid();
    const std::wstring heldRecord = model.bridge(held->id())->recordGuid();
    const double column = RoadDrivenModel::pierColumn(*model.bridge(free->id()));

    auto before = std::make_shared<RoadDrivenProbe>(model.bridgeClass);
    auto after = std::make_shared<RoadDrivenProbe>(model.bridgeClass);
    before->watched = after->watched = free->id();
    fu::FeatureUpdateHandlerManager::Instance()->registerFeatureUpdateHandler(fu::HandlerContext(1), before);
    fu::FeatureUpdateHandlerManager::Instance()->registerFeatureUpdateHandler(fu::HandlerContext(9), after);

    std::set<short> changed;
    ASSERT_TRUE(model.commitProfile(22.0, 2, changed));

    ASSERT_EQ(before->seen.size(), 1u);
    EXPECT_EQ(before->seen[0], freeRecord) << "no lay-out before the handlers";
    ASSERT_EQ(after->seen.size(), 1u);
    EXPECT_NE(after->seen[0], freeRecord) << "the bridge handler laid it out";
    const auto laid = model.bridge(free->id());
    EXPECT_EQ(laid->recordGuid(), after->seen[0]) << "and nothing after it";
    EXPECT_EQ(after->listed, "[" + free->id().toDom().ToJson() + "]");
    EXPECT_NEAR(RoadDrivenModel::pierColumn(*laid), column + 2.0, 1e-6);
    EXPECT_EQ(laid->settings().designStandard, 2);
    EXPECT_DOUBLE_EQ(laid->settings().verticalClearance, 5.5);
    EXPECT_TRUE(changed.count(static_cast<short>(model.partClass[ClassType_Pier]))) << "its parts are drawn again";

    const auto stayed = model.bridge(held->id());
    EXPECT_EQ(stayed->recordGuid(), heldRecord);
    EXPECT_TRUE(stayed->settings().hold);
    EXPECT_NEAR(RoadDrivenModel::pierColumn(*stayed), column, 1e-6);
}

// Without the bridge library's handlers a road edit still brings its
// bridges' parts along, in the commit itself.
TEST(RoadDrivenUpdate, WithoutTheBridgeLibraryTheCommitStillLaysTheBridgesAnew)
{
    RoadDrivenModel model(false);
    ASSERT_TRUE(model.road_) << model.error.toStdString();
    ASSERT_FALSE(fu::FeatureUpdateHandlerManager::Instance()->hasHandler(fu::BridgeHandlerContext));
    const auto bridge = model.bridgeOn(20, 90);
    ASSERT_TRUE(bridge);
    const double column = RoadDrivenModel::pierColumn(*model.bridge(bridge->id()));
    std::set<short> changed;
    ASSERT_TRUE(model.commitProfile(23.0, 2, changed));
    EXPECT_NEAR(RoadDrivenModel::pierColumn(*model.bridge(bridge->id())), column + 3.0, 1e-6);
    EXPECT_TRUE(changed.count(static_cast<short>(model.partClass[ClassType_Deck])));
}

// Where a road edit leaves a pier the user moved: rule 0 keeps the layout,
// rules 1 and 2 keep it only when the piers are marked edited, any other
// rule regenerates with the style's equal spans.
TEST(RoadDrivenUpdate, TheCommitsRulePlacesThePiers)
{
    const struct {
        int rule;
        bool piersEdited;
        double station;
    } cases[] = {{0, false, 45.0}, {1, true, 45.0}, {2, true, 45.0}, {1, false, 55.0}, {2, false, 55.0}, {3, true, 55.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule) + (c.piersEdited ? " edited" : ""));
        RoadDrivenModel model;
        ASSERT_TRUE(model.road_) << model.error.toStdString();
        const auto made = model.bridgeOn(20, 90); // two spans: its pier at 55
        ASSERT_TRUE(made);
        // The user moves the pier to station 45.
        const auto pier = made->piers().at(0);
        CityFeature row(model.db.get(), pier->id().classID);
        ASSERT_TRUE(row.queryID(pier->id().featureID));
        Dom definition = pier->definition();
        definition["station"] = 45.0;
        row.set(L"Definition", QString::fromStdString(definition.ToJson()).toStdWString());
        ASSERT_TRUE(row.update());
        mc::CacheManager::Instance()->removeFeatureFromCache(model.ctx, pier->id());
        if (c.piersEdited)
            model.bridge(made->id())->markEdited(true, false);

        std::set<short> changed;
        ASSERT_TRUE(model.commitProfile(21.0, c.rule, changed));
        const auto laid = model.bridge(made->id());
        ASSERT_EQ(laid->piers().size(), 1u);
        EXPECT_NEAR(laid->piers()[0]->definition()["station"].asDouble(0), c.station, 1e-9);
        EXPECT_NEAR(laid->piers()[0]->points().at(0).x, TileMeshModel::X0 + c.station, 1e-6);
        EXPECT_EQ(laid->girderGroups().size(), 2u);
    }
}

// The pass after the handlers lays anew the bridges standing where the terrain
// was regraded, except those already laid and held ones.
TEST(RoadDrivenUpdate, TheSpatialPassLaysOtherBridgesInAGradedAreaOnly)
{
    const struct {
        bool posted, excluded, held, laid;
    } cases[] = {{true, false, false, true}, {true, true, false, false}, {true, false, true, false},
                 {false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.posted) + std::to_string(c.excluded) + std::to_string(c.held));
        RoadDrivenModel model;
        ASSERT_TRUE(model.road_) << model.error.toStdString();
        const auto bridge = model.bridgeOn(20, 90);
        ASSERT_TRUE(bridge);
        if (c.held)
            model.writeSettings(bridge->id(), R"({"hold": true})");
        const std::wstring record = model.bridge(bridge->id())->recordGuid();
        um::SpatialDependencyManager::Clear();
        if (c.posted)
            um::SpatialDependencyManager::PostGradingArea(
                GeometryBuffer(BBox2d(Vec2d(TileMeshModel::X0 + 40, TileMeshModel::Y0 + 40),
                                      Vec2d(TileMeshModel::X0 + 60, TileMeshModel::Y0 + 60))),
                true, true);
        if (c.excluded)
            um::SpatialDependencyManager::PostExcludeFeature(bridge->id());
        std::map<short, std::vector<BBox2d>> regions;
        const auto laid = um::SpatialDependencyManager::Process(model.db.get(), &regions);
        EXPECT_EQ(laid.size(), c.laid ? 1u : 0u);
        EXPECT_EQ(model.bridge(bridge->id())->recordGuid() != record, c.laid);
        EXPECT_EQ(regions.count(static_cast<short>(model.partClass[ClassType_Pier])) == 1, c.laid);
        EXPECT_TRUE(um::SpatialDependencyManager::postedAreas().empty()) << "the posts are used up";
    }
}

// A road shortened under a bridge's end: the bridge is told it is off the
// road (a warning naming it) and keeps its layout and parts.
TEST(RoadDrivenUpdate, ABridgeTheRoadNoLongerReachesKeepsItsParts)
{
    RoadDrivenModel model;
    ASSERT_TRUE(model.road_) << model.error.toStdString();
    const auto bridge = model.bridgeOn(20, 90);
    ASSERT_TRUE(bridge);
    const std::wstring record = model.bridge(bridge->id())->recordGuid();
    const size_t parts = model.bridge(bridge->id())->girders().size();

    std::vector<std::wstring> warnings;
    const Log::HandlerId sink =
        Log::RegisterHandler([&warnings](const Log::Entry& entry) { warnings.push_back(entry.message); }, Log::Warning);
    const auto start = um::StartUpdate(model.road_);
    const CONTROL_POINT_ID endVertex(1, 3, true, 0.0);
    Vec3d end;
    ASSERT_TRUE(model.road_->getDesignGeometry()->getControlPoint(endVertex, end));
    ASSERT_TRUE(model.road_->getDesignGeometry()->moveControlPoint(endVertex, Vec3d(end.x - 30, end.y, end.z)));
    std::set<short> changed;
    ASSERT_TRUE(um::CommitUpdates(model.road_, 2, start, changed, nullptr));
    Log::UnregisterCallback(sink);

    const auto kept = model.bridge(bridge->id());
    EXPECT_EQ(kept->recordGuid(), record);
    EXPECT_EQ(kept->girders().size(), parts);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::wstring& w) {
        return w.find(L"The bridge " + bridge->guid() + L" no longer lies on its road") != std::wstring::npos;
    }));
}

// The road's commit names the pieces its edit changed; the bridge handler
// lays out only the bridges near a changed piece, and every bridge where
// the edit changed none (or the records say nothing).
TEST(RoadDrivenUpdate, OnlyBridgesNearAChangedPieceOfTheRoadAreLaidOut)
{
    RoadDrivenModel model;
    ASSERT_TRUE(model.road_) << model.error.toStdString();
    const auto bridge = model.bridgeOn(10, 48);
    ASSERT_TRUE(bridge);
    const auto pieces = model.road_->rpsIndex();
    ASSERT_TRUE(pieces && pieces->pieces().size() == 1u);
    const std::wstring own = pieces->pieces().front().fingerprint.refGuid;

    struct SetProbe : fu::FeatureUpdateHandler {
        void HandleBeginFeatureCreate(const Dom&, Dom&) override {}
        void HandleEndFeatureCreate(const Dom&, Dom&) override {}
        void HandleBeginFeatureUpdate(const Dom&, Dom&) override {}
        void HandleEndFeatureUpdate(const Dom& change, Dom& update) override
        {
            const Dom& set = change.has("RPSChangeSet") ? change["RPSChangeSet"] : update["RPSChangeSet"];
            heard = mc::RPS::RPSChangeSet::fromDom(set);
        }
        mc::RPS::RPSChangeSet heard;
    };
    auto probe = std::make_shared<SetProbe>();
    fu::FeatureUpdateHandlerManager::Instance()->registerFeatureUpdateHandler(fu::HandlerContext(9), probe);
    std::set<short> changed;
    ASSERT_TRUE(model.commitProfile(22.0, 0, changed));
    EXPECT_EQ(probe->heard.updated, std::set<std::wstring>{own}) << "raised: its elevations' hash changed";
    EXPECT_EQ(probe->heard.before.size(), 1u);
    EXPECT_EQ(probe->heard.after.size(), 1u);

    // The records as the handlers get them, each set named in one of them.
    const auto run = [&model](const char* where, const wchar_t* reference, const char* set) {
        Dom id = model.road_->id().toDom();
        id["guid"] = QString::fromStdWString(model.road_->guid()).toStdString();
        id["classType"] = static_cast<int>(ClassType_ConstrainedDefinition);
        Dom change = Dom::Object();
        change[fu::ChangedFeatureIdentifierKey] = id;
        Dom update = Dom::Object();
        if (reference) {
            Dom changes = Dom::Object();
            changes[set] = Dom::Array();
            changes[set].append(Dom(QString::fromWCharArray(reference).toStdString()));
            (std::string(where) == "change" ? change : update)["RPSChangeSet"] = changes;
        }
        auto* manager = fu::FeatureUpdateHandlerManager::Instance();
        manager->beginFeatureUpdate(model.db.get(), change, update);
        manager->endFeatureUpdate(model.db.get(), change, update);
        return update["updatedBridgeIds"].size();
    };
    const struct {
        const char* where;
        const wchar_t* reference;
        const char* set;
        size_t laid;
    } cases[] = {{"change", own.c_str(), "UpdateSet", 1u},
                 {"update", own.c_str(), "AddSet", 1u},
                 {"change", L"another-road-piece", "UpdateSet", 0u},
                 {"change", own.c_str(), "DeleteSet", 1u}, // names no changed piece: every bridge
                 {"change", own.c_str(), "UnchangedSet", 1u},
                 {"change", nullptr, "", 1u}};
    for (const auto& c : cases)
        EXPECT_EQ(run(c.where, c.reference, c.set), c.laid)
            << c.where << " " << c.set << " " << (c.reference ? QString::fromWCharArray(c.reference).toStdString() : "none");
}
