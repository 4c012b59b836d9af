// Camera paths made from keyframe lists: where point keyframes put the
// camera, how speeds and pauses become times, and what is left out.

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/CameraPathBuilder.h>
#include <Oriv_Chronell/KeyframeModel.h>
#include <Oriv_Platform/Geo/GlobeMath.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kvon::CameraPathBuilder;
using kvon::PointKeyframe;
using kvon::Vec3d;

PointKeyframe pointAt(double lon, double lat, double height, double timing, bool isDuration, double pause = 0.0)
{
    PointKeyframe keyframe;
    keyframe.position = Vec3d(lon, lat, height);
    kvon::GlobeMath::LL2Geocentric(keyframe.position);
    keyframe.tilt = 90.0; // straight down
    keyframe.speedOrDuration = timing;
    keyframe.isDuration = isDuration;
    keyframe.pause = pause;
    return keyframe;
}

// In an earth-centred scene: two points on the equator 1/1000 degree apart
// (111.32 m) at 10 m a second take 11.1 s, the pause adds to it, and a
// point that has no place in the world is left out.
TEST(CameraPathBuilder, PointKeyframesTakeTheirSpeedsAndPausesAndSkipPointsWithoutAPlace)
{
    kvon::Storyboard board;
    const CameraPathBuilder::GeocentricToWorld earthCentred = [](Vec3d& point) { return point.z > -1e6; };
    const std::vector<PointKeyframe> keyframes = {
        pointAt(0.0, 0.0, 100.0, 10.0, false, 2.0),
        pointAt(0.0005, -89.9, 0.0, 1.0, true), // refused by the world
        pointAt(0.001, 0.0, 100.0, 4.0, true),
    };
    // The pole point is far below z = -1e6: refused.
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(
        CameraPathBuilder::fromPointKeyframes(board, kvon::TimelineID(), 3.0, keyframes, earthCentred));
    ASSERT_NE(path, nullptr);
    const std::vector<kvon::TimelineID> ids = path->getKeyframeIds();
    ASSERT_EQ(ids.size(), 2u);
    kvon::KeyframeModel* first = path->getKeyframe(ids[0]);
    const double metres = (path->getKeyframe(ids[1])->getView().camera.eye - first->getView().camera.eye).length();
    EXPECT_NEAR(metres, 111.32, 0.05);
    EXPECT_NEAR(first->getDuration(), metres / 10.0, 1e-9);
    EXPECT_EQ(first->getSpeedControl(), 1);
    EXPECT_DOUBLE_EQ(first->getWaitingTime(), 2.0);
    // The last keyframe ends the path: its own duration does not count.
    EXPECT_NEAR(path->getDuration(), 2.0 + metres / 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(path->getStartTime(), 3.0);
    // Straight down: the target lies below the eye, towards the earth's centre.
    const kvon::TimelineViewInfo view = first->getView();
    EXPECT_LT((view.camera.target).length(), (view.camera.eye).length() - 99.0);

    // Nothing usable: no item, the storyboard as it was.
    const std::vector<PointKeyframe> refused = {pointAt(0.0, -89.9, 0.0, 1.0, true)};
    EXPECT_EQ(CameraPathBuilder::fromPointKeyframes(board, kvon::TimelineID(), 0.0, refused, earthCentred), nullptr);
    EXPECT_EQ(CameraPathBuilder::fromPointKeyframes(board, kvon::TimelineID(), 0.0, {}, earthCentred), nullptr);
    EXPECT_EQ(board.getItems().size(), 1u);
}

// Station keyframes pass their views at their times; a time that does not
// grow gives its step none.
TEST(CameraPathBuilder, StationKeyframesFollowTheirTimes)
{
    kvon::Storyboard board;
    std::vector<kvon::StationKeyframe> keyframes(3);
    const double times[] = {0.0, 4.0, 3.0};
    for (size_t i = 0; i < keyframes.size(); ++i) {
        keyframes[i].name = "k" + std::to_string(i);
        keyframes[i].view.camera.eye = Vec3d(double(i) * 10.0, 0.0, 0.0);
        keyframes[i].time = times[i];
    }
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(
        CameraPathBuilder::fromStationKeyframes(board, kvon::TimelineID(), 0.0, keyframes));
    ASSERT_NE(path, nullptr);
    const std::vector<kvon::TimelineID> ids = path->getKeyframeIds();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(path->getKeyframe(ids[2])->getName(), "k2");
    EXPECT_DOUBLE_EQ(path->getKeyframe(ids[0])->getDuration(), 4.0);
    EXPECT_DOUBLE_EQ(path->getKeyframe(ids[1])->getDuration(), 0.0);
    EXPECT_DOUBLE_EQ(path->getDuration(), 4.0);
    EXPECT_EQ(path->getKeyframe(ids[1])->getView().camera.eye, Vec3d(10.0, 0.0, 0.0));
}

} // namespace
