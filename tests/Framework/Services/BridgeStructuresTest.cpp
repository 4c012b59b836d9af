// Bridges and tunnels made by the bridge services on a drawn design road of
// a real model file over a known terrain, and the ground and terrain
// operations the services' providers give for them.

#include <Framework/KvonDocument.h>
#include <Framework/Services/BridgeServicesImpl.h>

#include <BridgeStructure/BridgeLibrary.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_Generator/BridgePartMesher.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeElevationProvider.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeGradingProvider.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tessaly/TerrainService.h>
#include <Oriv_Tin/TerrainOperationTable.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <Styles/BridgeStyle.h>
#include <Styles/GradingData.h>
#include <Styles/StreetStyle.h>

#include "common/BridgeStructuresModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace kvon;
namespace mc = kvon::ModelCore;
namespace sf = kvon::LogicLayer::StructureFeatures;
using oriv::test::TileMeshModel;

namespace {

using oriv::test::BridgeStructuresModel;


BBox2d bridgeStructuresBox(double x0, double x1, double y)
{
    return BBox2d(Vec2d(TileMeshModel::X0 + x0, TileMeshModel::Y0 + y), Vec2d(TileMeshModel::X0 + x1, TileMeshModel::Y0 + y));
}

} // namespace

TEST(BridgeStructures, ABridgeIsLaidOnItsRoadBetweenTheStationsAndReLaidByItsEditor)
{
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    const BridgeServicesImpl service;
    BridgeStyle bridgeStyle;
    bridgeStyle.setID(L"Bridge/Girder");
    StreetStyle streetStyle;
    streetStyle.setID(L"Street/Two Lanes");

    // The stations come in either order.
    const auto bridge = service.createBridge(model.road, model.ctx, &bridgeStyle, &streetStyle, 60, 20);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->id().classID, model.bridgeClass);
    EXPECT_EQ(bridge->startStation(), 20.0);
    EXPECT_EQ(bridge->endStation(), 60.0);
    ASSERT_TRUE(bridge->hostRoadModel());
    EXPECT_EQ(bridge->hostRoadModel()->id(), model.road);
    EXPECT_EQ(bridge->streetStyle(), L"Street/Two Lanes");
    EXPECT_FALSE(bridge->structureIdentifier().empty());
    EXPECT_EQ(bridge->extent(), bridgeStructuresBox(20, 60, 50));

    // Its row holds the road's centreline between the stations.
    CityFeature row(model.db.get(), model.bridgeClass);
    ASSERT_TRUE(row.queryID(bridge->id().featureID));
    EXPECT_EQ(row.get(CityFeature::_ManualStyle()).AsString(), L"Bridge/Girder");
    GeometryBuffer geometry;
    ASSERT_TRUE(row.getGeometryBuffer(geometry));
    ASSERT_EQ(geometry.point_count(), 41u) << "a point every metre";
    EXPECT_NEAR(geometry.GetPoint(0).x, TileMeshModel::X0 + 20, 1e-6);
    EXPECT_NEAR(geometry.GetPoint(40).x, TileMeshModel::X0 + 60, 1e-6);
    for (size_t i = 0; i < geometry.point_count(); ++i)
        EXPECT_NEAR(geometry.GetPoint(i).y, TileMeshModel::Y0 + 50, 1e-6) << i;

    const auto moved = service.updateBridgeGeometry(bridge->id(), model.ctx, 30, 80);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id(), bridge->id());
    EXPECT_EQ(moved->startStation(), 30.0);
    EXPECT_EQ(moved->structureIdentifier(), bridge->structureIdentifier()) << "still the same structure";
    EXPECT_EQ(moved->extent(), bridgeStructuresBox(30, 80, 50));
    EXPECT_EQ(model.rows(model.bridgeClass), 1);

    // A tunnel on the same road.
    const auto tunnel = service.createTunnel(model.road, model.ctx, 85, 95);
    ASSERT_TRUE(tunnel);
    EXPECT_EQ(tunnel->name(), L"") << "shown as \"Tunnel <id>\" until named";
    EXPECT_EQ(tunnel->hostRoadModel()->id(), model.road);
    const auto longer = service.updateTunnelGeometry(tunnel->id(), model.ctx, 80, 100);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->extent(), bridgeStructuresBox(80, 100, 50));

    // Each structure's own frame sits on the road at its start station, so
    // a point along it is its offset from that end.
    const struct {
        LocalCS frame;
        double start;
    } frames[] = {{moved->localCS(), 30.0}, {longer->localCS(), 80.0}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.start);
        ASSERT_TRUE(f.frame.isInitialized());
        Vec3d origin, along;
        ASSERT_TRUE(moved->hostRoadModel()->centrelinePoint(f.start, origin));
        ASSERT_TRUE(moved->hostRoadModel()->centrelinePoint(f.start + 10, along));
        EXPECT_EQ(f.frame.worldOrigin(), origin);
        const Vec3d local = f.frame.world2LocalPoint(along);
        EXPECT_NEAR(local.x, 10.0, 1e-6);
        EXPECT_NEAR(local.y, 0.0, 1e-6);
    }
}

TEST(BridgeStructures, NothingIsMadeWithoutARoadOrWhereTheRoadDoesNotReach)
{
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    const BridgeServicesImpl service;
    EXPECT_FALSE(service.createBridge(ClassFeatureID(model.road.classID, 999), model.ctx, nullptr, nullptr, 0, 10));
    EXPECT_FALSE(service.createBridge(model.road, model.ctx, nullptr, nullptr, 50, 150)) << "beyond the road's end";
    EXPECT_FALSE(service.createBridge(model.road, 0, nullptr, nullptr, 0, 10)) << "no model";
    EXPECT_FALSE(service.updateBridgeGeometry(ClassFeatureID(model.bridgeClass, 1), model.ctx, 0, 10));
    EXPECT_FALSE(service.createTunnel(ClassFeatureID(), model.ctx, 0, 10));
    EXPECT_FALSE(service.updateTunnelGeometry(model.road, model.ctx, 0, 10)) << "a road is no tunnel";
    EXPECT_EQ(model.rows(model.bridgeClass), 0);
    EXPECT_EQ(model.rows(model.tunnelClass), 0);

    // A bridge, then its road bent away from under its stations: re-laying
    // it there writes nothing.
    const auto bridge = service.createBridge(model.road, model.ctx, nullptr, nullptr, 10, 20);
    ASSERT_TRUE(bridge);
    EXPECT_TRUE(bridge->streetStyle().empty());
    EXPECT_FALSE(service.updateBridgeGeometry(bridge->id(), model.ctx, 90, 120));
    EXPECT_EQ(mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(model.ctx, bridge->id())->endStation(), 20.0);
}

// The mean ground elevation under a bridge from 20 to 60 over the plane
// terrain, from the terrain library (Tessaly mode) and from the ground
// generated for the bridge's surroundings.
TEST(BridgeStructures, MeanGroundElevationUnderABridge)
{
    struct Case {
        double a, b;
        unsigned count;
        double tessaly, generated;
    };
    const auto ground = [](double x) { return BridgeStructuresModel::plane(x, 50); };
    const Case cases[] = {
        {20, 60, 4, ground(35), ground(35)}, // 20, 30, 40, 50: never the end station
        {60, 20, 4, ground(75), ground(60)}, // from a by |a - b| / count: 60 .. 90; only 60 lies under the bridge
        {20, 60, 1, ground(20), ground(20)},
        {20, 60, 0, 0.0, 0.0},
        {80, 140, 4, ground(87.5), 0.0}, // 80, 95, then the road ends at 100 and sampling stops
        {-40, 0, 2, 0.0, 0.0},           // the road starts at 0: no point at all
    };
    for (const bool tessaly : {true, false}) {
        SCOPED_TRACE(tessaly ? "terrain library" : "generated ground");
        BridgeStructuresModel model(tessaly);
        ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
        const BridgeServicesImpl service;
        const auto bridge = service.createBridge(model.road, model.ctx, nullptr, nullptr, 20, 60);
        ASSERT_TRUE(bridge);
        const auto provider = service.createElevationProvider(model.ctx, bridge->id());
        ASSERT_TRUE(provider);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.count);
            EXPECT_NEAR(provider->midElevation(c.a, c.b, c.count), tessaly ? c.tessaly : c.generated, 1e-9);
        }
        Vec3d p(TileMeshModel::X0 + 45, TileMeshModel::Y0 + 50, 0);
        ASSERT_TRUE(provider->fitElevation(p));
        EXPECT_NEAR(p.z, ground(45), 1e-9);
        // Beside the centreline, still under the deck: the ground asked for
        // is the road's outline under the bridge, not only its centreline.
        Vec3d aside(TileMeshModel::X0 + 45, TileMeshModel::Y0 + 53, 0);
        ASSERT_TRUE(provider->fitElevation(aside));
        EXPECT_NEAR(aside.z, BridgeStructuresModel::plane(45, 53), 1e-9);

        std::vector<Vec3d> sampled;
        const std::vector<Vec3d> points{Vec3d(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 10, 0),
                                        Vec3d(TileMeshModel::X0 - 10, TileMeshModel::Y0 + 10, 0)};
        EXPECT_EQ(provider->sampleElevations(points, sampled), tessaly);
        EXPECT_EQ(sampled.size(), tessaly ? 1u : 0u);
        const TerrainTileData tile = provider->terrainForExtents(bridgeStructuresBox(20, 30, 50));
        EXPECT_EQ(tile.isEmpty(), !tessaly);
        if (tessaly) {
            ASSERT_EQ(tile.columns * tile.rows, int(tile.heights.size()));
            EXPECT_NEAR(tile.height(0, 0), ground(20), 1e-4) << "through longitude/latitude and back";
        }
    }
}

