/*
 * Tests the camera history: how entries are added, dropped and replaced, and how dragging the
 * thumbnail strip blends neighbouring cameras. A navigation calls Record with the camera before
 * the move and CommitCamera with the one after it. A rewind runs from BeginRewind through
 * DragRewind to ApplyPendingIndex, which ends it and makes the pending entry current. The test
 * cameras differ only in x, so a single coordinate tells which entry or blend came back.
 */
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>

#include "FakeCameraOperations.h"

#include <cmath>

using namespace Gyrant;
using gyranttest::expectVectorNear;
using gyranttest::FakeCameraOperations;
using gyranttest::frontCamera;

namespace {

// Eye and target move together, so the viewing direction stays the same and a blend of two such
// cameras is a plain shift in x.
CameraParameters rewindTestCamera(double x)
{
    CameraParameters c = frontCamera();
    c.eye.x = x;
    c.target.x = x;
    return c;
}

// A -> B -> C, each a navigation with its checkpoint and commit.
void rewindTestNavigate(RewindHistory& history, int steps)
{
    // Each Record repeats the camera just committed and adds nothing, except the first. Two steps
    // therefore leave three entries, at x = 0, 1 and 2, with the last one current.
    CameraParameters current = rewindTestCamera(0);
    for (int i = 1; i <= steps; ++i) {
        history.Record(current);
        current = rewindTestCamera(i);
        history.CommitCamera(current);
    }
}

} // namespace

TEST(RewindHistoryTest, CheckpointsAndCommitsBuildTheHistory)
{
    RewindHistory history;
    EXPECT_EQ(history.CurrentIndex(), -1);
    ASSERT_TRUE(history.Record(rewindTestCamera(0)));
    EXPECT_EQ(history.Size(), 1);
    EXPECT_TRUE(history.CommitCamera(rewindTestCamera(0))); // same view: nothing added
    EXPECT_EQ(history.Size(), 1);

    RewindHistory abc;
    rewindTestNavigate(abc, 2);
    EXPECT_EQ(abc.Size(), 3);
    EXPECT_EQ(abc.CurrentIndex(), 2);
    ASSERT_TRUE(abc.SetCurrentIndex(0));
    // Recording after going back cuts off the entries beyond the current one. Entry 0 already
    // holds this view, so one entry remains.
    abc.Record(rewindTestCamera(0));
    EXPECT_EQ(abc.Size(), 1); // B and C dropped

    abc.SetDisabled(true);
    EXPECT_FALSE(abc.Record(rewindTestCamera(5)));
    EXPECT_FALSE(abc.CommitCamera(rewindTestCamera(5)));
}

TEST(RewindHistoryTest, CapacityDropsTheOldestAndKeepsTheNewestCurrent)
{
    RewindHistory history;
    for (int i = 0; i < 100; ++i)
        history.Append(rewindTestCamera(i), nullptr);
    // The default capacity is 100, so the 101st entry pushes out x = 0 and the indices move down
    // by one: index 0 now holds x = 1.
    history.Append(rewindTestCamera(100), nullptr);
    EXPECT_EQ(history.Size(), 100);
    EXPECT_EQ(history.CurrentIndex(), 99);
    CameraParameters oldest;
    ASSERT_TRUE(history.GetCamera(0, oldest));
    EXPECT_EQ(oldest.eye.x, 1.0);
    history.SetCapacity(10);
    EXPECT_EQ(history.Size(), 10);
    EXPECT_FALSE(history.GetCamera(10, oldest));
}

