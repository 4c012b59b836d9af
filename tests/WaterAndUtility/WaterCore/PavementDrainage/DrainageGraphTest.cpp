// The drainage graph's rule hooks and outfalls, the pavement graph's
// outfalls at the structures water leaves from, the outfall handler's
// side-slope search and catalogue, and the spacing and flow-zone steps of a
// network along a road: hand-worked cases.

#include <WaterAndUtility/WaterCore/PavementDrainage/DrainageGraph.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/OutfallHandler.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageGraph.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/ManholesAndPipeRuns.h>

#include "../TestModelCoreServices.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>

using namespace kvon::UtilityModelAPI::ConnectivityUtils;
// Another network library of this program names its vertex kinds alike.
namespace Connectivity = kvon::UtilityModelAPI::ConnectivityUtils;
using kvon::WaterCore::OutfallUtils::OutfallHandler;
using kvon::WaterModelAPI::DrainageGraph;
namespace RoadUtils = kvon::WaterCore::RoadUtils;
namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;

namespace {

// Sets the rule figures by hand, so the expected inverts, slopes and depths in the tests below can
// be worked out from this function. Changing one number here shifts the expected values of several
// tests.
kvon::WaterCore::PavementDrainageRuleInfo fixtureRule()
{
    kvon::WaterCore::PavementDrainageRuleInfo rule(L"PavementDrainage_Metric", L"");
    rule.minPipeCover = 1.3;
    rule.pipeDrop = 0.03;
    rule.inletSumpDepth = 0.6;
    // The pairs are pipe size and least slope. The fixtures' 0.45 m pipe takes the 0.3 entry, the
    // largest size not above it, so it falls 0.005 per metre, or 0.2 over 40 m. There is no
    // interpolation, which would give 0.004.
    rule.pipeSizeSlopes = {{0.3, 0.005}, {0.6, 0.003}};
    return rule;
}

// Returns the id that AddFeature gives the vertex; the tests keep it to look the structure up
// again. `added` is there because the call needs it and is not looked at. Structures stand on y =
// 0, so x alone tells them apart.
int vertex(DrainageGraph& g, double x, double rim, Connectivity::eVertexType type)
{
    VertexInfo v;
    v.position = {x, 0.0, rim};
    v.vertexType = type;
    bool added = false;
    return g.AddFeature(v, added);
}

// Takes x coordinates, not vertex ids: the pipe joins the structures standing at those places. Its
// ends lie at z = 0 while the rims are near 100, so the match is in plan. The tests add their
// vertices first, and the returned edge ids count up from 0.
int pipe(DrainageGraph& g, double x0, double x1)
{
    EdgeInfo e;
    e.start = {x0, 0, 0};
    e.end = {x1, 0, 0};
    e.size = {0.45, 0.45};
    bool added = false;
    return g.AddFeature(e, false, added);
}

// Ground falling from `top` by `fall` per metre along +x from the origin.
kvon::SectionLine fallingGround(double top, double fall, double length = 20.0)
{
    kvon::SectionLine line;
    // The end is included, so the default length gives 21 points. Whole-metre steps are exact in
    // floating point, so the last point is not lost to rounding.
    for (double s = 0.0; s <= length; s += 1.0)
        line.push_back({s, 0.0, top - fall * s, s});
    return line;
}

// Builds a handler for a pipe running 20 m along +x at height 10, with `ground` as the one line on
// its side and no lines on the other. Without a `list` the handler has no catalogue to choose
// from.
std::shared_ptr<OutfallHandler> handlerOn(const kvon::SectionLine& ground,
                                          std::shared_ptr<kvon::EndStructureList> list = nullptr)
{
    return std::make_shared<OutfallHandler>(kvon::Vec3d{0, 0, 10}, kvon::Vec3d{20, 0, 10}, kvon::Vec2d{1, 0},
                                            std::vector<kvon::SectionLine>{ground}, std::vector<kvon::SectionLine>(),
                                            std::move(list));
}

} // namespace

