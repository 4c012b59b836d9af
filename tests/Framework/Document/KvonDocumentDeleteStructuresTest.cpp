// Deleting features that others depend on: bridges under the current tool,
// the drainage networks of component roads, the design roads of deleted roads and
// the site-design clean-up, in a document shown in an active view.

#include "StructureTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_ModelCore/ModelWater/IWaterCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>
#include <common/WaterCoreServicesStub.h>

#include <algorithm>

using namespace structtest;
using SiteServices = kvon::SiteDesign::SiteCore::ISiteDesignCoreServices;

namespace {

// Records what the site-design services are asked, by feature name.
class DelSiteServices : public SiteServices {
public:
    // The world is borrowed from the fixture and turns ids into the names used in the recorded
    // calls, so it must outlive this service.
    explicit DelSiteServices(World* w) : world(w) {}

    class Road : public IRoadService {
    public:
        explicit Road(DelSiteServices* s) : site(s) {}
        bool removeRoad(const ClassFeatureID& definition, bool withDependents, std::vector<ClassFeatureID>&,
                        std::map<short, std::vector<BBox2d>>&) override
        {
            // The dependents flag is written into the text, so a road removed with its dependents
            // reads "removeRoad D all" and one without reads "removeRoad D".
            site->calls.push_back("removeRoad " + site->world->name(definition) + (withDependents ? " all" : ""));
            return true;
        }
        bool removeRoadFeatures(const std::vector<ClassFeatureID>& features, kvon::Database* db,
                                const std::vector<kvon::ClassType>& types, double tolerance) override
        {
            std::string call = "removeRoadFeatures";
            // Features and types are listed in the order they were passed. One call for K1 and K2
            // gives "removeRoadFeatures K1 K2 type 235 within 0.5 in the model", so a comparison
            // also shows whether the roads came batched or one by one.
            for (const ClassFeatureID& f : features)
                call += " " + site->world->name(f);
            for (kvon::ClassType t : types)
                call += " type " + std::to_string(t);
            // QString::number writes 0.5 as "0.5", where std::to_string would give "0.500000".
            call += " within " + QString::number(tolerance).toStdString();
            call += db ? " in the model" : " nowhere";
            site->calls.push_back(call);
            return true;
        }
        DelSiteServices* site;
    };

    class Removal : public IFeatureRemovalService {
    public:
        // One class serves both removal services; the kind is the prefix that tells their calls
        // apart in the shared list.
        Removal(DelSiteServices* s, std::string k) : site(s), kind(std::move(k)) {}
        bool removeFeature(const ClassFeatureID& feature) override
        {
            site->calls.push_back(kind + " " + site->world->name(feature));
            return true;
        }
        DelSiteServices* site;
        std::string kind;
    };

    std::shared_ptr<IRoadService> roadService() const override { return road; }
    std::shared_ptr<IFeatureRemovalService> featureService() const override { return feature; }
    std::shared_ptr<IFeatureRemovalService> areaService() const override { return area; }

    World* world;
    std::vector<std::string> calls;
    // The sub-services point back with a raw pointer. A shared pointer would form a cycle and keep
    // the whole service alive.
    std::shared_ptr<Road> road = std::make_shared<Road>(this);
    std::shared_ptr<Removal> feature = std::make_shared<Removal>(this, "feature");
    std::shared_ptr<Removal> area = std::make_shared<Removal>(this, "area");
};

// The outline of a box at one elevation, for terrain operations.
kvon::GeometryBuffer delStructRing(const BBox2d& b, double z)
{
    kvon::GeometryBuffer g(5, kvon::GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    // The corners run counter-clockwise from the minimum corner, and Close ends the ring at its
    // start.
    g.MoveTo(b.min.x, b.min.y, z);
    g.LineTo(b.max.x, b.min.y, z);
    g.LineTo(b.max.x, b.max.y, z);
    g.LineTo(b.min.x, b.max.y, z);
    g.Close();
    return g;
}

} // namespace

class KvonDocumentDeleteStructuresTest : public StructureFixture {
protected:
    void TearDown() override
    {
        // The service manager is one instance for the whole process, and the registered service
        // points into this fixture's world. It has to go before the fixture does, or a later test
        // could reach a dead world. Tests that never registered it pass through here as well.
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(SiteServices));
        StructureFixture::TearDown();
    }

