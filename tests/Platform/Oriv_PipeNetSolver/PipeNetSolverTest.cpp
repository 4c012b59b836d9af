// The storm-sewer engine against hand-worked cases (SI, n 0.013, g 9.81):
// full and part-full circular flow, sizing by the rational method, a
// junction's time of concentration and grade lines through an access hole.

#include <Oriv_PipeNetSolver/HydraulicUtils.h>
#include <Oriv_PipeNetSolver/NetworkAnalysisManager.h>

#include <Oriv_StormSeries/Rainfall.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <iostream>

using namespace solvane;
namespace HU = solvane::HydraulicUtils;

namespace {

// The same Manning roughness goes into the pipes, the sizing defaults and the direct formula
// calls, so the hand figures and the engine's results stay comparable.
constexpr double n = 0.013;
constexpr double Pi = 3.14159265358979323846;

// The tolerance scales with the expected value: 0.202 allows about 0.002 either way. An expected
// value of zero would leave no tolerance at all, so zeros are compared by other means. The
// expected argument is evaluated twice.
#define EXPECT_WITHIN_1PCT(actual, expected) EXPECT_NEAR((actual), (expected), std::fabs(expected) * 0.01)

// A rainfall item i = B / (D + t)^E mm/h (t minutes) at every return period.
class StormFile {
public:
    // Writes the rainfall item to disk, because the engine takes rainfall as a file path. With B
    // 100, D 0 and E 0 the expression becomes 100 / t^0, a constant 100 mm/h, which takes storm
    // duration out of a test. The only parameter row sits under return period 10, the period that
    // config() asks for.
    StormFile(double b, double d, double e)
    {
        EquationRainfall rainfall;
        rainfall.setId(L"IDF/Network");
        rainfall.setUnit(RainfallUnit_MillimeterPerHour);
        rainfall.setExpression("B/(D+TOC)^E", false);
        rainfall.setParamTable({{10, {{"B", b}, {"D", d}, {"E", e}}}}, true);
        path = dir.filePath(QStringLiteral("Network.PraxItem"));
        // The file object is local, so its destructor flushes and closes the file before config()
        // can hand out the path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(rainfall.toPraxItem()));
    }
    RainfallConfig config() const
    {
        RainfallConfig c;
        c.setRainfallFilePath(path.toStdWString());
        c.setReturnPeriod(10);
        return c;
    }

private:
    // The folder and the item in it are deleted with this object, so a StormFile has to stay in
    // scope while a network may still read its rainfall.
    QTemporaryDir dir;
    QString path;
};

StructureInfo node(const wchar_t* id, double x, double rim, VertexType type = VertexType_Inlet)
{
    return StructureInfo(id, Vec3{x, 0.0, rim}, 2.0, type);
}

// A pipe along x between two inverts.
PipeInfo pipe(const wchar_t* id, double x0, double invert0, double x1, double invert1, double d)
{
    // Callers give inverts, but a pipe's end points lie on its centre line, so half the diameter
    // is added: invert 10.48 at 0.375 m is stored as z 10.6675. Checks on inverts take the same
    // half diameter off again.
    PipeInfo p;
    p.id = id;
    p.size[0] = p.size[1] = d;
    p.manningN = n;
    p.start = Vec3{x0, 0.0, invert0 + d / 2.0};
    p.end = Vec3{x1, 0.0, invert1 + d / 2.0};
    return p;
}

// Five sizes from 0.3 to 0.6 m. The expected diameters in the sizing tests depend on this list,
// and 0.6 is the size left over when none is large enough.
NetworkOptConfig sizingConfig()
{
    NetworkOptConfig config;
    for (double d : {0.3, 0.375, 0.45, 0.525, 0.6})
        config.standardPipes.add(d);
    config.defaultManning = n;
    return config;
}

} // namespace