TEST(DrainageGraphTest, RulesGovernTheInvertsAndTheOutfallPipeDaylights)
{
    DrainageGraph g(fixtureRule(), L"");
    const int i1 = vertex(g, 0, 100.00, Connectivity::VertexType_Inlet);
    const int i2 = vertex(g, 40, 99.90, Connectivity::VertexType_Inlet);
    const int m = vertex(g, 80, 99.30, Connectivity::VertexType_Manhole);
    const int out = vertex(g, 95, 97.0, Connectivity::VertexType_Outfall);
    pipe(g, 0, 40);
    pipe(g, 40, 80);
    const int last = pipe(g, 80, 95);
    EXPECT_EQ(g.getInletIdList(), (std::vector<int>{i1, i2}));
    // The manhole list also holds the outfall: what is not an inlet is listed here.
    EXPECT_EQ(g.getManholeIdList(), (std::vector<int>{m, out}));
    EXPECT_EQ(g.getPipeIdList().size(), 3u);

    // Ground from the manhole falling 0.2 per metre: the outfall pipe
    // (starting at invert 97.52) daylights where the ground is 97.52 - 0.005 s.
    kvon::SectionLine ground;
    for (double s = 0.0; s <= 40.0; s += 1.0)
        ground.push_back({80 + s, 0.0, 99.3 - 0.2 * s, s});
    auto handler = std::make_shared<OutfallHandler>(kvon::Vec3d{80, 0, 99.3}, kvon::Vec3d{95, 0, 97},
                                                    kvon::Vec2d{1, 0}, std::vector<kvon::SectionLine>{ground},
                                                    std::vector<kvon::SectionLine>(), nullptr);
    // The handler can be attached once the outfall has its one incoming pipe, and must be there
    // before the adjustment runs, because the adjustment is what moves the pipe's end to the
    // daylight point.
    ASSERT_TRUE(g.addOutfallHandler(out, handler));
    ASSERT_NE(g.ApplyPartsAdjustment(), 0);
    // Pipe ends are stored at the centreline, so half the 0.45 m diameter is taken off to compare
    // inverts.
    EXPECT_NEAR(g.getEdgeProperties(0).info.end.z - 0.225, 98.05, 1e-9);
    EXPECT_NEAR(g.getEdgeProperties(1).info.end.z - 0.225, 97.55, 1e-9);
    // After the adjustment `number` holds the structure's depth: from the rim at 99.30 down to the
    // lowest invert 97.52 is 1.78, and the 0.6 sump makes 2.38.
    EXPECT_NEAR(g.getVertexProperties(m).info.number, 2.38, 1e-9);
    // Invert line 97.52 - 0.005 s meets 99.3 - 0.2 s at s = 1.78 / 0.195.
    const double s = 1.78 / 0.195;
    const EdgeProperties& outfallPipe = g.getEdgeProperties(last);
    // The pipe was drawn to x = 95 but ends at about 89.13, where the ground comes down to its
    // invert.
    EXPECT_NEAR(outfallPipe.info.end.x, 80 + s, 1e-6);
    EXPECT_NEAR(outfallPipe.info.end.z, 97.52 - 0.005 * s + 0.225, 1e-6);
    EXPECT_FALSE(handler->badOutfallStructureLoc());
}

// A handler is accepted for a vertex that is an outfall with exactly one pipe in. The refused
// calls cover an inlet, an outfall with no pipe, an outfall with two pipes and an id that no
// vertex has.
TEST(DrainageGraphTest, OutfallHandlersBelongToOutfallsWithOnePipeIn)
{
    DrainageGraph g(fixtureRule(), L"");
    const int inlet = vertex(g, 0, 100, Connectivity::VertexType_Inlet);
    const int lone = vertex(g, 10, 100, Connectivity::VertexType_Outfall);
    const int twice = vertex(g, 20, 100, Connectivity::VertexType_Outfall);
    const int once = vertex(g, 30, 100, Connectivity::VertexType_Outfall);
    vertex(g, 40, 100, Connectivity::VertexType_Manhole);
    pipe(g, 0, 20);
    pipe(g, 40, 20);
    pipe(g, 40, 30);
    const auto first = handlerOn(fallingGround(10, 0.2));
    const auto second = handlerOn(fallingGround(10, 0.2));
    EXPECT_FALSE(g.addOutfallHandler(inlet, first));
    EXPECT_FALSE(g.addOutfallHandler(lone, first));
    EXPECT_FALSE(g.addOutfallHandler(twice, first));
    EXPECT_FALSE(g.addOutfallHandler(99, first));
    // A refused call must leave no entry behind, not even an empty one.
    EXPECT_TRUE(g.getOutfallHandlersMap().empty());
    ASSERT_TRUE(g.addOutfallHandler(once, first));
    // A second handler for the same outfall replaces the first and still reports success, so the
    // map keeps one entry.
    ASSERT_TRUE(g.addOutfallHandler(once, second));
    ASSERT_EQ(g.getOutfallHandlersMap().size(), 1u);
    EXPECT_EQ(g.getOutfallHandlersMap().at(once).first, second);
    // The entry's second part is the id of the pipe leading into the outfall: edges 0 and 1 run to
    // the vertex at 20, edge 2 to this one.
    EXPECT_EQ(g.getOutfallHandlersMap().at(once).second, 2);
    // A copy shares the handlers.
    DrainageGraph copy(g);
    EXPECT_EQ(copy.getOutfallHandlersMap().at(once).first, second);
}

