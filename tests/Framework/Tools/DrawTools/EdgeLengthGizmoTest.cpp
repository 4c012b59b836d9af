// Edge-length labels: one per edge long enough on screen, beside its edge,
// keeping the text they were made with; heights of extruded features beside
// the outermost vertical edges only.

#include <Framework/Tools/DrawTools/EdgeLengthGizmo.h>

#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using namespace kvon;

namespace edgelabeltest {

// Seen from the south and above: x to the right, y and z up the screen,
// ten pixels a unit; terrain everywhere at height 2.
class ObliqueCanvas : public BrivoGraphicsContext {
public:
    ObliqueCanvas()
    {
        setSize(800, 600);
        setViewPoint(ViewPoint(Vec3d(0, -100, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 1)));
    }
    Vec3d world2Screen(const Vec3d& w) const override
    {
        return Vec3d(400 + 10 * w.x, 300 - 10 * (w.y * 0.5 + w.z), 100.0);
    }
    bool findElevationECEF(Vec3d& point) const override
    {
        point.z = 2.0;
        return true;
    }
};

GeometryBuffer edgeRing(double side)
{
    GeometryBuffer g;
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(0, 0, 0);
    g.LineTo(side, 0, 0);
    g.LineTo(side, side, 0);
    g.LineTo(0, side, 0);
    g.LineTo(0, 0, 0);
    return g;
}

} // namespace edgelabeltest

TEST(EdgeLengthGizmo, DrapedEdgesGetTheirLengthBesideThemUnlessTooShort)
{
    oriv::test::app();
    edgelabeltest::ObliqueCanvas canvas;
    LocalCS frame(LocalCS::Axes::World);
    struct Case {
        const char* name;
        double side;
        bool labelled;
    };
    for (const Case& c : {Case{"long edges", 10.0, true}, Case{"edges of 15 pixels", 1.5, false}}) {
        SCOPED_TRACE(c.name);
        const GeometryBuffer ring = edgelabeltest::edgeRing(c.side);
        EdgeLengthGizmo gizmo(&canvas, &ring, &frame, EdgeLengthGizmo::Draped);
        ASSERT_TRUE(gizmo.initialized());
        gizmo.onGizmoUpdate(0, 0, 0.0);
        ASSERT_EQ(gizmo.edgeCount(), 4u);
        const size_t top = gizmo.edgeCount(); // draped labels are the top level's
        const TextGizmo* south = gizmo.label(top + 0);
        if (!c.labelled) {
            EXPECT_EQ(south, nullptr);
            continue;
        }
        ASSERT_NE(south, nullptr);
        EXPECT_EQ(south->Text(), "10.00");
        EXPECT_TRUE(south->IsShown());
        // The south edge runs along screen y 280 (terrain at 2); the label
        // sits wholly on the side of its left normal, inside the
        // counter-clockwise ring: above it on screen.
        const QRect box = south->bounds(800, 600);
        EXPECT_LT(box.bottom(), 280);
        EXPECT_GT(box.bottom(), 270) << "but close to it";
    }
}

TEST(EdgeLengthGizmo, ExtrudedHeightsShowAtTheOutermostEdgesAndTextsStay)
{
    oriv::test::app();
    edgelabeltest::ObliqueCanvas canvas;
    LocalCS frame(LocalCS::Axes::World);
    const GeometryBuffer ring = edgelabeltest::edgeRing(10.0);
    EdgeLengthGizmo flat(&canvas, &ring, &frame, EdgeLengthGizmo::Extruded);
    flat.onGizmoUpdate(0, 0, 0.0);
    const size_t n = flat.edgeCount();
    // On top, the north edge faces away (its outer side and the top both
    // turn from the camera); the others show.
    const bool facing[] = {true, true, false, true};
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(flat.label(2 * n + i) && flat.label(2 * n + i)->IsShown()) << "flat: no vertical edge";
        ASSERT_EQ(flat.label(n + i) != nullptr, facing[i]);
        if (facing[i]) {
            EXPECT_EQ(flat.label(n + i)->Text(), "10.00");
        }
    }

    EdgeLengthGizmo tall(&canvas, &ring, &frame, EdgeLengthGizmo::Extruded);
    tall.setMinMaxElev(0.0f, 6.0f);
    for (float top : {6.0f, 9.0f}) {
        tall.setMinMaxElev(0.0f, top);
        tall.onGizmoUpdate(0, 0, 0.0);
        int shown = 0;
        for (size_t i = 0; i < n; ++i)
            if (const TextGizmo* label = tall.label(2 * n + i); label && label->IsShown()) {
                ++shown;
                EXPECT_EQ(label->Text(), "6.00") << "the text it was made with";
            }
        EXPECT_EQ(shown, 2) << "leftmost and rightmost";
    }

    GeometryBuffer point;
    point.MoveTo(1, 1, 0);
    EdgeLengthGizmo single(&canvas, &point, &frame, EdgeLengthGizmo::Extruded);
    single.onGizmoUpdate(0, 0, 0.0);
    EXPECT_EQ(single.label(0), nullptr) << "one point, no edges";
}
