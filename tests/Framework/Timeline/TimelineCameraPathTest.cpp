// A document's storyboards fly their camera paths through the camera
// library's path: the keyframes are passed at their times, and the flight
// between them stays on the path.

#include "../Document/DocumentTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/TimelineCameraPath.h>

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/KeyframeModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

using kvon::Vec3d;

// A camera at height 10 looking along +y, with two seconds to the next key. Keys made this way are
// therefore passed at 0, 2, 4 seconds and so on.
kvon::CameraPathKey timelinePathKey(double x)
{
    kvon::CameraPathKey key;
    key.camera.eye = Vec3d(x, 0, 10);
    key.camera.target = Vec3d(x, 10, 10);
    key.duration = 2.0;
    return key;
}

TEST(TimelineCameraPath, PassesEachKeyframeAtItsTimeAndStaysOnTheLineBetween)
{
    const std::vector<kvon::CameraPathKey> keys{timelinePathKey(0), timelinePathKey(100), timelinePathKey(200)};
    const struct {
        // The last row lies beyond the end of the flight at 4 s: the camera stays at the last key.
        double time;
        double x;
    } atKeys[] = {{0.0, 0.0}, {2.0, 100.0}, {4.0, 200.0}, {9.0, 200.0}};
    for (const auto& c : atKeys) {
        kvon::TimelineCamera camera;
        ASSERT_TRUE(kvon::TimelineCameraPath::Evaluate(keys, c.time, camera)) << c.time;
        EXPECT_NEAR((camera.eye - Vec3d(c.x, 0, 10)).length(), 0.0, 1e-6) << c.time;
        // The target keeps its offset of (0, 10, 0) from the eye, so the view direction does not
        // turn on the way.
        EXPECT_NEAR((camera.target - camera.eye - Vec3d(0, 10, 0)).length(), 0.0, 1e-6) << c.time;
    }
    kvon::TimelineCamera between;
    ASSERT_TRUE(kvon::TimelineCameraPath::Evaluate(keys, 1.0, between));
    // Only the range is checked, so the test does not fix how the speed is spread between two
    // keys; y and z must not leave the line.
    EXPECT_GT(between.eye.x, 0.0);
    EXPECT_LT(between.eye.x, 100.0);
    EXPECT_NEAR(between.eye.y, 0.0, 1e-6);
    EXPECT_NEAR(between.eye.z, 10.0, 1e-6);

    kvon::TimelineCamera one;
    EXPECT_TRUE(kvon::TimelineCameraPath::Evaluate({timelinePathKey(7)}, 3.0, one));
    EXPECT_EQ(one.eye, Vec3d(7, 0, 10)) << "a single keyframe holds the camera";
    // Without keys there is no camera to give, and Evaluate says so by returning false.
    EXPECT_FALSE(kvon::TimelineCameraPath::Evaluate({}, 0.0, one));
}

class TimelineCameraPathDocumentTest : public doctest::DocumentTest {};

TEST_F(TimelineCameraPathDocumentTest, ADocumentsPlayingStoryboardFliesItsPath)
{
    makeApp();
    TestDocument document;
    kvon::TimelineModelQt* timeline = document.GetTimeline();
    auto* board = dynamic_cast<kvon::StoryboardQt*>(timeline->addStoryboard("Flight"));
    ASSERT_NE(board, nullptr);
    // The timeline renders its current storyboard, so the new one has to be chosen before the
    // frame below.
    ASSERT_TRUE(timeline->setCurrentStoryboard(board->id));
    kvon::TimelineCamera start = timelinePathKey(0).camera;
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(board->addItem(
        kvon::StoryboardItem::CameraPath, std::string(), 0.0, kvon::TimelineViewInfo(start)));
    ASSERT_NE(path, nullptr);
    // The path now leads from x = 0 to x = 100. With two seconds per keyframe, the second is
    // reached at play time 2.0.
    path->insertKeyframeAfter(std::string(), kvon::TimelineViewInfo(timelinePathKey(100).camera));
    for (const std::string& id : path->getKeyframeIds())
        path->getKeyframe(id)->setDuration(2.0);

    // The play time is set before playing starts. The 0.0 given to render is the time of the
    // frame, not the place in the storyboard, so this frame shows the camera at 2 s.
    board->setPlayTime(2.0);
    board->play();
    kvon::TimelineFrame frame;
    timeline->render(0.0, frame);
    board->stopHere();
    // Both switches are needed: the first says the frame carries a camera, the second that it is
    // enabled.
    ASSERT_TRUE(frame.cameraSwitch[0] && frame.cameraSwitch[1]);
    EXPECT_NEAR((frame.camera.eye - Vec3d(100, 0, 10)).length(), 0.0, 1e-6);
}

} // namespace