TEST(RewindHistoryTest, ACommitReplacesANewestEntryThatLostTheScene)
{
    FakeCameraOperations ops;
    ops.GetApplicationParameters().sceneCentre = Vector3(0, 0, 0);
    RewindHistory history;
    history.SetCameraOperations(&ops);
    history.Record(frontCamera());
    CameraParameters away = frontCamera();
    away.target = Vector3(0, 0, 20); // looking away from the scene
    history.CommitCamera(away);
    ASSERT_EQ(history.Size(), 2);
    // The newest entry no longer shows the scene, so the next commit takes its place: the size
    // stays 2 and entry 1 holds x = 3.
    history.Record(away);
    history.CommitCamera(rewindTestCamera(3));
    EXPECT_EQ(history.Size(), 2);
    CameraParameters newest;
    history.GetCamera(1, newest);
    EXPECT_EQ(newest.eye.x, 3.0);
}

TEST(RewindHistoryTest, DraggingTheStripBlendsNeighbouringCameras)
{
    RewindHistory history;
    history.SetThumbnailSize(64);
    history.SetThumbnailGap(4);
    history.SetViewportSize(1000, 600);
    rewindTestNavigate(history, 2); // cameras at x = 0, 1, 2
    // BeginRewind puts the current entry under the pointer. Thumbnails are 64 + 4 = 68 apart, so
    // entry 2 is centred at 500, entry 1 at 432 and entry 0 at 364.
    history.BeginRewind(Vector2(500, 100), rewindTestCamera(2));
    ASSERT_TRUE(history.IsRewinding());
    EXPECT_FALSE(history.Record(rewindTestCamera(9)));

    // Over the middle thumbnail's centre: that camera exactly.
    history.DragRewind(Vector2(432, 100));
    EXPECT_EQ(history.GetWeight(1), 1.0);
    CameraParameters blended;
    ASSERT_TRUE(history.BlendedCamera(blended));
    const CameraParameters middle = rewindTestCamera(1);
    EXPECT_TRUE(CamerasEqual(&blended, &middle));
    EXPECT_EQ(blended.projectionBlend, -1.0);

    // Half way to the last: weights 0.5 each and the camera half way.
    history.DragRewind(Vector2(466, 100));
    // (466 - 432) / 68 = 0.5, so entries 1 and 2 share the weight and x becomes 0.5 * 1 + 0.5 * 2
    // = 1.5.
    EXPECT_DOUBLE_EQ(history.GetWeight(1), 0.5);
    EXPECT_DOUBLE_EQ(history.GetWeight(2), 0.5);
    history.BlendedCamera(blended);
    EXPECT_NEAR(blended.eye.x, 1.5, 1e-12);

    // Beyond the last thumbnail the marker stays on its centre.
    history.DragRewind(Vector2(700, 100));
    EXPECT_EQ(history.GetMarkerPosition().x, 500.0);
    history.DragRewind(Vector2(420, 100));
    history.ApplyPendingIndex();
    EXPECT_FALSE(history.IsRewinding());
    EXPECT_EQ(history.CurrentIndex(), history.PendingIndex());
}

TEST(RewindHistoryTest, StepBackAfterARewindEndingRightOfAnEntryStays)
{
    RewindHistory history;
    history.SetThumbnailSize(64);
    history.SetThumbnailGap(4);
    history.SetViewportSize(1000, 600);
    rewindTestNavigate(history, 2);
    history.BeginRewind(Vector2(500, 100), rewindTestCamera(2));
    history.DragRewind(Vector2(460, 100)); // right of entry 1, beyond its snap
    // 460 is 28 right of entry 1 and 40 left of entry 2, so entry 1 becomes current although the
    // view lies between the two.
    history.ApplyPendingIndex();
    ASSERT_EQ(history.CurrentIndex(), 1);
    // The first step returns to entry 1 itself, so it succeeds without changing the index. The
    // second reaches entry 0, and the third fails because nothing is older.
    EXPECT_TRUE(history.StepBack());
    EXPECT_EQ(history.CurrentIndex(), 1);
    EXPECT_TRUE(history.StepBack());
    EXPECT_EQ(history.CurrentIndex(), 0);
    EXPECT_FALSE(history.StepBack());
    EXPECT_TRUE(history.StepForward());
    EXPECT_EQ(history.CurrentIndex(), 1);
}