// Covers a graph built with the resource service present, a copy of it, and a graph built without
// the service. The copy holds the same rule object rather than loading another.
TEST(DrainageGraphTest, ThePipeSizingRuleGivesTheMinimumCatchBasinAndCopiesShareIt)
{
    {
        // The shipped template's MinCatchBasinDiameter is 1.2 m.
        auto services = std::make_shared<water_test::ModelCoreServices>();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        DrainageGraph g(fixtureRule(), L"");
        // The service is withdrawn before any check, so the 1.2 has to come from what the graph
        // took in while it was built. It also means a failed assertion cannot leave the service
        // registered for later tests.
        water_test::ModelCoreServices::unregisterService();
        ASSERT_TRUE(g.pipeSizingRule());
        EXPECT_DOUBLE_EQ(g.minCatchBasinDiameter(), 1.2);
        DrainageGraph copy(g);
        EXPECT_EQ(copy.pipeSizingRule(), g.pipeSizingRule());
        EXPECT_DOUBLE_EQ(copy.minCatchBasinDiameter(), 1.2);
    }
    // Without the service the rule has no folder: the graph goes on with 0.
    DrainageGraph bare(fixtureRule(), L"");
    // The rule object exists even when nothing could be loaded, so a valid pointer does not prove
    // that a diameter was found; 0 marks that case.
    ASSERT_TRUE(bare.pipeSizingRule());
    EXPECT_EQ(bare.minCatchBasinDiameter(), 0.0);
}

// Two kinds of equality: a place record compares by its values apart from the flow direction,
// while a connector record compares by its identity as well.
TEST(DrainageGraphTest, RecordsOfAPlaceCompareByPlaceNotByFlowAndEachConnectorIsItsOwn)
{
    namespace Design = kvon::WaterModelAPI::DrainageDesignUtils;
    Design::LocAndDirInfo a(12.5, -3.0, {1, 2, 3}, {0, 1}, {1, 0.01}, {1, -0.02}, true, false, 0.15, Design::Forward);
    Design::LocAndDirInfo b = a;
    b.flowDirection = Design::Backward;
    EXPECT_TRUE(a == b) << "the way the water runs is no part of the place";
    // A millimetre is already a different place, so the comparison must not be given a tolerance
    // that wide.
    b.offset = -3.001;
    EXPECT_FALSE(a == b);
    const Design::ConnectorBaseInfo first(RoadUtils::LowPoint, a, 2.5), second(RoadUtils::LowPoint, a, 2.5);
    EXPECT_FALSE(first.id.empty());
    EXPECT_FALSE(first == second) << "each record has a GUID of its own";
    // Copying keeps the id, so a copy equals its source although two records built from the same
    // values do not.
    EXPECT_TRUE(first == Design::ConnectorBaseInfo(first));
}

