// The cross-section slice in the 3-D view on a real model's road: its
// drawing (names, arrows, colours, plane), its drag turning the pointer into
// stations on the road, and the road's edit gizmo keeping the active slice
// at the cross-section view's station and moving it with the dragged slice.

#include "RoadEditFixture.h"

#include <RoadsHighwaysUi/CrossSectionView/ActiveCrossSectionGrip.h>
#include <RoadsHighwaysUi/CrossSectionView/CrossSectionSliceGizmo.h>

#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/GizmoManager.h>

#include <QKeyEvent>

#include <cmath>
#include <vector>

namespace {

using kvon::ActiveCrossSectionGrip;
using kvon::CrossSectionSliceGizmo;
using roadeditfixture::Context;
using roadeditfixture::Vec3d;
using Section = kvon::RoadViewModels::RoadCrossSection;

// Events the slices raise, in order.
struct SliceEvents {
    explicit SliceEvents(Context& context)
    {
        watch += context.RoadCrossSectionGizmoMoving.connect([this](double s) { moving.push_back(s); });
        watch += context.RoadCrossSectionGizmoSelected.connect([this](double s) { selected.push_back(s); });
        watch += context.ShowRoadCrossSectionPanel.connect([this](bool, bool, double) { ++panelShown; });
    }
    std::vector<double> moving;
    std::vector<double> selected;
    int panelShown = 0;
    signals::connections watch;
};

class CrossSectionSliceTest : public roadeditfixture::RoadEditFixture {
protected:
    // A section standing on the road's first tangent at `station` (the road
    // runs east there): two components 3.5 m wide either side.
    Section sectionAt(double station) const
    {
        Section s;
        s.valid = true;
        s.station = station;
        s.referenceElevation = 10.0;
        const double rows[4][4] = {{0, -1, 0, 0},
                                   {1, 0, 0, 0},
                                   {0, 0, 1, 0},
                                   {dglevelground::kX + station, dglevelground::kY, 10.0, 1}};
        std::copy(&rows[0][0], &rows[0][0] + 16, &s.transform[0][0]);
        for (const double side : {-1.0, 1.0}) {
            kvon::RoadViewModels::SectionComponent c;
            c.outline = {{0, 0}, {3.5 * side, -0.07}, {3.5 * side, -0.3}, {0, -0.3}};
            c.bounds[0] = std::min(0.0, 3.5 * side);
            c.bounds[1] = -0.3;
            c.bounds[2] = std::max(0.0, 3.5 * side);
            c.bounds[3] = 0.0;
            s.components.push_back(c);
        }
        return s;
    }
    std::unique_ptr<kvon::DesignGeometryFeaturizerBase> featurizer()
    {
        auto f = std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db());
        EXPECT_TRUE(f->initializeDesignGeometry(road));
        return f;
    }
    static kvon::MouseEvent at(const QPointF& p)
    {
        kvon::MouseEvent e;
        e.x = float(p.x());
        e.y = float(p.y());
        e.button = Qt::LeftButton;
        e.buttons = Qt::LeftButton;
        return e;
    }
    QPointF screenOf(double x, double y) const
    {
        const Vec3d s = tool->localEdit2Screen_D(local(x, y));
        return QPointF(s.x, s.y);
    }
    static bool has(const CrossSectionSliceGizmo& slice, const std::wstring& suffix)
    {
        return slice.surface() && slice.surface()->hasElement(CrossSectionSliceGizmo::elementPrefix(slice.station()) + suffix);
    }
};

TEST_F(CrossSectionSliceTest, ASliceDrawsItsSectionWithArrowsOnlyWhileActive)
{
    const auto source = featurizer();
    ActiveCrossSectionGrip grip(tool.get(), source.get(), tool->localEditCS());
    ASSERT_TRUE(grip.slice());
    CrossSectionSliceGizmo& slice = *grip.slice();
    EXPECT_FALSE(slice.section().valid) << "a new grip shows nothing";
    EXPECT_FALSE(slice.surface() && slice.surface()->IsShown());
    EXPECT_FALSE(grip.isHidden()) << "its Hide acts on the slice alone";

    EXPECT_EQ(CrossSectionSliceGizmo::elementPrefix(120.0), L"CS..120.000000");
    grip.setSliceLocalCS(sectionAt(120.0), false, true);
    grip.Show();
    EXPECT_TRUE(slice.surface()->IsShown());
    EXPECT_TRUE(has(slice, L".components"));
    EXPECT_TRUE(has(slice, L"plane.mesh"));
    EXPECT_TRUE(has(slice, L"planeboundary"));
    EXPECT_FALSE(has(slice, L".arrowAhead")) << "idle: no arrows";

    grip.setSliceActive(true);
    EXPECT_FALSE(has(slice, L".arrowBack")) << "at the first station only the ahead arrow";
    EXPECT_TRUE(has(slice, L".arrowAhead"));
    grip.setSliceActive(false);
    EXPECT_FALSE(has(slice, L".arrowAhead"));

    // Invalid: hidden until a valid section comes.
    Section none = sectionAt(30.0);
    none.valid = false;
    grip.setSliceLocalCS(none, true, true);
    EXPECT_FALSE(slice.surface()->IsShown());
}