    // Runs the deletion engine over the features.
    void deleteObjects(const std::vector<ClassFeatureID>& features)
    {
        // Calls the engine directly, without DeleteSelection, so neither the current tool nor the
        // undo step takes part. The results land in deletedClasses, notified and regions, where
        // the tests read them.
        kvon::api::InternalSelectionSet set(db());
        set.combineFeatures(kvon::api::SelectionSet::Add, features);
        kvon::KvonDocument::DeleteObjects(db(), &set, deletedClasses, notified, regions);
    }

    // A component road: its design record and a road row of it.
    ClassFeatureID componentRoad(const std::string& name, const BBox2d& extent)
    {
        // Two rows are made: a design record without an extent, and a road row that names the
        // record's table and GUID as its parent. The road row's id is returned, and the record is
        // afterwards reachable through recordGuids.
        const std::wstring records = kvon::ConstrainedDefinition::DbTableName();
        const ClassFeatureID record = add(records, RoadDefinitionType, name + " record");
        kvon::DatabaseTable definitions(db(), record.classID);
        EXPECT_TRUE(definitions.queryID(record.featureID));
        const std::wstring guid = definitions.getGuid();
        definitions.endQuery();
        kvon::DatabaseTable rows(db(), classOf(L"StreetRoad", 205, parentColumns()));
        rows.setExtent(extent);
        rows.set(kvon::CityObject::_ParentTable(), fdo::Value(records));
        rows.set(kvon::CityObject::_ParentGuid(), fdo::Value(guid));
        const ClassFeatureID row(rows.getClassID(), rows.insert());
        world.names[row] = name;
        // Keyed by the road row, not by the record, so that networkPart can be given the road a
        // test works with.
        recordGuids[row] = guid;
        return row;
    }

    // A drainage part of the road's network, parented to its design record as
    // the water library lays it; with no road, a network the user drew.
    ClassFeatureID networkPart(const std::wstring& className, int type, const ClassFeatureID& road,
                               const BBox2d& extent)
    {
        std::vector<fdo::ColumnDef> columns = parentColumns();
        columns.push_back({L"UtilityType", fdo::DataType_String});
        kvon::DatabaseTable table(db(), classOf(className, type, columns));
        table.setExtent(extent);
        table.set(L"UtilityType", fdo::Value(L"1"));
        // An invalid id leaves both parent columns unset, which is what makes the part a drawn
        // one. With a road, the part becomes a sibling of the road row: both hang under the same
        // design record, and neither names the other.
        if (road.isValid()) {
            table.set(kvon::CityObject::_ParentTable(), fdo::Value(kvon::ConstrainedDefinition::DbTableName()));
            table.set(kvon::CityObject::_ParentGuid(), fdo::Value(recordGuids[road]));
        }
        const ClassFeatureID id(table.getClassID(), table.insert());
        // Failure messages then read "Inlet of road1" or "Inlet of the user".
        world.names[id] = utf8(className) + " of " + (road.isValid() ? world.name(road) : "the user");
        return id;
    }

    static std::vector<fdo::ColumnDef> parentColumns()
    {
        return {{kvon::CityObject::_ParentTable(), fdo::DataType_String},
                {kvon::CityObject::_ParentGuid(), fdo::DataType_String}};
    }

    bool exists(const ClassFeatureID& id) const
    {
        // Looks the row up by its original class and id, so after an undo it holds only if the row
        // came back under the same id.
        kvon::DatabaseTable table(db(), id.classID);
        return table.queryID(id.featureID);
    }

    std::vector<short> deletedClasses;
    std::vector<ClassFeatureID> notified;
    std::map<short, std::vector<BBox2d>> regions;
    // GUID of the design record for a road row, filled by componentRoad. Reading it for a road
    // made in another way inserts an empty GUID.
    std::map<ClassFeatureID, std::wstring> recordGuids;
};

