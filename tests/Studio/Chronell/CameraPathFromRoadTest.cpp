// A camera path along a road: the camera view the user's offsets make of a
// road view point, and the dialog that asks for them.

#include "../../common/TestSupport.h"

#include <Studio/Chronell/CameraPathFromRoadDialog.h>
#include <Studio/Chronell/ChronellWidget.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>

namespace {

using kvon::Vec3d;
using kvon::ViewPoint;
using RoadSettings = kvon::CameraPathFromRoadDialog::CameraPathFromRoadSettings;

void expectNear(const Vec3d& actual, const Vec3d& expected)
{
    EXPECT_NEAR((actual - expected).length(), 0.0, 1e-9) << actual.x << ", " << actual.y << ", " << actual.z;
}

// A road point at (100, 200, 10) looking along +y (target 20 m ahead), up +z:
// right is +x.
TEST(CameraPathFromRoad, TheCameraViewShiftsAlongTheRoadsRightAndUp)
{
    const ViewPoint road(Vec3d(100, 200, 10), Vec3d(100, 220, 10), Vec3d(0, 0, 1));
    struct Case {
        const char* what;
        RoadSettings settings;
        Vec3d eye, target;
    };
    RoadSettings zero;
    RoadSettings shifted;
    shifted.cameraHorizontalOffset = 3;
    shifted.cameraVerticalOffset = 2;
    shifted.targetHorizontalOffset = -1;
    shifted.targetVerticalOffset = 4;
    RoadSettings ahead;
    ahead.targetRelativeToRoad = false;
    ahead.distanceTargetToCamera = 10;
    ahead.cameraHorizontalOffset = 3;
    const Case cases[] = {
        {"no offsets: the road's own view", zero, road.eye, road.target},
        {"offsets from the road's eye and target", shifted, Vec3d(103, 200, 12), Vec3d(99, 220, 14)},
        {"target ahead of the road point, not of the shifted eye", ahead, Vec3d(103, 200, 10), Vec3d(100, 210, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewPoint view = kvon::ChronellWidget::RoadCameraView(road, c.settings);
        expectNear(view.eye, c.eye);
        expectNear(view.target, c.target);
        expectNear(view.up, road.up);
    }
}

TEST(CameraPathFromRoad, TheDialogStartsAtTheDefaultsAndShowsTheDistanceOnlyRelativeToTheCamera)
{
    oriv::test::app();
    kvon::CameraPathFromRoadDialog dialog;
    dialog.show();
    const RoadSettings settings = dialog.cameraPathSettings();
    EXPECT_EQ(settings.cameraHorizontalOffset, 0.0);
    EXPECT_EQ(settings.targetVerticalOffset, 0.0);
    EXPECT_TRUE(settings.targetRelativeToRoad);
    EXPECT_EQ(settings.distanceTargetToCamera, 1.0);
    EXPECT_FALSE(settings.followInReverse);
    EXPECT_EQ(settings.speed, 0.0);
    EXPECT_DOUBLE_EQ(settings.keyframeDensity, 20.0);
    auto* speed = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("sbSpeed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->text(), QStringLiteral("automatic"));

    auto* relative = dialog.findChild<QCheckBox*>(QStringLiteral("cbRelativeToRoad"));
    auto* distance = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("sbDistanceToCamera"));
    auto* targetX = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("sbTargetOffsetX"));
    ASSERT_TRUE(relative && distance && targetX);
    EXPECT_FALSE(distance->isVisible());
    EXPECT_TRUE(targetX->toolTip().endsWith(QStringLiteral("road centerline")));
    relative->setChecked(false);
    EXPECT_TRUE(distance->isVisible());
    EXPECT_TRUE(targetX->toolTip().endsWith(QStringLiteral("camera position")));
    EXPECT_FALSE(dialog.cameraPathSettings().targetRelativeToRoad);
    relative->setChecked(true);
    EXPECT_FALSE(distance->isVisible());

    // Out of range values are held at the bounds.
    auto* spacing = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("sbKeyframeDistance"));
    ASSERT_NE(spacing, nullptr);
    spacing->setValue(1);
    EXPECT_DOUBLE_EQ(dialog.cameraPathSettings().keyframeDensity, 10.0);
}

} // namespace
