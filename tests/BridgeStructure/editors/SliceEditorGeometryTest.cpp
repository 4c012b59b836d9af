// Where the slice editor places a girder and a slice on the hand-worked
// bridge (straight road, three 35 m spans, three girders a span): a girder
// without a stored length measures the distance between its support
// points on their skewed cross lines (a skewed support moves a girder's
// end along the road by its distance right of the centreline times the
// skew's tangent; a pier's skew takes over at its own span), as the slice
// panel does, and counts from its own first point; the girder's plan ends
// lie on the girder; a slice's
// vertical panel is its section's box widened by the margins, standing
// across the road at the slice's station.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/editors/StructureSliceCompEditorController.h>
#include <BridgeStructure/editors/StructureStationGeometryDetailsProvider.h>
#include <BridgeStructure/view_models/AbutmentAttributesViewModel.h>
#include <BridgeStructure/view_models/PierAttributesViewModel.h>
#include <BridgeStructure/view_models/SliceGeometry.h>

#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sliceeditorgeometrytest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Editor = StructureSliceCompEditorController;

namespace {

constexpr double kDegree = M_PI / 180.0;

struct LineView : IStructureSlicesCompEditorView {
    void setLocalTransforms(const LocalCSTransforms* t) override { order += "frame ", frame = t; }
    void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider>) override
    {
        order += "geometry ";
    }
    void setProposalValidator(std::shared_ptr<IStructureProposalValidator>) override {}
    void setSliceParameterValidator(std::shared_ptr<IStructureParameterValidator>) override {}
    void setStructureName(const std::wstring&) override {}
    void setComponentName(const std::wstring&) override {}
    void setSlices(const SliceOffsets&, const SliceOffsetBases&) override {}
    void sliceChanged(const std::shared_ptr<IStructureSliceViewOffset>&) override {}
    void setLineEnds(const Vec3d& a, const Vec3d& b) override { start = a, end = b, ++lines; }
    void setDeckThickness(double) override {}
    void setStartSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
    void setEndSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
    void setLength(double) override {}
    void setEndLateralOffset(double) override {}
    void setStartLateralOffset(double) override {}

    std::string order;
    const LocalCSTransforms* frame = nullptr;
    Vec3d start, end;
    int lines = 0;
};

mc::BridgeSlice slice(int64_t number, int kind, double offset, std::map<std::string, double> values)
{
    mc::BridgeSlice s;
    s.guid = "slice-" + std::to_string(number);
    s.number = number;
    s.kind = kind;
    s.offset = offset;
    s.parametricValues = std::move(values);
    return s;
}

// The girder given no stored length and one slice, so that its editor
// measures it between its supports.
bool unmeasured(const std::shared_ptr<mc::IBridgeGirder>& girder)
{
    Dom data = girder->definition()["girderData"];
    data = data.isObject() ? data : Dom::Object();
    data["length"] = 0.0;
    data["designType"] = 2;
    return girder->setDefinitionValue("girderData", data)
           && mc::WriteBridgeSlices(*girder, {slice(1, 0, 10.0, {{"Depth", 1.5}})})
           && girder->getFeatureUpdate()->commit();
}