// Each block gives a handler one ground line and asks for the outfall point of a level 0.45 m pipe
// at centreline height 10. The point passed in is also the result: it comes back moved to the
// fitted place, and the handler's asset record is changed to suit.
TEST(OutfallHandlerTest, EndStructuresFitTheSideSlope)
{
    using Info = OutfallHandler::OutfallStructureInfo;
    // Flat invert at 9.775; ground 12 - 0.2 s meets it at 11.125.
    {
        auto h = handlerOn(fallingGround(12, 0.2));
        kvon::DrainageEndStructureInfo flared;
        flared.FlareAngle = 45;
        flared.WWLength = 1.0;
        h->setOutfallAssetInfo(std::make_shared<Info>(kvon::EndStructure_FlaredEndSection, flared, 4.0));
        kvon::Vec3d p{20, 0, 10};
        ASSERT_TRUE(h->computeOutFallPtOnSideSlope({0, 0, 10}, p, {0.45, 0.45}));
        // The flared section is set back from the daylight point by 0.7, giving 10.425. The
        // tolerance of 1e-9 tells this 0.7 apart from the cosine of 45 degrees, 0.7071.
        EXPECT_NEAR(p.x, 11.125 - 0.7, 1e-9);
        EXPECT_EQ(h->getOutfallAssetInfo()->partType, kvon::EndStructure_FlaredEndSection);
    }
    // Daylight 0.85 from the structure: no room for the 0.7 section.
    {
        auto h = handlerOn(fallingGround(10.2, 0.5));
        kvon::DrainageEndStructureInfo flared;
        flared.FlareAngle = 45;
        flared.WWLength = 1.0;
        h->setOutfallAssetInfo(std::make_shared<Info>(kvon::EndStructure_FlaredEndSection, flared, 4.0));
        kvon::Vec3d p{20, 0, 10};
        ASSERT_TRUE(h->computeOutFallPtOnSideSlope({0, 0, 10}, p, {0.45, 0.45}));
        // The ground 10.2 - 0.5 s reaches the invert 9.775 at s = 0.85. The pipe still ends there,
        // but the structure is dropped, so callers have to read the part type again after the
        // call.
        EXPECT_NEAR(p.x, 0.85, 1e-9);
        EXPECT_NEAR(p.z, 10.0, 1e-9);
        EXPECT_EQ(h->getOutfallAssetInfo()->partType, kvon::EndStructure_None);
    }
    // A headwall that is not high: ground 0.5 above the structure, h 0.525.
    for (const double roadOffset : {4.0, -4.0}) {
        auto h = handlerOn(fallingGround(10.5, 0.1));
        kvon::DrainageEndStructureInfo wall;
        wall.HBarrelOffset = 0.3;
        wall.HBaseHeight = 0.2;
        h->setOutfallAssetInfo(std::make_shared<Info>(kvon::EndStructure_Headwall, wall, roadOffset));
        kvon::Vec3d p{20, 0, 10};
        ASSERT_TRUE(h->computeOutFallPtOnSideSlope({0, 0, 10}, p, {0.45, 0.45}));
        const kvon::DrainageEndStructureInfo& fitted = h->getOutfallAssetInfo()->info;
        // The wall is sized from the pipe: 0.45 diameter + 0.3 offset + 0.2 base gives the height
        // 0.95, and 0.45 + 2 x 0.3 gives the width 1.05. The road offset plays no part, so both
        // signs give the same result.
        EXPECT_NEAR(fitted.HHeight, 0.95, 1e-9);
        EXPECT_NEAR(fitted.HWidth, 1.05, 1e-9);
        EXPECT_NEAR(fitted.CBDiameter, 0.45, 1e-9);
        // At 2.75 the ground, 10.5 - 0.1 s, has come down to 10.225, the crown of the pipe. That
        // is further up the slope than the invert's daylight point at 7.25.
        EXPECT_NEAR(p.x, 2.75, 1e-9);
        EXPECT_NEAR(p.z, 10.0, 1e-9);
    }
    // A high headwall adds the distance from the road on either side.
    for (const double roadOffset : {4.0, -4.0}) {
        auto h = handlerOn(fallingGround(11.0, 0.1));
        kvon::DrainageEndStructureInfo wall;
        wall.HBarrelOffset = 0.3;
        wall.HBaseHeight = 0.2;
        h->setOutfallAssetInfo(std::make_shared<Info>(kvon::EndStructure_Headwall, wall, roadOffset));
        kvon::Vec3d p{20, 0, 10};
        ASSERT_TRUE(h->computeOutFallPtOnSideSlope({0, 0, 10}, p, {0.45, 0.45}));
        // The ground is now 1.0 above the structure, more than the 0.525 limit, so the wall counts
        // as high: 0.95 + 4.0 = 4.95. An offset of -4.0 gives the same, since its size counts and
        // not its sign.
        EXPECT_NEAR(h->getOutfallAssetInfo()->info.HHeight, 4.95, 1e-9);
    }
    // Ground that never meets the pipe: the point stays, marked bad.
    {
        auto h = handlerOn(fallingGround(20, 0.0));
        kvon::Vec3d p{20, 0, 10};
        EXPECT_FALSE(h->computeOutFallPtOnSideSlope({0, 0, 10}, p, {0.45, 0.45}));
        // Compared exactly on purpose: on failure the caller's point must come back untouched, not
        // recomputed to nearly the same value.
        EXPECT_EQ(p.x, 20.0);
        EXPECT_TRUE(h->badOutfallStructureLoc());
    }
}