TEST_F(KvonDocumentDeleteStructuresTest, ASelectedBridgeIsDeletedOnlyUnderTheEditTool)
{
    const ClassFeatureID road = add(L"RoadDefinition", RoadDefinitionType, "R", box(0, 0, 100, 20));
    kvon::EditTool editTool;
    // Each pass makes its own bridge, since the first one survives the navigation tool and the
    // second is deleted under the edit tool. Calls and checkpoints are cleared so that a pass sees
    // its own alone.
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "edit tool" : "navigation tool");
        world.calls.clear();
        doc->checkpoints.clear();
        const ClassFeatureID bridge = add(L"Bridge", BridgeType, "B", box(40, 0, 60, 20));
        // This pair links the bridge to road R as structure S1, which is where the expected
        // "R:removeStructure S1" comes from.
        world.owner[bridge] = road;
        world.structureIds[bridge] = L"S1";
        if (editing)
            view->GetToolManager()->PushTool(&editTool, false);
        doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, bridge.classID, bridge.featureID);

        EXPECT_EQ(doc->DeleteSelection(true), editing);
        EXPECT_EQ(exists(bridge), !editing);
        // Holds in both passes: a bridge the tool does not allow to be deleted is still taken out
        // of the selection.
        EXPECT_TRUE(doc->GetSelectionSet()->queryIsEmpty());
        if (editing) {
            // The bridge's road lost its structure and was brought up to date.
            EXPECT_EQ(world.calls, (std::vector<std::string>{"R:removeStructure S1", "R:commit"}));
            // The undo step is committed in the background after DeleteSelection returns, so it
            // has to be waited for before its text is read.
            ASSERT_TRUE(oriv::test::waitFor([&] { return !doc->checkpoints.empty(); }));
            EXPECT_EQ(doc->checkpoints.front().text, QStringLiteral("Delete features"));
            // The tool is a local of this test and is taken off the manager before it goes out of
            // scope.
            view->GetToolManager()->PopTool();
        } else {
            EXPECT_TRUE(world.calls.empty());
            EXPECT_TRUE(doc->checkpoints.empty());
        }
    }
}