TEST(BridgeStructures, ABridgesGradingIsFiledInTheTerrainAndRemovedWithIt)
{
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    TerrainAPI::setCurrentDbAndFolders(model.db.get(), L"", L"", L"");
    const BridgeServicesImpl service;
    const auto bridge = service.createBridge(model.road, model.ctx, nullptr, nullptr, 20, 60);
    ASSERT_TRUE(bridge);
    const ObjectInfo owner(bridge->id());
    const auto grading = service.createGradingProvider();
    const auto ground = service.createElevationProvider(model.ctx, bridge->id());
    ASSERT_TRUE(grading && ground);

    // An abutment pad at 35 m around station 20.
    auto pad = std::make_shared<GeometryBuffer>(TileMeshModel::square(15, 45, 10, 35.0, true));
    Dom description;
    GradingData::defaultGradingData().to(description);
    const std::wstring name = grading->addGrading(owner, pad, description, L"abutment", L"", L"");
    ASSERT_FALSE(name.empty());
    TerrainAPI terrain(model.db.get());
    EXPECT_EQ(terrain.operationNames({owner, 0, L"", BBox2d(), TerrainOperationType_Any}),
              std::vector<std::wstring>{name});
    Vec3d p(TileMeshModel::X0 + 20, TileMeshModel::Y0 + 50, 0);
    ASSERT_TRUE(ground->fitElevation(p));
    EXPECT_NEAR(p.z, 35.0, 1e-9) << "the ground under the bridge is the graded one";

    // A cut-out under the middle of the bridge leaves those stations out of the mean.
    const auto hole = std::make_shared<GeometryBuffer>(TileMeshModel::square(38, 45, 10));
    ASSERT_FALSE(grading->addCutOut(owner, hole, L"opening").empty());
    EXPECT_NEAR(ground->midElevation(40, 60, 2), BridgeStructuresModel::plane(50, 50), 1e-9)
        << "station 40 lies in the opening";

    // A grading whose limit is not usable files nothing.
    GradingData narrow = GradingData::defaultGradingData();
    narrow.setGradingLimit(0.05);
    Dom refused;
    narrow.to(refused);
    EXPECT_TRUE(grading->addGrading(owner, pad, refused, L"", L"", L"").empty());
    EXPECT_TRUE(grading->addGrading(owner, nullptr, description, L"", L"", L"").empty());

    ASSERT_TRUE(grading->removeTerrainOperations(owner, name));
    EXPECT_EQ(terrain.operationNames({owner, 0, L"", BBox2d(), TerrainOperationType_Any}).size(), 1u)
        << "only the named one went";
    ASSERT_TRUE(grading->removeTerrainOperations(owner, L""));
    EXPECT_TRUE(terrain.operationNames({owner, 0, L"", BBox2d(), TerrainOperationType_Any}).empty());
    TerrainAPI::setCurrentDbAndFolders(nullptr, L"", L"", L"");
}

// A new bridge beside an existing bridge from 20 to 60 (or a tunnel there):
// ranges that equal it, touch it or share an end station from inside are
// made; ranges across one of its ends or strictly inside it are not.
TEST(BridgeStructures, ANewStructureMayTouchButNotCrossAnExistingOne)
{
    struct Case {
        double start, end;
        bool made;
    };
    const Case cases[] = {
        {20, 60, true},  {60, 80, true},  {0, 20, true},   {20, 40, true},  {40, 60, true},  {70, 90, true},
        {10, 30, false}, {50, 70, false}, {30, 50, false}, {10, 70, false}, {19.9, 20.1, false},
    };
    for (const bool overTunnel : {false, true}) {
        SCOPED_TRACE(overTunnel ? "over a tunnel" : "over a bridge");
        BridgeStructuresModel model(true);
        ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
        const BridgeServicesImpl service;
        ASSERT_TRUE(overTunnel ? bool(service.createTunnel(model.road, model.ctx, 20, 60))
                               : bool(service.createBridge(model.road, model.ctx, nullptr, nullptr, 20, 60)));
        BridgeStyle bridgeStyle;
        bridgeStyle.setID(L"Bridge/Box");
        StreetStyle streetStyle;
        streetStyle.setID(L"Street/Deck");
        const mc::FeatureIdentifier road = model.roadIdentifier();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
            const auto made = service.createStructure(&road, model.ctx, &bridgeStyle, &streetStyle, c.start, c.end, true);
            EXPECT_EQ(bool(made), c.made);
            EXPECT_EQ(model.rows(model.bridgeClass), (overTunnel ? 0 : 1) + (c.made ? 1 : 0));
            if (!made)
                continue;
            const auto bridge = std::dynamic_pointer_cast<sf::BridgeFeature>(made);
            ASSERT_TRUE(bridge);
            EXPECT_EQ(bridge->startStation(), c.start);
            EXPECT_EQ(bridge->endStation(), c.end);
            EXPECT_EQ(bridge->values().bridgeStyle, L"Bridge/Box");
            EXPECT_EQ(bridge->streetStyle(), L"Street/Deck");
            EXPECT_TRUE(bridge->values().automatic) << "as the caller said, read back from the row";
            EXPECT_EQ(bridge->structureIdentifier().size(), 36u);
            // Gone again before the next case.
            ASSERT_TRUE(DatabaseTable(model.db.get(), model.bridgeClass).removeID(made->id().featureID));
            mc::CacheManager::Instance()->removeFeatureFromCache(model.ctx, made->id());
        }
    }
}

TEST(BridgeStructures, ANewStructureNeedsItsRoadAndTheRoadsStructures)
{
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    const BridgeServicesImpl service;
    const mc::FeatureIdentifier road = model.roadIdentifier();
    ASSERT_TRUE(road.classFeatureID.isValid());

    // A manual bridge without a street style keeps none; its identifier is its own.
    const auto manual = std::dynamic_pointer_cast<sf::BridgeFeature>(
        service.createStructure(&road, model.ctx, nullptr, nullptr, 10, 30, false));
    ASSERT_TRUE(manual);
    EXPECT_FALSE(manual->values().automatic);
    EXPECT_TRUE(manual->streetStyle().empty());
    const auto second = std::dynamic_pointer_cast<sf::BridgeFeature>(
        service.createStructure(&road, model.ctx, nullptr, nullptr, 30, 50, false));
    ASSERT_TRUE(second);
    EXPECT_NE(second->structureIdentifier(), manual->structureIdentifier());
    mc::RoadStructureList listed;
    ASSERT_TRUE(mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(model.ctx, model.road)->getStructures(listed, true));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, manual->id());
    EXPECT_EQ(listed[1].startStation, 30.0);

    const mc::FeatureIdentifier missing(ClassFeatureID(model.road.classID, 999), L"", model.ctx, L"");
    EXPECT_FALSE(service.createStructure(&missing, model.ctx, nullptr, nullptr, 60, 70, false));
    EXPECT_FALSE(service.createStructure(nullptr, model.ctx, nullptr, nullptr, 60, 70, false));
    EXPECT_FALSE(service.createStructure(&road, model.ctx, nullptr, nullptr, 60, 150, false)) << "beyond the road";
    // Without the structure rows' lister the road cannot tell its structures.
    sf::UnregisterFactories();
    EXPECT_FALSE(service.createStructure(&road, model.ctx, nullptr, nullptr, 60, 70, false));
    sf::RegisterFactories();
    EXPECT_EQ(model.rows(model.bridgeClass), 2);
}

namespace {

// A bridge part of the test: its bridge and the part it belongs to.
struct BridgeStructuresPart : mc::IBridgeModelComponent {
    BridgeStructuresPart(const ClassFeatureID& id, ClassType type, const BBox2d& extent, int64_t ctx,
                         ClassFeatureID bridge, ClassFeatureID owner)
        : IBridgeModelComponent(id, type, L"", extent, ctx), bridge(bridge), owner(owner)
    {
    }
    std::shared_ptr<mc::IBridgeModel> bridgeModel() const override
    {
        return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(context(), bridge);
    }
    std::shared_ptr<mc::IBridgeModelComponent> ownerComponent() const override
    {
        return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModelComponent>(context(), owner);
    }
    ClassFeatureID bridge, owner;
};

struct BridgeStructuresExtension : mc::IBridgeExtendedServices {
    struct Call {
        mc::FeatureIdentifier road;
        int64_t context;
        std::vector<ClassFeatureID> bridges;
    };
    void updateBridgeExtensionData(const mc::FeatureIdentifier& road, int64_t context,
                                   const std::vector<ClassFeatureID>& bridges) override
    {
        calls.push_back({road, context, bridges});
    }
    std::vector<Call> calls;
};

} // namespace

