// The follow-up of deletions that cut into bridges, over bridge, part and
// road doubles that the model core makes for real rows.

#include "Framework/Document/StructureTestSupport.h"

#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Services/BridgeRefreshHandler.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

using namespace structtest;
using Strings = std::vector<std::string>;
using Areas = std::map<short, std::vector<BBox2d>>;

// The doubles write what they are told into world.calls, prefixed with their own name: "R:" is the
// road, "B:" the bridge, "P:" a pier. The handler collects deletions through its Add functions,
// and CommitUpdates() fills the areas to refresh, keyed by class.
class BridgeRefreshHandlerTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        if (HasFatalFailure())
            return;
        road = add(L"RoadDefinition", RoadDefinitionType, "R", box(0, 0, 100, 20));
        bridge = add(L"Bridge", BridgeType, "B", box(40, 0, 60, 20));
        // The owner map is how a part leads to its bridge and a bridge to its road; without an
        // entry the chain ends there.
        world.owner[bridge] = road;
        world.structureIds[bridge] = L"S1";
    }

    kvon::BridgeRefreshHandler handler() const { return kvon::BridgeRefreshHandler(world.ctx); }
    // The area map is keyed by short, so the class number is narrowed to match.
    short roadClass() const { return static_cast<short>(road.classID); }
    short bridgeClass() const { return static_cast<short>(bridge.classID); }

    ClassFeatureID road, bridge;
};

TEST_F(BridgeRefreshHandlerTest, ARoadDeletedWithItsBridgeIsNotUpdatedButItsAreaIsReported)
{
    // The result must not depend on the order in which road and bridge are added.
    for (bool roadFirst : {true, false}) {
        SCOPED_TRACE(roadFirst ? "road first" : "bridge first");
        world.calls.clear();
        kvon::BridgeRefreshHandler h = handler();
        if (roadFirst)
            h.AddRoadForRemoval(road);
        h.AddBridgeForRemoval(bridge);
        if (!roadFirst)
            h.AddRoadForRemoval(road);
        h.RemovePrimitives();
        Areas areas;
        h.CommitUpdates(areas);

        // The road's box appears once, although both the road and its bridge lead to it, and the
        // deleted bridge adds no area of its own.
        EXPECT_EQ(areas, (Areas{{roadClass(), {box(0, 0, 100, 20)}}}));
        // The road is told its bridge went, and is not brought up to date.
        EXPECT_EQ(world.calls, Strings{"R:removeStructure S1"});
    }
}