// A deleted component road takes the network parented to its design record,
// wherever it reaches, and nothing of another network under its box: not
// the inlets and pipes of a road crossing it, not a network drawn beside it.
TEST_F(KvonDocumentDeleteStructuresTest, TheNetworksOfDeletedComponentRoadsGoWithThem)
{
    const ClassFeatureID road1 = componentRoad("road1", box(0, 0, 100, 20));
    const ClassFeatureID road2 = componentRoad("road2", box(200, 0, 300, 20));
    // Runs across road1 at x 40 to 60. Its inlet and pipe below lie inside road1's box, so a
    // deletion that gathered parts by position would take them too.
    const ClassFeatureID crossing = componentRoad("crossing", box(40, -50, 60, 70));

    const ClassFeatureID inlet1 = networkPart(L"Inlet", 210, road1, box(50, 5, 51, 6));
    // Stands far outside road1's box, so it can be found through the shared design record but not
    // by overlap.
    const ClassFeatureID outfall1 = networkPart(L"Manhole", 232, road1, box(500, 500, 501, 501));
    const ClassFeatureID pipe2 = networkPart(L"DrainPipe", 209, road2, box(250, 10, 260, 30));
    const ClassFeatureID crossingInlet = networkPart(L"Inlet", 210, crossing, box(45, 5, 46, 6));
    const ClassFeatureID crossingPipe = networkPart(L"DrainPipe", 209, crossing, box(45, 5, 55, 15));
    // Inside road1's box but without a parent, as is the next one, which also reaches past the box
    // edge at y 20.
    const ClassFeatureID drawnInlet = networkPart(L"Inlet", 210, ClassFeatureID(), box(70, 10, 71, 11));
    const ClassFeatureID drawnOutfall = networkPart(L"Manhole", 232, ClassFeatureID(), box(90, 18, 92, 25));
    // Has the class of outfall1 but is selected directly, so this class is reached in two ways in
    // a single deletion.
    const ClassFeatureID selected = add(L"Manhole", 232, "selected", box(1000, 1000, 1001, 1001));

    deleteObjects({road1, road2, selected});

    EXPECT_FALSE(exists(road1) || exists(road2) || exists(selected));
    EXPECT_FALSE(exists(inlet1) || exists(outfall1) || exists(pipe2));
    for (const ClassFeatureID& kept : {crossing, crossingInlet, crossingPipe, drawnInlet, drawnOutfall})
        EXPECT_TRUE(exists(kept)) << world.name(kept);

    const short inlets = static_cast<short>(inlet1.classID), pipes = static_cast<short>(pipe2.classID);
    const short outfalls = static_cast<short>(outfall1.classID);
    // Fatal, because the next line reads the first element.
    ASSERT_GE(deletedClasses.size(), 3u);
    EXPECT_EQ(deletedClasses[0], road1.classID);
    // A class is listed once, however many of its rows went: Manhole is reached both by the
    // selection and through road1's network.
    for (const short cls : {inlets, pipes, outfalls})
        EXPECT_EQ(std::count(deletedClasses.begin(), deletedClasses.end(), cls), 1) << cls;
    // Drawn again over the roads and wherever their parts stood.
    EXPECT_EQ(regions[pipes], (std::vector<BBox2d>{box(0, 0, 300, 30)}));
    // The boxes merge into one. Road1 (x 0 to 100) and road2 (x 200 to 300) give 0 to 300 by 0 to
    // 20, and inlet1 lies within that. For the pipes above, pipe2 ends at y 30 and raises the top
    // to 30.
    EXPECT_EQ(regions[inlets], (std::vector<BBox2d>{box(0, 0, 300, 20)}));
    // Outfall1 ends at 501 and the selected manhole at 1001, so the merged box runs from the
    // roads' corner at 0 to 1001 both ways.
    EXPECT_EQ(regions[outfalls], (std::vector<BBox2d>{box(0, 0, 1001, 1001)}));
}

// Through the document: the road's own network goes in the road's undo step,
// the crossing road's and the drawn one stay, and one Undo brings all back.
TEST_F(KvonDocumentDeleteStructuresTest, DeletingAComponentRoadKeepsTheNetworksBesideItAndUndoesInOneStep)
{
    const ClassFeatureID road = componentRoad("road", box(0, 0, 100, 20));
    const ClassFeatureID crossing = componentRoad("crossing", box(40, -50, 60, 70));
    // The last of the three reaches down to y -30, past the road's box, and must go all the same.
    const std::vector<ClassFeatureID> own = {networkPart(L"Inlet", 210, road, box(20, 2, 21, 3)),
                                             networkPart(L"DrainPipe", 209, road, box(20, 2, 80, 3)),
                                             networkPart(L"Outfall", 232, road, box(80, -30, 82, 3))};
    const std::vector<ClassFeatureID> others = {
        crossing, networkPart(L"Inlet", 210, crossing, box(45, 5, 46, 6)),
        networkPart(L"DrainPipe", 209, crossing, box(45, -40, 46, 6)),
        networkPart(L"Inlet", 210, ClassFeatureID(), box(70, 10, 71, 11)),
        networkPart(L"DrainPipe", 209, ClassFeatureID(), box(70, 10, 90, 11))};
    // Commits the set-up as a step of its own. Without it the rows made above would belong to the
    // deletion's step, and the undo below would take them away instead of bringing them back. The
    // recorded checkpoint is then dropped so that the count starts at zero.
    ASSERT_TRUE(doc->UndoCheckpoint(QStringLiteral("Network"), kvon::UndoType_Default));
    doc->checkpoints.clear();

    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, road.classID, road.featureID);
    EXPECT_TRUE(doc->DeleteSelection(true));
    // Until the background commit is through, the latest step is still the one named "Network", so
    // the wait compares the text and also allows for a null message.
    ASSERT_TRUE(oriv::test::waitFor([&] {
        const char* step = doc->UndoMessage();
        return step && std::string(step) == "Delete features";
    }));
    // Road and network share one step; a second checkpoint would need a second undo.
    EXPECT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_FALSE(exists(road));
    for (const ClassFeatureID& part : own)
        EXPECT_FALSE(exists(part)) << world.name(part);
    for (const ClassFeatureID& kept : others)
        EXPECT_TRUE(exists(kept)) << world.name(kept);

    doc->UndoSomething();
    EXPECT_TRUE(exists(road));
    for (const ClassFeatureID& id : own)
        EXPECT_TRUE(exists(id)) << world.name(id);
    for (const ClassFeatureID& id : others)
        EXPECT_TRUE(exists(id)) << world.name(id);
}

