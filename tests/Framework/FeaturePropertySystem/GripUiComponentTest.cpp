// The gizmo grips are drawn on: shapes made or replaced by key, a press
// selects, a move drags, the release reports the dragged grip, Escape drops
// the selection.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/GripUiComponent.h>

#include <Oriv_Visualization/Ray.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace dg = kvon::DesignGeometry;
using kvon::Vec3f;

namespace {

// Looking straight down: pixel (100 + 10 x, 100 + 10 y) sees plan point (x, y).
class GripTestCanvas : public fpstest::Canvas {
public:
    // Dividing by 10.0 keeps the fraction: pixel 115 gives plan 1.5, where an integer division
    // would give 1. The ray starts at height 1000, far above the test shapes, and points straight
    // down, so the x and y of its origin decide what it hits.
    kvon::Ray screen2WorldRay(int x, int y) const override
    {
        return kvon::Ray(kvon::Vec3d((x - 100) / 10.0, (y - 100) / 10.0, 1000), kvon::Vec3d(0, 0, -1));
    }
};

// The inverse of screen2WorldRay: plan point (6, 6) becomes pixel (160, 160). The button is the
// left one for every event, moves and the right-button press included, so the tests tell these
// apart by the method they call.
kvon::MouseEvent gripTestAt(double x, double y)
{
    kvon::MouseEvent event;
    event.x = static_cast<float>(100 + 10 * x);
    event.y = static_cast<float>(100 + 10 * y);
    event.button = Qt::LeftButton;
    return event;
}

} // namespace

TEST(GripUiComponent, ShapesAreAddedOrReplacedByTheirKey)
{
    oriv::test::app();
    GripTestCanvas canvas;
    dg::GripUiComponent grips(&canvas, nullptr, Vec3f(0, 0, 0));
    const kvon::Color red(255, 0, 0);
    // An empty key asks for a new shape. The key that comes back is the shape's index written as
    // decimal text, which is why the tests can turn it into an index with std::stoi.
    const std::string key = grips.createBox(Vec3f(0, 0, 0), Vec3f(1, 1, 1), red, "");
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(std::to_string(grips.getShapeIndices().back()), key);
    // A replacement may be of another kind: the cylinder takes over the box's key, and the number
    // of shapes stays 1.
    EXPECT_EQ(grips.createCylinder(Vec3f(5, 5, 0), Vec3f(5, 5, 1), 1, red, 8, key), key);
    EXPECT_EQ(grips.getShapeIndices().size(), 1u) << "replaced, not added";
    // A key must be a whole number and nothing else: a letter, digits followed by letters and a
    // number too large for a 32-bit int are each refused with an empty result. The count after the
    // loop shows that a refused key does not fall back to adding a shape.
    for (const char* bad : {"x", "12abc", "99999999999"})
        EXPECT_EQ(grips.createBox(Vec3f(0, 0, 0), Vec3f(1, 1, 1), red, bad), "") << bad;
    EXPECT_EQ(grips.getShapeIndices().size(), 1u);

    // The elevation comes back as the z of the point passed in, here 3.5.
    EXPECT_EQ(grips.getElevationAtPoint(Vec3f(1, 2, 3.5f)), 3.5f);
}

TEST(GripUiComponent, PressSelectsMoveDragsReleaseReportsEscapeDrops)
{
    oriv::test::app();
    GripTestCanvas canvas;
    dg::GripUiComponent grips(&canvas, nullptr, Vec3f(0, 0, 0));
    grips.Show();
    const kvon::Color red(255, 0, 0);
    // The boxes cover plan 0 to 2 and 10 to 12 in both directions, so a press at (1, 1) hits the
    // first, one at (11, 11) the second, and one at (6, 6) falls between them.
    const int first = std::stoi(grips.createBox(Vec3f(0, 0, 0), Vec3f(2, 2, 2), red, ""));
    const int second = std::stoi(grips.createBox(Vec3f(10, 10, 0), Vec3f(12, 12, 2), red, ""));

    // No shape has the index -7, so finding it again after a call proves that the call left the
    // out-parameter alone.
    int index = -7;
    EXPECT_FALSE(grips.onLeftMouseButtonDown(gripTestAt(6, 6), index)) << "nothing there";
    EXPECT_EQ(index, -7);
    EXPECT_FALSE(grips.onKeyDown(Qt::Key_Escape)) << "nothing selected";

    // Press and release without a move: selected, no drag.
    ASSERT_TRUE(grips.onLeftMouseButtonDown(gripTestAt(1, 1), index));
    EXPECT_EQ(index, first);
    EXPECT_FALSE(grips.onLeftMouseButtonUp(gripTestAt(1, 1), index));
    EXPECT_EQ(grips.getCurrentSelectedShape(), first);

    // A second press on the selected grip leaves the out-parameter alone.
    index = -7;
    EXPECT_TRUE(grips.onLeftMouseButtonDown(gripTestAt(1, 1), index));
    EXPECT_EQ(index, -7);
    EXPECT_TRUE(grips.OnMousePosition(gripTestAt(3, 3)));
    // The move before it makes this release the end of a drag: it returns true and writes the
    // dragged grip into index, which still held -7 from the second press.
    EXPECT_TRUE(grips.onLeftMouseButtonUp(gripTestAt(3, 3), index));
    EXPECT_EQ(index, first);

    // The right button names the shape and keeps the selection.
    EXPECT_TRUE(grips.onRightMouseButtonDown(gripTestAt(11, 11), index));
    EXPECT_EQ(index, second);
    EXPECT_EQ(grips.getCurrentSelectedShape(), first);

    // Escape returns true when it had a selection to drop, and -1 then means that no shape is
    // selected.
    EXPECT_TRUE(grips.onKeyDown(Qt::Key_Escape));
    EXPECT_EQ(grips.getCurrentSelectedShape(), -1);
    EXPECT_FALSE(grips.OnMousePosition(gripTestAt(4, 4))) << "no drag without a selection";
}

