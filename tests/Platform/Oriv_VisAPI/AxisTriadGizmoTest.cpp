// The single arrow and the move triad: what each draws, and which of them
// or which triad part a pick on the canvas names. Picking is CPU work: no
// display needed.

#include <Oriv_VisAPI/AxisGizmo.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>
#include <Oriv_VisAPI/TriadGizmo.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

using namespace kvon;

namespace {

// A 200 x 150 canvas looking straight down from 30 m onto the origin.
struct AxisTriadScene {
    AxisTriadScene()
    {
        canvas.setSize(200, 150);
        canvas.setViewPoint(ViewPoint(Vec3d(0, 0, 30), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    }
    bool pick(Gizmo3D& gizmo, const Vec3d& world, ObjectInfo& info) const
    {
        const Vec3d pixel = canvas.world2Screen(world);
        return gizmo.hitTest(Vec2f(float(pixel.x), float(pixel.y)), -1, info);
    }
    BrivoGraphicsContext canvas;
};

BBox<3, float> axisTriadBounds(const SceneGraph& graph)
{
    BBox<3, float> box;
    for (const SceneGraph::Node& node : graph.nodes())
        for (const Vec3f& p : node.shape->positions)
            box.extend(p);
    return box;
}

} // namespace

TEST(AxisGizmo, DrawsOneArrowAlongItsDirectionAndKnowsItsPicks)
{
    AxisTriadScene scene;
    AxisGizmo none(&scene.canvas, nullptr, 4, Vec3f(), Vec3f(), Vec3f(), 0.75f, {0, 0, 1, 1});
    EXPECT_EQ(none.arrowShape(), -1) << "a zero direction draws nothing";
    EXPECT_TRUE(none.getShapes().empty());

    AxisGizmo axis(&scene.canvas, nullptr, 4, Vec3f(), Vec3f(), Vec3f(0, 0, 1), 0.75f, {0, 0, 1, 1});
    EXPECT_EQ(axis.axisType(), 4);
    ASSERT_EQ(axis.getShapes().size(), 1u);
    const auto graph = axis.shapeGraph(axis.arrowShape());
    const BBox<3, float> box = axisTriadBounds(*graph);
    EXPECT_NEAR(box.min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(box.max.z, 0.75f, 1e-5f) << "size long, from the origin up";
    EXPECT_EQ(graph->nodes()[0].shape->color.b, 255);
    EXPECT_EQ(graph->nodes()[0].shape->color.r, 0);

    // Scaled by 4 and lifted: the owner keeps it at its screen size.
    const Mat4f placed = Mat4f::translation(Vec3f(2, 0, 0.04f)) * Mat4f::scaling(Vec3f(4, 4, 4));
    axis.setTransformation(placed);
    EXPECT_EQ(axis.shapeMatrix(axis.arrowShape()), placed);

    ObjectInfo info;
    ASSERT_TRUE(scene.pick(axis, Vec3d(2, 0, 3), info)) << "the cone seen from above";
    EXPECT_TRUE(axis.hit(info));
    EXPECT_FALSE(none.hit(info));
    EXPECT_FALSE(scene.pick(axis, Vec3d(-5, 0, 0), info)) << "beside it";
    EXPECT_FALSE(axis.hit(ObjectInfo(3, axis.SelectionID(), 0))) << "a feature pick with the same number";
}

TEST(TriadGizmo, DrawsTheAskedPartsAndNamesThePickedOne)
{
    AxisTriadScene scene;
    const struct {
        int parts;
        size_t shapes;
    } drawn[] = {{TriadGizmo::AllParts, 4}, {TriadGizmo::XPart | TriadGizmo::ZPart, 2}, {0, 0}, {0xFF, 4}};
    for (const auto& d : drawn) {
        TriadGizmo triad(&scene.canvas, nullptr, d.parts, Vec3f());
        EXPECT_EQ(triad.getShapes().size(), d.shapes) << "parts " << d.parts;
    }

    TriadGizmo triad(&scene.canvas, nullptr, TriadGizmo::AllParts, Vec3f());
    triad.SetSize(4, 4, 4); // as its owner keeps it at the screen scale
    TriadGizmo other(&scene.canvas, nullptr, TriadGizmo::XPart, Vec3f(0, -20, 0));
    const struct {
        Vec3d at;
        int mask, part;
    } picks[] = {
        {Vec3d(8.0, 0.0, 0.0), 0xFFFF, TriadGizmo::XPart},
        {Vec3d(0.0, 8.0, 0.0), 0xFFFF, TriadGizmo::YPart},
        {Vec3d(0.0, 0.0, 12.0), 0xFFFF, TriadGizmo::ZPart},
        {Vec3d(4.0, 4.0, 0.0), 0xFFFF, TriadGizmo::PlanePart},
        {Vec3d(8.0, 0.0, 0.0), TriadGizmo::YPart, TriadGizmo::NoPart},
    };
    for (const auto& p : picks) {
        ObjectInfo info;
        ASSERT_TRUE(scene.pick(triad, p.at, info)) << p.at.x << ", " << p.at.y;
        EXPECT_EQ(triad.hitPart(info, p.mask), p.part) << p.at.x << ", " << p.at.y;
        EXPECT_EQ(other.hitPart(info, 0xFFFF), TriadGizmo::NoPart) << "another triad's pick";
    }
    EXPECT_EQ(triad.hitPart(ObjectInfo(), 0xFFFF), TriadGizmo::NoPart);
}

TEST(TriadGizmo, SelectingAPartDeselectsTheOthers)
{
    AxisTriadScene scene;
    TriadGizmo triad(&scene.canvas, nullptr, TriadGizmo::XPart | TriadGizmo::YPart, Vec3f());
    EXPECT_EQ(triad.part(TriadGizmo::PlanePart), nullptr) << "not drawn";
    ASSERT_NE(triad.part(TriadGizmo::XPart), nullptr);
    triad.selectPart(TriadGizmo::XPart);
    EXPECT_TRUE(triad.part(TriadGizmo::XPart)->IsSelected());
    EXPECT_TRUE(triad.shapeSelected(triad.part(TriadGizmo::XPart)->shape));
    triad.selectPart(TriadGizmo::YPart);
    EXPECT_FALSE(triad.part(TriadGizmo::XPart)->IsSelected());
    EXPECT_TRUE(triad.part(TriadGizmo::YPart)->IsSelected());
    triad.selectPart(TriadGizmo::NoPart);
    EXPECT_FALSE(triad.part(TriadGizmo::YPart)->IsSelected());
    EXPECT_FALSE(triad.shapeSelected(triad.part(TriadGizmo::YPart)->shape));
}
