// The shapes of 3-D gizmos: built from simple shapes, placed by the gizmo,
// published to the canvas's gizmo layer and picked there before the scene.
// Picking is CPU work: no display needed.

#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace kvon;

namespace {

BBox<3, float> gizmoShapeBounds(const Shape& shape)
{
    BBox<3, float> box;
    for (const Vec3f& p : shape.positions)
        box.extend(p);
    return box;
}

std::shared_ptr<SceneGraph> gizmoShapeGraph(std::shared_ptr<Shape> shape)
{
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(std::move(shape));
    return graph;
}

// A 200 x 150 canvas looking down from 30 m onto a 40 m square feature at
// height 0 around `centre`.
struct GizmoScene {
    explicit GizmoScene(const Vec3d& centre = Vec3d())
    {
        canvas.setSize(200, 150);
        canvas.setViewPoint(ViewPoint(centre + Vec3d(0, 0, 30), centre, Vec3d(0, 1, 0)));
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(1, 1),
                         {centre + Vec3d(-20, -20, 0), centre + Vec3d(20, -20, 0), centre + Vec3d(20, 20, 0),
                          centre + Vec3d(-20, 20, 0)},
                         {0, 1, 2, 0, 2, 3}, Color(200, 0, 0, 255));
        canvas.renderList()->setTile(4, TileCoords(), {mesh});
    }
    ObjectInfo pickAt(int x, int y, Vec3d* world = nullptr) const
    {
        ObjectInfo object;
        if (!canvas.hitTest(Vec2i(x, y), -1, world, &object))
            return ObjectInfo();
        return object;
    }
    BrivoGraphicsContext canvas;
};

} // namespace

