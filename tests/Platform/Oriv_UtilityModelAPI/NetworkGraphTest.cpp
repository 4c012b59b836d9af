#include <Oriv_UtilityModelAPI/ConnectivityUtils.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon::UtilityModelAPI::ConnectivityUtils;

namespace {

// The hand-worked network's rules: cover 1.3, drop 0.03, sump 0.6 and the
// smaller table size's slope (0.005 below 0.6).
class FixtureGraph : public NetworkGraph {
public:
    double getMinCover() override { return 1.3; }
    double getMinPipeSlope(double size) override { return size < 0.6 - 1e-9 ? 0.005 : 0.003; }
    double getPipeDropInStructure() override { return 0.03; }
    double getInletSumpDepth() override { return 0.6; }
    int outfallCalls = 0;
    bool adjustByOutfallPipeRule(int, EdgeProperties&) override
    {
        ++outfallCalls;
        return false;
    }
};

int addVertex(NetworkGraph& g, double x, double rim, eVertexType type)
{
    VertexInfo v;
    v.position = {x, 0.0, rim};
    v.vertexType = type;
    bool added = false;
    return g.AddFeature(v, added);
}

int addPipe(NetworkGraph& g, double x0, double x1, double d = 0.45)
{
    EdgeInfo e;
    e.start = {x0, 0.0, 0.0};
    e.end = {x1, 0.0, 0.0};
    e.size = {d, d};
    bool added = false;
    return g.AddFeature(e, false, added);
}

} // namespace

TEST(NetworkGraphTest, ThreePipeRunGetsTheHandWorkedInvertsAndDepths)
{
    FixtureGraph g;
    const int i1 = addVertex(g, 0, 100.00, VertexType_Inlet);
    const int i2 = addVertex(g, 40, 99.90, VertexType_Inlet);
    const int m = addVertex(g, 80, 99.30, VertexType_Manhole);
    addVertex(g, 95, 97.0, VertexType_Outfall);
    const int pipes[] = {addPipe(g, 0, 40), addPipe(g, 40, 80), addPipe(g, 80, 95)};
    ASSERT_EQ(g.GetEdgeCount(), 3);
    EXPECT_EQ(g.getVertexProperties(i2).incoming, std::vector<int>{pipes[0]});
    EXPECT_EQ(g.getVertexProperties(i2).outgoing, std::vector<int>{pipes[1]});

    ASSERT_NE(g.ApplyPartsAdjustment(), 0);
    EXPECT_EQ(g.outfallCalls, 1);
    // (start invert, end invert): slope, cover, slope governed.
    const double inverts[3][2] = {{98.25, 98.05}, {98.02, 97.55}, {97.52, 97.445}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const EdgeProperties& e = g.getEdgeProperties(pipes[i]);
        EXPECT_NEAR(e.info.start.z, inverts[i][0] + 0.225, 1e-9);
        EXPECT_NEAR(e.info.end.z, inverts[i][1] + 0.225, 1e-9);
    }
    EXPECT_NEAR(g.getVertexProperties(i1).info.number, 2.35, 1e-9);
    EXPECT_NEAR(g.getVertexProperties(i2).info.number, 2.48, 1e-9);
    EXPECT_NEAR(g.getVertexProperties(m).info.number, 2.38, 1e-9);
}

TEST(NetworkGraphTest, EmptyOrCyclicNetworkIsNotAdjusted)
{
    FixtureGraph empty;
    EXPECT_EQ(empty.ApplyPartsAdjustment(), 0);

    FixtureGraph cycle;
    addVertex(cycle, 0, 100, VertexType_Manhole);
    addVertex(cycle, 40, 100, VertexType_Manhole);
    addPipe(cycle, 0, 40);
    addPipe(cycle, 40, 0);
    EXPECT_EQ(cycle.ApplyPartsAdjustment(), 0);
}

TEST(NetworkGraphTest, PipesJoinStructuresByPlanPosition)
{
    FixtureGraph g;
    addVertex(g, 0, 100, VertexType_Inlet);
    // No structure at x 50: refused, or made without feature when asked.
    EXPECT_EQ(addPipe(g, 0, 50), -1);
    EXPECT_EQ(g.GetEdgeCount(), 0);
    EdgeInfo e;
    e.start = {0.0005, 0.0, 7.0};
    e.end = {50, 0, 0};
    bool added = false;
    const int id = g.AddFeature(e, true, added);
    ASSERT_TRUE(added);
    EXPECT_EQ(g.GetVertexCount(), 2);
    EXPECT_EQ(g.getEdgeProperties(id).source, 0);
    VertexInfo made;
    ASSERT_TRUE(g.GetFeature(1, made));
    EXPECT_FALSE(made.featureId.isValid());
    EXPECT_FALSE(g.GetFeature(2, made));

    // A copy is its own network.
    FixtureGraph copy(g);
    addVertex(copy, 90, 100, VertexType_Manhole);
    EXPECT_EQ(copy.GetVertexCount(), 3);
    EXPECT_EQ(g.GetVertexCount(), 2);
}

TEST(NetworkGraphTest, MinSlopeRuleLowersOnlyAHigherEnd)
{
    FixtureGraph g;
    kvon::Vec3d end{30, 40, 99.9};
    g.adjustByMinSlopeRule({0, 0, 100}, {0.45, 0.45}, end);
    EXPECT_NEAR(end.z, 100 - 0.005 * 50, 1e-12);
    end.z = 99.0;
    g.adjustByMinSlopeRule({0, 0, 100}, {0.45, 0.45}, end);
    EXPECT_EQ(end.z, 99.0);
}