// Checks the formulas alone, without a network. Rounded hand figures get 1 % tolerance, while
// identities that must close exactly get 1e-6 or tighter.
TEST(PipeNetHydraulics, FullAndPartFullCircles)
{
    // Full flow, D 0.45 m at 0.5 %.
    EXPECT_WITHIN_1PCT(HU::fullArea(0.45), 0.159);
    // The hydraulic radius of a full circle is D/4, here 0.1125 m, and 0.1125^(2/3) = 0.233.
    // Manning then gives 0.159 / 0.013 × 0.233 × √0.005 = 0.202 m³/s, and dividing by the area
    // gives 1.27 m/s.
    EXPECT_WITHIN_1PCT(std::pow(0.45 / 4.0, 2.0 / 3.0), 0.233);
    EXPECT_WITHIN_1PCT(HU::fullFlowCapacity(0.45, 0.005, n), 0.202);
    EXPECT_WITHIN_1PCT(HU::fullFlowVelocity(0.45, 0.005, n), 1.27);

    struct Case {
        double d, s, q, yn, v, yc;
    };
    // The two cases lie on either side of critical depth: the first is slow flow with yn 0.316
    // above yc 0.249, the second fast flow with yn 0.163 below yc 0.195.
    for (const Case& c : {Case{0.6, 0.002, 0.15, 0.316, 0.993, 0.249}, Case{0.45, 0.01, 0.08, 0.163, 1.54, 0.195}}) {
        SCOPED_TRACE(testing::Message() << "D " << c.d);
        const double yn = HU::normalDepth(c.q, c.d, c.s, n);
        EXPECT_WITHIN_1PCT(yn, c.yn);
        EXPECT_WITHIN_1PCT(HU::normalVelocity(c.q, c.d, c.s, n), c.v);
        const double yc = HU::criticalDepth(c.q, c.d);
        EXPECT_WITHIN_1PCT(yc, c.yc);
        // Manning at yn gives back Q; A³/T at yc gives Q²/g.
        EXPECT_NEAR(HU::manningFlow(c.d, yn, c.s, n), c.q, 1e-6);
        const CircularSection at = HU::circularSection(c.d, yc);
        EXPECT_NEAR(at.area * at.area * at.area / at.topWidth, c.q * c.q / HU::Gravity, 1e-6);
    }
    // At half depth the section has closed forms: area πD²/8, wetted perimeter πD/2 and a top
    // width equal to the diameter.
    const CircularSection half = HU::circularSection(0.6, 0.3);
    EXPECT_NEAR(half.area, Pi * 0.36 / 8.0, 1e-12);
    EXPECT_NEAR(half.wettedPerimeter, Pi * 0.6 / 2.0, 1e-12);
    EXPECT_NEAR(half.topWidth, 0.6, 1e-12);
    EXPECT_NEAR(HU::CalcElevationIncrease(10.0, 0.75), 10.0 * 0.75 / 1.25, 1e-12);
    // A 0.3 m pipe at 0.5 % carries about 0.068 m³/s when full, so no depth satisfies 1.0 m³/s.
    // The function then returns the diameter itself, which is why equality is exact.
    EXPECT_EQ(HU::normalDepth(1.0, 0.3, 0.005, n), 0.3) << "beyond any part-full flow: full";
}