TEST(BridgeStructures, ABridgeOrItsPartHandsTheBridgeToTheExtensionServiceWhenThereIsOne)
{
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    const BridgeServicesImpl service;
    const auto bridge = service.createBridge(model.road, model.ctx, nullptr, nullptr, 20, 60);
    ASSERT_TRUE(bridge);

    // No extension service here: nothing to hand, and still done.
    ASSERT_FALSE(DynamicServiceManager::getService<mc::IBridgeExtendedServices>());
    EXPECT_TRUE(service.updateBridgeExtensionData(bridge->id(), model.ctx, 7));

    // Parts of every kind, each with its bridge and owner.
    std::map<ClassFeatureID, std::pair<ClassFeatureID, ClassFeatureID>> links;
    const auto part = [&](const wchar_t* name, ClassType type, ClassFeatureID owner = ClassFeatureID()) {
        const ClassID cls = model.db->GetClassIDs(type).empty() ? model.addClass(name, type)
                                                                : model.db->GetClassIDs(type).front();
        const ClassFeatureID id(cls, model.add(cls, TileMeshModel::square(20, 45, 10)));
        links[id] = {bridge->id(), owner};
        return id;
    };
    const auto makePart = [&](const Database*, int64_t ctx, const ClassFeatureID& id, int type, const std::wstring&,
                              const BBox2d& extent) -> std::shared_ptr<mc::IFeature> {
        const auto it = links.find(id);
        return it == links.end() ? nullptr
                                 : std::make_shared<BridgeStructuresPart>(id, type, extent, ctx, it->second.first,
                                                                          it->second.second);
    };
    // Whatever happens below, the process's cache and services are left as found.
    struct Registrations {
        std::vector<ClassType> types{ClassType_GirderGroup,    ClassType_Pier,   ClassType_Abutment,
                                     ClassType_PierFoundation, ClassType_Girder, ClassType_Deck,
                                     ClassType_Parcel};
        ~Registrations()
        {
            DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeExtendedServices));
            for (const ClassType type : types)
                mc::CacheManager::Instance()->unregisterFeatureFactory(type);
        }
    } registrations;
    for (const ClassType type : registrations.types)
        mc::CacheManager::Instance()->registerFeatureFactory(type, makePart);
    const ClassFeatureID group = part(L"GirderGroup", ClassType_GirderGroup);
    const ClassFeatureID pier = part(L"Pier", ClassType_Pier);
    struct Case {
        const char* name;
        ClassFeatureID id;
        bool handed;
    };
    const Case cases[] = {
        {"bridge", bridge->id(), true},
        {"girder group", group, true},
        {"pier", pier, true},
        {"abutment", part(L"Abutment", ClassType_Abutment), true},
        {"deck", part(L"Deck", ClassType_Deck), true},
        {"foundation, through its pier", part(L"Foundation", ClassType_PierFoundation, pier), true},
        {"girder, through its group", part(L"Girder", ClassType_Girder, group), true},
        {"foundation without a pier", part(L"Foundation", ClassType_PierFoundation), false},
        {"no bridge part", part(L"Other", ClassType_Parcel), false},
        {"the road", model.road, false},
        {"no such feature", ClassFeatureID(model.bridgeClass, 999), false},
    };

    auto extension = std::make_shared<BridgeStructuresExtension>();
    DynamicServiceManager::instance().registerService(extension, typeid(mc::IBridgeExtendedServices));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        extension->calls.clear();
        const auto before = mc::CacheManager::Instance()->getFeature(model.ctx, bridge->id());
        EXPECT_EQ(service.updateBridgeExtensionData(c.id, model.ctx, 7), c.handed);
        ASSERT_EQ(extension->calls.size(), c.handed ? 1u : 0u);
        if (!c.handed)
            continue;
        EXPECT_EQ(extension->calls[0].road.classFeatureID, model.road);
        EXPECT_EQ(extension->calls[0].context, model.ctx);
        EXPECT_EQ(extension->calls[0].bridges, std::vector<ClassFeatureID>{bridge->id()});
        EXPECT_NE(mc::CacheManager::Instance()->getFeature(model.ctx, bridge->id()), before)
            << "the bridge is read anew after the hand-over";
    }
    extension->calls.clear();
    EXPECT_FALSE(service.updateBridgeExtensionData(bridge->id(), 0, 7)) << "no model";

    // A bridge without length, and one whose road is gone, are not handed.
    const auto point = service.createBridge(model.road, model.ctx, nullptr, nullptr, 30, 30);
    ASSERT_TRUE(point);
    EXPECT_FALSE(service.updateBridgeExtensionData(point->id(), model.ctx, 7));
    CityFeature row(model.db.get(), model.bridgeClass);
    ASSERT_TRUE(row.queryID(bridge->id().featureID));
    row.set(sf::_HostRoadID(), fdo::Value(999LL));
    ASSERT_TRUE(row.update());
    mc::CacheManager::Instance()->removeFeatureFromCache(model.ctx, bridge->id());
    EXPECT_FALSE(service.updateBridgeExtensionData(bridge->id(), model.ctx, 7));
    EXPECT_TRUE(extension->calls.empty());
}

namespace {

namespace fu = kvon::FeatureUpdate;

// Stands before and after the bridge library's handlers and notes what each
// event brought it; the one after them leaves a row in the model, as a
// handler that changes features does.
struct BridgeUpdatesRecorder : fu::FeatureUpdateHandler {
    BridgeUpdatesRecorder(std::vector<std::string>& log, ClassID markerClass) : log(log), markerClass(markerClass) {}
    void note(const char* event, const Dom& change, Dom& update)
    {
        const int context = static_cast<int>(change["handlerContext"].asInt(-1));
        std::string line = std::string(event) + " " + std::to_string(context);
        if (update.has("updatedBridgeIds"))
            line += " " + update["updatedBridgeIds"].ToJson();
        log.push_back(line);
        rules.push_back(static_cast<int>(change["bridgeExecutionRule"].asInt(-1)));
        roads.push_back(changedAssetId(change));
        types.push_back(changedAssetType(change));
        update["seenBy"].append(context);
        seenBy = update["seenBy"].ToJson();
        if (std::string(event) == "end" && context == 9 && database()) {
            CityObject row(database(), markerClass);
            row.setGeometryBuffer(TileMeshModel::square(0, 0, 5));
            row.insert();
        }
    }
    void HandleBeginFeatureCreate(const Dom& c, Dom& u) override { note("begin", c, u); }
    void HandleEndFeatureCreate(const Dom& c, Dom& u) override { note("end", c, u); }
    void HandleBeginFeatureUpdate(const Dom& c, Dom& u) override { note("begin", c, u); }
    void HandleEndFeatureUpdate(const Dom& c, Dom& u) override { note("end", c, u); }
    std::vector<std::string>& log;
    ClassID markerClass;
    std::vector<int> rules;
    std::vector<ClassFeatureID> roads;
    std::vector<ClassType> types;
    std::string seenBy; // as the update record held it last
};

// The bridge library's handlers and the services they call, as the program
// registers them, and two recorders around them; all gone afterwards.
struct BridgeUpdatesRegistrations {
    explicit BridgeUpdatesRegistrations(ClassID markerClass)
        : before(std::make_shared<BridgeUpdatesRecorder>(log, markerClass)),
          after(std::make_shared<BridgeUpdatesRecorder>(log, markerClass))
    {
        registerBridgeLibrary();
        auto* manager = fu::FeatureUpdateHandlerManager::Instance();
        manager->registerFeatureUpdateHandler(fu::HandlerContext(1), before);
        manager->registerFeatureUpdateHandler(fu::HandlerContext(9), after);
        DynamicServiceManager::instance().registerService(services, typeid(mc::IBridgeServices));
        DynamicServiceManager::instance().registerService(extension, typeid(mc::IBridgeExtendedServices));
    }
    ~BridgeUpdatesRegistrations()
    {
        DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeExtendedServices));
        DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeServices));
        auto* manager = fu::FeatureUpdateHandlerManager::Instance();
        for (const auto& [context, handler] : manager->handlers())
            manager->unregisterFeatureUpdateHandler(context, handler);
    }
    std::vector<std::string> log;
    std::shared_ptr<BridgeUpdatesRecorder> before, after;
    std::shared_ptr<BridgeServicesImpl> services = std::make_shared<BridgeServicesImpl>();
    std::shared_ptr<BridgeStructuresExtension> extension = std::make_shared<BridgeStructuresExtension>();
};

} // namespace

