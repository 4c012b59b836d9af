// Continuing a drawn line: snapping onto the extension of the last segment
// or the perpendicular through its end, within pixel tolerances.

#include <Framework/Tools/DrawTools/DrawSnapper.h>

#include <gtest/gtest.h>

using kvon::DrawSnapper;
using kvon::Vec2d;

TEST(DrawSnapper, SnapsOntoTheExtensionOrThePerpendicularBeyondTheEnd)
{
    // A segment from (0, 0) to (10, 0); 2 pixels a metre, 4 pixels (2 m)
    // across and 8 pixels (4 m) along.
    struct Case {
        const char* name;
        Vec2d pointer;
        int type;
        // Only compared when a snap is expected; the NoSnap rows leave it at its default.
        Vec2d snapped;
    };
    // Across the extension 1.5 m is within the 2 m allowed and 2.5 m is not. Near the end the
    // wedge keeps the two directions apart: (11, 1) is as far from the extension as from the
    // perpendicular and takes neither, while (12, 0.5) is 2 m along and only 0.5 m across. The
    // perpendicular also takes pointers slightly behind the end, such as (9, -8).
    const Case cases[] = {
        {"beyond the end, near the line", Vec2d(20, 1.5), DrawSnapper::Colinear, Vec2d(20, 0)},
        {"on the end point", Vec2d(10, 0), DrawSnapper::Colinear, Vec2d(10, 0)},
        {"on the segment", Vec2d(5, 0.5), DrawSnapper::NoSnap, Vec2d()},
        {"beyond the end, too far across", Vec2d(20, 2.5), DrawSnapper::NoSnap, Vec2d()},
        {"near the end, outside the wedge", Vec2d(11, 1), DrawSnapper::NoSnap, Vec2d()},
        {"near the end, inside the wedge", Vec2d(12, 0.5), DrawSnapper::Colinear, Vec2d(12, 0)},
        {"perpendicular, above", Vec2d(11, 8), DrawSnapper::Perpendicular, Vec2d(10, 8)},
        {"perpendicular, below", Vec2d(9, -8), DrawSnapper::Perpendicular, Vec2d(10, -8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawSnapper snapper(Vec2d(0, 0), Vec2d(10, 0), 2.0f, 4, 8);
        // No row snaps to (-1, -1), so finding it afterwards shows that a refused snap did not
        // write to the output.
        Vec2d out(-1, -1);
        EXPECT_EQ(snapper.snapMouseLocation(c.pointer, out), c.type != DrawSnapper::NoSnap);
        EXPECT_EQ(snapper.getSnapType(), c.type);
        EXPECT_EQ(out, c.type != DrawSnapper::NoSnap ? c.snapped : Vec2d(-1, -1)) << "untouched without a snap";
        Vec2d again(-1, -1);
        snapper.snapMouseLocation(c.pointer, again);
        EXPECT_EQ(snapper.getSnapType(), c.type) << "the same inputs, the same answer";
    }
}

TEST(DrawSnapper, RefusesWithoutTolerancesOrWithoutASegment)
{
    DrawSnapper snapper(Vec2d(0, 0), Vec2d(10, 0), 2.0f, 4, 8);
    Vec2d out(-1, -1);
    ASSERT_TRUE(snapper.snapMouseLocation(Vec2d(20, 0), out));
    // One bad value each: no scale, no tolerance across, a negative one along. The pointer lies
    // exactly on the extension, where the sound snapper has just snapped, so only the bad value
    // can cause the refusal.
    for (const auto& broken : {DrawSnapper(Vec2d(0, 0), Vec2d(10, 0), 0.0f, 4, 8),
                               DrawSnapper(Vec2d(0, 0), Vec2d(10, 0), 2.0f, 0, 8),
                               DrawSnapper(Vec2d(0, 0), Vec2d(10, 0), 2.0f, 4, -1)}) {
        // The elements of a braced list are const, and snapping changes the snapper's state, so
        // each is copied first.
        DrawSnapper copy = broken;
        EXPECT_FALSE(copy.snapMouseLocation(Vec2d(20, 0), out));
        EXPECT_EQ(copy.getSnapType(), DrawSnapper::NoSnap);
    }
    // Unlike the constructor, the setter keeps the old tolerance when given 0, and it leaves the
    // last snap's type alone.
    snapper.setPixelVerticalTol(0);
    EXPECT_EQ(snapper.getPixelVerticalTol(), 4) << "0 is ignored";
    EXPECT_EQ(snapper.getSnapType(), DrawSnapper::Colinear);

    // The pointer is 7 m across, which the former 2 m limit would refuse, so the snap proves that
    // the new scale is in use.
    snapper.setPixelInOneMeter(0.5f); // 8 m across, 16 m along now
    EXPECT_TRUE(snapper.snapMouseLocation(Vec2d(40, 7), out));
    // The getter gives whole pixels, so 0.5 reads back as 0 although the snap above worked with
    // 0.5. Passing that 0 on as a scale would stop all snapping.
    EXPECT_EQ(snapper.getPixelInOneMeter(), 0);

    // The start now coincides with the end at (10, 0). The type must fall back from Colinear to
    // NoSnap.
    snapper.setLocalLineStartPt(Vec2d(10, 0));
    EXPECT_FALSE(snapper.snapMouseLocation(Vec2d(10, 0), out)) << "a segment of no length has no direction";
    EXPECT_FALSE(snapper.snapMouseLocation(Vec2d(20, 0), out));
    EXPECT_EQ(snapper.getSnapType(), DrawSnapper::NoSnap);
}