// Each case builds a network of one or two 100 m pipes, sizes it and checks the last pipe. The
// pipes go in as 0.3 m at 1 %, but the expected slopes follow the ground line and the velocity
// limits instead.
TEST(PipeNetSizing, TheSmallestStandardSizeThatCarriesTheFlowWithinTheVelocityLimits)
{
    const StormFile storm(100.0, 0.0, 0.0); // 100 mm/h at any duration
    struct Case {
        const char* name;
        double q, slope;        // the first pipe's flow and ground slope
        double secondSlope;     // 0: the first pipe runs to the outfall
        double d, laidSlope;    // the last pipe's size and slope
        bool exceeded;
    };
    // At 0.5 %, 0.375 m carries 0.124 m³/s, so 0.12 fits and 0.15 needs 0.45 m. At 0.2 %, 0.3 m
    // carries only 0.043, so 0.05 needs 0.375 m, whose full velocity of 0.71 m/s is raised to 0.9
    // by steepening to 0.321 %. In the two-pipe case 0.3 m would carry 0.166 at 2.948 %, yet the
    // size does not drop below the 0.45 m upstream. For 0.5 even 0.6 m carries just 0.434, so the
    // largest size is kept and flagged.
    const Case cases[] = {
        {"0.15 at 0.5 %", 0.15, 0.005, 0.0, 0.45, 0.005, false},
        {"0.12 at 0.5 %", 0.12, 0.005, 0.0, 0.375, 0.005, false},
        {"0.05 at 0.2 %: too slow, steepened", 0.05, 0.002, 0.0, 0.375, 0.00321, false},
        // The first pipe, steepened to 0.252 %, ends 0.052 m below the
        // ground line: the second falls 2.948 m over its 100 m.
        {"0.45 upstream, 0.3 would do", 0.1, 0.002, 0.03, 0.45, 0.02948, false},
        {"0.5 at 0.5 %: none carries it", 0.5, 0.005, 0.0, 0.6, 0.005, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkInfo info;
        // The ground is built up from the outfall's rim at 100: slopes of 0.2 % and 3 % put A at
        // 103.2 and B at 103.0.
        const double top = 100.0 + 100.0 * c.slope + 100.0 * c.secondSlope;
        ASSERT_TRUE(info.addNode(node(L"A", 0.0, top)));
        const wchar_t* last = L"A";
        if (c.secondSlope > 0.0) {
            ASSERT_TRUE(info.addNode(node(L"B", 100.0, 100.0 + 100.0 * c.secondSlope, VertexType_AccessHole)));
            ASSERT_TRUE(info.addLink(pipe(L"P1", 0.0, 95.0, 100.0, 94.0, 0.3)));
            last = L"B";
        }
        const double x = c.secondSlope > 0.0 ? 100.0 : 0.0;
        ASSERT_TRUE(info.addNode(node(L"O", x + 100.0, 100.0, VertexType_Outfall)));
        // With one pipe this is P1 from A to the outfall. With two, P1 already ends at B and this
        // becomes P2, shifted 100 m along.
        ASSERT_TRUE(info.addLink(pipe(last == std::wstring(L"A") ? L"P1" : L"P2", x, 95.0, x + 100.0, 94.0, 0.3)));
        auto network = std::make_shared<DrainageNetwork>();
        ASSERT_TRUE(network->init(info));
        ASSERT_TRUE(network->analysisFoundation().setupRainfallConfig(storm.config()));
        // The rational method Q = C i A / 3.6e6 is solved for the area with C 1 and i 100: 0.15
        // m³/s needs 5400 m². The 600 s time of concentration has no effect under constant rain.
        ASSERT_TRUE(network->analysisFoundation().setupCatchment(L"A", CatchmentInfo{c.q * 3.6e6 / 100.0, 1.0, 600}));
        const auto manager = NetworkAnalysisManager::Create(network);
        ASSERT_TRUE(manager);
        // Created afresh for each case and before the sizing run, so the warning count below
        // covers this run alone.
        oriv::test::LogCapture log;
        const NetworkOptResult result = manager->optimizeNetwork(sizingConfig());
        const std::wstring lastPipe = c.secondSlope > 0.0 ? L"P2" : L"P1";
        // Checked first because at() throws on a missing key, which would end the test without
        // naming the pipe.
        ASSERT_EQ(result.pipeResults.count(lastPipe), 1u);
        const PipeOptResult& sized = *result.pipeResults.at(lastPipe);
        EXPECT_NEAR(sized.diameter, c.d, 1e-9);
        EXPECT_WITHIN_1PCT(sized.slope, c.laidSlope);
        EXPECT_EQ(sized.capacityExceeded, c.exceeded);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"Pipe capacity exceeded for pipe id: " + lastPipe), c.exceeded ? 1u : 0u);
        EXPECT_WITHIN_1PCT(sized.additionalData->peakFlow->total(), c.q);
        // Laid at the slope, falling downstream.
        EXPECT_NEAR((sized.startPoint.z - sized.endPoint.z) / 100.0, sized.slope, 1e-9);
        if (c.secondSlope > 0.0) {
            EXPECT_NEAR(result.pipeResults.at(L"P1")->diameter, 0.45, 1e-9);
        }
        ASSERT_EQ(result.structureResults.count(L"A"), 1u);
        // With one pipe, A's lowest invert must be that pipe's starting invert. With two, the last
        // pipe starts at B rather than A, so the values differ by the fall between them and the
        // tolerance is 10 m.
        EXPECT_NEAR(result.structureResults.at(L"A")->lowestInvert, sized.startPoint.z - sized.diameter / 2.0,
                    c.secondSlope > 0.0 ? 10.0 : 1e-9);
    }
    // The sizes quoted: 0.375 at 0.5 % carries 0.124 at 1.12 m/s.
    EXPECT_WITHIN_1PCT(HU::fullFlowCapacity(0.375, 0.005, n), 0.124);
    EXPECT_WITHIN_1PCT(HU::fullFlowVelocity(0.375, 0.005, n), 1.12);
}

