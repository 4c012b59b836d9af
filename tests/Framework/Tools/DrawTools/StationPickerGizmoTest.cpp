// The station picker gizmo over a real document view: which lines of a line
// set become shapes, and how the region ring is filled.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Tools/DrawTools/StationPickerGizmo.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>

#include <gtest/gtest.h>

using kvon::StationLineSet;
using kvon::StationPickerGizmo;
using kvon::Vec3d;

namespace {

class StationPickerGizmoDrawing : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        local.initialize(Vec3d(500000, 5500000, 300));
        gizmo = std::make_unique<StationPickerGizmo>(view->canvas(), &local);
    }
    void TearDown() override
    {
        gizmo.reset();
        DocumentViewFixture::TearDown();
    }
    size_t triangles(int shape) const { return gizmo->shapeGraph(shape)->nodes().front().shape->triangleCount(); }

    kvon::LocalCS local{kvon::LocalCS::Axes::World};
    std::unique_ptr<StationPickerGizmo> gizmo;
};

TEST_F(StationPickerGizmoDrawing, OnlyTwoPointLinesAreDrawn)
{
    StationLineSet set;
    set.trackerLine = {Vec3d(0, 0, 0)};
    set.stationLines[10] = {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(2, 0, 0)};
    gizmo->setLineSet(set);
    EXPECT_TRUE(gizmo->getShapes().empty());

    set.trackerLine.push_back(Vec3d(4, 0, 0));
    set.stationLines[20] = {Vec3d(0, 5, 0), Vec3d(4, 5, 0)};
    gizmo->setLineSet(set);
    EXPECT_EQ(gizmo->getShapes().size(), 2u) << "the tracker and station 20";
    set.trackerLine.push_back(Vec3d(8, 0, 0));
    gizmo->setLineSet(set);
    EXPECT_EQ(gizmo->getShapes().size(), 1u);
}

TEST_F(StationPickerGizmoDrawing, TheRegionRingIsFilledRungByRung)
{
    // Ring points: point 0 is skipped, then the two road edges walked
    // towards each other.
    struct Case {
        int points;
        size_t triangles;
    };
    for (const Case& c : {Case{3, 0}, Case{4, 0}, Case{5, 2}, Case{6, 2}, Case{7, 4}}) {
        SCOPED_TRACE(c.points);
        StationLineSet set;
        set.region.MoveTo(0, 0);
        const int vertices = c.points - 1;
        for (int k = 0; k < vertices; ++k) {
            // The first half along y = 0, the rest back along y = 3.
            const bool out = k < (vertices + 1) / 2;
            const double x = out ? k * 10.0 : (vertices - 1 - k) * 10.0;
            set.region.LineTo(x, out ? 0.0 : 3.0);
        }
        gizmo->setLineSet(set);
        if (c.points < 4) {
            EXPECT_TRUE(gizmo->getShapes().empty());
            continue;
        }
        ASSERT_EQ(gizmo->getShapes().size(), 1u);
        const int band = gizmo->getShapes().front();
        EXPECT_EQ(triangles(band), c.triangles);
        EXPECT_EQ(gizmo->shapeGraph(band)->nodes().front().shape->effectName, L"SolidColorEffect");
    }
}

} // namespace
