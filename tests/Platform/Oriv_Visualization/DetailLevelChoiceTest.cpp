// A tile's level of detail from its levels' errors on screen: the coarsest
// within the allowance, finer at once past it, coarser only well below it,
// so a camera at rest or wavering near a threshold keeps the level.

#include <Oriv_Visualization/DetailLevelChoice.h>

#include <gtest/gtest.h>

#include <vector>

using namespace kvon;

namespace {

// Levels with errors of 1 and 4 units; a tile from (0, 0, 0) to (100, 100, 10).
std::vector<MeshDetailLevel> levelChoiceLevels()
{
    std::vector<MeshDetailLevel> levels(2);
    levels[0].error = 1.0;
    levels[1].error = 4.0;
    return levels;
}

const BBox3d levelChoiceTile(Vec3d(0, 0, 0), Vec3d(100, 100, 10));

// The level from an eye `distance` beyond the tile's east edge, 1000 pixels
// a unit at unit distance, 1 pixel allowed: level 1 covers 1 px at 1000,
// level 2 at 4000.
int levelChoiceAt(double distance, int drawn)
{
    return DetailLevelChoice::Choose(levelChoiceLevels(), levelChoiceTile, Vec3d(100 + distance, 50, 5), 1000.0, 1.0,
                                     drawn);
}

} // namespace

TEST(DetailLevelChoice, TheCoarsestWithinThePixelsWithHysteresis)
{
    struct Case {
        const char* name;
        double distance;
        int drawn, expected;
    };
    const Case cases[] = {
        {"near, new", 500.0, 0, 0},
        {"far enough for level 1 from in full", 1500.0, 0, 1},
        {"just past level 1's pixel, new: stays in full", 1100.0, 0, 0},
        {"just past level 1's pixel, drawn there: keeps it", 1100.0, 1, 1},
        {"inside level 1's pixel, drawn there: finer at once", 900.0, 1, 0},
        {"very far, new: straight to the coarsest", 10000.0, 0, 2},
        {"between, drawn coarsest: keeps it", 4500.0, 2, 2},
        {"closer than level 2 allows, drawn coarsest: level 1", 3500.0, 2, 1},
        {"near, drawn coarsest: in full at once", 500.0, 2, 0},
        {"a level drawn that no longer exists counts as the coarsest", 4500.0, 7, 2},
        {"the eye inside the tile", -50.0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelChoiceAt(c.distance, c.drawn), c.expected) << c.name;
}

TEST(DetailLevelChoice, ACameraMovingOutAndBackChangesOnceEachWay)
{
    // Out by 1 % steps and back: the level changes at a larger distance
    // going out than coming back, and a still camera never changes it.
    std::vector<double> distances;
    for (double d = 500.0; d < 2500.0; d *= 1.01)
        distances.push_back(d);
    int level = 0, changes = 0;
    double out = 0.0, back = 0.0;
    for (double d : distances)
        if (const int now = levelChoiceAt(d, level); now != level) {
            EXPECT_EQ(levelChoiceAt(d, now), now) << "at rest at " << d;
            level = now;
            out = d;
            ++changes;
        }
    for (size_t i = distances.size(); i-- > 0;)
        if (const int now = levelChoiceAt(distances[i], level); now != level) {
            level = now;
            back = distances[i];
            ++changes;
        }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(level, 0);
    EXPECT_GT(out, 1.3 * back) << "out at " << out << ", back at " << back;
    EXPECT_EQ(DetailLevelChoice::Choose({}, levelChoiceTile, Vec3d(1e6, 0, 0), 1000.0, 1.0, 0), 0) << "no levels";
}