// Inlet A through 0.3 m, 100 m at 1 %, into access hole B (k 0.5), whose
// 2.4 m outlet runs down a bank 3 m to the outfall: the ground asks for
// 15 m/s, but a pipe is laid no faster than 5 m/s, so the drop across B is
// k V²/2g = 0.5 × 5² / (2 × 9.81) = 0.637 m, not the 5.97 m the ground's
// velocity would give.
TEST(PipeNetSizing, TheDropAcrossAStructureIsTakenAtNoMoreThanTheVelocityLimit)
{
    const StormFile storm(100.0, 0.0, 0.0);
    NetworkInfo info;
    ASSERT_TRUE(info.addNode(node(L"A", 0.0, 110.0)));
    ASSERT_TRUE(info.addNode(node(L"B", 100.0, 109.0, VertexType_AccessHole)));
    ASSERT_TRUE(info.addNode(node(L"O", 102.4, 106.0, VertexType_Outfall)));
    ASSERT_TRUE(info.addLink(pipe(L"P1", 0.0, 109.0, 100.0, 108.0, 0.3)));
    ASSERT_TRUE(info.addLink(pipe(L"P2", 100.0, 108.0, 102.4, 105.0, 0.3)));
    auto network = std::make_shared<DrainageNetwork>();
    ASSERT_TRUE(network->init(info));
    ASSERT_TRUE(network->analysisFoundation().setupRainfallConfig(storm.config()));
    // 0.05 m³/s at 100 mm/h and C 1 comes from 1800 m².
    ASSERT_TRUE(network->analysisFoundation().setupCatchment(L"A", CatchmentInfo{0.05 * 3.6e6 / 100.0, 1.0, 600}));
    NetworkOptConfig config = sizingConfig();
    config.headLossCoefficients[VertexType_AccessHole] = {{0.0, 0.5}};
    // Confirms the premise of the test: the ground slope of 3 / 2.4 = 1.25 would give 15.3 m/s in
    // a 0.3 m pipe, well past the limit. Below the limit, the two ways of computing the drop would
    // agree and the test would show nothing.
    EXPECT_WITHIN_1PCT(HU::fullFlowVelocity(0.3, 3.0 / 2.4, n), 15.3);
    const NetworkOptResult result = NetworkAnalysisManager::Create(network)->optimizeNetwork(config);
    ASSERT_EQ(result.pipeResults.count(L"P1"), 1u);
    ASSERT_EQ(result.pipeResults.count(L"P2"), 1u);
    const PipeOptResult& in = *result.pipeResults.at(L"P1");
    const PipeOptResult& out = *result.pipeResults.at(L"P2");
    // Each invert is found with its own pipe's diameter, since the sizes on the two sides of B may
    // differ.
    const double invertIn = in.endPoint.z - in.diameter / 2.0, invertOut = out.startPoint.z - out.diameter / 2.0;
    EXPECT_WITHIN_1PCT(invertIn - invertOut, 0.5 * 25.0 / (2.0 * 9.81));
}

