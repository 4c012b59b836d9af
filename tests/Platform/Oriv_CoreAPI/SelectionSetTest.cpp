/*
 * Exercises SelectionSet on a sample database: combining features, sets and filters into a
 * selection, querying it, and the signals sent when it changes. The fixture opens the database and
 * reads the building and road ids from which the tests build their selections and expected
 * results. Several expectations rely on those id lists being in ascending order, as the
 * selection's own queries walk classes and then ids. A class id of -1 stands for every class in
 * the calls that take one.
 */
#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvon::ClassFeatureID;
using kvon::ClassID;
using kvon::Database;
using kvon::DatabaseTable;
using kvon::api::SelectionSet;

// Not in an anonymous namespace: the tests derive from it in the unity build.
class SelectionSetTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use buildingIds[2] and
    // roadIds[1] without checking the sizes again.
    void SetUp() override
    {
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        QString error;
        db = Database::Open(sample.dbPath, &error);
        ASSERT_TRUE(db) << error.toStdString();
        building = db->GetClassID(L"Building");
        road = db->GetClassID(L"Road");
        ASSERT_NE(building, -1);
        ASSERT_NE(road, -1);
        buildingIds = DatabaseTable(db.get(), building).queryIDs();
        roadIds = DatabaseTable(db.get(), road).queryIDs();
        ASSERT_GE(buildingIds.size(), 3u);
        ASSERT_GE(roadIds.size(), 2u);
    }

    // Gives the whole selection, ordered by class and then id, so that it can be compared with a
    // sorted list.
    static std::vector<ClassFeatureID> all(const SelectionSet& set)
    {
        std::vector<ClassFeatureID> out;
        set.queryClassFeatureIDs(-1, out);
        return out;
    }

    // Declared before db and therefore destroyed after it: the database is closed before its
    // directory goes.
    oriv::test::SampleModelDir sample;
    std::unique_ptr<Database> db;
    ClassID building = -1, road = -1;
    std::vector<int64_t> buildingIds, roadIds;
};


TEST_F(SelectionSetTest, CombineOperationsActOnTheWholeSelectionOrTheGivenClasses)
{
    const ClassFeatureID b0(building, buildingIds[0]), b1(building, buildingIds[1]),
        b2(building, buildingIds[2]), r0(road, roadIds[0]);
    // Each case starts from {b0, b1, r0}. Intersecting with {b1, b2} takes away b0, does not bring
    // in b2, which was not selected, and leaves r0 alone because no road was given. Replacing with
    // {b2} does drop r0, although no road was given there either.
    const struct {
        const char* name;
        int op;
        std::vector<ClassFeatureID> given;
        std::vector<ClassFeatureID> expected;
    } cases[] = {
        {"replace drops other classes", SelectionSet::Replace, {b2}, {b2}},
        {"add", SelectionSet::Add, {b2}, {b0, b1, b2, r0}},
        {"remove", SelectionSet::Remove, {b1, r0}, {b0}},
        // Intersect only restricts the classes it is given.
        {"intersect", SelectionSet::Intersect, {b1, b2}, {b1, r0}},
        {"unknown op changes nothing", 9, {b2}, {b0, b1, r0}},
    };
    for (const auto& c : cases) {
        SelectionSet set(db.get());
        set.combineFeatures(SelectionSet::Add, {b0, b1, r0});
        set.combineFeatures(c.op, c.given);
        std::vector<ClassFeatureID> expected = c.expected;
        // Which of Building and Road has the lower class id is not fixed, so the order written in
        // the table may differ from the order all() returns.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(all(set), expected) << c.name;
    }

    // A whole other set: replace copies it, intersect keeps what both hold.
    SelectionSet mine(db.get()), other(db.get());
    mine.combineFeatures(SelectionSet::Add, {b0, b1, r0});
    other.combineFeatures(SelectionSet::Add, {b1, b2});
    // Unlike a list of features, a whole set also speaks for the classes it lacks: {b0, b1, r0}
    // with {b1, b2} leaves only b1, and r0 goes because the other set holds no road.
    mine.combineSet(SelectionSet::Intersect, other);
    EXPECT_EQ(all(mine), (std::vector<ClassFeatureID>{b1}));
    mine.combineSet(SelectionSet::Replace, other);
    EXPECT_EQ(all(mine), all(other));
    // The set is its own argument here, so the operation must cope with its source shrinking while
    // it works.
    mine.combineSet(SelectionSet::Remove, mine);
    EXPECT_TRUE(mine.queryIsEmpty());
}

