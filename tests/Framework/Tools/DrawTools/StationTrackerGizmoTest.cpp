// The station tracker on a straight test road (station = local x, the
// cross-section as wide as the tracker says) in a real document view:
// stretching with the width, following the mouse when free or dragged, and
// a refused station putting the cylinder back.

#include "Framework/Views/SceneCanvasView.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/StationTrackerGizmo.h>

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::MouseEvent;
using kvon::StationTrackerGizmo;
using kvon::Vec2d;
using kvon::Vec3d;
using kvon::Vec3f;

namespace {

// The road along local x: the station is x, the cross-section's extents
// are what the test sets, and stations below `refuseBelow` are refused.
class StraightRoadTracker : public kvon::IStationTracker {
public:
    bool onStationChosen(ItemData*, double station) override
    {
        chosen.push_back(station);
        return station >= refuseBelow;
    }
    bool onTrackingStarted(ItemData*) override { return ++started > 0; }
    bool getStationExtents(ItemData*, const Vec2d&, double, Vec3f& first, Vec3f& second) override
    {
        first = Vec3f(float(left), 0, 0);
        second = Vec3f(float(right), 0, 0);
        return true;
    }
    bool getStationTransformAtPoint(ItemData*, const Vec2d& point, kvon::Mat4f& transform, double& station,
                                    Vec3f scale, Vec3f offset) override
    {
        if (point.x < 0 || point.x > 100)
            return false;
        station = point.x;
        lastScale = scale;
        lastOffset = offset;
        transform = kvon::Mat4f::translation(Vec3f(float(point.x), 0, 0)) * kvon::Mat4f::translation(offset)
                    * kvon::Mat4f::scaling(scale);
        return true;
    }

    double left = -2, right = 3;
    double refuseBelow = -1;
    std::vector<double> chosen;
    int started = 0;
    Vec3f lastScale, lastOffset;
};

using TrackerView = viewtest::SceneCanvasView<kvon::NavToolBase>;

class StationTracking : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new TrackerView; });
        view->GetToolManager()->PushTool(&tool, false);
        view->scene().hitObject(kvon::ObjectInfo());
    }
    void TearDown() override
    {
        gizmo.reset();
        view->GetToolManager()->PopTool();
        viewtest::DocumentViewBase::TearDown();
    }
    void make(bool freeFloat, double at = 10)
    {
        gizmo = std::make_unique<StationTrackerGizmo>(&tool, nullptr, &tracker, Vec3f(float(at), 0, 0), nullptr,
                                                      freeFloat, false);
    }
    MouseEvent event(int buttons) const
    {
        MouseEvent e;
        e.x = float(pixel.x);
        e.y = float(pixel.y);
        e.button = Qt::LeftButton;
        e.buttons = buttons;
        return e;
    }
    // The mouse over the ground at local x (the edit frame is the world here).
    void over(double x) { view->scene().hitPoint = Vec3d(x, 1, 0); }
    float placedAt() const { return gizmo->currentTransform()(0, 3); }

    QPointer<TrackerView> view;
    kvon::DrawToolBase tool;
    StraightRoadTracker tracker;
    std::unique_ptr<StationTrackerGizmo> gizmo;
    kvon::Vec2i pixel{40, 40};
};

