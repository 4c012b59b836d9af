/*
 * Checks which objects count as gizmos, how a context's gizmo manager stores mouse-over colours
 * for them, and what a region query yields on a context without a scene. Colours are keyed by
 * object, and setting one for a non-gizmo is silently ignored.
 */
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoManager.h>

#include <gtest/gtest.h>

using kvon::Color;
using kvon::GizmoClassID;
using kvon::ObjectInfo;

TEST(GizmoManager, KeepsTheMouseOverColourOfGizmosOnly)
{
    kvon::BrivoGraphicsContext context;
    kvon::GizmoManager* gizmos = context.getGizmoManager();
    ASSERT_EQ(gizmos, context.getGizmoManager());

    const ObjectInfo handle(GizmoClassID, 4);
    const ObjectInfo feature(12, 4);
    EXPECT_TRUE(kvon::IsGizmo(handle));
    EXPECT_FALSE(kvon::IsGizmo(feature));
    // The gizmo class alone is not enough: an id of -1 is rejected.
    EXPECT_FALSE(kvon::IsGizmo(ObjectInfo(GizmoClassID, -1)));
    EXPECT_FALSE(kvon::IsGizmo(ObjectInfo()));

    gizmos->setMouseOverHighlighting(handle, Color(255, 0, 0, 255));
    gizmos->setMouseOverHighlighting(feature, Color(255, 0, 0, 255));
    EXPECT_EQ(gizmos->mouseOverHighlighting(handle), Color(255, 0, 0, 255));
    EXPECT_EQ(gizmos->mouseOverHighlights().size(), 1u) << "a feature is no gizmo";

    // Setting the default colour removes the entry instead of storing it, so the count goes from 1
    // to 0.
    gizmos->setMouseOverHighlighting(handle, Color());
    EXPECT_EQ(gizmos->mouseOverHighlighting(handle), Color());
    EXPECT_TRUE(gizmos->mouseOverHighlights().empty());
}

TEST(ICanvas, ACanvasWithoutASceneHasNoIdsInAnyRegion)
{
    kvon::BrivoGraphicsContext context;
    std::vector<ObjectInfo> ids;
    EXPECT_FALSE(context.getIDsInRegion(kvon::Vec<2, int>(0, 0), kvon::Vec<2, int>(100, 100), 0xFFFFFFFF, ids));
    EXPECT_TRUE(ids.empty());
}