TEST_F(CrossSectionSliceTest, ArrowsPlaneAndColoursFollowTheirRules)
{
    // Arrows by the incremental stations: none at an end, none on a one-station road.
    const struct {
        const char* name;
        double station;
        std::vector<double> incremental;
        bool back, ahead;
    } cases[] = {
        {"first", 0.0, {0.0, 10.0, 20.0}, false, true},
        {"within 1e-4 of the last", 20.00005, {0.0, 10.0, 20.0}, true, false},
        {"between", 10.0, {0.0, 10.0, 20.0}, true, true},
        {"one station", 5.0, {5.0}, false, false},
        {"no stations", 5.0, {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool back = false, ahead = false;
        ActiveCrossSectionGrip::arrowsAt(c.station, c.incremental, back, ahead);
        EXPECT_EQ(back, c.back);
        EXPECT_EQ(ahead, c.ahead);
    }

    // Screen scale 2: the tip 3 from the plane, the base 0.75 either side.
    const double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const auto arrow = CrossSectionSliceGizmo::buildArrowGeometry(0.0, 4.0, 2.0f, true, identity);
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_DOUBLE_EQ(arrow[2].y, 3.0);
    EXPECT_DOUBLE_EQ(arrow[0].x, -0.75);
    EXPECT_DOUBLE_EQ(arrow[0].z, 4.0);
    EXPECT_DOUBLE_EQ(CrossSectionSliceGizmo::buildArrowGeometry(0.0, 4.0, 2.0f, false, identity)[2].y, -3.0);
    kvon::GeometryBuffer outline(8, kvon::GeometryBuffer::Dim_XYZ, false);
    std::vector<Vec3d> mesh;
    const double lo[2] = {-1, 0}, hi[2] = {1, 2};
    ASSERT_TRUE(CrossSectionSliceGizmo::buildPlaneGeometry(lo, hi, identity, outline, mesh));
    EXPECT_EQ(mesh.size(), 6u) << "two triangles";
    const double empty[2] = {INFINITY, INFINITY}, negative[2] = {-INFINITY, -INFINITY};
    EXPECT_FALSE(CrossSectionSliceGizmo::buildPlaneGeometry(empty, negative, identity, outline, mesh))
        << "a section without components has no plane";

    // Colour states: deselecting a hovered slice gives idle, not hovered.
    const auto source = featurizer();
    CrossSectionSliceGizmo slice(tool.get(), source.get(), short(road.classID), kvon::UOM_Meter, sectionAt(50.0), 1.0f);
    const auto line = [&slice] {
        const kvon::Color c = slice.lineColor();
        return std::vector<int>{c.r, c.g, c.b, c.a};
    };
    EXPECT_EQ(line(), (std::vector<int>{11, 112, 183, 255}));
    slice.setHover(true);
    EXPECT_EQ(line(), (std::vector<int>{29, 147, 209, 255}));
    slice.setActive(true);
    EXPECT_EQ(line(), (std::vector<int>{255, 243, 76, 255}));
    EXPECT_EQ(slice.fillColor().a, 153);
    slice.setActive(false);
    EXPECT_EQ(line(), (std::vector<int>{11, 112, 183, 255}));
}

TEST_F(CrossSectionSliceTest, DraggingASliceAnnouncesStationsOnTheRoadAndEscapePutsItBack)
{
    const auto source = featurizer();
    SliceEvents events(*context());
    CrossSectionSliceGizmo slice(tool.get(), source.get(), short(road.classID), kvon::UOM_Meter, sectionAt(50.0), 1.0f);
    const QPointF press = screenOf(50.0, 0.0);
    ASSERT_TRUE(slice.OnMouseButtonDown(at(press)));
    EXPECT_FALSE(slice.OnMousePosition(at(press + QPointF(2, 1)))) << "3 px or less is no drag";
    EXPECT_FALSE(slice.OnMouseButtonUp(at(press + QPointF(1, 1))));
    EXPECT_TRUE(events.moving.empty());
    EXPECT_TRUE(events.selected.empty()) << "a click without movement fires nothing";

    ASSERT_TRUE(slice.OnMouseButtonDown(at(press)));
    const QPointF ahead = screenOf(80.0, 0.0);
    EXPECT_TRUE(slice.OnMousePosition(at(ahead)));
    ASSERT_EQ(events.moving.size(), 1u);
    EXPECT_NEAR(events.moving.back(), 80.0, 0.5) << "the station under the pointer";
    EXPECT_FALSE(slice.KeyTest(Qt::Key_Escape)) << "an inactive slice keeps Escape";
    EXPECT_FALSE(slice.OnMouseButtonUp(at(ahead))) << "a release goes on to the view";
    ASSERT_EQ(events.selected.size(), 1u);
    EXPECT_NEAR(events.selected.back(), 80.0, 0.5);

    // Selecting opens the panel at the slice; Escape while dragging goes back.
    slice.SetSelected(true);
    EXPECT_EQ(events.panelShown, 1);
    ASSERT_EQ(events.selected.size(), 2u);
    EXPECT_DOUBLE_EQ(events.selected.back(), 50.0);
    ASSERT_TRUE(slice.OnMouseButtonDown(at(press)));
    EXPECT_TRUE(slice.OnMousePosition(at(ahead)));
    EXPECT_TRUE(slice.KeyTest(Qt::Key_Escape));
    EXPECT_FALSE(slice.isSliceDragging());
    ASSERT_EQ(events.selected.size(), 3u);
    EXPECT_DOUBLE_EQ(events.selected.back(), 50.0) << "where the drag began";
}

// The road's edit gizmo (the centreline gizmo the handler makes by
// default) on a component road: its active slice stands at the view's
// station, hides where the view is hidden or closed, and a drag of it with
// the mouse through the edit tool moves it along the road.
class RoadGizmoActiveSliceTest : public CrossSectionSliceTest {
protected:
    void SetUp() override
    {
        CrossSectionSliceTest::SetUp();
        if (HasFatalFailure())
            return;
        makeComponentRoad();
    }
    std::shared_ptr<ActiveCrossSectionGrip> activeGrip(const kvon::DesignGeometryEditGizmo& gizmo) const
    {
        for (const auto& set : gizmo.gripSets())
            if (auto grip = std::dynamic_pointer_cast<ActiveCrossSectionGrip>(set))
                return grip;
        return nullptr;
    }
};

TEST_F(RoadGizmoActiveSliceTest, TheActiveSliceFollowsTheViewsStationAndTheMouseMovesIt)
{
    bool announced = false;
    signals::connections watch;
    watch += context()->RoadSuperelevationGizmoVisiblityChanged.connect([&](bool on) { announced = announced || on; });
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    ASSERT_NE(gizmo, nullptr);
    const auto grip = activeGrip(*gizmo);
    ASSERT_TRUE(grip) << "every road gizmo has one";
    EXPECT_TRUE(announced) << "an open panel reports its section again";
    const auto slice = grip->slice();
    EXPECT_FALSE(slice->section().valid);

    // The sections' parts come from the road's assembly where the model's
    // styles give it; the slice stands on the road either way.
    context()->fireCurrentRoadCrossSectionChanged(true, 40.0);
    EXPECT_DOUBLE_EQ(slice->station(), 40.0);
    EXPECT_TRUE(slice->IsShown());
    EXPECT_EQ(slice->isActive(), slice->section().valid);
    // Placed on the road: the section's origin is the centreline at 40 m,
    // its x axis to the right of the east-going road.
    EXPECT_NEAR(slice->section().transform[3][0], dglevelground::kX + 40.0, 1e-6);
    EXPECT_NEAR(slice->section().transform[3][1], dglevelground::kY, 1e-6);
    EXPECT_NEAR(slice->section().transform[0][1], -1.0, 1e-9);

    context()->fireCurrentRoadCrossSectionChanged(false, 40.0);
    EXPECT_FALSE(slice->IsShown()) << "not shown in the view, not in the 3-D view";
    context()->fireCurrentRoadCrossSectionChanged(true, 60.0);
    EXPECT_TRUE(slice->IsShown());
    EXPECT_DOUBLE_EQ(slice->station(), 60.0);
    context()->fireRoadCrossSectionVisiblityChanged(false);
    EXPECT_FALSE(slice->IsShown()) << "the panel closed";

    // Another slice of the road dragged elsewhere moves it too.
    context()->fireRoadCrossSectionGizmoMoving(75.0);
    EXPECT_DOUBLE_EQ(slice->station(), 75.0);
    EXPECT_TRUE(slice->IsShown());

    // Dragging the active slice itself: a press on its surface, then the
    // pointer over the road 25 m further on.
    ASSERT_TRUE(slice->surface());
    SliceEvents events(*context());
    const kvon::ObjectInfo onSlice(kvon::GizmoClassID, slice->surface()->SelectionID(), 0);
    ASSERT_TRUE(grip->OnMouseButtonDown(onSlice, at(screenOf(75.0, 0.0))));
    EXPECT_FALSE(grip->OnMouseButtonDown(kvon::ObjectInfo(kvon::GizmoClassID, -5, 0), at(screenOf(75.0, 0.0))))
        << "a pick of something else";
    ASSERT_TRUE(grip->OnMousePosition(at(screenOf(100.0, 0.0))));
    ASSERT_EQ(events.moving.size(), 1u);
    // Within a pixel's width there.
    EXPECT_NEAR(events.moving.back(), 100.0, 1.5);
    EXPECT_DOUBLE_EQ(slice->station(), events.moving.back()) << "the slice went with the pointer";
    EXPECT_FALSE(grip->OnMouseButtonUp(at(screenOf(100.0, 0.0))));
    ASSERT_EQ(events.selected.size(), 1u);
    EXPECT_DOUBLE_EQ(events.selected.back(), events.moving.back());
}

} // namespace
