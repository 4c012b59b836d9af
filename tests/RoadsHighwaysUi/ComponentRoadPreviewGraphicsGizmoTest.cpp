// The preview gizmo of the component-road tools: one shape per key, keys
// without a shape ignored, world scale while live and no updates once done.

#include <RoadsHighwaysUi/ComponentModel/ComponentRoadPreviewGraphicsGizmo.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Styles/LinearFeatureStyle.h>

#include <gtest/gtest.h>

namespace {

TEST(ComponentRoadPreviewGraphicsGizmo, AKeyHoldsOneShapeAndKeysWithoutOneAreIgnored)
{
    kvon::ComponentRoadPreviewGraphicsGizmo gizmo(nullptr);
    const kvon::Color blue(0, 0, 255);
    const std::vector<kvon::Vec3f> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    gizmo.setTriangles(L"Seam", triangle, blue, 0.1);
    const int first = gizmo.shapeOf(L"Seam");
    ASSERT_GE(first, 0);
    gizmo.setCylinder(L"Seam", {0, 0, 0}, {0, 0, 2}, {0.5f, 3.0f}, blue, 0.0);
    EXPECT_EQ(gizmo.shapeCount(), 1u);
    EXPECT_EQ(gizmo.getShapes().size(), 1u) << "the old shape left the gizmo";
    EXPECT_NE(gizmo.shapeOf(L"Seam"), first);
    // The cylinder is centred on its centre, raised by the offset.
    gizmo.setArrow(L"Arrow", {0, 0, 0}, {5, 0, 0}, {0, 0, 1}, 0.2f, 1.0f, 0.6f, 0.05f, blue, 2.0);
    EXPECT_EQ(gizmo.shapeCount(), 2u);

    gizmo.hideShape(L"Seam");
    EXPECT_FALSE(gizmo.shapeVisible(gizmo.shapeOf(L"Seam")));
    gizmo.showShape(L"Seam");
    EXPECT_TRUE(gizmo.shapeVisible(gizmo.shapeOf(L"Seam")));
    for (const wchar_t* unknown : {L"Nothing", L""}) {
        gizmo.hideShape(unknown);
        gizmo.showShape(unknown);
        gizmo.removeShape(unknown);
    }
    EXPECT_EQ(gizmo.shapeCount(), 2u);
    // Without a tool there is no styliser: the markup draws nothing.
    gizmo.setPolygonMarkup(L"Markup", kvon::GeometryBuffer(), blue, 0.0, 1.0);
    EXPECT_EQ(gizmo.shapeOf(L"Markup"), -1);
    gizmo.removeShape(L"Seam");
    EXPECT_EQ(gizmo.shapeOf(L"Seam"), -1);
    EXPECT_EQ(gizmo.getShapes().size(), 1u);
}

TEST(ComponentRoadPreviewGraphicsGizmo, KeepsWorldScaleWhileLiveAndAnswersNoUpdateOnceDone)
{
    kvon::ComponentRoadPreviewGraphicsGizmo gizmo(nullptr);
    EXPECT_TRUE(gizmo.onGizmoUpdate(10, 10, 0.0));
    EXPECT_EQ(gizmo.Size(), kvon::Vec3f(1, 1, 1));
    gizmo.SetDone();
    EXPECT_FALSE(gizmo.onGizmoUpdate(10, 10, 1.0));

    const kvon::MarkupStyle style = kvon::ComponentRoadPreviewGraphicsGizmo::previewMarkupStyle(kvon::Color(1, 2, 3));
    EXPECT_EQ(style.strokeFile, L"styles/symboldef/Solid_Centerline.sd");
    EXPECT_EQ(style.color, kvon::Color(1, 2, 3));
    EXPECT_EQ(style.heightOffset, 0.0);
    EXPECT_FALSE(style.drawControlPolyline);
    EXPECT_TRUE(style.auxiliaryFlag);
}

} // namespace