TEST_F(SelectionSetTest, QueriesWalkClassesThenIdsAndAppend)
{
    SelectionSet set(db.get());
    set.combineFeature(SelectionSet::Add, road, roadIds[1]);
    set.combineFeature(SelectionSet::Add, building, buildingIds[2]);
    set.combineFeature(SelectionSet::Add, building, buildingIds[0]);
    set.combineFeature(SelectionSet::Add, road, roadIds[1]); // twice: once

    const ClassID first = std::min(building, road), second = std::max(building, road);
    // The entry put in beforehand shows that the query appends: it returns 3, the number it added,
    // while the vector ends up with 4.
    std::vector<ClassFeatureID> out{ClassFeatureID(99, 1)};
    EXPECT_EQ(set.queryClassFeatureIDs(-1, out), 3u);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], ClassFeatureID(99, 1)); // appended after what was there
    EXPECT_EQ(out[1].classID, first);
    EXPECT_EQ(out[3].classID, second);
    // With Building first, out[1] and out[2] are the two buildings and their ids must ascend. With
    // Road first, out[1] is the road and out[2] a building, so their ids say nothing about order.
    if (first == building) {
        EXPECT_LT(out[1].featureID, out[2].featureID);
    }

    out.clear();
    // The third argument caps the number of results, here 1 of the 3 selected.
    EXPECT_EQ(set.queryClassFeatureIDs(-1, out, 1), 1u);
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    EXPECT_EQ(set.queryClassFeatureIDs(building, out), 2u);

    EXPECT_EQ(set.queryCount(), 3u);
    EXPECT_EQ(set.queryCount(road), 1u);
    EXPECT_FALSE(set.queryIsEmpty(road));
    EXPECT_TRUE(set.queryIsEmpty(db->GetClassID(L"PointCloud")));
    EXPECT_TRUE(set.queryContains(ClassFeatureID(road, roadIds[1])));
    EXPECT_FALSE(set.queryContains(ClassFeatureID(road, roadIds[0])));
    EXPECT_EQ(set.getUsedClassIDs(), (std::vector<ClassID>{first, second}));
    // With three features selected there is no single item, which is reported as an invalid id and
    // not as the first one.
    EXPECT_FALSE(set.getOnlySelectedItem().isValid());

    std::vector<int64_t> ids;
    EXPECT_EQ(set.getFeatureSet(building).queryFeatureIDs(ids), 2u);
    // Index 2 was added before index 0, yet the ids come back ascending.
    EXPECT_EQ(ids, (std::vector<int64_t>{buildingIds[0], buildingIds[2]}));
    // The filter names exactly the selected rows; an empty class matches none.
    EXPECT_EQ(DatabaseTable(db.get(), building).queryIDs(set.getFilter(building)), ids);
    EXPECT_TRUE(DatabaseTable(db.get(), db->GetClassID(L"PointCloud"))
                    .queryIDs(set.getFilter(db->GetClassID(L"PointCloud")))
                    .empty());
    EXPECT_FALSE(set.queryExtent().isEmpty());

    // Clearing one class leaves the others, so the road is now the only item.
    set.clear(building);
    EXPECT_TRUE(set.queryContainsOnly(road, roadIds[1]));
    EXPECT_EQ(set.getOnlySelectedItem(), ClassFeatureID(road, roadIds[1]));
    set.clear();
    EXPECT_TRUE(set.queryIsEmpty());
}

TEST_F(SelectionSetTest, FiltersAreResolvedToIdsWhenCombined)
{
    SelectionSet set(db.get());
    const fdo::Expression bigIds =
        fdo::Expression::CreateValueFilter(DatabaseTable::_ID(), fdo::Expression::Op_Greater,
                                           fdo::Value(static_cast<long long>(buildingIds[0])));
    set.combineFilter(SelectionSet::Replace, building, bigIds);
    // The first id is taken to be the lowest, so "greater than" passes every building but that
    // one.
    EXPECT_EQ(set.queryCount(building), buildingIds.size() - 1);

    // A row added later is not selected behind the user's back.
    DatabaseTable table(db.get(), building);
    ASSERT_NE(table.insert(), -1);
    EXPECT_EQ(set.queryCount(building), buildingIds.size() - 1);

    // Every class at once: intersect with a filter that only the first
    // building passes empties the other classes too.
    ASSERT_TRUE(table.queryID(buildingIds[0]));
    const std::wstring firstGuid = table.getGuid();
    set.combineFeature(SelectionSet::Add, road, roadIds[0]);
    // An empty filter selects every building. That brings in buildingIds[0], which the first
    // filter left out and the intersection below has to find.
    set.combineFilter(SelectionSet::Add, building, {});
    // Class -1 applies the filter to roads as well. No road has this guid, so the road added above
    // drops out.
    set.combineFilter(SelectionSet::Intersect, -1, DatabaseTable::CreateFilterByGuid(firstGuid));
    EXPECT_EQ(all(set), (std::vector<ClassFeatureID>{ClassFeatureID(building, buildingIds[0])}));

    // A filter that does not parse matches nothing: it never widens to all rows.
    std::wstring error;
    // The comparison has no right-hand side, so parsing fails. The result must stay distinct from
    // the empty expression above, which selects all rows.
    const fdo::Expression broken = fdo::Expression::FromFilterString(L"ID >", nullptr, &error);
    set.combineFilter(SelectionSet::Add, road, broken);
    EXPECT_TRUE(set.queryIsEmpty(road));
    // Replace clears the other classes even when the filter matches nothing, so the building goes
    // too.
    set.combineFilter(SelectionSet::Replace, road, broken);
    EXPECT_TRUE(set.queryIsEmpty());
}