TEST(BridgeStructures, ARoadUpdateRunsTheHandlersInContextOrderInsideTheCallersUndoStep)
{
    BridgeStructuresModel model(false);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    const ClassID marker = model.addClass(L"Marker", ClassType_Parcel);
    BridgeUpdatesRegistrations registered(marker);
    const auto bridge = registered.services->createBridge(model.road, model.ctx, nullptr, nullptr, 20, 60);
    ASSERT_TRUE(bridge);
    const auto tunnel = registered.services->createTunnel(model.road, model.ctx, 70, 90);
    ASSERT_TRUE(tunnel);
    ASSERT_TRUE(model.db->CommitChanges("Add bridge", 0));

    const auto geometryOf = [&](const ClassFeatureID& id) {
        CityFeature row(model.db.get(), id.classID);
        GeometryBuffer geometry;
        EXPECT_TRUE(row.queryID(id.featureID) && row.getGeometryBuffer(geometry));
        return geometry;
    };
    const auto bridgeGeometry = [&] { return geometryOf(bridge->id()); };
    const GeometryBuffer laidBefore = bridgeGeometry();
    const GeometryBuffer tunnelBefore = geometryOf(tunnel->id());

    // The road's far end moves 20 m aside, as its grip would move it.
    const auto road = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(model.ctx, model.road);
    ASSERT_TRUE(road && road->getDesignGeometry());
    const auto start = LogicLayer::UpdateManager::StartUpdate(road);
    const CONTROL_POINT_ID endVertex(1, 3, true, 0.0);
    Vec3d end;
    ASSERT_TRUE(road->getDesignGeometry()->getControlPoint(endVertex, end));
    ASSERT_TRUE(road->getDesignGeometry()->moveControlPoint(endVertex, Vec3d(end.x, end.y + 20, end.z)));
    std::set<short> changed;
    ASSERT_TRUE(LogicLayer::UpdateManager::CommitUpdates(road, 2, start, changed, nullptr));

    // The bridge handler laid the bridge again on the moved road.
    const GeometryBuffer laidAfter = bridgeGeometry();
    ASSERT_GT(laidAfter.point_count(), 1u);
    EXPECT_NE(laidAfter, laidBefore);
    EXPECT_GT(laidAfter.GetPoint(laidAfter.point_count() - 1).y, TileMeshModel::Y0 + 50 + 1);
    const GeometryBuffer tunnelAfter = geometryOf(tunnel->id());
    EXPECT_NE(tunnelAfter, tunnelBefore) << "the tunnel handler (10) laid the tunnel again too";

    // One update record travels 1 -> 2 -> 7 -> 8 -> 9 -> 10 through both events;
    // the bridge handler (7) listed the bridge before the recorder at 9.
    const std::string listed = "[" + bridge->id().toDom().ToJson() + "]";
    const std::vector<std::string> expected{"begin 1", "begin 9", "end 1", "end 9 " + listed};
    EXPECT_EQ(registered.log, expected);
    EXPECT_EQ(registered.after->rules, (std::vector<int>{2, 2})) << "the commit's rules execution type";
    EXPECT_EQ(registered.after->roads.back(), model.road);
    EXPECT_EQ(registered.after->types.back(), ClassType_ConstrainedDefinition);
    EXPECT_EQ(registered.after->seenBy, "[1,9,1,9]") << "one update record for both events";

    // The volume handler (8) handed the listed bridge to the extension service.
    ASSERT_EQ(registered.extension->calls.size(), 1u);
    EXPECT_EQ(registered.extension->calls[0].road.classFeatureID, model.road);
    EXPECT_EQ(registered.extension->calls[0].context, model.ctx);
    EXPECT_EQ(registered.extension->calls[0].bridges, std::vector<ClassFeatureID>{bridge->id()});

    // What the handlers wrote is part of the caller's step: one undo takes it back.
    EXPECT_EQ(model.rows(marker), 1);
    ASSERT_TRUE(model.db->CommitChanges("Edit road", 0));
    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(model.rows(marker), 0);
    EXPECT_EQ(model.rows(model.bridgeClass), 1);
    EXPECT_EQ(bridgeGeometry(), laidBefore) << "the bridge is back on the road as it was";
    EXPECT_EQ(geometryOf(tunnel->id()), tunnelBefore);
}

