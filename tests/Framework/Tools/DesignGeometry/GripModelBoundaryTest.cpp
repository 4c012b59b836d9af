// The grip handler's typed-point check reads the boundary of the model the
// view shows, in the tool's edit frame.

#include "DesignGeometryEditFixture.h"

#include <Framework/FeaturePropertySystem/GripUiHandler.h>
#include <Framework/KvonModel.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

namespace {

// The using-declarations make the inherited constructors and modelBoundaryLocal callable from the
// test and add no behaviour, so what runs is the handler's own code.
class BoundaryReadingGripHandler : public kvon::DesignGeometry::GripUiHandler {
public:
    using kvon::DesignGeometry::GripUiHandler::GripUiHandler;
    using kvon::DesignGeometry::GripUiHandler::modelBoundaryLocal;
};

} // namespace

class GripModelBoundaryTest : public dgeditfixture::DesignGeometryEditFixture {};

TEST_F(GripModelBoundaryTest, TheModelsBoundaryIsReadIntoTheEditFrame)
{
    const kvon::LocalCSTransforms* frame = tool->localEditCS();
    ASSERT_TRUE(frame);
    BoundaryReadingGripHandler handler(tool.get(), nullptr, nullptr);
    std::vector<kvon::Vec2d> ring;
    EXPECT_FALSE(handler.modelBoundaryLocal(ring)) << "no boundary stored: every point is inside";

    // The corners are chosen in the edit frame but stored through local2WorldPoint, so the handler
    // has to undo that step: corner (100, 50) must come back as ring[2] = (100, 50), not as its
    // world position.
    kvon::GeometryBuffer boundary(5, kvon::GeometryBuffer::Dim_XYZ, false);
    boundary.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    const kvon::Vec3d corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    for (size_t i = 0; i < 4; ++i)
        boundary.AddPoint(i == 0, frame->local2WorldPoint(corners[i]));
    boundary.Close();
    model->setBoundary(&boundary);

    ASSERT_TRUE(handler.modelBoundaryLocal(ring));
    // At least four, because a closed ring may repeat its first point at the end.
    ASSERT_GE(ring.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(ring[i].x, corners[i].x, 1e-6) << i;
        EXPECT_NEAR(ring[i].y, corners[i].y, 1e-6) << i;
    }
    // Takes the boundary off the model before the local buffer goes out of scope.
    model->setBoundary(nullptr);
}
