// The rewind film strip as drawn while rewinding: the marker, every
// thumbnail (or its placeholder) and the frames lit by the weights.

#include "../Widgets/ToolbarTestRenderer.h"
#include "FakeCameraOperations.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>

#include <gtest/gtest.h>

using namespace Gyrant;

namespace rewinddrawingtest {

TEST(RewindHistoryDrawing, ThumbnailsAndFramesAreDrawnOnlyWhileRewinding)
{
    toolbartest::RecordingRenderer renderer;
    gyranttest::FakeCameraOperations operations; // the newest entry keeps its picture for the same view
    RewindHistory history;
    history.SetRenderer(&renderer);
    history.SetCameraOperations(&operations);
    history.SetViewportSize(400, 300);
    history.SetThumbnailSize(64);
    history.SetThumbnailGap(4);
    CameraParameters camera = gyranttest::frontCamera();
    history.Append(camera, new DynamicIcon2D(501));
    camera.eye.x = 5;
    history.Append(camera, nullptr); // no picture: a placeholder
    camera.eye.x = 10;
    history.Append(camera, new DynamicIcon2D(503));

    history.Draw(camera);
    EXPECT_EQ(renderer.frames, 0) << "not rewinding";

    history.BeginRewind(Vector2(200, 150), camera);
    history.Draw(camera);
    ASSERT_EQ(renderer.frames, 1);
    ASSERT_EQ(renderer.dynamicImages.size(), 2u);
    EXPECT_EQ(renderer.dynamicImages[0].texture, 501);
    EXPECT_DOUBLE_EQ(renderer.dynamicImages[0].centre.x, 200 - 2 * 68.0);
    EXPECT_EQ(renderer.dynamicImages[1].texture, 503);
    EXPECT_DOUBLE_EQ(renderer.dynamicImages[1].centre.x, 200.0); // the current entry under the pointer

    // Marker (snapped), then per entry: picture or placeholder, dim frame, lit frame.
    std::vector<int> textures;
    for (const auto& image : renderer.images)
        textures.push_back(image.texture);
    EXPECT_EQ(textures, (std::vector<int>{92, 89, 90, 100, 89, 90, 89, 90}));
    EXPECT_DOUBLE_EQ(renderer.images.back().opacity, 1.0); // the current entry is lit
    EXPECT_DOUBLE_EQ(renderer.images[1].opacity, 1.0);     // the oldest is not
    EXPECT_DOUBLE_EQ(renderer.images[2].opacity, 0.0);
    EXPECT_DOUBLE_EQ(renderer.images[3].centre.x, 200 - 68.0);

    history.ApplyPendingIndex();
    history.Clear();
}

} // namespace rewinddrawingtest
