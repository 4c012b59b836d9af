// A bridge laid out over the run-in of a superelevated curve: the shipped
// two-lane component street of the drainage tests (east 400 m, then north
// round a 200 m curve at 80 km/h, its superelevation applied; CurvedComponentStreet.h)
// beside the hand-worked bridge's road, and a bridge from 10 m before
// its first critical station to 10 m past its full superelevation. The deck
// banks as the road does along it, the girders sit under it at each
// support's own slopes, and the deck's slice editor lists the road's
// critical stations on the bridge as its superelevation points and hands
// its view the road's station geometry.

#include "../TextbookBridgeModel.h"
#include "../../WaterAndUtility/WaterCore/CurvedComponentStreet.h"

#include <BridgeStructure/editors/StructureSliceCompEditorController.h>
#include <BridgeStructure/editors/StructureStationGeometryDetailsProvider.h>

#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_ModelCore/Superelevation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace superelevateddecktest {

using namespace kvon;
namespace mc = kvon::ModelCore;
namespace se = kvon::ModelCore::Superelevation;
using bridge_textbook_test::TextbookBridgeModel;

struct CurvedBridge : TextbookBridgeModel {
    CurvedBridge()
    {
        if (!db)
            return;
        water_test::CurvedComponentStreet street;
        water_test::drawCurvedComponentStreet(*db, ctx, street);
        road = mc::CacheManager::Instance()->getFeatureAs<mc::IRoadModel>(ctx, street.definition);
        const auto superelevation = road ? road->superelevation() : nullptr;
        if (!superelevation || !superelevation->isApplied())
            return;
        curves = superelevation->getAllCurvesSuperElevData();
        critical = superelevation->criticalStations();
        // From the normal crown (0x10002) to the full superelevation (0x10005).
        if (critical.size() < 4 || critical[0].code != 0x10002 || critical[3].code != 0x10005)
            return;
        start = critical[0].station - 10.0;
        end = critical[3].station + 10.0;
        LogicLayer::UpdateManager::StartStateInfo state;
        curved = LogicLayer::UpdateManager::createBridgeAndSave(road, L"", L"", start, end, state);
        if (curved) {
            mc::CacheManager::Instance()->removeFeatureFromCache(ctx, curved->id());
            curved = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(ctx, curved->id());
        }
    }
    // Both sides' slopes at a station, rise over run out from the centreline.
    std::pair<double, double> slopesAt(double station) const
    {
        double left = -0.02, right = -0.02;
        se::ISuperelevation::SideSlopesAt(curves, station, left, right);
        return {left, right};
    }

    std::shared_ptr<mc::IRoadModel> road;
    std::vector<se::CurveData> curves;
    std::vector<se::CriticalStation> critical;
    double start = 0.0, end = 0.0;
    std::shared_ptr<mc::IBridgeModel> curved;
};