TEST_F(KvonDocumentDeleteStructuresTest, ADeletedRoadsDesignRoadIsCommitted)
{
    const std::wstring definitionTable = kvon::ConstrainedDefinition::DbTableName();
    // The record has no extent, so it adds nothing to the regions expected at the end.
    const ClassFeatureID definition = add(definitionTable, RoadDefinitionType, "D");
    kvon::DatabaseTable definitions(db(), definition.classID);
    ASSERT_TRUE(definitions.queryID(definition.featureID));
    const std::wstring definitionGuid = definitions.getGuid();

    const kvon::ClassID roads = classOf(L"DesignedRoad", 205,
                                        {{kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                         {kvon::CityObject::_ParentGuid(), fdo::DataType_String}});
    kvon::DatabaseTable table(db(), roads);
    table.setExtent(box(0, 0, 100, 20));
    table.set(kvon::CityObject::_ParentTable(), fdo::Value(definitionTable));
    table.set(kvon::CityObject::_ParentGuid(), fdo::Value(definitionGuid));
    const ClassFeatureID designed(roads, table.insert());
    // Drops the values set so far. The parent columns would otherwise still be pending when the
    // next road is inserted, and it would get a design record too.
    table.clearPending();
    table.setExtent(box(0, 30, 100, 50));
    const ClassFeatureID plain(roads, table.insert()); // no design record
    table.clearPending();
    table.setExtent(box(0, 60, 100, 80));
    const ClassFeatureID kept(roads, table.insert());

    // Every deleted road gives its ground back, with a design record or
    // without; a road left in place keeps its operations.
    kvon::TerrainAPI terrain(db());
    // The same cut-out is filed for all three roads although it lies under the first one alone.
    // The operations can then be told apart by owner but not by place, and the kept road's
    // operation must survive under a deleted road.
    const kvon::CutOut cut(delStructRing(box(0, 0, 5, 5), 0.0));
    for (const ClassFeatureID& road : {designed, plain, kept})
        ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(road), cut, L"", L"", L"", -1).empty());
    // Counts the operations filed for this owner, of whatever type.
    const auto filedFor = [&](const ClassFeatureID& road) {
        return terrain.operationNames({kvon::ObjectInfo(road), 0, L"", BBox2d(), kvon::TerrainOperationType_Any}).size();
    };

    // Started before the deletion so that its warnings are caught.
    oriv::test::LogCapture log(kvon::Log::Warning);
    deleteObjects({designed, plain});
    EXPECT_FALSE(exists(designed) || exists(plain));
    EXPECT_EQ(filedFor(designed), 0u);
    EXPECT_EQ(filedFor(plain), 0u);
    EXPECT_EQ(filedFor(kept), 1u);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"were not removed"), 0u);
    // The design record of the first road is committed once; the plain road has none and adds no
    // call.
    EXPECT_EQ(world.calls, std::vector<std::string>{"D:commit"});
    // y 0 to 20 and 30 to 50 merge into 0 to 50, gap included. The kept road at 60 to 80 does not
    // stretch the box.
    EXPECT_EQ(regions[static_cast<short>(roads)], (std::vector<BBox2d>{box(0, 0, 100, 50)}));
}