double planDistance(const Vec3d& a, const Vec3d& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Plan distance from `p` to the polyline.
double planDistanceToLine(const Vec3d& p, const std::vector<Vec3d>& line)
{
    double best = INFINITY;
    for (size_t i = 1; i < line.size(); ++i) {
        const Vec3d& a = line[i - 1];
        const Vec3d& b = line[i];
        const double dx = b.x - a.x, dy = b.y - a.y, run = dx * dx + dy * dy;
        const double t = run > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / run, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

} // namespace

TEST(SliceEditorGeometry, ASkewedSupportMovesEachGirdersStartAndLength)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    using Abutment = BridgeViewModels::AbutmentAttributesViewModel;
    std::shared_ptr<mc::IBridgeModelComponent> startAbutment;
    for (const auto& abutment : m.current()->abutments())
        if (abutment->isStartAbutment())
            startAbutment = abutment;
    ASSERT_TRUE(startAbutment);
    {
        Abutment panel(m.ctx, startAbutment->id(), std::string());
        ASSERT_TRUE(panel.setPropertyValue(Abutment::SkewName, Dom(30.0)));
        panel.saveModel(false);
    }
    const auto bridge = m.current();
    const auto groups = bridge->girderGroups();
    ASSERT_GE(groups.size(), 2u);
    // First span: 0 to 35 m, the start abutment turned 30°, the pier at 35
    // square. A girder d m right of the centreline starts d tan 30° into
    // the span and is 35 - d tan 30° long: for d = ±4 m, 2.3094 m and
    // 32.6906 m or 37.3094 m.
    int offCentre = 0;
    for (const auto& girder : groups.front()->girders()) {
        const double right = -girder->segments().front().offset;
        offCentre += std::abs(right) > 1.0;
        ASSERT_TRUE(unmeasured(girder));
        Editor editor(m.ctx, girder->id());
        ASSERT_TRUE(editor.isSetUp());
        EXPECT_NEAR(editor.length(), 35.0 - right * std::tan(30.0 * kDegree), 1e-3) << right;
        const auto stored = std::dynamic_pointer_cast<mc::IBridgeGirder>(
            mc::CacheManager::Instance()->getFeature(m.ctx, girder->id()));
        ASSERT_TRUE(stored);
        EXPECT_NEAR(editor.length(), BridgeViewModels::girderParentLength(*stored), 1e-6)
            << "the slice panel measures the same girder";
        // Our layout lays girders square whatever the skew; their slices are
        // drawn from their own first point, and so counted here.
        double first = NAN;
        ASSERT_TRUE(bridge->stationAt(stored->points().front(), first));
        EXPECT_NEAR(editor.offsetToStation(0.0), first, 1e-6);
    }
    EXPECT_GE(offCentre, 2) << "girders either side of the centreline";
    // A pier within 0.1 m of a span's start gives its own skew there.
    using Pier = BridgeViewModels::PierAttributesViewModel;
    std::shared_ptr<mc::IBridgeModelComponent> pier;
    for (const auto& each : bridge->piers())
        if (std::abs(each->offset() - 35.0) < 1e-6)
            pier = each;
    ASSERT_TRUE(pier);
    {
        Pier panel(m.ctx, pier->id(), std::string());
        ASSERT_TRUE(panel.setPropertyValue(Pier::SkewName, Dom(-20.0)));
        panel.saveModel(false);
    }
    // Second span, 35 to 70 m, its start turned -20°: 35 + d tan 20° long
    // (for d = -4 m, 33.5441 m).
    const auto second = m.current()->girderGroups().at(1)->girders().front();
    const double right = -second->segments().front().offset;
    ASSERT_GT(std::abs(right), 1.0);
    ASSERT_TRUE(unmeasured(second));
    Editor editor(m.ctx, second->id());
    ASSERT_TRUE(editor.isSetUp());
    EXPECT_NEAR(editor.length(), 35.0 - right * std::tan(-20.0 * kDegree), 1e-3) << right;
}

TEST(SliceEditorGeometry, AGirdersPlanEndsLieOnTheGirder)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    for (const auto& girder : m.current()->girderGroups().front()->girders()) {
        ASSERT_TRUE(unmeasured(girder));
        const auto laid = std::dynamic_pointer_cast<mc::IBridgeGirder>(
            mc::CacheManager::Instance()->getFeature(m.ctx, girder->id()));
        Editor editor(m.ctx, girder->id());
        LineView view;
        editor.initialize(&view);
        EXPECT_EQ(view.order.rfind("frame geometry ", 0), 0u) << view.order;
        ASSERT_TRUE(view.frame);
        EXPECT_TRUE(view.frame->isInitialized()) << "anchored at the road's start";
        ASSERT_EQ(view.lines, 1);
        const double right = -girder->segments().front().offset;
        // On the laid-out girder's line (its ends stand in from the supports
        // by its end offsets, so the line is extended to them).
        std::vector<Vec3d> line = laid->points();
        ASSERT_GE(line.size(), 2u);
        const Vec3d dir = (line.back() - line.front()) * (1.0 / planDistance(line.back(), line.front()));
        line.insert(line.begin(), line.front() - dir * 5.0);
        line.push_back(line.back() + dir * 5.0);
        EXPECT_LT(planDistanceToLine(view.start, line), 0.01) << right;
        EXPECT_LT(planDistanceToLine(view.end, line), 0.01) << right;
        EXPECT_NEAR(planDistance(view.start, view.end), 35.0, 1e-3);
    }
}

