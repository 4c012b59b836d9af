// Combining railway tracks into units and separating them, over a real
// model with a class of tracks.

#include "Framework/Tools/DrawTools/RailwayTracks.h"

#include "common/SampleModelDir.h"

#include <Framework/Tools/DrawTools/FeatureCombineEdit.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

using kvon::ClassFeatureID;
using kvon::FeatureCombineEdit;
using kvon::Vec2d;

namespace combinetest {

// Every test opens its own sample database and adds a track class to it. Tracks are written as
// rows, a FeatureCombineEdit is given a selection and asked to check it, and the unit fields are
// then read back from the database to see what was really changed.
class FeatureCombineEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        db = sample.open();
        ASSERT_TRUE(db) << sample.error.toStdString();
        QString error;
        // A negative class ID means the class could not be added, and error then says why.
        tracks = railtest::addTrackClass(*db, &error);
        ASSERT_GE(tracks, 0) << error.toStdString();
    }

    // A north-bound (or, reversed, south-bound) track 100 m long at x.
    ClassFeatureID track(double startX, double endX, bool reversed = false, const std::wstring& unit = {},
                         int index = 0)
    {
        // The middle point lies half way between the ends. Track(0, 10) runs through x = 5 at y =
        // 1050, and so does track(10, 0), which is why the "swapping sides" pair crosses there.
        std::vector<Vec2d> points{Vec2d(startX, 1000.0), Vec2d((startX + endX) / 2, 1050.0), Vec2d(endX, 1100.0)};
        // Turning the point order round changes the direction but leaves the line where it was, so
        // a case can differ in direction alone.
        if (reversed)
            points = {points[2], points[1], points[0]};
        return railtest::addLine(*db, tracks, points, unit, index);
    }

    // Declared before the database so that it is destroyed after it: the database closes while its
    // directory still exists.
    oriv::test::SampleModelDir sample;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID tracks = -1;
};