TEST_F(KvonDocumentDeleteStructuresTest, SiteDesignFeaturesAreHandedToTheirServices)
{
    const ClassFeatureID definition = add(L"RoadDefinition", RoadDefinitionType, "D");
    // Two rows of one class, to show that they reach the road service in a single call, while
    // parcel and easement get one each.
    const ClassFeatureID k1 = add(L"SiteRoad", 236, "K1");
    const ClassFeatureID k2 = add(L"SiteRoad", 236, "K2");
    const ClassFeatureID parcel = add(L"Parcel", 202, "P");
    const ClassFeatureID easement = add(L"Easement", 239, "E");
    const ClassFeatureID area = add(L"SiteArea", 2004, "A");
    const std::vector<ClassFeatureID> all{definition, k1, k2, parcel, easement, area};

    // Without the services the rows still go.
    const ClassFeatureID unserved = add(L"Parcel", 202, "P0");
    deleteObjects({unserved});
    EXPECT_FALSE(exists(unserved));

    auto site = std::make_shared<DelSiteServices>(&world);
    ASSERT_TRUE(kvon::DynamicServiceManager::instance().registerService(site, typeid(SiteServices)));
    deleteObjects(all);
    // Fixes the order as well as the content: the design road, the batched site roads, the single
    // features and then the area.
    EXPECT_EQ(site->calls, (std::vector<std::string>{"removeRoad D all",
                                                     "removeRoadFeatures K1 K2 type 235 within 0.5 in the model",
                                                     "feature P", "feature E", "area A"}));
    // The recording services return true without touching a row, so the rows are gone because the
    // engine deleted them itself.
    for (const ClassFeatureID& id : all)
        EXPECT_FALSE(exists(id));
}

TEST_F(KvonDocumentDeleteStructuresTest, TerrainOperationsLeftInPlaceAreLoggedNotTakenAsRemoved)
{
    // The second pass adds a new bridge and tunnel after switching the model's mode. The first
    // pair is gone by then.
    for (bool tessaly : {false, true}) {
        SCOPED_TRACE(tessaly ? "Tessaly mode" : "plain mode");
        ASSERT_TRUE(db()->SetMetaValue("TessalyMode", tessaly ? L"1" : L"0"));
        const ClassFeatureID bridge = add(L"Bridge", BridgeType, "B", box(40, 0, 60, 20));
        const ClassFeatureID tunnel = add(L"Tunnel", TunnelType, "T", box(80, 0, 90, 20));
        // A grading under the bridge's abutment, reaching 5 m beyond it.
        kvon::TerrainAPI terrain(db());
        // The ring covers x 40 to 44 and y 0 to 20. A fixed width of 5 on all sides makes that 35
        // to 49 by -5 to 25, which is the box looked for below.
        const kvon::Grading grading(delStructRing(box(40, 0, 44, 20), 3.0),
                                    std::make_shared<kvon::FixedWidthGrading>(5.0, std::wstring()));
        ASSERT_FALSE(terrain.addOperation(kvon::ObjectInfo(bridge), grading, L"", L"", L"", -1).empty());
        const auto filedFor = [&](const ClassFeatureID& owner) {
            return terrain.operationNames({kvon::ObjectInfo(owner), 0, L"", BBox2d(), kvon::TerrainOperationType_Any})
                .size();
        };
        // Boxes from the first pass must not be counted in the second.
        regions.clear();

        oriv::test::LogCapture log(kvon::Log::Warning);
        deleteObjects({bridge, tunnel});

        // The rows go, and the terrain operations they own with them: nothing
        // is left to report. In Tessaly mode the terrain they shaped is
        // generated again.
        EXPECT_FALSE(exists(bridge) || exists(tunnel));
        EXPECT_EQ(filedFor(bridge), 0u);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"terrain operations"), 0u);
        const std::vector<BBox2d>& bridgeRegions = regions[static_cast<short>(bridge.classID)];
        // Looks for the grading's box among the bridge's regions instead of comparing the whole
        // list. It is wider than the bridge's own box at x 35 and y -5, so it can come only from
        // the terrain operation.
        EXPECT_EQ(std::count(bridgeRegions.begin(), bridgeRegions.end(), box(35, -5, 49, 25)), tessaly ? 1 : 0);
    }
}

