#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using kvon::BrivoGraphicsContext;
using kvon::ClassFeatureID;

TEST(BrivoGraphicsContext, RenderingPausesNestAndNeverGoBelowZero)
{
    BrivoGraphicsContext gc;
    EXPECT_FALSE(gc.renderingPaused());
    gc.pauseRendering();
    gc.pauseRendering();
    gc.resumeRendering();
    EXPECT_TRUE(gc.renderingPaused());
    gc.resumeRendering();
    EXPECT_FALSE(gc.renderingPaused());
    gc.resumeRendering(); // unmatched
    gc.pauseRendering();
    EXPECT_TRUE(gc.renderingPaused()) << "an unmatched resume must not bank a pause";
}

TEST(BrivoGraphicsContext, PausesFromManyThreadsBalance)
{
    BrivoGraphicsContext gc;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&gc] {
            for (int i = 0; i < 1000; ++i) {
                gc.pauseRendering();
                gc.resumeRendering();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(gc.renderingPaused());
}

TEST(BrivoGraphicsContext, KeepsOverlayDisplayStatePerOverlay)
{
    BrivoGraphicsContext gc;
    const ClassFeatureID overlay(4, 12);
    EXPECT_FALSE(gc.containsOverlay(overlay));
    EXPECT_FLOAT_EQ(gc.terrainOverlayOpacity(overlay), 1.0f);
    gc.setTerrainOverlayOpacity(overlay, 1.5f);
    gc.setTerrainOverlayVisible(overlay, false);
    gc.setTerrainOverlayVisible(ClassFeatureID(), false); // invalid: ignored
    EXPECT_TRUE(gc.containsOverlay(overlay));
    EXPECT_FALSE(gc.containsOverlay(ClassFeatureID()));
    EXPECT_FLOAT_EQ(gc.terrainOverlayOpacity(overlay), 1.0f) << "clamped";
    EXPECT_FALSE(gc.terrainOverlayVisible(overlay));
    EXPECT_TRUE(gc.terrainOverlayVisible(ClassFeatureID(4, 13)));
}

TEST(BrivoGraphicsContext, SizeIsNeverNegative)
{
    BrivoGraphicsContext gc;
    gc.setSize(-5, 300);
    EXPECT_EQ(gc.width(), 0);
    EXPECT_EQ(gc.height(), 300);
}