TEST_F(StationTracking, TheCylinderStretchesWithTheCrossSection)
{
    make(true);
    EXPECT_EQ(gizmo->station(), 10);
    Vec3f scale(1, 1, 1), offset(0, 0, 0);
    EXPECT_FALSE(gizmo->hasGizmoWidthChanged(Vec2d(20, 0), scale, offset)) << "the same extents";
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    tracker.left = -4;
    tracker.right = 5;
    ASSERT_TRUE(gizmo->hasGizmoWidthChanged(Vec2d(20, 0), scale, offset));
    EXPECT_FLOAT_EQ(scale.x, 1.8f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
    EXPECT_NEAR(offset.x, -0.4f, 1e-6);
    EXPECT_FLOAT_EQ(offset.y, 0.0f);
    // Moving stretches the shape through the tracker's transform.
    over(30);
    ASSERT_TRUE(gizmo->moveCylinder(40, 40));
    EXPECT_FLOAT_EQ(tracker.lastScale.x, 1.8f);
    EXPECT_EQ(gizmo->station(), 30);
    over(200); // off the road
    EXPECT_FALSE(gizmo->moveCylinder(40, 40));
    EXPECT_EQ(gizmo->station(), 30) << "the cylinder stays";
}

TEST_F(StationTracking, AFreeTrackerFollowsTheHoverAndLeavesPressesToItsTool)
{
    make(true);
    over(25);
    EXPECT_FALSE(gizmo->OnMousePosition(event(Qt::NoButton))) << "hovering is not a drag";
    EXPECT_EQ(gizmo->station(), 25);
    EXPECT_FLOAT_EQ(placedAt(), 25.0f);
    EXPECT_FALSE(gizmo->OnMouseButtonDown(event(Qt::LeftButton))) << "left to the tool";
    over(60);
    gizmo->OnMousePosition(event(Qt::LeftButton));
    EXPECT_EQ(gizmo->station(), 25) << "a drag with a button held does not move it";
    gizmo->setFreeFloat(false);
    gizmo->leftClick();
    EXPECT_EQ(tracker.chosen, std::vector<double>{25});
}

TEST_F(StationTracking, ARefusedStationPutsTheCylinderBack)
{
    // Looking down on the cylinder, so that a press there picks it.
    view->scene().camera()->setViewPoint(kvon::ViewPoint(Vec3d(10, 0, 60), Vec3d(10, 0, 0), Vec3d(0, 1, 0)));
    make(false);
    const Vec3d screen = gizmo->local2Screen(Vec3f(10, 0, 0));
    pixel = kvon::Vec2i(int(screen.x), int(screen.y));
    EXPECT_FALSE(gizmo->OnMouseButtonUp(event(Qt::NoButton))) << "nothing pressed";
    over(40);
    gizmo->OnMousePosition(event(Qt::NoButton));
    EXPECT_EQ(gizmo->station(), 10) << "a fixed tracker does not follow the hover";
    tracker.refuseBelow = 50;
    ASSERT_TRUE(gizmo->OnMouseButtonDown(event(Qt::LeftButton))) << "the press is on the cylinder";
    EXPECT_EQ(tracker.started, 1);
    over(40);
    EXPECT_TRUE(gizmo->OnMousePosition(event(Qt::LeftButton)));
    EXPECT_FLOAT_EQ(placedAt(), 40.0f);
    EXPECT_TRUE(gizmo->OnMouseButtonUp(event(Qt::NoButton)));
    EXPECT_EQ(tracker.chosen, std::vector<double>{40});
    EXPECT_FLOAT_EQ(placedAt(), 10.0f) << "back at the rest transform";

    // An accepted station keeps the cylinder where it was dragged.
    tracker.refuseBelow = -1;
    ASSERT_TRUE(gizmo->OnMouseButtonDown(event(Qt::LeftButton)));
    over(70);
    gizmo->OnMousePosition(event(Qt::LeftButton));
    gizmo->OnMouseButtonUp(event(Qt::NoButton));
    EXPECT_FLOAT_EQ(placedAt(), 70.0f);
}

// Hovering the cylinder draws it in the tracker's highlight colour, and a
// press makes that its selection colour; off the cylinder it has none.
TEST_F(StationTracking, TheCylinderTakesTheTrackerColourUnderThePointer)
{
    view->scene().camera()->setViewPoint(kvon::ViewPoint(Vec3d(10, 0, 60), Vec3d(10, 0, 0), Vec3d(0, 1, 0)));
    make(false);
    const auto drawn = [this] {
        const auto& colours = view->canvas()->gizmoLayer()->colors();
        const auto it = colours.find(kvon::ObjectInfo(kvon::GizmoClassID, gizmo->SelectionID()));
        return it == colours.end() ? kvon::Color() : it->second;
    };
    const Vec3d screen = gizmo->local2Screen(Vec3f(10, 0, 0));
    pixel = kvon::Vec2i(5, 5);
    over(10);
    gizmo->OnMousePosition(event(Qt::NoButton));
    EXPECT_EQ(drawn(), kvon::Color()) << "the pointer is elsewhere";
    pixel = kvon::Vec2i(int(screen.x), int(screen.y));
    gizmo->OnMousePosition(event(Qt::NoButton));
    EXPECT_EQ(drawn(), StationTrackerGizmo::TrackerColor);
    ASSERT_TRUE(gizmo->OnMouseButtonDown(event(Qt::LeftButton)));
    EXPECT_EQ(gizmo->selectionColor(), StationTrackerGizmo::TrackerColor);
    gizmo->OnMouseButtonUp(event(Qt::NoButton));
    gizmo->SetSelected(true);
    pixel = kvon::Vec2i(5, 5);
    gizmo->OnMousePosition(event(Qt::NoButton));
    EXPECT_EQ(drawn(), StationTrackerGizmo::TrackerColor) << "selected";
    gizmo->SetSelected(false);
    EXPECT_EQ(drawn(), kvon::Color());
}

} // namespace
