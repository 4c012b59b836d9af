// The follow-up of deletions that take roads, tunnels or tunnel segments,
// over tunnel, segment and road doubles that the model core makes for real
// rows.

#include "Framework/Document/StructureTestSupport.h"

#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Tools/DrawTools/TunnelRefreshHandler.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

using namespace structtest;
using TunnelStrings = std::vector<std::string>;
using TunnelRegions = std::map<short, std::vector<BBox2d>>;

class TunnelRefreshHandlerTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        if (HasFatalFailure())
            return;
        road = add(L"RoadDefinition", RoadDefinitionType, "R", box(0, 0, 100, 20));
        tunnel = add(L"Tunnel", TunnelType, "T", box(10, 0, 30, 20));
        world.owner[tunnel] = road;
        world.tunnelNames[tunnel] = L"North";
    }

    short roadClass() const { return static_cast<short>(road.classID); }

    ClassFeatureID road, tunnel;
};

TEST_F(TunnelRefreshHandlerTest, ARoadDeletedWithItsTunnelIsNotUpdatedButItsAreaIsReported)
{
    kvon::TunnelRefreshHandler h(world.ctx);
    h.AddRoadForRemoval(road);
    h.AddTunnelForRemoval(tunnel);
    h.RemovePrimitives();
    TunnelRegions regions;
    h.CommitUpdates(regions);

    EXPECT_EQ(regions, (TunnelRegions{{roadClass(), {box(0, 0, 100, 20)}}}));
    EXPECT_EQ(world.calls, TunnelStrings{"R:removeTunnel North"});
}

TEST_F(TunnelRefreshHandlerTest, DeletedSegmentsUpdateTheTunnelsRoadOnce)
{
    const ClassFeatureID s1 = add(L"TunnelSegment", TunnelSegmentType, "S1");
    const ClassFeatureID s2 = add(L"TunnelSegment", TunnelSegmentType, "S2");
    world.owner[s1] = tunnel;
    world.owner[s2] = tunnel;

    kvon::TunnelRefreshHandler h(world.ctx);
    h.AddTunnelComponentForRemoval(s1);
    h.AddTunnelComponentForRemoval(s2);
    h.RemovePrimitives();
    TunnelRegions regions{{roadClass(), {box(1, 1, 2, 2)}}};
    h.CommitUpdates(regions);

    EXPECT_EQ(world.calls, (TunnelStrings{"T:lost S1", "T:lost S2", "R:commit"}));
    EXPECT_EQ(regions, (TunnelRegions{{roadClass(), {box(1, 1, 2, 2), box(0, 0, 100, 20)}}}));
}

TEST_F(TunnelRefreshHandlerTest, AWholeTunnelIsStruckFromItsRoadWhichIsThenUpdated)
{
    kvon::TunnelRefreshHandler h(world.ctx);
    h.AddTunnelForRemoval(tunnel);
    TunnelRegions regions;
    h.CommitUpdates(regions);
    EXPECT_EQ(world.calls, (TunnelStrings{"R:removeTunnel North", "R:commit"}));
    EXPECT_EQ(regions, (TunnelRegions{{roadClass(), {box(0, 0, 100, 20)}}}));
}

TEST_F(TunnelRefreshHandlerTest, NothingFedOrNothingKnownChangesNothing)
{
    const ClassFeatureID pier = add(L"Pier", PierType, "P"); // not a tunnel part
    world.owner[pier] = tunnel;
    const ClassFeatureID orphan = add(L"TunnelSegment", TunnelSegmentType, "S");
    const ClassFeatureID roadless = add(L"Tunnel", TunnelType, "T2");

    kvon::TunnelRefreshHandler h(world.ctx);
    h.AddTunnelComponentForRemoval(pier);
    h.AddTunnelComponentForRemoval(orphan);
    h.AddTunnelForRemoval(roadless);
    h.AddTunnelForRemoval({tunnel.classID, 999999});
    h.RemovePrimitives();
    const TunnelRegions before{{7, {box(0, 0, 1, 1)}}};
    TunnelRegions regions = before;
    h.CommitUpdates(regions);
    EXPECT_EQ(regions, before);
    EXPECT_TRUE(world.calls.empty());
}

TEST_F(TunnelRefreshHandlerTest, DeletingTheTunnelWhoseEnvelopeIsShownHidesIt)
{
    const ClassFeatureID other = add(L"Tunnel", TunnelType, "T2");
    world.owner[other] = road;
    const auto toggle = showEnvelopeOf(tunnel).toggle;
    ASSERT_TRUE(toggle);

    kvon::TunnelRefreshHandler(world.ctx).AddTunnelForRemoval(other);
    EXPECT_TRUE(toggle->getValue().isNull());

    kvon::TunnelRefreshHandler(world.ctx).AddTunnelForRemoval(tunnel);
    EXPECT_EQ(toggle->getValue()["visible"].asBool(true), false);
    EXPECT_EQ(toggle->getValue()["class"].asInt(), -1);
    EXPECT_EQ(toggle->getValue()["asset"].asInt(), -1);
}