TEST(BridgeStructures, TheVolumeHandlerDropsListedIdsThatDoNotRead)
{
    BridgeStructuresModel model(false);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    BridgeUpdatesRegistrations registered(model.addClass(L"Marker", ClassType_Parcel));
    const auto bridge = registered.services->createBridge(model.road, model.ctx, nullptr, nullptr, 20, 60);
    ASSERT_TRUE(bridge);
    std::shared_ptr<fu::IFeatureUpdateHandler> volumes;
    for (const auto& [context, handler] : fu::FeatureUpdateHandlerManager::Instance()->handlers()) {
        if (static_cast<int>(context) == 8)
            volumes = handler;
    }
    ASSERT_TRUE(volumes);
    // Only the volume handler and the recorders run: the list is the test's.
    for (const auto& [context, handler] : fu::FeatureUpdateHandlerManager::Instance()->handlers()) {
        if (handler != volumes && handler != registered.before && handler != registered.after)
            fu::FeatureUpdateHandlerManager::Instance()->unregisterFeatureUpdateHandler(context, handler);
    }

    const auto road = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(model.ctx, model.road);
    ASSERT_TRUE(road);
    Dom change = Dom::Object();
    Dom id = model.road.toDom();
    id["classType"] = static_cast<int>(ClassType_ConstrainedDefinition);
    change["changedFeatureIdentifier"] = id;
    struct Case {
        const char* name;
        const char* list; // JSON of "updatedBridgeIds"; null: absent
        size_t calls;
    };
    const std::string good = bridge->id().toDom().ToJson();
    const std::string mixed = "[" + good + ", 7, \"x\", {\"classId\": 3}, {\"classId\": -1, \"featureId\": -1}, null]";
    const std::string onlyBad = "[7, {\"featureId\": 2}]";
    const Case cases[] = {
        {"unreadable elements dropped", mixed.c_str(), 1},
        {"nothing readable", onlyBad.c_str(), 0},
        {"an empty list", "[]", 0},
        {"not an array", "{}", 0},
        {"absent", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registered.extension->calls.clear();
        Dom update = Dom::Object();
        if (c.list)
            update["updatedBridgeIds"] = Dom::FromJson(c.list);
        auto* manager = fu::FeatureUpdateHandlerManager::Instance();
        manager->beginFeatureUpdate(model.db.get(), change, update);
        manager->endFeatureUpdate(model.db.get(), change, update);
        ASSERT_EQ(registered.extension->calls.size(), c.calls);
        if (c.calls) {
            EXPECT_EQ(registered.extension->calls[0].bridges, std::vector<ClassFeatureID>{bridge->id()});
        }
    }

    // Another feature than a road's design record is not the handlers' business.
    registered.extension->calls.clear();
    change["changedFeatureIdentifier"]["classType"] = static_cast<int>(ClassType_Road);
    Dom update = Dom::Object();
    update["updatedBridgeIds"].append(bridge->id().toDom());
    fu::FeatureUpdateHandlerManager::Instance()->endFeatureUpdate(model.db.get(), change, update);
    EXPECT_TRUE(registered.extension->calls.empty());
}

namespace {

// A new road that stores itself as a given design record when committed.
struct BridgeUpdatesNewRoad : mc::IRoadModel, mc::IFeatureUpdate {
    BridgeUpdatesNewRoad(ClassID definitionClass, int64_t ctx, ClassFeatureID storeAs)
        : IRoadModel(ClassFeatureID(definitionClass, -1), ClassType_ConstrainedDefinition, L"{new-road}",
                     BBox2d(), ctx),
          storeAs(storeAs)
    {
    }
    std::shared_ptr<mc::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return true; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(Vec3d&) const override { return false; }
    mc::IFeatureUpdate* getFeatureUpdate() override { return this; }
    bool commit() override { return becomeStored(storeAs, bridgeStructuresBox(0, 10, 0)); }
    ClassFeatureID storeAs;
};

} // namespace

TEST(BridgeStructures, ANewRoadRaisesBothEventsWithOneUpdateRecordAndItsStoredIdentityAtTheEnd)
{
    BridgeStructuresModel model(false);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    const ClassID marker = model.addClass(L"Marker", ClassType_Parcel);
    BridgeUpdatesRegistrations registered(marker);
    ASSERT_TRUE(model.db->CommitChanges("Before", 0));

    const ClassFeatureID stored(model.road.classID, model.road.featureID + 100);
    const auto road = std::make_shared<BridgeUpdatesNewRoad>(model.road.classID, model.ctx, stored);
    std::set<short> changed;
    int culverts = 0;
    std::map<short, std::vector<BBox2d>> extents;
    bool drainage = false;
    ASSERT_TRUE(LogicLayer::UpdateManager::CommitNew(road, changed, culverts, extents, drainage));

    EXPECT_EQ(registered.log, (std::vector<std::string>{"begin 1", "begin 9", "end 1", "end 9"}))
        << "the model holds no such road, so the bridge handler lists nothing";
    EXPECT_EQ(registered.after->roads, (std::vector<ClassFeatureID>{ClassFeatureID(model.road.classID, -1), stored}));
    EXPECT_EQ(registered.after->rules, (std::vector<int>{0, 0}));
    EXPECT_TRUE(registered.extension->calls.empty());
    EXPECT_EQ(model.rows(marker), 1);

    // A road already stored is no new road: no events.
    registered.log.clear();
    EXPECT_FALSE(LogicLayer::UpdateManager::CommitNew(road, changed, culverts, extents, drainage));
    EXPECT_TRUE(registered.log.empty());

    ASSERT_TRUE(model.db->CommitChanges("New road", 0));
    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(model.rows(marker), 0);
}

// A bridge made on the road writes its parts, each a row of its class with
// the bridge's GUID as its parent; re-laying it replaces them, and one undo
// takes the bridge and its parts back with the edit that made them.
TEST(BridgeStructures, ABridgesPartsAreRowsOfItsClassesAndGoWithTheEditsUndo)
{
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    model.addPartClasses();
    ASSERT_TRUE(model.db->CommitChanges("Draw road", kvon::UndoType_Default));
    const BridgeServicesImpl service;
    BridgeStyle bridgeStyle;
    bridgeStyle.setID(L"Bridge/Girder");

    // 70 m: two spans of 35 m.
    const auto bridge = service.createBridge(model.road, model.ctx, &bridgeStyle, nullptr, 20, 90);
    ASSERT_TRUE(bridge);
    const std::wstring guid = bridge->guid();
    const struct {
        ClassType type;
        int64_t rows;
    } expected[] = {{ClassType_Deck, 1},     {ClassType_GirderGroup, 2},    {ClassType_Girder, 6},
                    {ClassType_Bearing, 12}, {ClassType_Pier, 1},           {ClassType_PierFoundation, 1},
                    {ClassType_Abutment, 2}, {ClassType_TunnelComponent, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(model.partRows(e.type, guid), e.rows) << e.type;

    // The rows carry the bridge style, their size and dimensions, and read
    // back as the bridge model's parts.
    CityFeature pierRow(model.db.get(), model.partClass[ClassType_Pier]);
    ASSERT_TRUE(pierRow.querySequential() && pierRow.readNext());
    EXPECT_EQ(pierRow.get(CityFeature::_ManualStyle()).AsString(), L"Bridge/Girder");
    EXPECT_EQ(pierRow.get(CityObject::_ParentTable()).AsString(), L"Bridge");
    EXPECT_FALSE(pierRow.isNull(L"Height"));
    pierRow.endQuery();
    ASSERT_EQ(bridge->piers().size(), 1u);
    EXPECT_EQ(bridge->piers()[0]->classType(), ClassType_Pier);
    ASSERT_TRUE(bridge->piers()[0]->bridgeModel());
    EXPECT_EQ(bridge->piers()[0]->bridgeModel()->id(), bridge->id());
    ASSERT_TRUE(bridge->deck());
    EXPECT_EQ(bridge->abutments().size(), 2u);
    EXPECT_EQ(bridge->bearings().size(), 12u);
    const auto groups = bridge->girderGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1]->spanIndex(), 1);
    const auto girders = groups[1]->girders();
    ASSERT_EQ(girders.size(), 3u);
    EXPECT_EQ(girders[2]->indexInGroup(), 2);
    ASSERT_TRUE(girders[2]->girderGroup());
    EXPECT_EQ(girders[2]->girderGroup()->id(), groups[1]->id());
    ASSERT_EQ(girders[2]->segments().size(), 1u);
    EXPECT_DOUBLE_EQ(girders[2]->segments()[0].parametricValues.at(L"Depth").asDouble(), 1.6);
    // The deck as wide as the road is drawn (a road of no width of its own:
    // 7 m), its three girders a third of it apart.
    EXPECT_DOUBLE_EQ(bridge->deck()->dimension(L"Width"), 7.0);
    EXPECT_DOUBLE_EQ(girders[2]->segments()[0].offset, -7.0 / 3.0);
    double length = 0.0;
    mc::BridgeModel::GirderDesignType designType = mc::BridgeModel::GirderDesignNone;
    ASSERT_TRUE(girders[2]->girderData(length, designType));
    EXPECT_NEAR(length, 35.0, 1e-6);
    EXPECT_EQ(designType, mc::BridgeModel::PT_BEAM);

    // The profile line is the road's centreline; stations are looked up on it.
    std::vector<Vec3d> line;
    ASSERT_TRUE(bridge->profileLine(line));
    Vec3d centre;
    ASSERT_TRUE(model.road.isValid() && bridge->hostRoadModel()->centrelinePoint(55, centre));
    EXPECT_NEAR(line[35].z, centre.z, 1e-9);
    double station = 0.0, offset = 0.0;
    ASSERT_TRUE(bridge->stationAt(Vec3d(TileMeshModel::X0 + 42.5, TileMeshModel::Y0 + 53, 0), station, &offset));
    EXPECT_NEAR(station, 42.5, 1e-9);
    EXPECT_NEAR(offset, 3.0, 1e-9);
    const std::wstring record = bridge->recordGuid();
    EXPECT_EQ(record.size(), 36u);

    ASSERT_TRUE(model.db->CommitChanges("Create bridge", kvon::UndoType_Default));

    // Re-laid over 20 .. 60 m: its old parts give way to two new spans' worth.
    const auto moved = service.updateBridgeGeometry(bridge->id(), model.ctx, 20, 60);
    ASSERT_TRUE(moved);
    EXPECT_EQ(model.partRows(ClassType_Girder, guid), 6);
    EXPECT_EQ(model.partRows(ClassType_Pier, guid), 1);
    EXPECT_EQ(model.rows(model.partClass[ClassType_Girder]), 6) << "no part of the old layout is left";
    EXPECT_NE(moved->recordGuid(), record) << "each regeneration renews it";
    ASSERT_TRUE(model.db->CommitChanges("Edit bridge", kvon::UndoType_Default));

    // Undo the re-lay, then the creation: the parts go with each.
    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    mc::CacheManager::Instance()->removeFeatureFromCache(model.ctx, bridge->id());
    const auto back = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(model.ctx, bridge->id());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recordGuid(), record);
    EXPECT_EQ(model.partRows(ClassType_Girder, guid), 6);
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(model.rows(model.bridgeClass), 0);
    for (const auto& e : expected)
        EXPECT_EQ(model.rows(model.partClass[e.type]), 0) << e.type;
}

// A tunnel is one segment row along its stretch, kept with it.
TEST(BridgeStructures, ATunnelKeepsItsSegment)
{
    BridgeStructuresModel model(true);
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    model.addPartClasses();
    const BridgeServicesImpl service;
    const auto tunnel = service.createTunnel(model.road, model.ctx, 30, 70);
    ASSERT_TRUE(tunnel);
    auto segments = tunnel->segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0]->startStation(), 30.0);
    EXPECT_EQ(segments[0]->endStation(), 70.0);
    ASSERT_TRUE(segments[0]->ownerFeature());
    EXPECT_EQ(segments[0]->ownerFeature()->id(), tunnel->id());
    const auto moved = service.updateTunnelGeometry(tunnel->id(), model.ctx, 40, 60);
    ASSERT_TRUE(moved);
    segments = moved->segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0]->endStation(), 60.0);
}

// The default style lays out the hand-worked stack: a 14.3 m column under a
// deck top of 118.75 m over ground at 100 m.
TEST(BridgeStructures, TheDefaultStylesLayoutGivesTheWorkedPierColumn)
{
    const mc::BridgeLayout layout = BridgeServicesImpl::LayoutOf(BridgeStyle());
    EXPECT_NEAR(layout.deckTopToCapTop(), 0.3 + 1.6 + 0.3, 1e-12);
    EXPECT_NEAR(118.75 - layout.deckTopToCapTop() - layout.capHeight - (100.0 + layout.footingHeightAboveGround), 14.3,
                1e-9);
    EXPECT_EQ(layout.girderSize, L"IG-1600");
    EXPECT_EQ(layout.girderCount, 3);
    EXPECT_DOUBLE_EQ(layout.pierSpacing, 35.0);
}

// When the road's profile rises, its bridges follow: the deck and the piers'
// caps rise with it and the columns grow, in the road edit's pending changes.
TEST(BridgeStructures, ABridgeFollowsItsRoadsNewProfile)
{
    BridgeStructuresModel model(true, [](double, double) { return 0.0; });
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    model.addPartClasses();
    const BridgeServicesImpl service;
    const auto road = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(model.ctx, model.road);
    ASSERT_TRUE(road && road->getDesignGeometry());
    road->getDesignGeometry()->getConstraintManager()->vertical() = DesignGeom::VProfile({{0, 20, 0}, {100, 20, 0}});
    const auto bridge = service.createBridge(model.road, model.ctx, nullptr, nullptr, 20, 90);
    ASSERT_TRUE(bridge);
    ASSERT_EQ(bridge->piers().size(), 1u);
    const double column = bridge->piers()[0]->dimension(L"Height");
    EXPECT_NEAR(column, 20.0 - 2.2 - 2.0 - 0.25, 1e-6);
    const std::wstring record = bridge->recordGuid();

    road->getDesignGeometry()->getConstraintManager()->vertical() = DesignGeom::VProfile({{0, 22, 0}, {100, 22, 0}});
    std::map<short, std::vector<BBox2d>> regions;
    EXPECT_EQ(LogicLayer::UpdateManager::RegenerateRoadBridges(road, &regions), 1);
    EXPECT_TRUE(regions.count(static_cast<short>(model.partClass[ClassType_Pier])));
    const auto after = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(model.ctx, bridge->id());
    ASSERT_TRUE(after);
    EXPECT_NE(after->recordGuid(), record);
    ASSERT_EQ(after->piers().size(), 1u);
    EXPECT_NEAR(after->piers()[0]->dimension(L"Height"), column + 2.0, 1e-6);
    ASSERT_TRUE(after->deck());
    EXPECT_NEAR(after->deck()->points()[10].z, 22.0, 1e-9);
    EXPECT_EQ(model.rows(model.partClass[ClassType_Pier]), 1);
}