// The size is chosen by pipe diameter when one is given, otherwise by the id asked for. The lookup
// reports whether it found anything together with the record.
TEST(OutfallHandlerTest, CatalogueChoiceFollowsThePipe)
{
    const auto catalogue = [](std::vector<double> diameters) {
        auto list = std::make_shared<kvon::EndStructureList>();
        for (double d : diameters) {
            kvon::DrainageEndStructureInfo info;
            info.CBDiameter = d;
            // The id carries the diameter in centimetres, 0.45 giving HW-45, so a check can tell
            // which entry was picked even after the record's diameter has been overwritten.
            info.PartSizeId = L"HW-" + std::to_wstring(int(d * 100));
            list->emplace_back(kvon::EndStructure_Headwall, info);
        }
        return list;
    };
    // The cases are an exact size, no exact size, where the next larger one is taken (0.6 for
    // 0.45), and all sizes too small, where the largest is taken (0.3). In each the returned
    // diameter is the pipe's 0.45, not the entry's own.
    struct Case {
        std::vector<double> diameters;
        double chosenSize; // the entry's own id
        double diameter;
    } cases[] = {{{0.3, 0.45, 0.6}, 0.45, 0.45}, {{0.3, 0.6}, 0.6, 0.45}, {{0.3}, 0.3, 0.45}};
    for (const Case& c : cases) {
        const auto [found, info] =
            OutfallHandler::resizingOutfallStructure(catalogue(c.diameters), kvon::EndStructure_Headwall, {0.45, 0.45}, "");
        ASSERT_TRUE(found);
        EXPECT_EQ(info.PartSizeId, L"HW-" + std::to_wstring(int(c.chosenSize * 100)));
        EXPECT_NEAR(info.CBDiameter, c.diameter, 1e-12);
    }
    const auto list = catalogue({0.3, 0.45, 0.6});
    // A zero pipe size turns the choice over to the id. An id the list does not hold falls back to
    // the first entry, here HW-30.
    EXPECT_EQ(OutfallHandler::resizingOutfallStructure(list, kvon::EndStructure_Headwall, {0, 0}, "HW-60").second.PartSizeId,
              L"HW-60");
    EXPECT_EQ(OutfallHandler::resizingOutfallStructure(list, kvon::EndStructure_Headwall, {0, 0}, "none").second.PartSizeId,
              L"HW-30");
    // Without a list the lookup reports failure through its first value instead of an empty record
    // alone.
    EXPECT_FALSE(OutfallHandler::resizingOutfallStructure(nullptr, kvon::EndStructure_Headwall, {0.45, 0.45}, "").first);
}