TEST(SuperelevatedDeck, TheDeckAndItsGirdersBankAsTheRoadDoesAlongTheBridge)
{
    CurvedBridge m;
    ASSERT_TRUE(m.curved) << "no bridge over the curve's run-in";
    const auto deck = m.curved->deck();
    ASSERT_TRUE(deck);
    const Dom definition = deck->definition();

    // The critical stations on the bridge, each with its code.
    std::vector<std::pair<double, int>> onBridge;
    for (const auto& c : m.critical)
        if (c.station >= m.start && c.station <= m.end)
            onBridge.emplace_back(c.station, c.code);
    ASSERT_GE(onBridge.size(), 4u);
    const auto& points = definition["superelevationPoints"].array();
    ASSERT_EQ(points.size(), onBridge.size());
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(points[k]["station"].asDouble(), onBridge[k].first, 1e-9);
        EXPECT_EQ(points[k]["code"].asInt(), onBridge[k].second);
    }

    // The slopes kept along the deck are the road's there, from a normal
    // crown at the start (-2 % both sides) to the curve's full rate at the end.
    const auto& slopes = definition["crossSlopes"].array();
    ASSERT_EQ(slopes.size(), onBridge.size() + 2);
    EXPECT_NEAR(slopes.front()["offset"].asDouble(), 0.0, 1e-9);
    EXPECT_NEAR(slopes.back()["offset"].asDouble(), m.end - m.start, 1e-9);
    for (const Dom& at : slopes) {
        const double station = m.start + at["offset"].asDouble();
        SCOPED_TRACE(station);
        EXPECT_NEAR(at["left"].asDouble(), m.slopesAt(station).first, 1e-9);
        EXPECT_NEAR(at["right"].asDouble(), m.slopesAt(station).second, 1e-9);
    }
    EXPECT_NEAR(slopes.front()["left"].asDouble(), -0.02, 1e-9);
    EXPECT_NEAR(slopes.front()["right"].asDouble(), -0.02, 1e-9);
    // Turning left, the right side is the outside and rises.
    EXPECT_NEAR(slopes.back()["right"].asDouble(), m.curves[0].rate, 1e-9);
    EXPECT_NEAR(slopes.back()["left"].asDouble(), -m.curves[0].rate, 1e-9);

    // At each support the outer girders stand under the deck at the slopes
    // there: the left one higher than the right by their half-distance
    // times the difference of the two sides' slopes.
    std::map<std::pair<int, int>, std::vector<Vec3d>> girders; // (span, index) -> its ends
    int spans = 0, perSpan = 0;
    for (const auto& girder : m.curved->girders()) {
        const int span = int(girder->definition()["span"].asInt()), index = int(girder->definition()["index"].asInt());
        girders[{span, index}] = girder->points();
        spans = std::max(spans, span + 1);
        perSpan = std::max(perSpan, index + 1);
    }
    ASSERT_GE(spans, 1);
    ASSERT_GE(perSpan, 2);
    const struct {
        int span;
        size_t end;
        double station;
    } supports[] = {{0, 0, m.start}, {spans - 1, 1, m.end}};
    for (const auto& s : supports) {
        SCOPED_TRACE(s.station);
        const auto& left = girders[{s.span, 0}];
        const auto& right = girders[{s.span, perSpan - 1}];
        ASSERT_EQ(left.size(), 2u);
        ASSERT_EQ(right.size(), 2u);
        const Vec3d a = left[s.end], b = right[s.end];
        const double half = std::hypot(a.x - b.x, a.y - b.y) / 2.0;
        const auto [sl, sr] = m.slopesAt(s.station);
        EXPECT_NEAR(a.z - b.z, half * (sl - sr), 1e-6);
    }

    // The deck's slice editor lists the critical stations as fixed
    // superelevation points, to its view too, with the road's station
    // geometry.
    StructureSliceCompEditorController editor(m.ctx, deck->id());
    ASSERT_TRUE(editor.isSetUp());
    struct View : IStructureSlicesCompEditorView {
        void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider> p) override
        {
            geometry = std::move(p);
        }
        void setProposalValidator(std::shared_ptr<IStructureProposalValidator>) override {}
        void setSliceParameterValidator(std::shared_ptr<IStructureParameterValidator>) override {}
        void setStructureName(const std::wstring&) override {}
        void setComponentName(const std::wstring&) override {}
        void setSlices(const SliceOffsets&, const SliceOffsetBases& points) override { superelevation = points; }
        void sliceChanged(const std::shared_ptr<IStructureSliceViewOffset>&) override {}
        void setDeckThickness(double) override {}
        void setStartSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
        void setEndSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
        void setLength(double) override {}
        void setEndLateralOffset(double) override {}
        void setStartLateralOffset(double) override {}
        void setInPlan(bool plan) override { inPlan = plan; }
        std::shared_ptr<IStructureStationGeometryDetailsProvider> geometry;
        SliceOffsetBases superelevation;
        bool inPlan = true;
    } view;
    editor.initialize(&view);
    EXPECT_EQ(view.superelevation.size(), onBridge.size());
    EXPECT_FALSE(view.inPlan);
    ASSERT_TRUE(view.geometry);
    const StructureGeometryPointDetail middle = view.geometry->pointDetail((m.start + m.end) / 2);
    double station = NAN;
    ASSERT_TRUE(view.geometry->pointToStation(middle.point(), station));
    EXPECT_NEAR(station, (m.start + m.end) / 2, 1e-3);
    ASSERT_EQ(editor.superelevationPoints().size(), onBridge.size());
    for (size_t k = 0; k < onBridge.size(); ++k) {
        const auto& point = editor.superelevationPoints()[k];
        EXPECT_NEAR(point->station(), onBridge[k].first, 1e-9);
        EXPECT_TRUE(point->isFixed());
        EXPECT_TRUE(point->isSuperelevation());
        EXPECT_FALSE(point->interpolatesDimensions());
    }
}

// The road's superelevation taken off again: the bridge is laid anew with
// the road and its deck keeps one crown along its length.
TEST(SuperelevatedDeck, ADeckFollowsItsRoadWhenTheSuperelevationIsRemoved)
{
    CurvedBridge m;
    ASSERT_TRUE(m.curved) << "no bridge over the curve's run-in";
    ASSERT_TRUE(m.curved->deck()->definition()["crossSlopes"].isArray());
    const auto superelevation = m.road->superelevation();
    ASSERT_TRUE(superelevation);
    // As the road's edit commits it, its structures following.
    const LogicLayer::UpdateManager::StartStateInfo state = LogicLayer::UpdateManager::StartUpdate(m.road);
    superelevation->remove();
    std::set<short> classes;
    ASSERT_TRUE(LogicLayer::UpdateManager::CommitUpdates(m.road, 0, state, classes, nullptr));
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, m.curved->id());
    const auto bridge = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(m.ctx, m.curved->id());
    ASSERT_TRUE(bridge && bridge->deck());
    const Dom definition = bridge->deck()->definition();
    EXPECT_FALSE(definition["crossSlopes"].isArray());
    EXPECT_FALSE(definition["superelevationPoints"].isArray());
    EXPECT_NEAR(definition["crossSlopeLeft"].asDouble(), -0.02, 1e-12);
    EXPECT_NEAR(definition["crossSlopeRight"].asDouble(), -0.02, 1e-12);
    StructureSliceCompEditorController editor(m.ctx, bridge->deck()->id());
    EXPECT_TRUE(editor.superelevationPoints().empty());
}

} // namespace superelevateddecktest