TEST_F(SelectionSetTest, NotificationsSurroundRealChangesOnly)
{
    SelectionSet set(db.get());
    std::vector<std::string> events;
    signals::connections connections;
    // Each event records the count at the time of the signal: selectionWillChange must still see
    // the old selection and selectionChanged the new one.
    connections += set.selectionWillChange.connect(
        [&] { events.push_back("will:" + std::to_string(set.queryCount())); });
    connections += set.selectionChanged.connect(
        [&] { events.push_back("changed:" + std::to_string(set.queryCount())); });
    connections += set.selectableClassIDsHaveChanged.connect([&] { events.push_back("selectable"); });

    set.combineFeature(SelectionSet::Add, building, buildingIds[0]);
    set.combineFeature(SelectionSet::Add, building, buildingIds[0]); // no change
    set.combineFeature(SelectionSet::Remove, road, roadIds[0]);     // no change
    set.clear(road);                                                 // no change
    set.clear();
    set.clear();                                                     // no change
    // Six calls make two real changes: the first add goes from 0 to 1 and the first full clear
    // from 1 to 0. The other four send nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"will:0", "changed:1", "will:1", "changed:0"}));

    events.clear();
    EXPECT_TRUE(set.isSelectableClassID(road));
    set.setSelectableClassID(road, false);
    set.setSelectableClassID(road, false); // no change
    EXPECT_FALSE(set.isSelectableClassID(road));
    std::vector<ClassID> selectable;
    set.getSelectableClassIDs([&](ClassID c) {
        selectable.push_back(c);
        return true;
    });
    EXPECT_EQ(std::count(selectable.begin(), selectable.end(), road), 0);
    EXPECT_EQ(std::count(selectable.begin(), selectable.end(), building), 1);
    int visited = 0;
    // Returning false ends the walk: the first call gives 1 < 2 and goes on, the second gives 2 <
    // 2 and stops. It needs at least two classes still selectable while Road is switched off.
    set.getSelectableClassIDs([&](ClassID) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
    set.setSelectableClassID(road, true);
    // Switching Road off and on again gives one event each. The repeated switch gives none, and
    // neither do the selection signals.
    EXPECT_EQ(events, (std::vector<std::string>{"selectable", "selectable"}));
    EXPECT_EQ(set.getDatabase(), db.get());
}

TEST_F(SelectionSetTest, APartSelectedOnItsOwnGoesWithAnyOtherChange)
{
    SelectionSet set(db.get());
    int changes = 0;
    signals::connections connections;
    connections += set.selectionChanged.connect([&] { ++changes; });

    set.combineFeature(SelectionSet::Add, road, roadIds[1]);
    // Selecting a part replaces the whole selection: roadIds[1] was selected before, yet
    // roadIds[0] is now the only item. The add and this call make two changes.
    set.selectFeaturePart(road, roadIds[0], 7);
    EXPECT_EQ(set.getOnlySelectedObject(), kvon::ObjectInfo(road, roadIds[0], 7));
    EXPECT_EQ(set.getOnlySelectedItem(), ClassFeatureID(road, roadIds[0]));
    set.selectFeaturePart(road, roadIds[0], 7); // no change
    EXPECT_EQ(changes, 2);

    // The same feature again is the feature as a whole.
    set.combineFeature(SelectionSet::Replace, road, roadIds[0]);
    // The selected feature stays the same and only its part is dropped, but that still counts as
    // the third change.
    EXPECT_EQ(set.getOnlySelectedObject(), kvon::ObjectInfo(road, roadIds[0]));
    EXPECT_EQ(changes, 3);

    set.selectFeaturePart(road, roadIds[0], 7);
    set.selectParentFeature();
    set.selectParentFeature(); // no change
    EXPECT_EQ(set.getOnlySelectedObject(), kvon::ObjectInfo(road, roadIds[0]));
    // Selecting the part again is the fourth change and going up to its feature the fifth. The
    // second step up finds no part and changes nothing.
    EXPECT_EQ(changes, 5);

    set.selectFeaturePart(road, roadIds[0], 7);
    set.combineFeature(SelectionSet::Add, building, buildingIds[0]);
    EXPECT_FALSE(set.getOnlySelectedObject().valid());
    set.combineFeature(SelectionSet::Remove, building, buildingIds[0]);
    // Adding the building made the road a whole feature. Removing the building does not bring part
    // 7 back.
    EXPECT_EQ(set.getOnlySelectedObject(), kvon::ObjectInfo(road, roadIds[0]));
}