TEST(DrainageNetworkUtilsTest, InletStationsSplitTheStretchEvenly)
{
    namespace Inlets = kvon::WaterModelAPI::DrainageDesignUtils::InletsUtils;
    // The stretch is cut into the fewest equal parts no longer than the spacing, with inlets at
    // the inner cuts: 250 at 100 needs three parts, so 83.33 and 166.67. An exact fit adds no
    // extra part, so 250 at 125 gives one inlet. Reversed ends give the same ascending stations. A
    // zero spacing is refused, but a stretch of no length is valid and simply empty.
    struct Case {
        double a, b, spacing;
        bool ok;
        std::vector<double> stations;
    } cases[] = {
        {0, 250, 100, true, {250.0 / 3, 500.0 / 3}},
        {250, 0, 100, true, {250.0 / 3, 500.0 / 3}},
        {0, 250, 125, true, {125}},
        {0, 50, 100, true, {}},
        {0, 250, 0, false, {}},
        {10, 10, 100, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.spacing);
        std::vector<RoadUtils::RoadLocation> found;
        EXPECT_EQ(Inlets::calculateInletPositionsBetweenStations(c.a, c.b, c.spacing, found), c.ok);
        ASSERT_EQ(found.size(), c.stations.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].first, RoadUtils::OnGrade);
            EXPECT_NEAR(found[i].second.x, c.stations[i], 1e-9);
        }
    }
    // Between the high and low points only; the list ends sorted.
    std::vector<RoadUtils::RoadLocation> points = {{RoadUtils::HighPoint, {0, 10}}, {RoadUtils::LowPoint, {250, 8}}};
    // The list is both input and output. The 240 m from the high point at 10 to the low point at
    // 250 need three parts of 80, so inlets come in at 90 and 170, between the two given points.
    ASSERT_TRUE(Network::addInletStationsBySpacing(points, 100));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].first, RoadUtils::OnGrade);
    EXPECT_EQ(points[3].first, RoadUtils::LowPoint);
    std::vector<RoadUtils::RoadLocation> none;
    // With no points there is no stretch to fill, and that is reported as failure.
    EXPECT_FALSE(Network::addInletStationsBySpacing(none, 100));
}

// Zones that touch and both carry flow are merged; a bridge or an uncurbed stretch ends the run.
TEST(DrainageNetworkUtilsTest, FlowZonesRunBetweenBridgesAndUncurbedStretches)
{
    using Z = RoadUtils::RoadZone;
    const auto curb = RoadUtils::CurbZone, bridge = RoadUtils::BridgeZone, open = RoadUtils::NoCurbZone;
    const auto zones = Network::GetContinousFlowZoneInfo(
        {Z{0, 100, curb, 3}, Z{100, 250, curb, 3}, Z{250, 400, bridge, 0}, Z{400, 600, curb, 3}});
    ASSERT_EQ(zones.size(), 2u);
    // The curbed zones 0 to 100 and 100 to 250 become one. The last flag is set because a bridge
    // follows; the zone behind the bridge has the third flag set instead.
    EXPECT_EQ(zones[0], Network::FlowZone(0, 250, false, true));
    EXPECT_EQ(zones[1], Network::FlowZone(400, 600, true, false));
    const auto afterBridge = Network::GetContinousFlowZoneInfo({Z{0, 100, bridge, 0}, Z{100, 600, curb, 3}});
    ASSERT_EQ(afterBridge.size(), 1u);
    // A bridge that opens the road has no flow zone before it, and the zone behind it does not get
    // the flag that the one at 400 gets above.
    EXPECT_FALSE(std::get<2>(afterBridge[0]));
    EXPECT_TRUE(Network::GetContinousFlowZoneInfo({Z{0, 100, open, 0}, Z{100, 600, open, 0}}).empty());
}