// A road's culverts and its network's outfall reach past its box: the water
// library names them, and they go with the road in its step.
TEST_F(KvonDocumentDeleteStructuresTest, WhatTheWaterLibraryLaysAlongADeletedRoadGoesWithIt)
{
    // Crosses the road's box, which spans y 0 to 20, and sticks out on both sides. The outfall
    // below does not touch it at all.
    const ClassFeatureID culvert = add(L"Culvert", 225, "culvert", box(40, -10, 42, 30));
    const ClassFeatureID outfall = add(L"Manhole", 232, "outfall", box(300, 300, 301, 301));
    // Crosses the road just as the first culvert does, but the stub does not name it, so it must
    // stay.
    const ClassFeatureID kept = add(L"Culvert", 225, "kept", box(60, -10, 62, 30));

    auto water = std::make_shared<oriv::test::WaterCoreServicesStub>();
    // The stub answers with these ids by class, whichever road it is asked about.
    water->along[culvert.classID] = {culvert.featureID};
    water->along[outfall.classID] = {outfall.featureID};
    ClassFeatureID road;
    // The pass without the library comes first, because culvert and outfall survive it and are
    // still there for the second pass.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "with the water library" : "without it");
        road = add(L"ComponentRoad", 205, "road", box(0, 0, 100, 20));
        if (registered)
            kvon::DynamicServiceManager::instance().registerService(water,
                                                                   typeid(kvon::WaterCore::IWaterCoreServices));
        deleteObjects({road});
        // Also runs in the pass that registered nothing. The manager outlives the test, so the
        // stub must not stay in it.
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::WaterCore::IWaterCoreServices));
        EXPECT_FALSE(exists(road));
        EXPECT_EQ(exists(culvert) || exists(outfall), !registered);
        EXPECT_TRUE(exists(kept));
    }
    // Asked once, to gather: the deletion removes them with the rest.
    ASSERT_EQ(water->removals.size(), 1u);
    // This is the road of the second pass, the variable having been overwritten there. The first
    // pass sent no request.
    EXPECT_EQ(water->removals[0].roads, std::set<ClassFeatureID>{road});
    EXPECT_TRUE(water->removals[0].keepFeatures);
    EXPECT_EQ(water->removals[0].selector, kvon::ClassType(0));
    EXPECT_TRUE(water->removals[0].roadRows);
    const short culverts = static_cast<short>(culvert.classID);
    EXPECT_EQ(std::count(deletedClasses.begin(), deletedClasses.end(), culverts), 1);
    // Drawn again where the culvert lay, beyond the road's box.
    ASSERT_FALSE(regions[culverts].empty());
    // The road covers x 0 to 100 and y 0 to 20, the culvert y -10 to 30; merged they give 0, -10,
    // 100, 30.
    EXPECT_EQ(regions[culverts].front(), box(0, -10, 100, 30));

    // A design road deleted as its record: the water library is asked by that.
    const ClassFeatureID definition = add(kvon::ConstrainedDefinition::DbTableName(), RoadDefinitionType, "D");
    const ClassFeatureID second = add(L"Culvert", 225, "second", box(500, 500, 502, 510));
    // The ids set before belong to rows already deleted. The removals list is not cleared, so the
    // next request is its second entry.
    water->along.clear();
    water->along[second.classID] = {second.featureID};
    kvon::DynamicServiceManager::instance().registerService(water, typeid(kvon::WaterCore::IWaterCoreServices));
    deleteObjects({definition});
    kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::WaterCore::IWaterCoreServices));
    ASSERT_EQ(water->removals.size(), 2u);
    EXPECT_EQ(water->removals[1].roads, std::set<ClassFeatureID>{definition});
    // False tells the library that the ids are design records, where it was true for the road rows
    // above.
    EXPECT_FALSE(water->removals[1].roadRows);
    // Neither near a road nor parented to the record, this culvert could go only because the
    // library named it.
    EXPECT_FALSE(exists(second));
    EXPECT_TRUE(exists(kept));
}