namespace {

// The model's road held at a height over its flat ground, on its embankment.
void holdRoadAt(BridgeStructuresModel& model, double height)
{
    ASSERT_TRUE(model.road.isValid()) << model.error.toStdString();
    model.addPartClasses();
    namespace um = LogicLayer::UpdateManager;
    const auto road = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(model.ctx, model.road);
    ASSERT_TRUE(road && road->getDesignGeometry());
    const um::StartStateInfo start = um::StartUpdate(road);
    road->getDesignGeometry()->getConstraintManager()->vertical() =
        DesignGeom::VProfile({{0, height, 0}, {100, height, 0}});
    std::set<short> changed;
    ASSERT_TRUE(um::CommitUpdates(road, -1, start, changed, nullptr));
}

void raiseRoadTo20(BridgeStructuresModel& model)
{
    holdRoadAt(model, 20.0);
}

} // namespace

// A road 20 m above flat ground keeps its embankment under the stretch of
// every bridge laid on it: the ground there stays where it was surveyed
// once a bridge is laid out, follows a moved end, and comes back when the
// bridge is deleted; each undo gives the earthwork of the step before.
TEST(BridgeStructures, TheRoadsEarthworkStopsAtItsBridgesEndsAsTheyAreLaidOutMovedDeletedAndUndone)
{
    BridgeStructuresModel model(false, [](double, double) { return 0.0; });
    ASSERT_NO_FATAL_FAILURE(raiseRoadTo20(model));
    ASSERT_TRUE(model.db->CommitChanges("Raise road", kvon::UndoType_Default));

    // The ground drawn on the road's centreline at these stations.
    const auto ground = [&model](std::initializer_list<double> stations) {
        const TileMeshGenerator terrain(model.db.get());
        std::vector<double> heights;
        for (const double station : stations) {
            double z = NAN;
            terrain.terrainElevation(TileMeshModel::X0 + station, TileMeshModel::Y0 + 50, z);
            heights.push_back(std::round(z));
        }
        return heights;
    };
    using Heights = std::vector<double>;
    const Heights none{20, 20, 20, 20};
    ASSERT_EQ(ground({15, 40, 60, 85}), none) << "the road's embankment all along";

    const BridgeServicesImpl service;
    const auto bridge = service.createBridge(model.road, model.ctx, nullptr, nullptr, 30, 70);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(ground({15, 40, 60, 85}), (Heights{20, 0, 0, 20})) << "laid out";
    ASSERT_TRUE(model.db->CommitChanges("New bridge", kvon::UndoType_Default));

    ASSERT_TRUE(service.updateBridgeGeometry(bridge->id(), model.ctx, 30, 50));
    EXPECT_EQ(ground({15, 40, 60, 85}), (Heights{20, 0, 20, 20})) << "its end moved back";
    ASSERT_TRUE(model.db->CommitChanges("Edit bridge", kvon::UndoType_Default));
    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(ground({15, 40, 60, 85}), (Heights{20, 0, 0, 20})) << "the move undone";

    mc::CacheManager::Instance()->removeFeatureFromCache(model.ctx, bridge->id());
    api::InternalSelectionSet selection(model.db.get());
    selection.combineFeature(api::SelectionSet::Add, bridge->id().classID, bridge->id().featureID);
    std::vector<short> classes;
    std::vector<ClassFeatureID> told;
    std::map<short, std::vector<BBox2d>> regions;
    KvonDocument::DeleteObjects(model.db.get(), &selection, classes, told, regions);
    ASSERT_EQ(model.rows(model.bridgeClass), 0);
    EXPECT_EQ(ground({15, 40, 60, 85}), none) << "deleted";
    // The road's own row is drawn anew over the gap, not only the bridge's.
    const auto roadArea = regions.find(static_cast<short>(model.roadClass));
    ASSERT_NE(roadArea, regions.end());
    const Vec2d gap(TileMeshModel::X0 + 50, TileMeshModel::Y0 + 50);
    EXPECT_TRUE(std::any_of(roadArea->second.begin(), roadArea->second.end(),
                            [&gap](const BBox2d& box) { return box.contains(gap); }));
    ASSERT_TRUE(model.db->CommitChanges("Delete features", kvon::UndoType_Default));
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(ground({15, 40, 60, 85}), (Heights{20, 0, 0, 20})) << "the deletion undone";
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(ground({15, 40, 60, 85}), none) << "the bridge undone";
}

TEST(BridgeStructures, TheGroundAtBothEndsOfABridgeStaysDownInItsOpening)
{
    // Ends between the ground's lattice nodes and on them.
    for (const auto& [from, to] : {std::pair{33.0, 67.0}, std::pair{30.0, 70.0}}) {
        SCOPED_TRACE(from);
        BridgeStructuresModel model(false, [](double, double) { return 0.0; });
        ASSERT_NO_FATAL_FAILURE(raiseRoadTo20(model));
        const BridgeServicesImpl service;
        ASSERT_TRUE(service.createBridge(model.road, model.ctx, nullptr, nullptr, from, to));

        // The ground drawn under the deck, by the station of each raised
        // triangle's centre: the embankment ends where the deck begins.
        TileMeshGenerator generator(model.db.get());
        const TileSetInfo ground(Layer::GroundLayerID, L"Ground", {}, true, nullptr);
        std::set<int> raised;
        size_t drawn = 0;
        for (const TileCoords& tile : generator.tiles(ground))
            for (const auto& mesh : generator.generateTile(ground, tile))
                for (size_t t = 0; t < mesh->triangleCount(); ++t) {
                    if (mesh->colors[mesh->indices[3 * t]] != TileMeshGenerator::GroundColor())
                        continue;
                    const Vec3d centre = (mesh->position(mesh->indices[3 * t]) + mesh->position(mesh->indices[3 * t + 1])
                                          + mesh->position(mesh->indices[3 * t + 2]))
                                         * (1.0 / 3.0);
                    const double station = centre.x - TileMeshModel::X0;
                    if (station <= from + 0.01 || station >= to - 0.01
                        || std::abs(centre.y - TileMeshModel::Y0 - 50) > 20)
                        continue;
                    ++drawn;
                    if (centre.z > 0.5)
                        raised.insert(int(std::round(station)));
                }
        EXPECT_GT(drawn, 0u) << "the ground is drawn in the opening";
        EXPECT_EQ(raised, std::set<int>()) << "stations of the ground raised towards the deck";
    }
}

namespace {

// The bridge services registered and the terrain library pointed at the
// model, as while the program has it open.
struct BridgeGroundSession {
    explicit BridgeGroundSession(Database* db)
    {
        DynamicServiceManager::instance().registerService(services, typeid(mc::IBridgeServices));
        TerrainAPI::setCurrentDbAndFolders(db, L"", L"", L"");
    }
    ~BridgeGroundSession()
    {
        TerrainAPI::setCurrentDbAndFolders(nullptr, L"", L"", L"");
        DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeServices));
    }
    BridgeGroundSession(const BridgeGroundSession&) = delete;
    BridgeGroundSession& operator=(const BridgeGroundSession&) = delete;
    std::shared_ptr<BridgeServicesImpl> services = std::make_shared<BridgeServicesImpl>();
};

// The ground at (station, offset left of the road) points, as the view
// draws it, to the centimetre; the terrain library's elevation query must
// answer the same. NaN where the ground was cut away.
std::vector<double> bridgeGroundAt(const BridgeStructuresModel& model,
                                   std::initializer_list<std::pair<double, double>> points)
{
    const TileMeshGenerator view(model.db.get());
    const TerrainAPI terrain(model.db.get());
    std::vector<double> heights;
    for (const auto& [station, offset] : points) {
        const double x = TileMeshModel::X0 + station, y = TileMeshModel::Y0 + 50 + offset;
        double z = NAN;
        const bool drawn = view.terrainElevation(x, y, z);
        Vec3d p(x, y, 0.0);
        EXPECT_EQ(terrain.fitElevation(p, TerrainType_Graded), drawn) << station << " " << offset;
        if (drawn) {
            EXPECT_NEAR(p.z, z, 1e-6) << station << " " << offset;
        }
        heights.push_back(drawn ? std::round(z * 100.0) / 100.0 : NAN);
    }
    return heights;
}