TEST(SliceEditorGeometry, ASlicesPanelIsItsSectionWidenedByTheMargins)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto deck = m.current()->deck();
    ASSERT_TRUE(deck);
    {
        // No slices yet: a new one has no source and no section to show.
        Editor editor(m.ctx, deck->id());
        ASSERT_TRUE(editor.isSetUp());
        const auto lone = editor.addNewSliceAt(20.0, nullptr, false);
        ASSERT_TRUE(lone);
        GeometryBuffer none;
        editor.getVerticalPanel(lone, 1, 1, 1, 1, none);
        EXPECT_EQ(none.point_count(), 0u);
    }
    // A section 6 m wide and 2 m deep (-3..3 across, -2..0 up).
    ASSERT_TRUE(mc::WriteBridgeSlices(*deck, {slice(1, 1, 20.0, {{"Width", 6.0}, {"Thickness", 2.0}})}));
    ASSERT_TRUE(deck->getFeatureUpdate()->commit());
    Editor editor(m.ctx, m.current()->deck()->id());
    ASSERT_EQ(editor.slices().size(), 1u);
    const auto kept = editor.slices().front();
    const auto road = m.longRoad;
    const auto panelAt = [&](const std::shared_ptr<IStructureSliceViewOffset>& s, double l, double r, double b,
                             double a) {
        GeometryBuffer out;
        editor.getVerticalPanel(s, l, r, b, a, out);
        return out;
    };
    struct Case {
        double left, right, below, above;
        double across, low, high;
    };
    // Margins 1 each side: -4..4 across, -3..1 up. A negative margin scales
    // the far side: -0.5 left of a box to 3 gives -(3 x -0.5) = 1.5.
    for (const Case& c : {Case{1, 1, 1, 1, 8.0, -3.0, 1.0}, Case{0, 0, 0, 0, 6.0, -2.0, 0.0},
                          Case{-0.5, 2, 0.5, 0, 3.5, -2.5, 0.0}}) {
        const GeometryBuffer panel = panelAt(kept, c.left, c.right, c.below, c.above);
        ASSERT_EQ(panel.point_count(), 5u);
        EXPECT_EQ(panel.GetPoint(0), panel.GetPoint(4)) << "closed";
        Vec3d centre;
        ASSERT_TRUE(road->centrelinePoint(kept->station(), centre));
        // C1 (x1, low), C2 (x1, high), C4 (x2, high), C3 (x2, low).
        EXPECT_NEAR(planDistance(panel.GetPoint(0), panel.GetPoint(2)), c.across, 1e-9) << c.left;
        EXPECT_NEAR(panel.GetPoint(0).z - centre.z, c.low, 1e-9);
        EXPECT_NEAR(panel.GetPoint(1).z - centre.z, c.high, 1e-9);
        EXPECT_NEAR(panel.GetPoint(3).z, panel.GetPoint(0).z, 1e-9);
        // Across the road: square to it at the slice's station.
        const Vec3d mid = (panel.GetPoint(0) + panel.GetPoint(2)) * 0.5;
        const double shift = (c.right - c.left) / 2.0;
        if (c.left >= 0 && c.right >= 0) {
            EXPECT_NEAR(planDistance(mid, centre), std::abs(shift), 1e-9);
        }
    }
    // A new slice copying it shows its section at its own station.
    const auto copy = editor.addNewSliceAt(50.0, kept, false);
    ASSERT_TRUE(copy);
    const GeometryBuffer there = panelAt(copy, 1, 1, 1, 1);
    ASSERT_EQ(there.point_count(), 5u);
    Vec3d at50;
    ASSERT_TRUE(road->centrelinePoint(copy->station(), at50));
    EXPECT_NEAR(planDistance((there.GetPoint(0) + there.GetPoint(2)) * 0.5, at50), 0.0, 1e-9);
    EXPECT_NEAR(planDistance(there.GetPoint(0), there.GetPoint(2)), 8.0, 1e-9);
}

} // namespace sliceeditorgeometrytest