// Inlet A (3000 m², C 0.85, Tc 10 min) through 0.375 m, 120 m at 1 % and
// inlet B (1200 m², C 0.90, Tc 5 min) through 0.3 m, 30 m at 1 % meet at a
// manhole; i = 1500/(t + 10)^0.75 mm/h.
TEST(PipeNetRationalMethod, AJunctionTakesTheLongerTimeOfConcentrationAndItsIntensity)
{
    const StormFile storm(1500.0, 10.0, 0.75);
    NetworkInfo info;
    // Structures are built directly here because node() places everything at y 0, and this layout
    // has a branch along y.
    ASSERT_TRUE(info.addNode(StructureInfo(L"A", Vec3{-120, 0, 104}, 2, VertexType_Inlet)));
    ASSERT_TRUE(info.addNode(StructureInfo(L"B", Vec3{0, 30, 104}, 2, VertexType_Inlet)));
    // The pipes' ends meet the manhole within 1 m in plan.
    ASSERT_TRUE(info.addNode(StructureInfo(L"M", Vec3{0.4, 0.3, 103}, 2, VertexType_AccessHole)));
    ASSERT_TRUE(info.addNode(StructureInfo(L"O", Vec3{50, 0, 102}, 2, VertexType_Outfall)));
    // The id alone decides: the second O is refused although it stands 10 m from the first.
    EXPECT_FALSE(info.addNode(StructureInfo(L"O", Vec3{60, 0, 102}, 2, VertexType_Outfall))) << "a repeated id";
    PipeInfo a = pipe(L"PA", -120, 101.2, 0, 100.0, 0.375);
    PipeInfo b = pipe(L"PB", 0, 100.3, 0, 100.0, 0.3);
    // The helper lays pipes along x, so the start is moved to y 30. That gives PB its 30 m length
    // and, with a 0.3 m fall, its 1 % slope.
    b.start.y = 30.0;
    ASSERT_TRUE(info.addLink(a));
    ASSERT_TRUE(info.addLink(b));
    ASSERT_TRUE(info.addLink(pipe(L"PM", 0, 99.9, 50, 99.4, 0.45)));
    EXPECT_FALSE(info.addLink(pipe(L"PM", 0, 99.9, 50, 99.4, 0.45)));
    auto network = std::make_shared<DrainageNetwork>();
    ASSERT_TRUE(network->init(info));
    PipeInfoEx joined;
    ASSERT_TRUE(network->getPipe(L"PB", joined));
    // No structure ids were set on the pipe. The network finds them from the positions of its
    // ends, and M is matched although it stands 0.5 m from where PB ends.
    EXPECT_EQ(joined.fromStructureId, L"B");
    EXPECT_EQ(joined.toStructureId, L"M");
    auto& foundation = network->analysisFoundation();
    ASSERT_TRUE(foundation.setupRainfallConfig(storm.config()));
    ASSERT_TRUE(foundation.setupCatchment(L"A", CatchmentInfo{3000, 0.85, 600}));
    ASSERT_TRUE(foundation.setupCatchment(L"B", CatchmentInfo{1200, 0.90, 300}));
    // A catchment needs a structure to drain to, and X is not in the network.
    EXPECT_FALSE(foundation.setupCatchment(L"X", CatchmentInfo{1, 1, 1}));
    const auto results = NetworkAnalysisManager::Create(network)->inspectPerformance(PipeTailwaterData());
    ASSERT_EQ(results.size(), 3u);

    struct Case {
        const wchar_t* pipe;
        double intensity, flow, velocity, travelMin;
    };
    // For PA, i = 1500 / 20^0.75 = 159 mm/h and Q = 2550 × 159 / 3.6e6 = 0.112 m³/s. For PB, i =
    // 1500 / 15^0.75 = 197 and Q = 1080 × 197 / 3.6e6 = 0.0590.
    for (const Case& c : {Case{L"PA", 159, 0.112, 1.68, 1.19}, Case{L"PB", 197, 0.0590, 1.44, 0.348}}) {
        SCOPED_TRACE(testing::Message() << QString::fromStdWString(c.pipe).toStdString());
        const PipeAnalysisConfig& flow = *results.at(c.pipe)->config;
        EXPECT_WITHIN_1PCT(flow.intensity, c.intensity);
        EXPECT_WITHIN_1PCT(flow.flow, c.flow);
        PipeInfoEx p;
        ASSERT_TRUE(network->getPipe(c.pipe, p));
        // Travel time uses the part-full velocity at normal depth: 1.68 m/s in PA, where full flow
        // at 1 % would give 1.59. So 120 / 1.68 = 71 s, or 1.19 min.
        EXPECT_WITHIN_1PCT(p.getLength() / flow.travelTime, c.velocity);
        EXPECT_WITHIN_1PCT(flow.travelTime / 60.0, c.travelMin);
    }
    const PipeAnalysisConfig& manhole = *results.at(L"PM")->config;
    // The runoff areas add up: 3000 × 0.85 + 1200 × 0.90 = 3630 m².
    EXPECT_WITHIN_1PCT(manhole.catchment.area * manhole.catchment.runoffCoefficient, 3630.0);
    // The longer arrival governs: 10 + 1.19 = 11.2 min by way of PA against 5 + 0.35 by way of PB.
    // The intensity falls to 1500 / 21.2^0.75 = 152 mm/h, so Q = 3630 × 152 / 3.6e6 = 0.153.
    EXPECT_WITHIN_1PCT(manhole.timeOfConcentration / 60.0, 11.2);
    EXPECT_WITHIN_1PCT(manhole.intensity, 152);
    EXPECT_WITHIN_1PCT(manhole.flow, 0.153);
    // The inlets' own peaks add up to 0.171, but they belong to shorter, more intense storms.
    // Adding flows instead of areas would fail here.
    EXPECT_LT(manhole.flow, results.at(L"PA")->config->flow + results.at(L"PB")->config->flow);

    // A flow path includes both of its ends and runs downstream only, so two inlets on separate
    // branches have no path between them.
    EXPECT_EQ(network->getFlowPathStructureIDs(L"A", L"O"), (std::vector<std::wstring>{L"A", L"M", L"O"}));
    EXPECT_TRUE(network->getFlowPathStructureIDs(L"A", L"B").empty());
    // The search starts at the outfall and returns pipe ids, so the pipe entering the outfall
    // comes first.
    EXPECT_EQ(network->getBreadthFirstSearch(L"O").front(), L"PM");
    EXPECT_EQ(network->getBreadthFirstSearch(L"O").size(), 3u);
}