TEST(SimpleShapes, ShapesSpanWhatTheyWereAskedFor)
{
    const Color c(1, 2, 3, 255);
    struct Case {
        const char* name;
        std::shared_ptr<Shape> shape;
        Vec3f min, max;
    };
    const Case cases[] = {
        {"box", SimpleShapes::CreateBox(Vec3f(1, 2, 3), Vec3f(2, 4, 6), c), Vec3f(0, 0, 0), Vec3f(2, 4, 6)},
        {"wired box", SimpleShapes::CreateWiredBox(BBox<3, float>(Vec3f(0, 0, 0), Vec3f(10, 10, 10)), c, 1.0f),
         Vec3f(-0.5f, -0.5f, -0.5f), Vec3f(10.5f, 10.5f, 10.5f)},
        {"cone", SimpleShapes::CreateCone(Vec3f(0, 0, 0), Vec3f(0, 0, 2), 0.5f, c, 10), Vec3f(-0.5f, -0.5f, 0),
         Vec3f(0.5f, 0.5f, 2)},
        {"cylinder", SimpleShapes::CreateCylinder(Vec3f(0, 0, -1), Vec3f(0, 0, 1), 1.0f, c, 10),
         Vec3f(-1, -1, -1), Vec3f(1, 1, 1)},
        {"quarter ring", SimpleShapes::CreateTorusArc(1.0f, 0.1f, 0.0, M_PI / 2, c, 10), Vec3f(-0.1f, -0.1f, -0.1f),
         Vec3f(1.1f, 1.1f, 0.1f)},
        {"arrow", SimpleShapes::CreateArrow(Vec3f(0, 0, 0), Vec3f(10, 0, 0), Vec3f(0, 0, 1), 0.5f, 2.0f, 2.0f, 0.2f, c),
         Vec3f(0, -0.1f, -1), Vec3f(10, 0.1f, 1)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_GT(k.shape->triangleCount(), 0u);
        EXPECT_EQ(k.shape->color, c);
        for (uint32_t index : k.shape->indices)
            ASSERT_LT(index, k.shape->positions.size());
        const BBox<3, float> box = gizmoShapeBounds(*k.shape);
        for (int axis = 0; axis < 3; ++axis) {
            // A ten-sided ring stays inside its circle, touching it on the axes.
            const float slack = 0.16f * (k.max[axis] - k.min[axis]);
            EXPECT_GE(box.min[axis], k.min[axis] - 1e-4f) << "axis " << axis;
            EXPECT_LE(box.max[axis], k.max[axis] + 1e-4f) << "axis " << axis;
            EXPECT_LE(box.min[axis], k.min[axis] + slack) << "axis " << axis;
            EXPECT_GE(box.max[axis], k.max[axis] - slack) << "axis " << axis;
        }
    }
}

TEST(SimpleShapes, OutlinesCloseRingsButNotLinesAndTrianglesDropAPartialOne)
{
    GeometryBuffer ring;
    ring.SetGeometryType(GeometryBuffer::GT_Polygon);
    GeometryBuffer line;
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    for (GeometryBuffer* g : {&ring, &line}) {
        g->MoveTo(0, 0, 0);
        g->LineTo(10, 0, 0);
        g->LineTo(10, 10, 0);
        g->LineTo(0, 10, 0);
    }
    const auto ringShape = SimpleShapes::CreateOutlines(ring, Color(), 0.2f);
    const auto lineShape = SimpleShapes::CreateOutlines(line, Color(), 0.2f);
    EXPECT_EQ(ringShape->triangleCount(), 4u * lineShape->triangleCount() / 3u) << "four edges against three";

    const std::vector<Vec3f> seven(7, Vec3f(1, 2, 3));
    const auto triangles = SimpleShapes::CreateTriangles(seven, Color(), 1);
    EXPECT_EQ(triangles->triangleCount(), 2u);
    EXPECT_EQ(triangles->materialType, 1);
}

TEST(Gizmo3DShapes, AShownShapeIsPickedOverTheSceneUntilHiddenMovedOrGone)
{
    GizmoScene scene;
    const uint64_t before = scene.canvas.getSceneTransactionNumber();
    auto gizmo = std::make_unique<Gizmo3D>(&scene.canvas, nullptr, Vec3f(0, 0, 0));
    const int box = gizmo->addShape(gizmoShapeGraph(SimpleShapes::CreateBox(Vec3f(0, 0, 1), Vec3f(4, 4, 2), Color(0, 200, 0, 255))), 1, "");
    ASSERT_NE(box, -1);
    EXPECT_NE(scene.canvas.getSceneTransactionNumber(), before) << "the view draws again";

    Vec3d hit;
    const ObjectInfo picked = scene.pickAt(100, 75, &hit);
    ASSERT_TRUE(IsGizmo(picked));
    EXPECT_EQ(picked, gizmo->shapeSelectionID(box));
    EXPECT_EQ(picked.featureID(), gizmo->SelectionID());
    EXPECT_NEAR(hit.z, 2.0, 1e-4) << "the box's top";
    ObjectInfo own;
    EXPECT_TRUE(gizmo->hitTest(Vec2f(100, 75), 2, own));
    EXPECT_EQ(own, picked);
    EXPECT_TRUE(gizmo->IsMouseOver());
    EXPECT_EQ(scene.pickAt(180, 75), ObjectInfo(1, 1)) << "beside the box the scene";
    Vec3d surface;
    ObjectInfo under;
    ASSERT_TRUE(scene.canvas.hitTest(Vec2i(100, 75), 1, &surface, &under));
    EXPECT_EQ(under, ObjectInfo(1, 1)) << "the scene's surface lies under the gizmo";
    EXPECT_NEAR(surface.z, 0.0, 1e-6);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool gizmoPicked;
    };
    const Step steps[] = {
        {"shape hidden", [&] { gizmo->setShapeVisible(box, false); }, false},
        {"shape shown", [&] { gizmo->setShapeVisible(box, true); }, true},
        {"gizmo hidden", [&] { gizmo->Hide(); }, false},
        {"gizmo shown", [&] { gizmo->Show(); }, true},
        {"moved away", [&] { gizmo->SetPosition(Vec3f(10, 0, 0)); }, false},
        {"shape moved back", [&] { gizmo->setShapeMatrix(box, Mat4f::translation(Vec3f(-10, 0, 0))); }, true},
        {"shape removed", [&] { gizmo->removeShape(box); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(IsGizmo(scene.pickAt(100, 75)), step.gizmoPicked);
    }
    EXPECT_FALSE(gizmo->hitTest(Vec2f(100, 75), 2, own));
    EXPECT_FALSE(gizmo->IsMouseOver());

    gizmo->addShape(gizmoShapeGraph(SimpleShapes::CreateBox(Vec3f(-10, 0, 0), Vec3f(4, 4, 2), Color())), 0, "");
    EXPECT_TRUE(IsGizmo(scene.pickAt(100, 75)));
    gizmo.reset();
    EXPECT_TRUE(scene.canvas.gizmoLayer()->isEmpty()) << "a destroyed gizmo leaves nothing drawn";
}

TEST(Gizmo3DShapes, TheNearerGizmoWinsAndLocalPointsLandInTheWorld)
{
    const Vec3d origin(5000.0, -3000.0, 100.0);
    GizmoScene scene(origin);
    LocalCS local(LocalCS::Axes::World);
    local.initialize(origin);
    Gizmo3D low(&scene.canvas, &local, Vec3f(0, 0, 0));
    Gizmo3D high(&scene.canvas, &local, Vec3f(0, 0, 5));
    const auto block = [] { return gizmoShapeGraph(SimpleShapes::CreateBox(Vec3f(), Vec3f(4, 4, 2), Color())); };
    high.addShape(block(), 0, "");
    low.addShape(block(), 0, "");
    Vec3d hit;
    EXPECT_EQ(scene.pickAt(100, 75, &hit).featureID(), high.SelectionID()) << "drawn first, but nearer";
    EXPECT_NEAR(hit.z, origin.z + 6.0, 1e-3);
    EXPECT_NEAR(hit.x, origin.x, 0.5);

    const Vec3d onScreen = high.local2Screen(Vec3f(0, 0, 0));
    EXPECT_NEAR(onScreen.x, 100.0, 1e-3);
    EXPECT_NEAR(onScreen.y, 75.0, 1e-3);
    EXPECT_GT(onScreen.z, 0.0);
}

TEST(Gizmo3DShapes, AGizmoMayOutliveItsCanvas)
{
    auto canvas = std::make_unique<BrivoGraphicsContext>();
    Gizmo3D gizmo(canvas.get(), nullptr, Vec3f());
    gizmo.addShape(gizmoShapeGraph(SimpleShapes::CreateBox(Vec3f(), Vec3f(1, 1, 1), Color())), 0, "");
    const std::weak_ptr<GizmoLayer> layer = canvas->gizmoLayer();
    canvas.reset();
    EXPECT_TRUE(layer.expired());
    gizmo.Hide(); // and its destruction: nothing left to take it out of
}

TEST(Gizmo3DShapes, AChildIsPickedThroughItsParentUntilRemovedByItsShapeId)
{
    GizmoScene scene;
    Gizmo3D parent(&scene.canvas, nullptr, Vec3f(0, 0, 0));
    Gizmo3D child(&scene.canvas, nullptr, Vec3f(0, 0, 0));
    const int box = child.addShape(
        gizmoShapeGraph(SimpleShapes::CreateBox(Vec3f(0, 0, 1), Vec3f(4, 4, 2), Color(0, 200, 0, 255))), 1, "");
    const int id = parent.addChildGizmoShape(&child);
    ASSERT_NE(id, -1);
    ObjectInfo picked;
    ASSERT_TRUE(parent.hitTest(Vec2f(100, 75), -1, picked));
    EXPECT_EQ(picked, child.shapeSelectionID(box));
    EXPECT_TRUE(parent.removeShape(id));
    EXPECT_EQ(parent.getChildGizmoShape(&child), -1);
    EXPECT_FALSE(parent.hitTest(Vec2f(100, 75), -1, picked)) << "the parent no longer names the child";
    EXPECT_FALSE(parent.removeShape(id));
}

TEST(Gizmo3DShapes, AGizmoInSceneDepthMovesWithItsChildrenToTheSceneDepthListAndStaysPickable)
{
    GizmoScene scene;
    Gizmo3D parent(&scene.canvas, nullptr, Vec3f(0, 0, 0));
    Gizmo3D child(&scene.canvas, nullptr, Vec3f(0, 0, 0));
    parent.addShape(gizmoShapeGraph(SimpleShapes::CreateBox(Vec3f(0, 0, 1), Vec3f(4, 4, 2), Color(0, 200, 0, 255))), 0,
                    "");
    child.addShape(gizmoShapeGraph(SimpleShapes::CreateBox(Vec3f(8, 0, 1), Vec3f(2, 2, 2), Color(0, 0, 200, 255))), 0,
                   "");
    const std::shared_ptr<GizmoLayer> layer = scene.canvas.gizmoLayer();
    ASSERT_EQ(layer->snapshot().size(), 2u);
    EXPECT_TRUE(layer->inSceneSnapshot().empty());

    parent.setDrawnInSceneDepth(true);
    parent.addChildGizmoShape(&child);
    EXPECT_TRUE(child.drawnInSceneDepth()) << "a child follows its parent";
    EXPECT_TRUE(layer->snapshot().empty());
    EXPECT_EQ(layer->inSceneSnapshot().size(), 2u);
    EXPECT_TRUE(IsGizmo(scene.pickAt(100, 75))) << "picked before the scene all the same";

    parent.Hide();
    EXPECT_TRUE(layer->isEmpty());
    parent.Show();
    parent.setDrawnInSceneDepth(false);
    EXPECT_EQ(layer->snapshot().size(), 2u);
    EXPECT_TRUE(layer->inSceneSnapshot().empty());
}

// A grip keeps its drawn mesh while a graph made again draws the same: any
// difference in what is drawn or picked must count.
TEST(SceneGraphCompare, AGraphMadeAgainDrawsTheSameUntilAnyPartDiffers)
{
    const auto make = [] {
        auto graph = std::make_shared<SceneGraph>();
        graph->addShape(SimpleShapes::CreateBox(Vec3f(), Vec3f(1, 1, 1), Color(10, 20, 30)),
                        Mat4f::translation(Vec3f(1, 0, 0)));
        return graph;
    };
    EXPECT_TRUE(make()->drawsSameAs(*make())) << "separate but equal shapes";
    const std::vector<std::pair<const char*, std::function<void(SceneGraph&)>>> changes{
        {"colour", [](SceneGraph& g) { g.setColor(Color(10, 20, 31)); }},
        {"effect", [](SceneGraph& g) { g.setEffectName(L"glow"); }},
        {"a corner", [](SceneGraph& g) { g.nodes().front().shape->positions[3].z += 1e-4f; }},
        {"a triangle", [](SceneGraph& g) { std::swap(g.nodes().front().shape->indices[0], g.nodes().front().shape->indices[1]); }},
        {"the material", [](SceneGraph& g) { g.nodes().front().shape->materialType = 1; }},
        {"the transform", [](SceneGraph& g) { g.setTransform(Mat4f::scaling(Vec3f(2, 2, 2))); }},
        {"one node more", [](SceneGraph& g) { g.addShape(SimpleShapes::CreateBox(Vec3f(), Vec3f(1, 1, 1), Color())); }},
    };
    for (const auto& [what, change] : changes) {
        const auto changed = make();
        change(*changed);
        EXPECT_FALSE(make()->drawsSameAs(*changed)) << what;
        EXPECT_FALSE(changed->drawsSameAs(*make())) << what;
    }
    // A node's own placement and its pick.
    const auto placed = std::make_shared<SceneGraph>();
    placed->addShape(make()->nodes().front().shape, Mat4f::translation(Vec3f(2, 0, 0)));
    EXPECT_FALSE(make()->drawsSameAs(*placed)) << "node matrix";
    const auto picked = std::make_shared<SceneGraph>();
    picked->addShape(make()->nodes().front().shape, Mat4f::translation(Vec3f(1, 0, 0)), ObjectInfo(3, 4));
    EXPECT_FALSE(make()->drawsSameAs(*picked)) << "node pick";
}

// While features are edited, a copy of what is drawn of them moves with the
// edit matrix; measuring alone draws nothing, and the end takes it away.
TEST(Gizmo3DShapes, AnEditDrawsAMovingCopyOfTheFeaturesUntilItEnds)
{
    GizmoScene scene;
    // Placed away from the origin: the copy still lands where the matrix says.
    Gizmo3D gizmo(&scene.canvas, nullptr, Vec3f(5, 0, 0));
    BBox<3, float> box;
    ASSERT_TRUE(gizmo.beginEdit({ObjectInfo(1, 1)}, &box));
    EXPECT_NEAR(box.max.x - box.min.x, 40.0f, 1e-4f);
    EXPECT_TRUE(gizmo.getShapes().empty()) << "measuring draws no copy";
    EXPECT_EQ(scene.pickAt(100, 75), ObjectInfo(1, 1));

    gizmo.setEditShapeMatrix(Mat4f::translation(Vec3f(0, 0, 3)));
    ASSERT_EQ(gizmo.getShapes().size(), 1u);
    Vec3d hit;
    const ObjectInfo picked = scene.pickAt(100, 75, &hit);
    EXPECT_TRUE(IsGizmo(picked));
    EXPECT_NEAR(hit.z, 3.0, 1e-4) << "the copy lifted by the edit matrix";
    // Moved beside the view's centre, the feature itself shows there again.
    gizmo.setEditShapeMatrix(Mat4f::translation(Vec3f(100, 0, 3)));
    EXPECT_EQ(gizmo.getShapes().size(), 1u) << "one copy, moved";
    EXPECT_EQ(scene.pickAt(100, 75), ObjectInfo(1, 1));

    gizmo.endEdit();
    EXPECT_TRUE(gizmo.getShapes().empty());
    EXPECT_TRUE(scene.canvas.gizmoLayer()->isEmpty());
}

// A drag's hold on the scene lasts while any gizmo keeps one; the last one
// let go counts as a change of the layer (the view draws in full again),
// and a hold may outlive its gizmo's canvas.
TEST(Gizmo3DShapes, AHeldSceneIsHeldUntilTheLastDraggedGizmoLetsGo)
{
    GizmoScene scene;
    const std::shared_ptr<GizmoLayer> layer = scene.canvas.gizmoLayer();
    Gizmo3D first(&scene.canvas, nullptr, Vec3f(0, 0, 0));
    auto second = std::make_unique<Gizmo3D>(&scene.canvas, nullptr, Vec3f(0, 0, 0));
    EXPECT_FALSE(layer->sceneHeld());

    first.holdSceneWhileDragged(true);
    first.holdSceneWhileDragged(true); // a second press holds once
    second->holdSceneWhileDragged(true);
    const uint64_t held = layer->revision();
    first.holdSceneWhileDragged(false);
    EXPECT_TRUE(layer->sceneHeld()) << "the other gizmo still holds it";
    EXPECT_EQ(layer->revision(), held);
    second.reset(); // a gizmo deleted mid-drag lets go
    EXPECT_FALSE(layer->sceneHeld());
    EXPECT_GT(layer->revision(), held);


    auto other = std::make_unique<GizmoScene>();
    Gizmo3D outliving(&other->canvas, nullptr, Vec3f(0, 0, 0));
    outliving.holdSceneWhileDragged(true);
    EXPECT_TRUE(outliving.holdsScene());
    other.reset();
    outliving.holdSceneWhileDragged(false); // the canvas went first: nothing to tell
    EXPECT_FALSE(outliving.holdsScene());
}