TEST_F(FeatureCombineEditTest, CombineVerdictsFollowDistanceDirectionAndCrossing)
{
    struct Track {
        double startX, endX;
        bool reversed;
    };
    struct Case {
        const char* name;
        std::vector<Track> tracks; // listed left to right, selected in another order
        int verdict;
    };
    // Verdict 2 stands for three different refusals: opposite direction, too great a distance (30
    // m against the 25 named in the message) and crossing lines.
    const std::vector<Case> cases = {
        {"three parallel, 10 m apart", {{0, 0, false}, {10, 10, false}, {20, 20, false}}, 0},
        {"four parallel", {{0, 0, false}, {10, 10, false}, {20, 20, false}, {30, 30, false}}, 0},
        {"the middle one drawn the other way", {{0, 0, false}, {10, 10, true}, {20, 20, false}}, 2},
        {"30 m apart", {{0, 0, false}, {30, 30, false}}, 2},
        {"swapping sides", {{0, 10, false}, {10, 0, false}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ClassFeatureID> leftToRight;
        for (const Track& t : c.tracks)
            leftToRight.push_back(track(t.startX, t.endX, t.reversed));
        // Gives the selection an order that is not left to right. Three tracks 1, 2, 3 become 3,
        // 2, 1 and after the rotation 2, 1, 3, so a correct unit order cannot simply come from the
        // selection.
        std::vector<ClassFeatureID> selected(leftToRight.rbegin(), leftToRight.rend());
        std::rotate(selected.begin(), selected.begin() + 1, selected.end());

        FeatureCombineEdit combine(nullptr, db.get(), nullptr);
        combine.setSelection(selected);
        // Setting the selection works nothing out. The state stays NotChecked until checkCombine
        // is called, so a caller has to check before it reads the verdict or combines.
        EXPECT_EQ(combine.combineState(), FeatureCombineEdit::NotChecked);
        combine.checkCombine();
        ASSERT_EQ(combine.combineState(), c.verdict);
        if (c.verdict != FeatureCombineEdit::CanCombine) {
            EXPECT_FALSE(FeatureCombineEdit::stateMessage(c.verdict).isEmpty());
            kvon::DatabaseTable(db.get(), tracks).remove({}); // each case starts from a clean class
            continue;
        }
        EXPECT_EQ(combine.combinable(), leftToRight) << "in unit order, left to right";
        std::set<short> changed;
        kvon::BBox2d region;
        // Both arguments are outputs: the classes that were written to and the area touched.
        combine.combine(changed, region);
        EXPECT_EQ(changed, std::set<short>{static_cast<short>(tracks)});
        EXPECT_TRUE(region.isValid());
        // The name is made by combine and not known beforehand, so it is read from the leftmost
        // track and expected on all the others.
        const std::wstring unit = railtest::unitFields(*db, leftToRight.front()).name;
        EXPECT_FALSE(unit.empty());
        // Indices are centred on the unit: three tracks get -1, 0, 1 and four get -2, -1, 0, 1.
        // The cast comes before the minus sign because negating an unsigned size would wrap round.
        const int first = -static_cast<int>(leftToRight.size() / 2);
        for (size_t i = 0; i < leftToRight.size(); ++i)
            EXPECT_EQ(railtest::unitFields(*db, leftToRight[i]), (railtest::UnitFields{unit, first + int(i)}));
        // All cases share one database and begin again at x = 0, so tracks left behind would lie
        // on top of those of the next case.
        kvon::DatabaseTable(db.get(), tracks).remove({});
    }
}

TEST_F(FeatureCombineEditTest, CombineRefusesTooFewOtherClassesAndUnitMembers)
{
    const ClassFeatureID a = track(0, 0), b = track(10, 10);
    // Parallel to a and b and 10 m from b, so in the last case its unit membership is the only
    // ground for refusal.
    const ClassFeatureID inUnit = track(20, 20, false, L"north", 0);
    const kvon::ClassID roads = db->GetClassID(L"Road");
    const ClassFeatureID road = railtest::addLine(*db, roads, {Vec2d(5, 1000), Vec2d(5, 1100)});

    struct Case {
        std::vector<ClassFeatureID> selection;
        int verdict;
    };
    // One track or none gives 3, a feature of another class gives 1, and a track already in a unit
    // gives 4.
    for (const Case& c : std::vector<Case>{{{a}, 3}, {{}, 3}, {{a, road}, 1}, {{a, b, inUnit}, 4}}) {
        FeatureCombineEdit combine(nullptr, db.get(), nullptr);
        combine.setSelection(c.selection);
        combine.checkCombine();
        EXPECT_EQ(combine.combineState(), c.verdict);
        EXPECT_TRUE(combine.combinable().empty());
        // Starts with a made-up entry to show that a refused combine leaves the caller's set
        // alone, neither adding to it nor clearing it.
        std::set<short> changed{99};
        kvon::BBox2d region;
        combine.combine(changed, region); // nothing to combine: nothing written
        EXPECT_EQ(changed, std::set<short>{99});
    }
    // After all the refusals the track still has default unit fields, even though it was part of
    // three selections.
    EXPECT_EQ(railtest::unitFields(*db, a), railtest::UnitFields{});
}

TEST_F(FeatureCombineEditTest, SeparatingOneMemberDissolvesItsWholeUnit)
{
    // Three situations side by side: a unit of two, a unit with a single member, and a track in no
    // unit. They give CanSeparate, TooFewMembers and NoneInUnit in turn.
    const ClassFeatureID a = track(0, 0, false, L"u1", 0), b = track(10, 10, false, L"u1", 1);
    const ClassFeatureID lone = track(40, 40, false, L"u2", 0);
    const ClassFeatureID free = track(60, 60);

    FeatureCombineEdit none(nullptr, db.get(), nullptr);
    none.setSelection({free});
    none.checkSeparate();
    EXPECT_EQ(none.separateState(), FeatureCombineEdit::NoneInUnit);

    FeatureCombineEdit alone(nullptr, db.get(), nullptr);
    alone.setSelection({lone});
    alone.checkSeparate();
    EXPECT_EQ(alone.separateState(), FeatureCombineEdit::TooFewMembers);

    FeatureCombineEdit separate(nullptr, db.get(), nullptr);
    separate.setSelection({b});
    separate.checkSeparate();
    ASSERT_EQ(separate.separateState(), FeatureCombineEdit::CanSeparate);
    // Only b was selected, yet a is listed too and comes first, with index 0 before index 1.
    // Separating works on the whole unit, so callers must expect features the user did not pick.
    EXPECT_EQ(separate.separable(), (std::vector<ClassFeatureID>{a, b}));
    std::set<short> changed;
    kvon::BBox2d region;
    separate.separate(changed, region);
    EXPECT_EQ(changed, std::set<short>{static_cast<short>(tracks)});
    // Separated members go back to the default fields, the same as a track that never was in a
    // unit.
    EXPECT_EQ(railtest::unitFields(*db, a), railtest::UnitFields{});
    EXPECT_EQ(railtest::unitFields(*db, b), railtest::UnitFields{});
    EXPECT_EQ(railtest::unitFields(*db, lone), (railtest::UnitFields{L"u2", 0})) << "other units stay";
}

TEST(FeatureCombineEditMessages, EveryRefusalHasItsMessage)
{
    // States 0 and 5 are no refusals and have no text, so an empty message can be read as "nothing
    // to report".
    EXPECT_TRUE(FeatureCombineEdit::stateMessage(0).isEmpty());
    EXPECT_TRUE(FeatureCombineEdit::stateMessage(5).isEmpty());
    EXPECT_EQ(FeatureCombineEdit::stateMessage(1), "Select railway features only to create a railway unit");
    // Only the beginning and the end of this message are checked; what stands between the number
    // and "of each other" is left open.
    EXPECT_TRUE(FeatureCombineEdit::stateMessage(2).startsWith("Select railway features that are within 25"))
        << FeatureCombineEdit::stateMessage(2).toStdString();
    EXPECT_TRUE(FeatureCombineEdit::stateMessage(2).endsWith(
        " of each other, share the same direction and do not intersect"));
    EXPECT_EQ(FeatureCombineEdit::stateMessage(3), "Select at least two railway features");
    EXPECT_EQ(FeatureCombineEdit::stateMessage(4), "Select railway features that are not already in a unit");
    EXPECT_EQ(FeatureCombineEdit::stateMessage(6), "Select railway features that are in a unit");
    EXPECT_EQ(FeatureCombineEdit::stateMessage(7), "Cannot separate selected features");
    // Values outside 0 to 7 get the general combine message and not an empty one, so an unexpected
    // state is never mistaken for success.
    for (int state : {8, -1, 42})
        EXPECT_EQ(FeatureCombineEdit::stateMessage(state), "Cannot combine selected features to a railway unit");
}

} // namespace combinetest