// 5000 m² at C 0.9 on the top inlet, i 100 mm/h: Q 0.125 m³/s through
// pipe 1 (0.375 m, 40 m, 10.48 -> 10.28) into an access hole and pipe 2
// (0.45 m, 50 m, 10.25 -> 10.00) to an outfall at tailwater 10.80.
TEST(PipeNetGradeLines, ThroughAnAccessHoleToAGivenTailwater)
{
    const StormFile storm(100.0, 0.0, 0.0);
    NetworkInfo info;
    ASSERT_TRUE(info.addNode(node(L"I", 0, 12.0)));
    ASSERT_TRUE(info.addNode(node(L"H", 40, 12.0, VertexType_AccessHole)));
    ASSERT_TRUE(info.addNode(node(L"O", 90, 11.0, VertexType_Outfall)));
    ASSERT_TRUE(info.addLink(pipe(L"P1", 0, 10.48, 40, 10.28, 0.375)));
    ASSERT_TRUE(info.addLink(pipe(L"P2", 40, 10.25, 90, 10.00, 0.45)));
    auto network = std::make_shared<DrainageNetwork>();
    ASSERT_TRUE(network->init(info));
    ASSERT_TRUE(network->analysisFoundation().setupRainfallConfig(storm.config()));
    ASSERT_TRUE(network->analysisFoundation().setupCatchment(L"I", CatchmentInfo{5000, 0.9, 600}));
    PipeTailwaterData tailwater;
    tailwater.elevation = 10.80;
    const auto results = NetworkAnalysisManager::Create(network)->inspectPerformance(tailwater);
    ASSERT_EQ(results.size(), 2u);

    const PipeAnalysisResult& p2 = *results.at(L"P2");
    const PipeAnalysisAdditionalData& l2 = *p2.additionalData;
    EXPECT_WITHIN_1PCT(p2.config->flow, 0.125);
    // Flowing full, V = 0.125 / 0.159 = 0.786 m/s and V²/2g = 0.0315 m. The friction slope (0.786
    // × 0.013 / 0.233)² = 0.00192 over 50 m loses 0.0961 m.
    EXPECT_WITHIN_1PCT(l2.velocity, 0.786);
    EXPECT_WITHIN_1PCT(l2.velocityHead, 0.0315);
    EXPECT_WITHIN_1PCT(l2.frictionSlope, 0.00192);
    EXPECT_WITHIN_1PCT(l2.Hf, 0.0961);
    // The grade lines are worked upstream from the tailwater, which stands above the outlet crown
    // at 10.45. EGLo is 10.80 + 0.0315, EGLi adds the friction loss, and HGLi is EGLi less the
    // velocity head.
    EXPECT_NEAR(p2.HGLo, 10.80, 1e-9);
    EXPECT_NEAR(p2.EGLo, 10.831, 0.001);
    EXPECT_NEAR(p2.HGLi, 10.896, 0.001);
    EXPECT_NEAR(p2.EGLi, 10.928, 0.001);

    const PipeAnalysisResult& p1 = *results.at(L"P1");
    const PipeAnalysisAdditionalData& hole = *p1.additionalData; // its downstream structure's terms
    // Ho is 0.2 of P2's velocity head: 0.2 × 0.0315 = 0.0063. Added to P2's EGLi of 10.928 it
    // gives 10.934, the highest of the three levels compared here, and Eai matches it.
    EXPECT_WITHIN_1PCT(hole.Ho, 0.00630);
    // DI = V / √(gD) = 0.786 / √(9.81 × 0.45) = 0.374. Eais then follows as 10.25 + 0.45 × 0.374²
    // = 10.313.
    EXPECT_WITHIN_1PCT(hole.DI, 0.374);
    EXPECT_NEAR(hole.Eais, 10.313, 0.001);
    EXPECT_NEAR(hole.Eaiu, 10.623, 0.001);
    EXPECT_NEAR(hole.Eai, 10.934, 0.001);
    EXPECT_NEAR(hole.Ea, 10.934, 0.001);
    EXPECT_NEAR(p1.EGLa, hole.Ea, 1e-12);
    EXPECT_EQ(hole.Ha, 0.0) << "straight through: the losses below Ei give none";
    // The velocity rises to 0.125 / 0.110 = 1.13 m/s in the smaller pipe, and 0.00508 over 40 m
    // loses 0.203 m.
    EXPECT_WITHIN_1PCT(hole.velocity, 1.13);
    EXPECT_WITHIN_1PCT(hole.velocityHead, 0.0653);
    EXPECT_WITHIN_1PCT(hole.frictionSlope, 0.00508);
    EXPECT_WITHIN_1PCT(hole.Hf, 0.203);
    EXPECT_NEAR(p1.EGLo, hole.Ea, 1e-9) << "its outlet is submerged";
    // 10.934 less the velocity head of 0.0653 is 10.869, above P1's outlet crown at 10.655, so P1
    // runs full as well.
    EXPECT_NEAR(p1.HGLo, 10.869, 0.001);
    EXPECT_NEAR(p1.EGLi, 11.137, 0.001);
    EXPECT_NEAR(p1.HGLi, 11.072, 0.001);
    EXPECT_TRUE(hole.fullFlow);
    EXPECT_TRUE(l2.fullFlow);

    // Without a tailwater level, the outfall pipe runs at normal depth.
    const auto free = NetworkAnalysisManager::Create(network)->inspectPerformance(PipeTailwaterData());
    const PipeAnalysisResult& open = *free.at(L"P2");
    EXPECT_NEAR(open.HGLo - 10.00, open.additionalData->normalDepth, 1e-9);
    EXPECT_FALSE(open.additionalData->fullFlow);
    // The mean of critical depth and diameter, and the crown.
    struct Case {
        PipeTailwaterType type;
        double depth; // of the outlet's water, m
    };
    for (const Case& c : {Case{PipeTailwater_AverageCriticalAndDiameter, (HU::criticalDepth(0.125, 0.45) + 0.45) / 2},
                          Case{PipeTailwater_Crown, 0.45}}) {
        PipeTailwaterData given;
        given.type = c.type;
        given.elevation = 10.80; // not read for these types
        const auto at = NetworkAnalysisManager::Create(network)->inspectPerformance(given);
        // The crown case expects 10.45, so reading the given elevation of 10.80 by mistake would
        // show here.
        EXPECT_NEAR(at.at(L"P2")->HGLo, 10.00 + c.depth, 1e-9) << c.type;
        // Upstream, the water does not fall below normal depth over the inlet invert of 10.25. The
        // 1e-9 allows for rounding.
        EXPECT_GT(at.at(L"P2")->HGLi, 10.25 + open.additionalData->normalDepth - 1e-9) << c.type;
    }
}

