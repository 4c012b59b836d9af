// The clearance envelopes handed to their view, on the hand-worked bridge:
// 105 m long from station 0 on a straight road, its deck 12.0 m wide.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/editors/BridgeClearanceController.h>
#include <BridgeStructure/editors/StructureStationGeometryDetailsProvider.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

struct RecordingClearanceView : IBridgeClearanceView {
    void setStructureName(const std::wstring&) override { calls.push_back("name"); }
    void setStructureLength(double l) override { calls.push_back("length"), length = l; }
    void setElevationProvider(std::shared_ptr<IBridgeClearanceElevationProvider> p) override
    {
        calls.push_back("elevation"), elevation = std::move(p);
    }
    void setEnvelopes(const std::vector<BridgeClearanceViewEnvelope>& e) override { calls.push_back("envelopes"), envelopes = e; }
    void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider> p) override
    {
        calls.push_back("geometry"), geometry = std::move(p);
    }
    void setRoadGeometry(std::shared_ptr<GeometryBuffer> g) override { calls.push_back("road"), road = std::move(g); }
    std::vector<std::string> calls;
    std::shared_ptr<IStructureStationGeometryDetailsProvider> geometry;
    std::shared_ptr<GeometryBuffer> road;
    double length = 0.0;
    std::shared_ptr<IBridgeClearanceElevationProvider> elevation;
    std::vector<BridgeClearanceViewEnvelope> envelopes;
};

mc::BridgeClearance clearance(double start, double end, double height)
{
    mc::BridgeClearance c;
    c.startOffset = start, c.endOffset = end, c.height = height, c.baseElevation = 2.0, c.skew = 0.0;
    return c;
}

bool setClearances(TextbookBridgeModel& m, bool show, const std::vector<mc::BridgeClearance>& clearances)
{
    const auto bridge = m.current();
    mc::BridgeModelSettings settings = bridge->settings();
    settings.showClearance = show;
    settings.clearances = clearances;
    const bool stored = bridge->setSettings(settings) && bridge->updateSettings();
    m.current();
    return stored;
}

} // namespace

TEST(BridgeClearanceController, OnlyClearancesInsideTheBridgeWithAHeightBecomeEnvelopesInOrder)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const double L = TextbookBridgeModel::Length;
    ASSERT_TRUE(setClearances(m, true,
                              {clearance(0, 10, 0), clearance(10, L + 1, 5), clearance(5, 10, -1), clearance(40, 25, 5),
                               clearance(0, L, 4.5), clearance(-1, 10, 5)}));
    RecordingClearanceView view;
    BridgeClearanceController controller(m.ctx);
    ASSERT_TRUE(controller.initialize(&view, m.bridge->id()));
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"name", "length", "geometry", "elevation", "envelopes", "road"}));
    EXPECT_DOUBLE_EQ(view.length, L);
    ASSERT_EQ(view.envelopes.size(), 2u);
    const double s = m.current()->startStation();
    // The road's station geometry over the bridge, and the road's own line.
    ASSERT_TRUE(view.geometry);
    EXPECT_DOUBLE_EQ(view.geometry->startStation(), s);
    EXPECT_DOUBLE_EQ(view.geometry->endStation(), s + L);
    const StructureGeometryPointDetail at = view.geometry->pointDetail(s + 25);
    ASSERT_FALSE(at.isEmpty());
    EXPECT_NEAR(at.point().x, TextbookBridgeModel::X0 + 25, 1e-6);
    EXPECT_NEAR(at.point().y, TextbookBridgeModel::Y0 + 20, 1e-6);
    ASSERT_TRUE(view.road);
    EXPECT_GE(view.road->point_count(), 2u);
    EXPECT_EQ(view.envelopes[0].index, 0);
    EXPECT_DOUBLE_EQ(view.envelopes[0].startStation, s + 25);
    EXPECT_DOUBLE_EQ(view.envelopes[0].endStation, s + 40);
    EXPECT_EQ(view.envelopes[1].index, 1);
    EXPECT_DOUBLE_EQ(view.envelopes[1].startStation, s);
    EXPECT_DOUBLE_EQ(view.envelopes[1].endStation, s + L);
    EXPECT_DOUBLE_EQ(view.envelopes[1].height, 4.5);
    EXPECT_DOUBLE_EQ(view.envelopes[1].baseElevation, 2.0);

    // Half-widths 0.32 x 12.0 + 6.00 = 9.84 m either side of the alignment.
    for (const auto& envelope : view.envelopes) {
        ASSERT_EQ(envelope.points.size(), 6u);
        const double stations[3] = {(envelope.startStation + envelope.endStation) / 2, envelope.startStation,
                                    envelope.endStation};
        for (int i = 0; i < 3; ++i) {
            Vec3d centre;
            ASSERT_TRUE(m.current()->alignmentPoint(stations[i], centre));
            const Vec3d& left = envelope.points[2 * i];
            const Vec3d& right = envelope.points[2 * i + 1];
            EXPECT_NEAR(std::hypot(left.x - centre.x, left.y - centre.y), 9.84, 1e-6);
            EXPECT_NEAR(std::hypot(right.x - centre.x, right.y - centre.y), 9.84, 1e-6);
            EXPECT_NEAR((left.x + right.x) / 2, centre.x, 1e-6);
            EXPECT_NEAR((left.y + right.y) / 2, centre.y, 1e-6);
        }
    }
}

TEST(BridgeClearanceController, TheDisplayOffOrAMissingBridgeTellsTheViewNothing)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(setClearances(m, false, {clearance(10, 20, 5)}));
    RecordingClearanceView view;
    BridgeClearanceController controller(m.ctx);
    EXPECT_FALSE(controller.initialize(&view, m.bridge->id()));
    EXPECT_FALSE(controller.initialize(&view, ClassFeatureID(m.bridge->id().classID, 999999)));
    EXPECT_TRUE(view.calls.empty());

    // The same bridge keeps its ground provider; another bridge gets its own.
    ASSERT_TRUE(setClearances(m, true, {clearance(10, 20, 5)}));
    ASSERT_TRUE(controller.initialize(&view, m.bridge->id()));
    const auto provider = controller.elevationProvider();
    ASSERT_TRUE(controller.initialize(&view, m.bridge->id()));
    EXPECT_EQ(controller.elevationProvider(), provider);
    controller.initialize(&view, ClassFeatureID(m.bridge->id().classID, 999999));
    EXPECT_NE(controller.elevationProvider(), provider);
}