// The feature deleted as the delete command does it: with its parts.
void bridgeGroundDelete(const BridgeStructuresModel& model, const ClassFeatureID& feature)
{
    mc::CacheManager::Instance()->removeFeatureFromCache(model.ctx, feature);
    api::InternalSelectionSet selection(model.db.get());
    selection.combineFeature(api::SelectionSet::Add, feature.classID, feature.featureID);
    api::MarkupSelector(model.db.get()).GetSelectionSetForDelete(selection);
    std::vector<short> classes;
    std::vector<ClassFeatureID> told;
    std::map<short, std::vector<BBox2d>> regions;
    KvonDocument::DeleteObjects(model.db.get(), &selection, classes, told, regions);
}

// Terrain operations filed under rows of a class.
size_t bridgeGroundOperations(const BridgeStructuresModel& model, ClassID cls)
{
    std::vector<StoredTerrainOperation> rows;
    EXPECT_TRUE(TerrainOperationTable::Read(*model.db, BBox2d(), rows));
    return size_t(std::count_if(rows.begin(), rows.end(),
                                [cls](const StoredTerrainOperation& row) { return row.owner.classID() == cls; }));
}

} // namespace

// A bridge from 30 to 90 m on a road on its flat ground: the ground at each
// abutment's seat (the half of its 4 m block towards the span) is dug out
// to the cap's top, 2.2 m under the road, and meets its walls at 10:1, so
// 0.1 m out it is 1 m higher and 0.5 m out the ground as it was; the road
// behind it keeps its own. A re-lay files them anew, undo and redo give
// each step's ground back, and the deletion gives the ground back with the
// bridge.
TEST(BridgeStructures, ABridgesAbutmentSeatsAreDugOutAndTheGroundGivenBackWithTheBridge)
{
    BridgeStructuresModel model(false, [](double, double) { return 0.0; });
    ASSERT_NO_FATAL_FAILURE(holdRoadAt(model, 0.0));
    ASSERT_TRUE(model.db->CommitChanges("Road on the ground", kvon::UndoType_Default));
    const BridgeGroundSession session(model.db.get());
    const ClassID abutments = model.partClass[ClassType_Abutment];

    // Behind the start abutment, on its seat, 0.1 m and 3 m in front of its
    // face, on the end abutment's seat, 0.1 m beside the start seat's edge
    // (3.5 m off the road), and where the start moves to.
    const auto points = {std::pair{25.0, 0.0}, {31.0, 0.0}, {32.1, 0.0}, {35.0, 0.0},
                         {89.0, 0.0},          {31.0, 3.6}, {21.0, 0.0}};
    using Heights = std::vector<double>;
    const Heights ground = bridgeGroundAt(model, points);
    ASSERT_EQ(ground[1], 0.0) << "the road on the ground";

    const auto bridge = session.services->createBridge(model.road, model.ctx, nullptr, nullptr, 30, 90);
    ASSERT_TRUE(bridge);
    ASSERT_EQ(bridge->abutments().size(), 2u);
    EXPECT_NEAR(bridge->abutments()[0]->points().front().z, -2.2, 1e-9);
    const Heights seated{0.0, -2.2, -1.2, 0.0, -2.2, -1.2, 0.0};
    EXPECT_EQ(bridgeGroundAt(model, points), seated);
    EXPECT_EQ(bridgeGroundOperations(model, abutments), 2u);
    ASSERT_TRUE(model.db->CommitChanges("New bridge", kvon::UndoType_Default));

    // Its start moved to 20 m: the start abutment's seat moves with it, the
    // old one gone.
    ASSERT_TRUE(session.services->updateBridgeGeometry(bridge->id(), model.ctx, 20, 90));
    EXPECT_EQ(bridgeGroundOperations(model, abutments), 2u) << "the old layout's gradings went";
    const Heights moved{0.0, 0.0, 0.0, 0.0, -2.2, 0.0, -2.2};
    EXPECT_EQ(bridgeGroundAt(model, points), moved);
    ASSERT_TRUE(model.db->CommitChanges("Edit bridge", kvon::UndoType_Default));

    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(bridgeGroundAt(model, points), seated) << "the move undone";
    ASSERT_TRUE(model.db->RedoCommit(diff));
    EXPECT_EQ(bridgeGroundAt(model, points), moved) << "the move redone";
    ASSERT_TRUE(model.db->UndoCommit(diff));

    bridgeGroundDelete(model, bridge->id());
    EXPECT_EQ(model.rows(abutments), 0);
    EXPECT_EQ(bridgeGroundOperations(model, abutments), 0u);
    EXPECT_EQ(bridgeGroundAt(model, points), ground) << "deleted";
    ASSERT_TRUE(model.db->CommitChanges("Delete features", kvon::UndoType_Default));
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(bridgeGroundAt(model, points), seated) << "the deletion undone";
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(bridgeGroundAt(model, points), ground) << "the bridge undone";
    EXPECT_EQ(bridgeGroundOperations(model, abutments), 0u);
}

// Abutments standing above the ground (a road held 20 m up) leave it as it
// lies: their seats are filed at the ground, which stays down in the
// opening and on the embankment behind.
TEST(BridgeStructures, AbutmentsAboveTheGroundLeaveItAsItLies)
{
    BridgeStructuresModel model(false, [](double, double) { return 0.0; });
    ASSERT_NO_FATAL_FAILURE(raiseRoadTo20(model));
    const BridgeGroundSession session(model.db.get());
    const auto points = {std::pair{25.0, 0.0}, {31.0, 0.0}, {32.1, 0.0}, {89.0, 0.0}};
    ASSERT_TRUE(session.services->createBridge(model.road, model.ctx, nullptr, nullptr, 30, 90));
    EXPECT_EQ(bridgeGroundOperations(model, model.partClass[ClassType_Abutment]), 2u);
    EXPECT_EQ(bridgeGroundAt(model, points), (std::vector<double>{20.0, 0.0, 0.0, 0.0}));
}

namespace {

// A hill 10 m high from 30 to 70 m along the road, falling to the flat
// ground 10 m before and after it.
double bridgeGroundHill(double x, double) { return x >= 30.0 && x <= 70.0 ? 10.0 : 0.0; }

// The highest point of the tunnel's drawn tube between two stations.
double bridgeTubeTop(const BridgeStructuresModel& model, const ClassFeatureID& segment, double from, double to)
{
    CityFeature row(model.db.get(), segment.classID);
    GeometryBuffer line;
    if (!row.queryID(segment.featureID) || !row.getGeometryBuffer(line))
        return NAN;
    TilePartMesher::Row part;
    part.geometry = &line;
    part.texts = {{CityObject::_ParentGuid(), row.get(CityObject::_ParentGuid()).AsString()},
                  {L"Definition", row.get(L"Definition").AsString()}};
    row.endQuery();
    double top = -INFINITY;
    for (const Vec3d& p : BridgePartMesher::MeshPart(ClassType_TunnelComponent, part).positions)
        if (p.x - TileMeshModel::X0 >= from && p.x - TileMeshModel::X0 <= to)
            top = std::max(top, p.z);
    return top;
}

// The road's cross-section at a station as its view shows it: a 7 m lane
// 0.3 m deep on the centreline at 0 m, the ground as the hill lies.
RoadViewModels::RoadCrossSection bridgeTubeSection(const BridgeStructuresModel& model, double station)
{
    RoadViewModels::CrossSectionViewModel view(0.0, 100.0, [](double at, vrex::api::ComponentModel::AssemblyCrossSection& s) {
        s.station = at;
        vrex::api::ComponentModel::CrossSectionPart lane;
        lane.name = "Lane";
        lane.outline = {{-3.5, 0.0}, {3.5, 0.0}, {3.5, -0.3}, {-3.5, -0.3}};
        lane.min[0] = -3.5;
        lane.min[1] = -0.3;
        lane.max[0] = 3.5;
        lane.max[1] = 0.0;
        s.parts.push_back(lane);
        return true;
    });
    view.setRoadModel(mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(model.ctx, model.road));
    view.setPlacement(
        [](double at, RoadViewModels::CrossSectionViewModel::Frame& frame) {
            frame = {TileMeshModel::X0 + at, TileMeshModel::Y0 + 50, 0.0, 1.0, 0.0};
            return true;
        },
        [](double x, double, double& z) {
            z = bridgeGroundHill(x - TileMeshModel::X0, 0.0);
            return true;
        });
    return view.getSectionData(station);
}

} // namespace