// Covers what a network does with parts that have nowhere to drain: empty input, a pair without an
// outfall and a pipe that touches no structure.
TEST(PipeNetTopology, OutfallsSubNetworksAndEmptyNetworks)
{
    DrainageNetwork empty;
    EXPECT_FALSE(empty.init(NetworkInfo()));
    EXPECT_FALSE(NetworkAnalysisManager::Create(nullptr));

    // A structure reached from two outfalls drains to the lower; a pair
    // with no outfall gets no results.
    const StormFile storm(100.0, 0.0, 0.0);
    NetworkInfo info;
    ASSERT_TRUE(info.addNode(node(L"S", 0, 20)));
    ASSERT_TRUE(info.addNode(node(L"High", -50, 15, VertexType_Outfall)));
    ASSERT_TRUE(info.addNode(node(L"Low", 50, 14, VertexType_Outfall)));
    ASSERT_TRUE(info.addNode(node(L"U", 500, 20)));
    ASSERT_TRUE(info.addNode(node(L"V", 600, 19, VertexType_AccessHole)));
    ASSERT_TRUE(info.addLink(pipe(L"toHigh", 0, 18, -50, 13, 0.3)));
    ASSERT_TRUE(info.addLink(pipe(L"toLow", 0, 18, 50, 12, 0.3)));
    ASSERT_TRUE(info.addLink(pipe(L"alone", 500, 18, 600, 17, 0.3)));
    // A link is accepted without structures at its ends. Joints are worked out by init(), which
    // succeeds and leaves both structure ids empty.
    ASSERT_TRUE(info.addLink(pipe(L"loose", 900, 18, 1000, 17, 0.3))) << "ends meeting nothing";
    auto network = std::make_shared<DrainageNetwork>();
    ASSERT_TRUE(network->init(info));
    EXPECT_EQ(network->getOutfallIDs(), (std::vector<std::wstring>{L"High", L"Low"}));
    EXPECT_EQ(network->getFlowPathCandidateIDs(L"S"), (std::vector<std::wstring>{L"Low"}));
    PipeInfoEx loose;
    ASSERT_TRUE(network->getPipe(L"loose", loose));
    EXPECT_TRUE(loose.fromStructureId.empty() && loose.toStructureId.empty());
    ASSERT_TRUE(network->analysisFoundation().setupRainfallConfig(storm.config()));
    ASSERT_TRUE(network->analysisFoundation().setupCatchment(L"S", CatchmentInfo{1000, 0.9, 600}));
    ASSERT_TRUE(network->analysisFoundation().setupCatchment(L"U", CatchmentInfo{1000, 0.9, 600}));
    const NetworkOptResult sized = NetworkAnalysisManager::Create(network)->optimizeNetwork(sizingConfig());
    // Four pipes go in and one is sized: toHigh is off S's chosen path, alone reaches no outfall
    // and loose joins nothing.
    EXPECT_EQ(sized.pipeResults.size(), 1u);
    EXPECT_EQ(sized.pipeResults.count(L"toLow"), 1u);
    // U has a catchment, but runoff alone earns no result without an outfall downstream.
    EXPECT_EQ(sized.structureResults.count(L"U"), 0u);

    // Updating a pipe keeps its joints.
    PipeInfo moved = pipe(L"toLow", 0, 17, 50, 12, 0.45);
    // The pipe is matched by its id, so an update with an unknown id is refused below.
    EXPECT_TRUE(network->updatePipe(moved));
    PipeInfoEx now;
    ASSERT_TRUE(network->getPipe(L"toLow", now));
    EXPECT_EQ(now.toStructureId, L"Low");
    EXPECT_NEAR(now.getDiameter(), 0.45, 1e-12);
    EXPECT_FALSE(network->updatePipe(pipe(L"none", 0, 1, 1, 0, 0.3)));
}