namespace {

// A pavement graph whose road section at every structure is ground falling
// 0.2 per metre outwards along +y, the pipe end 15 m out at the structure's
// height (or at the origin where `zeroEnd` says), or no border at all.
class SectionedPavementGraph : public kvon::WaterModelAPI::PavementDrainageGraph {
public:
    SectionedPavementGraph(bool withOutfalls)
        : PavementDrainageGraph(fixtureRule(), nullptr, withOutfalls, nullptr, nullptr, nullptr, nullptr, {0.45, 0.45})
    {
    }
    // The structures the graph asked a section for, in order. The tests read it to see which
    // structures were considered, whether or not an outfall came of it.
    std::vector<kvon::Vec3d> asked;
    bool noBorder = false;
    // Both x values default to -1, where no test places a structure, so neither special case
    // applies until a test sets it.
    double zeroEndAtX = -1.0;
    double endAtStructureX = -1.0;

protected:
    // Stands in for the road's cross-section, so the graph's own choice of structures can be
    // tested without a road model.
    bool outfallSection(const kvon::Vec3d& point, const kvon::Vec2d&, double, double, bool, kvon::Vec3d& pipeEnd,
                        std::vector<kvon::SectionLine>& near, std::vector<kvon::SectionLine>&,
                        bool& borderFound) override
    {
        // Recorded before the border check, so that a request that is turned down still counts.
        asked.push_back(point);
        // A missing border and a missing end are told apart: without a border the graph stops
        // asking, while a pipe end at the origin makes it pass over that structure and go on.
        borderFound = !noBorder;
        if (noBorder)
            return false;
        pipeEnd = point.x == zeroEndAtX          ? kvon::Vec3d{0, 0, 0}
                  : point.x == endAtStructureX ? point
                                               : kvon::Vec3d{point.x, point.y + 15.0, point.z};
        kvon::SectionLine ground;
        // The ground reaches 30 m out, twice the distance to the pipe end, so the daylight search
        // has ground on both sides of that end.
        for (double s = 0.0; s <= 30.0; s += 1.0)
            ground.push_back({point.x, point.y + s, point.z - 0.2 * s, s});
        near = {ground};
        return true;
    }
};

// Structures along x; `direction` (1, 0) unless given.
int structureAt(kvon::WaterModelAPI::DrainageGraph& g, double x, Connectivity::eVertexType type,
                kvon::Vec2d direction = {1.0, 0.0})
{
    VertexInfo v;
    // All rims are level at 100, so the falls in these tests come from the rule's slope and not
    // from the ground.
    v.position = {x, 0.0, 100.0};
    v.vertexType = type;
    v.direction = direction;
    bool added = false;
    return g.AddFeature(v, added);
}

} // namespace

// Which structures water leaves the network from: those with pipes in and
// none out, turned some way, inlets or manholes.
TEST(PavementDrainageGraphTest, OutfallsLeaveFromTheStructuresWaterLeavesTheNetworkFrom)
{
    // Four separate runs and one lone inlet, each a different reason to get an outfall or not. The
    // graph is built without a road, content or styles.
    SectionedPavementGraph g(true);
    structureAt(g, 0, Connectivity::VertexType_Inlet);
    const int manhole = structureAt(g, 40, Connectivity::VertexType_Manhole);  // 0 -> 40: an outfall
    structureAt(g, 100, Connectivity::VertexType_Inlet);                       // no pipe: none
    structureAt(g, 200, Connectivity::VertexType_Inlet);
    structureAt(g, 240, Connectivity::VertexType_Manhole, {0.0, 0.0});        // 200 -> 240, not turned: none
    structureAt(g, 300, Connectivity::VertexType_Inlet);
    structureAt(g, 340, Connectivity::VertexType_Outfall);                     // 300 -> 340, an outfall already
    structureAt(g, 400, Connectivity::VertexType_Inlet);
    const int inlet = structureAt(g, 440, Connectivity::VertexType_Inlet, {0.0, 1.0}); // 400 -> 440: an outfall
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{{0, 40}, {200, 240}, {300, 340}, {400, 440}})
        pipe(g, a, b);
    // Counted before the adjustment, since that step is what adds the outfall vertices and pipes.
    const int vertices = g.GetVertexCount(), edges = g.GetEdgeCount();
    ASSERT_NE(g.ApplyPartsAdjustment(), 0);

    ASSERT_EQ(g.asked.size(), 2u) << "the manhole at 40 and the inlet at 440 only";
    EXPECT_EQ(g.asked[0].x, 40.0);
    EXPECT_EQ(g.asked[1].x, 440.0);
    // Each outfall brings one vertex and one pipe, so both counts grow by the same two.
    ASSERT_EQ(g.GetVertexCount(), vertices + 2);
    ASSERT_EQ(g.GetEdgeCount(), edges + 2);
    ASSERT_EQ(g.getOutfallHandlersMap().size(), 2u);
    for (const auto& [outfallId, entry] : g.getOutfallHandlersMap()) {
        SCOPED_TRACE(outfallId);
        const VertexInfo& outfall = g.getVertexProperties(outfallId).info;
        EXPECT_EQ(outfall.vertexType, Connectivity::VertexType_Outfall);
        EXPECT_EQ(outfall.direction.x, 0.0);
        EXPECT_EQ(outfall.direction.y, 0.0);
        EXPECT_TRUE(std::isinf(outfall.value2) && outfall.value2 < 0);
        const EdgeInfo& outfallPipe = g.getEdgeProperties(entry.second).info;
        EXPECT_EQ(outfallPipe.size.x, 0.45);
        EXPECT_EQ(outfallPipe.value1, 2.0);
        // `incoming` holds edge ids, so `from` is a pipe and not a structure; it must be the pipe
        // filed beside the handler.
        const int from = g.getVertexProperties(outfallId).incoming.front();
        EXPECT_EQ(from, entry.second);
        // Without outfalls switched off or content, the default flared end section.
        ASSERT_TRUE(entry.first && entry.first->getOutfallAssetInfo());
        EXPECT_EQ(entry.first->getOutfallAssetInfo()->info.FlareAngle, 45.0);
        EXPECT_EQ(entry.first->getOutfallAssetInfo()->roadOffset, 0.0) << "no road: offset 0";
    }
    // The outfall pipe was made to fall 0.005 (the rule's slope for 0.45 m
    // pipes) over its 15 m before the handler set it on the slope.
    const int firstOutfall = g.getOutfallHandlersMap().begin()->first;
    // That is 99.925. Either outfall would serve, as both structures stand at 100 with a pipe end
    // 15 m out.
    EXPECT_NEAR(g.getVertexProperties(firstOutfall).info.position.z, 100.0 - 0.005 * 15.0, 1e-9);
    EXPECT_EQ(g.getVertexProperties(manhole).outgoing.size(), 1u);
    EXPECT_EQ(g.getVertexProperties(inlet).outgoing.size(), 1u);
}