TEST(GripUiComponent, EveryCreatorAddsByAnEmptyKeyAndReplacesByItsKey)
{
    oriv::test::app();
    GripTestCanvas canvas;
    dg::GripUiComponent grips(&canvas, nullptr, Vec3f(0, 0, 0));
    // The shapes are made through the creator interface and looked up through grips; both names
    // refer to the same object.
    dg::IFeaturePropertyGripShapeCreator& creator = grips;
    const kvon::Color red(255, 0, 0);
    const kvon::Vec2f quad[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}};
    // The first point lies at height 1 above the middle of the unit square that the other four
    // form.
    const Vec3f pyramid[5] = {{0.5f, 0.5f, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Vec3f> line{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    // Each entry fixes a creator's geometry and leaves the key open, so one loop can call it to
    // add and again to replace. The lambdas capture the locals above by reference and must not
    // outlive this test.
    const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> creators{
        {"wired box", [&](const std::string& k) { return creator.createWiredBox({Vec3f(0, 0, 0), Vec3f(1, 1, 1)}, red, k); }},
        {"wired quad", [&](const std::string& k) { return creator.createWiredExtrudedQuad(quad, red, k); }},
        {"cone", [&](const std::string& k) { return creator.createCone(Vec3f(0, 0, 0), Vec3f(0, 0, 2), 1, red, 8, k); }},
        {"extruded polygon",
         [&](const std::string& k) {
             return creator.createExtrudedPolygon({{0, 0}, {2, 0}, {2, 2}}, 0, 1, red, red, true, k);
         }},
        {"torus arc", [&](const std::string& k) { return creator.createTorusArc(red, 2, 0.2f, 0, 3.1f, 12, k); }},
        {"pyramid", [&](const std::string& k) { return creator.createSquarePyramid(pyramid, red, k); }},
        {"corner", [&](const std::string& k) { return creator.createCorner(Vec3f(0, 0, 0), Vec3f(2, 2, 0), red, k); }},
        {"grid", [&](const std::string& k) { return creator.createGrid(1, 4, Vec3f(0, 0, 0), k); }},
        {"arrow",
         [&](const std::string& k) {
             return creator.createArrow(Vec3f(0, 0, 0), Vec3f(3, 0, 0), Vec3f(0, 0, 1), 0.2f, 1, 0.6f, 0.1f, red, k);
         }},
        {"ribbon", [&](const std::string& k) { return creator.createRibbonPolyline(line, Vec3f(0, 0, 1), 0.5f, red, false, k); }},
        {"stripe", [&](const std::string& k) { return creator.createPolylineQuadStripe(line, 0.5f, true, k); }},
    };
    for (const auto& entry : creators) {
        const std::string key = entry.second("");
        ASSERT_FALSE(key.empty()) << entry.first;
        EXPECT_EQ(std::to_string(grips.getShapeIndices().back()), key) << entry.first;
        EXPECT_TRUE(grips.shapeValid(std::stoi(key))) << entry.first;
        // Shapes of earlier entries stay in the component, so the count is taken after each
        // addition and compared with itself instead of with 1.
        const size_t count = grips.getShapeIndices().size();
        EXPECT_EQ(entry.second(key), key) << entry.first;
        EXPECT_EQ(grips.getShapeIndices().size(), count) << entry.first;
    }
}