// A tunnel from 30 to 70 m through the hill, its road held at 0 m (7 m
// wide): the ground stays over its tube, the road's earthwork stops at its
// portals, and the ground is opened only at the two portals, over the tube
// and its headwalls (4 + 1 m either side of the road) for 6 m into the
// hill (the tube's height). The tube has the default style's tunnel: 5 m
// clear over the road, walls 0.5 m, so its roof is 5.5 m up and the cover
// over its crown at 50 m is 10 - 5.5 = 4.5 m. Moved, the openings follow;
// deleted, the road's earthwork comes back; undone, each step's ground.
TEST(BridgeStructures, ATunnelKeepsTheGroundOverItsTubeAndOpensItOnlyAtItsPortals)
{
    BridgeStructuresModel model(true, bridgeGroundHill);
    ASSERT_NO_FATAL_FAILURE(holdRoadAt(model, 0.0));
    ASSERT_TRUE(model.db->CommitChanges("Road through the hill", kvon::UndoType_Default));
    const BridgeGroundSession session(model.db.get());
    const ClassID segments = model.partClass[ClassType_TunnelComponent];

    // Over the tube's middle on the road and off it, in each portal's
    // opening, beside it, past it inside the hill, on the approach and
    // where the moved start's portal lies.
    const auto points = {std::pair{50.0, 0.0}, {50.0, 3.0}, {33.0, 0.0}, {67.0, 4.5}, {33.0, 6.0},
                         {40.0, 0.0},          {25.0, 0.0}, {43.0, 0.0}};
    using Heights = std::vector<double>;
    // The road's earthwork: on the road (falling 2 % to its edges) and on
    // its cut slopes, which rise to the hill 1 and 2.5 m past its edge.
    const Heights open = bridgeGroundAt(model, points);
    ASSERT_EQ(open, (Heights{0.0, -0.06, 0.0, 0.94, 2.45, 0.0, 0.0, 0.0})) << "the road cuts through the hill";

    const auto tunnel = session.services->createTunnel(model.road, model.ctx, 30, 70);
    ASSERT_TRUE(tunnel);
    const Heights bored{10.0, 10.0, NAN, NAN, 10.0, 10.0, 0.0, 10.0};
    const auto same = [](const Heights& a, const Heights& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
            return x == y || (std::isnan(x) && std::isnan(y));
        });
    };
    EXPECT_PRED2(same, bridgeGroundAt(model, points), bored);
    EXPECT_EQ(bridgeGroundOperations(model, segments), 2u) << "one opening at each portal";
    ASSERT_EQ(tunnel->segments().size(), 1u);
    const ClassFeatureID segment = tunnel->segments()[0]->id();
    const double crown = bridgeTubeTop(model, segment, 40, 60);
    EXPECT_NEAR(crown, 5.5, 1e-9);
    EXPECT_NEAR(bridgeGroundAt(model, {{50.0, 0.0}})[0] - crown, 4.5, 1e-9) << "the cover over the crown";
    EXPECT_NEAR(bridgeTubeTop(model, segment, 30, 31), 6.5, 1e-9) << "the portal's headwall 1 m over the roof";
    // Its cross-section there: the tube, 8 x 6 m outside, 7 x 5 m inside,
    // under the ground, and no cut; on the approach the cut as before.
    const auto inTube = bridgeTubeSection(model, 50);
    ASSERT_EQ(inTube.tube.size(), 2u);
    EXPECT_EQ(inTube.tube[0].front().x, -4.0);
    EXPECT_EQ(inTube.tube[0].front().y, -0.5);
    EXPECT_EQ(inTube.tube[0][2].x, 4.0);
    EXPECT_EQ(inTube.tube[0][2].y, 5.5);
    EXPECT_EQ(inTube.tube[1].front().x, -3.5);
    EXPECT_EQ(inTube.tube[1][2].y, 5.0);
    EXPECT_TRUE(inTube.cutFillAreas.empty());
    EXPECT_TRUE(inTube.firstSlope.points.empty() && inTube.secondSlope.points.empty());
    const auto approach = bridgeTubeSection(model, 25);
    EXPECT_TRUE(approach.tube.empty());
    EXPECT_FALSE(approach.cutFillAreas.empty());
    ASSERT_TRUE(model.db->CommitChanges("New tunnel", kvon::UndoType_Default));

    // Its start moved to 40 m: the hill is back from 30 to 40 m, the
    // start's opening is from 40 to 46 m.
    ASSERT_TRUE(session.services->updateTunnelGeometry(tunnel->id(), model.ctx, 40, 70));
    const Heights moved{10.0, 10.0, 0.0, NAN, open[4], NAN, 0.0, NAN};
    EXPECT_PRED2(same, bridgeGroundAt(model, points), moved);
    EXPECT_EQ(bridgeGroundOperations(model, segments), 2u);
    ASSERT_TRUE(model.db->CommitChanges("Edit tunnel", kvon::UndoType_Default));
    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_PRED2(same, bridgeGroundAt(model, points), bored) << "the move undone";

    bridgeGroundDelete(model, tunnel->id());
    EXPECT_EQ(bridgeGroundAt(model, points), open) << "deleted: the road's earthwork is back";
    EXPECT_EQ(bridgeGroundOperations(model, segments), 0u);
    ASSERT_TRUE(model.db->CommitChanges("Delete features", kvon::UndoType_Default));
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_PRED2(same, bridgeGroundAt(model, points), bored) << "the deletion undone";
    ASSERT_TRUE(model.db->UndoCommit(diff));
    EXPECT_EQ(bridgeGroundAt(model, points), open) << "the tunnel undone";
}

// A round tunnel from 30 to 70 m through the hill, its road at 0 m (a
// radius of 4 m, a lining of 0.6 m, its centre 0.5 m over the road): the
// ground is opened at each portal to its outside size, 4.6 + 1 m either
// side of the road and 9.2 m into the hill; its crown is 5.1 m up, under
// 10 - 5.1 = 4.9 m of cover, its headwall 1 m higher; each portal has a
// wing wall on either side from its headwall out, on the hill's 10 m; its
// cross-section shows the lining's circles and the deck the road is on.
TEST(BridgeStructures, ARoundTunnelIsLaidOutFromItsRadiusAndLining)
{
    BridgeStructuresModel model(true, bridgeGroundHill);
    ASSERT_NO_FATAL_FAILURE(holdRoadAt(model, 0.0));
    ASSERT_TRUE(model.db->CommitChanges("Road through the hill", kvon::UndoType_Default));
    const BridgeGroundSession session(model.db.get());
    const auto road = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(model.ctx, model.road);
    LogicLayer::UpdateManager::StartStateInfo state;
    LogicLayer::UpdateManager::TunnelSection round;
    round.clearHeight = 5.0;
    round.wallThickness = 0.6;
    round.circular = true;
    round.radius = 4.0;
    round.centerOffset = 0.5;
    const auto tunnel = LogicLayer::UpdateManager::createTunnelAndSave(road, 30, 70, state, round);
    ASSERT_TRUE(tunnel);
    ASSERT_EQ(tunnel->segments().size(), 1u);
    const auto part = tunnel->segments()[0];
    const Dom definition = part->definition();
    EXPECT_EQ(definition["section"].ToJson(), R"({"Radius":4.0,"WallTh":0.6,"CenterOffset":0.5})");

    const std::vector<double> heights =
        bridgeGroundAt(model, {{33.0, 5.5}, {33.0, 5.8}, {39.0, 0.0}, {39.5, 0.0}, {50.0, 0.0}, {67.0, -5.5}});
    const std::vector<bool> opened{true, false, true, false, false, true};
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_EQ(std::isnan(heights[i]), opened[i]) << i << " " << heights[i];
    const double crown = bridgeTubeTop(model, part->id(), 40, 60);
    EXPECT_NEAR(crown, 5.1, 0.051);
    EXPECT_NEAR(heights[4] - crown, 4.9, 0.049) << "the cover over the crown";
    EXPECT_NEAR(bridgeTubeTop(model, part->id(), 30, 31), 6.1, 1e-9) << "the headwall 1 m over the tube";

    const Dom& walls = definition["wingWalls"];
    ASSERT_EQ(walls.size(), 4u);
    for (const Dom& wall : walls.array()) {
        ASSERT_GE(wall.size(), 2u);
        const double station = wall[0][0].asDouble(NAN) - TileMeshModel::X0;
        const double offset = wall[0][1].asDouble(NAN) - TileMeshModel::Y0 - 50;
        EXPECT_TRUE(std::abs(station - 30) < 1e-6 || std::abs(station - 70) < 1e-6) << station;
        EXPECT_NEAR(std::abs(offset), 5.6, 1e-6) << "from the headwall's side";
        EXPECT_NEAR(wall[0][2].asDouble(NAN), 10.0, 1e-6) << "on the hill";
    }

    const auto inTube = bridgeTubeSection(model, 50);
    ASSERT_EQ(inTube.tube.size(), 3u);
    EXPECT_NEAR(inTube.tube[0].front().x, 4.6, 1e-9);
    EXPECT_NEAR(inTube.tube[0].front().y, 0.5, 1e-9);
    for (const auto& p : inTube.tube[1])
        EXPECT_NEAR(std::hypot(p.x, p.y - 0.5), 4.0, 1e-9);
    EXPECT_NEAR(inTube.tube[2][2].x, std::sqrt(16.0 - 0.25), 1e-9) << "the deck's top meets the lining at the road";
    EXPECT_NEAR(inTube.tube[2][2].y, 0.0, 1e-9);
    EXPECT_TRUE(inTube.cutFillAreas.empty());
}