// Run by hand with --gtest_also_run_disabled_tests, for docs/benchmarks.md: 20
// outfalls, each draining a 25-pipe run of inlets 50 m apart.
TEST(PipeNetBenchmark, DISABLED_FiveHundredPipesToTwentyOutfalls)
{
    const StormFile storm(1500.0, 10.0, 0.75);
    QElapsedTimer timer;
    timer.start();
    NetworkInfo info;
    for (int k = 0; k < 20; ++k) {
        // Runs stand 1000 m apart, far beyond the joining distance, so no pipe can attach to a
        // neighbouring run.
        const double x = 1000.0 * k;
        const std::wstring run = std::to_wstring(k);
        ASSERT_TRUE(info.addNode(StructureInfo(L"O" + run, Vec3{x, 0, 100}, 0, VertexType_Outfall)));
        for (int j = 1; j <= 25; ++j) {
            const std::wstring id = L"S" + run + L"-" + std::to_wstring(j);
            ASSERT_TRUE(info.addNode(StructureInfo(id, Vec3{x, 50.0 * j, 100 + 0.25 * j}, 2, VertexType_Inlet)));
            PipeInfo p = pipe((L"P" + run + L"-" + std::to_wstring(j)).c_str(), 0, 98 + 0.25 * j, 0, 97.9 + 0.25 * (j - 1), 0.3);
            // Only the plan position is replaced, turning the pipe to run along y. The heights set
            // by the helper already include the half diameter.
            p.start.x = p.end.x = x;
            p.start.y = 50.0 * j;
            p.end.y = 50.0 * (j - 1);
            ASSERT_TRUE(info.addLink(p));
        }
    }
    auto network = std::make_shared<DrainageNetwork>();
    ASSERT_TRUE(network->init(info));
    ASSERT_TRUE(network->analysisFoundation().setupRainfallConfig(storm.config()));
    for (const std::wstring& id : network->getStructureIDs())
        network->analysisFoundation().setupCatchment(id, CatchmentInfo{2000, 0.9, 600});
    // restart() returns the elapsed milliseconds and begins again from zero, so the three phases
    // follow on without overlap. Writing the rainfall file comes before the timer starts.
    const qint64 built = timer.restart();
    const NetworkOptResult sized = NetworkAnalysisManager::Create(network)->optimizeNetwork(sizingConfig());
    const qint64 sizing = timer.restart();
    const auto inspected = NetworkAnalysisManager::Create(network)->inspectPerformance(PipeTailwaterData());
    const qint64 inspecting = timer.restart();
    // 20 runs of 25 pipes. The counts confirm that all the work was done, and the times are
    // printed without a limit.
    EXPECT_EQ(sized.pipeResults.size(), 500u);
    EXPECT_EQ(inspected.size(), 500u);
    std::cout << "500 pipes, 20 outfalls: built " << built << " ms, sized " << sizing << " ms, inspected "
              << inspecting << " ms" << std::endl;
}
