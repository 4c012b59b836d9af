// The edit gizmo base: its markup record and the screen scale that sizes
// grips, taken at the nearest grip on screen.

#include "Framework/Tools/DrawTools/GizmoTestSupport.h"

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <vector>

using namespace kvon;

namespace editgizmobasetest {

// A canvas of 200 x 100 pixels whose projection is easy to reckon: depth
// 100 - z, and x, y scaled by 1000 / depth, so a world metre at depth d
// covers 1000 / d pixels across.
class ReckonedCanvas : public BrivoGraphicsContext {
public:
    ReckonedCanvas()
    {
        setSize(200, 100);
        setViewPoint(ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    }
    Vec3d world2Screen(const Vec3d& w) const override
    {
        const double depth = 100.0 - w.z;
        const double k = 1000.0 / depth;
        return Vec3d(w.x * k, w.y * k, depth);
    }
};

using CanvasView = gizmotest::CanvasOnlyView<ReckonedCanvas>;

class GripsGizmo : public gizmotest::RefusingEditGizmo {
public:
    GripsGizmo(DrawToolBase* tool, std::vector<Vec3d> grips) : RefusingEditGizmo(tool), m_grips(std::move(grips)) {}
    unsigned GetGripGizmosSize() const override { return unsigned(m_grips.size()); }
    bool GetGripPt(unsigned index, Vec3d& point) const override
    {
        if (index >= m_grips.size() || m_grips[index].z > 1000.0) // a grip that has no point
            return false;
        point = m_grips[index];
        return true;
    }

    using EditGizmoBase::ComputeGizmoScreenScale;

private:
    std::vector<Vec3d> m_grips;
};

} // namespace editgizmobasetest

using editgizmobasetest::GripsGizmo;

TEST(EditGizmoBase, ScreenScaleIsTwentyPixelsAtTheNearestGripOnScreen)
{
    editgizmobasetest::CanvasView view;
    DrawToolBase tool;
    tool.attachView(&view);
    // At depth 100 a metre is 10 pixels (scale 2); at depth 50, 20 (scale 1).
    struct Case {
        const char* name;
        std::vector<Vec3d> grips;
        float scale;
    };
    const Case cases[] = {
        {"no grips", {}, 0.0f},
        {"20 pixels left of the view", {Vec3d(-2, 5, 0)}, 2.0f},
        {"20 pixels above the view", {Vec3d(5, -2, 0)}, 2.0f},
        {"at width + 20", {Vec3d(22, 5, 0)}, 0.0f},
        {"at height + 20", {Vec3d(5, 12, 0)}, 0.0f},
        {"only behind the camera", {Vec3d(0, 0, 150)}, 0.0f},
        {"behind the camera, however close", {Vec3d(0, 0, 101), Vec3d(1, 1, 0)}, 2.0f},
        {"the nearest on screen wins", {Vec3d(1, 1, 0), Vec3d(1, 1, 50)}, 1.0f},
        {"the nearest off screen: the next decides", {Vec3d(15, 1, 50), Vec3d(1, 1, -100), Vec3d(1, 1, 0)}, 2.0f},
        {"a grip without a point is skipped", {Vec3d(1, 1, 2000), Vec3d(1, 1, 0)}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GripsGizmo gizmo(&tool, c.grips);
        EXPECT_FLOAT_EQ(gizmo.ComputeGizmoScreenScale(), c.scale);
    }
    tool.detachView();
}

TEST(EditGizmoBase, ANewGizmoCarriesTheDefaultMarkupAndEmptyExtents)
{
    editgizmobasetest::CanvasView view;
    DrawToolBase tool;
    tool.attachView(&view);
    GripsGizmo gizmo(&tool, {});
    EXPECT_EQ(gizmo.canvas(), view.canvas());
    EXPECT_DOUBLE_EQ(gizmo.markupInfo().style.heightOffset, 0.5);
    EXPECT_DOUBLE_EQ(gizmo.markupInfo().style.scaleX, 1.0);
    EXPECT_DOUBLE_EQ(gizmo.markupInfo().style.scaleY, 1.0);
    EXPECT_EQ(gizmo.markupInfo().geometry, nullptr);
    EXPECT_TRUE(gizmo.updateExtent().isEmpty());
    EXPECT_TRUE(gizmo.previousExtent().isEmpty());

    GripsGizmo detached(nullptr, {Vec3d()});
    EXPECT_EQ(detached.canvas(), nullptr);
    EXPECT_EQ(detached.ComputeGizmoScreenScale(), 0.0f) << "no tool, no canvas";
    tool.detachView();
}