TEST(PavementDrainageGraphTest, NoOutfallWithoutThemTheRoadsBorderOrAnEnd)
{
    // Builds two separate runs, 0 to 40 and 100 to 140, so there are two structures for water to
    // leave from. One can then be spoiled while the other shows whether the graph carried on.
    const auto build = [](SectionedPavementGraph& g) {
        structureAt(g, 0, Connectivity::VertexType_Inlet);
        structureAt(g, 40, Connectivity::VertexType_Manhole);
        structureAt(g, 100, Connectivity::VertexType_Inlet);
        structureAt(g, 140, Connectivity::VertexType_Manhole);
        pipe(g, 0, 40);
        pipe(g, 100, 140);
        return g.ApplyPartsAdjustment() != 0;
    };
    SectionedPavementGraph off(false);
    ASSERT_TRUE(build(off));
    // With outfalls switched off the section is not even asked for.
    EXPECT_TRUE(off.asked.empty());
    EXPECT_TRUE(off.getOutfallHandlersMap().empty());

    // A road without a border there ends the outfalls at the first structure.
    SectionedPavementGraph borderless(true);
    borderless.noBorder = true;
    ASSERT_TRUE(build(borderless));
    EXPECT_EQ(borderless.asked.size(), 1u);
    // The four structures alone: giving up must not leave a half-made outfall behind.
    EXPECT_EQ(borderless.GetVertexCount(), 4);

    // A handler without an end point skips that structure only.
    SectionedPavementGraph endless(true);
    endless.zeroEndAtX = 40.0;
    ASSERT_TRUE(build(endless));
    EXPECT_EQ(endless.asked.size(), 2u);
    ASSERT_EQ(endless.getOutfallHandlersMap().size(), 1u);
    // The section runs along y, so the outfall keeps its structure's x, and 140 shows which of the
    // two got it.
    EXPECT_EQ(endless.getVertexProperties(endless.getOutfallHandlersMap().begin()->first).info.position.x, 140.0);

    // A structure standing on the border daylights where it stands: no
    // outfall there, and no lone outfall vertex left in the network.
    SectionedPavementGraph onBorder(true);
    onBorder.endAtStructureX = 40.0;
    ASSERT_TRUE(build(onBorder));
    EXPECT_EQ(onBorder.asked.size(), 2u);
    EXPECT_EQ(onBorder.GetVertexCount(), 5) << "the four structures and the outfall at 140";
    // The two pipes laid by `build` and the one outfall pipe from 140.
    EXPECT_EQ(onBorder.GetEdgeCount(), 3);
    ASSERT_EQ(onBorder.getOutfallHandlersMap().size(), 1u);
}