TEST_F(BridgeRefreshHandlerTest, AWholeBridgeLeavesItsStreetStyleOnlyOnStyledRoadsThatAreNotComponentRoads)
{
    world.streetStyles[bridge] = L"Deck style";
    struct Case {
        bool componentRoad, styled;
        Strings calls;
    };
    // The style is taken off only when the road is styled and is not a component road; the second
    // case is styled too, yet keeps it. Where the style goes, it goes after the structure is
    // removed and before the road's commit.
    const Case cases[] = {
        {false, true, {"R:removeStructure S1", "R:removeManualStyle Deck style", "R:commit"}},
        {true, true, {"R:removeStructure S1", "R:commit"}},
        {false, false, {"R:removeStructure S1", "R:commit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "component " << c.componentRoad << " styled " << c.styled);
        world.calls.clear();
        world.componentRoads.clear();
        world.styledRoads.clear();
        if (c.componentRoad)
            world.componentRoads.insert(road);
        if (c.styled)
            world.styledRoads.insert(road);
        kvon::BridgeRefreshHandler h = handler();
        h.AddBridgeForRemoval(bridge);
        Areas areas;
        h.CommitUpdates(areas);
        EXPECT_EQ(world.calls, c.calls);
        EXPECT_EQ(areas, (Areas{{roadClass(), {box(0, 0, 100, 20)}}}));
    }
}

TEST_F(BridgeRefreshHandlerTest, APierAndAnAbutmentMakeOneEntryThatEndsTheAutomaticLayoutOnce)
{
    const ClassFeatureID pier = add(L"Pier", PierType, "P");
    const ClassFeatureID abutment = add(L"Abutment", AbutmentType, "A");
    world.owner[pier] = bridge;
    world.owner[abutment] = bridge;

    kvon::BridgeRefreshHandler h = handler();
    h.AddBridgeComponentForRemoval(pier);
    h.AddBridgeComponentForRemoval(abutment);
    h.AddBridgeComponentForRemoval(pier); // added twice: still one part
    h.RemovePrimitives();
    Areas areas{{bridgeClass(), {box(1, 1, 2, 2)}}};
    h.CommitUpdates(areas);

    // The bridge hears of a lost part at each add, so P is listed twice, but the switch to manual,
    // the edit and the road's commit happen once for the whole batch.
    EXPECT_EQ(world.calls, (Strings{"B:lost P", "B:lost A", "B:lost P", "B:manual", "B:edited piers abutments",
                                    "R:commit"}));
    // Appended after what the map held.
    EXPECT_EQ(areas, (Areas{{bridgeClass(), {box(1, 1, 2, 2), box(40, 0, 60, 20)}},
                            {roadClass(), {box(0, 0, 100, 20)}}}));
}

TEST_F(BridgeRefreshHandlerTest, OtherPartsRefreshTheRoadButKeepTheAutomaticLayout)
{
    const ClassFeatureID pier = add(L"Pier", PierType, "P");
    world.owner[pier] = bridge;
    struct Case {
        const wchar_t* className;
        int type;
        Strings calls;
    };
    // Only the foundation reports a loss, and it does so to its pier. None of the three yields
    // "B:manual" or an area for the bridge, unlike a pier or an abutment.
    const Case cases[] = {
        {L"PierFoundation", PierFoundationType, {"P:lost X", "R:commit"}},
        {L"Deck", DeckType, {"R:commit"}},
        {L"Girder", GirderType, {"R:commit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.className));
        world.calls.clear();
        const ClassFeatureID part = add(c.className, c.type, "X");
        // A foundation belongs to the pier, so the handler has to climb from pier to bridge to
        // road before it can refresh the road.
        world.owner[part] = c.type == PierFoundationType ? pier : bridge;
        kvon::BridgeRefreshHandler h = handler();
        h.AddBridgeComponentForRemoval(part);
        Areas areas;
        h.CommitUpdates(areas);
        EXPECT_EQ(world.calls, c.calls);
        EXPECT_EQ(areas, (Areas{{roadClass(), {box(0, 0, 100, 20)}}}));
    }
}

TEST_F(BridgeRefreshHandlerTest, NothingAddedOrNothingKnownChangesNothing)
{
    // This group has a known bridge and is still ignored, so it is its class that rules it out,
    // not a missing owner.
    const ClassFeatureID groupOfGirders = add(L"GirderSegmentGroup", kvon::ClassType_GirderGroup, "G");
    world.owner[groupOfGirders] = bridge;
    const ClassFeatureID orphanPier = add(L"Pier", PierType, "P"); // its bridge is unknown

    kvon::BridgeRefreshHandler h = handler();
    h.AddBridgeComponentForRemoval(groupOfGirders);
    h.AddBridgeComponentForRemoval(orphanPier);
    h.AddBridgeComponentForRemoval({bridge.classID, 999999}); // no such row
    h.AddBridgeForRemoval({bridge.classID, 999999});
    h.RemovePrimitives();
    // An entry that has nothing to do with the deletion; it must come back unchanged and with no
    // other key beside it.
    const Areas before{{7, {box(0, 0, 1, 1)}}};
    Areas areas = before;
    h.CommitUpdates(areas);
    EXPECT_EQ(areas, before);
    EXPECT_TRUE(world.calls.empty());
}

TEST_F(BridgeRefreshHandlerTest, DeletingTheBridgeWhoseEnvelopeIsShownHidesIt)
{
    const ClassFeatureID other = add(L"Bridge", BridgeType, "B2");
    world.owner[other] = road;
    const auto toggle = showEnvelopeOf(bridge).toggle;
    ASSERT_TRUE(toggle);

    // The handler is a temporary and nothing is committed, so hiding the envelope happens as soon
    // as the bridge is added. For a bridge whose envelope is not shown, the toggle is never set.
    handler().AddBridgeForRemoval(other);
    EXPECT_TRUE(toggle->getValue().isNull());

    handler().AddBridgeForRemoval(bridge);
    kvon::Dom hidden;
    // The hide request names no bridge: class and asset are both -1, with the asset given as a
    // 64-bit integer.
    hidden["class"] = -1;
    hidden["asset"] = static_cast<long long>(-1);
    hidden["visible"] = false;
    EXPECT_EQ(toggle->getValue(), hidden);
}
