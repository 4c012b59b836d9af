// Resolving a selection into whole transportation units, over a real model
// with a class of railway tracks grouped by unit name.

#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using kvon::ClassFeatureID;

TEST(TransportationUnitSupport, ResolveSelectionAddsTheOtherMembersOfSelectedUnits)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    QString error;
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(sample.dbPath, &error);
    ASSERT_TRUE(db) << error.toStdString();
    const std::wstring& unitColumn = kvon::TransportationUnitSupport::_TransportationUnitName();
    const kvon::ClassID tracks
        = db->AddClass(L"Track", kvon::ClassType_Railway, {{unitColumn, fdo::DataType_String}}, &error);
    ASSERT_GE(tracks, 0) << error.toStdString();

    // Tracks by unit: north, north, south, south, none, "" (no unit either).
    std::vector<int64_t> id;
    for (const wchar_t* unit : {L"north", L"north", L"south", L"south", static_cast<const wchar_t*>(nullptr), L""}) {
        kvon::DatabaseTable table(db.get(), tracks);
        table.set(unitColumn, fdo::Value(unit));
        id.push_back(table.insert());
        ASSERT_GE(id.back(), 0);
    }
    const kvon::ClassID roads = db->GetClassID(L"Road");
    const int64_t road = kvon::DatabaseTable(db.get(), roads).queryIDs().front();

    kvon::api::SelectionSet selection(db.get());
    selection.combineFeatures(kvon::api::SelectionSet::Add,
                              {{tracks, id[0]}, {tracks, id[4]}, {tracks, id[5]}, {roads, road}});
    kvon::TransportationUnitSupport::ResolveSelection(selection);

    std::vector<ClassFeatureID> selected;
    selection.queryClassFeatureIDs(-1, selected);
    // The whole north unit; the south unit and the tracks without a unit
    // stay as they were; classes without units are untouched.
    std::vector<ClassFeatureID> expected{{roads, road}, {tracks, id[0]}, {tracks, id[1]}, {tracks, id[4]},
                                         {tracks, id[5]}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
}

TEST(TransportationUnitSupport, UnitPartIdsNameTheirMemberOnly)
{
    using kvon::decodeTransportationUnitPartID;
    using kvon::encodeTransportationUnitPartID;
    EXPECT_EQ(decodeTransportationUnitPartID(4, encodeTransportationUnitPartID(17)), ClassFeatureID(4, 17));
    EXPECT_EQ(decodeTransportationUnitPartID(4, encodeTransportationUnitPartID(0)), ClassFeatureID(4, 0));
    // Plain part numbers, a road component's part (bit 62), the whole
    // feature and an unknown class name no member.
    for (int64_t part : {int64_t(17), int64_t(1) << 62 | 17, int64_t(-1)})
        EXPECT_FALSE(decodeTransportationUnitPartID(4, part).isValid()) << part;
    EXPECT_FALSE(decodeTransportationUnitPartID(-1, encodeTransportationUnitPartID(17)).isValid());
}

TEST(TransportationUnitSupport, TheMiddleMemberLeadsUntilAnotherIsMadeLeaderAndUndoTakesThatBack)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    QString error;
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(sample.dbPath, &error);
    ASSERT_TRUE(db) << error.toStdString();
    using Units = kvon::TransportationUnitSupport;
    const kvon::ClassID tracks = db->AddClass(
        L"Track", kvon::ClassType_Railway,
        {{Units::_TransportationUnitName(), fdo::DataType_String}, {Units::_TransportationUnitIndex(), fdo::DataType_Int32}},
        &error);
    ASSERT_GE(tracks, 0) << error.toStdString();
    // Three tracks of "north" 10 m apart, and one in no unit.
    std::vector<ClassFeatureID> track;
    for (int i = 0; i < 4; ++i) {
        kvon::DatabaseTable table(db.get(), tracks);
        if (i < 3) {
            table.set(Units::_TransportationUnitName(), fdo::Value(L"north"));
            table.set(Units::_TransportationUnitIndex(), fdo::Value(i - 1));
        }
        track.emplace_back(tracks, table.insert());
    }
    ASSERT_TRUE(db->CommitChanges("tracks", 0));

    EXPECT_TRUE(Units::ClassSupportsTransportationUnit(db.get(), tracks));
    EXPECT_FALSE(Units::ClassSupportsTransportationUnit(db.get(), db->GetClassID(L"Road")));
    EXPECT_EQ(Units::GetTransportationUnitLeader(db.get(), track[0]), track[1]);
    EXPECT_TRUE(Units::IsLeader(db.get(), track[1]));
    EXPECT_FALSE(Units::IsLeader(db.get(), track[3]));

    // Only a member of the named unit can lead it.
    std::set<short> classes;
    kvon::BBox2d region;
    EXPECT_FALSE(Units::MakeLeader(db.get(), L"north", track[3], classes, region));
    EXPECT_FALSE(Units::MakeLeader(db.get(), L"south", track[2], classes, region));
    EXPECT_FALSE(db->HasPendingChanges());

    ASSERT_TRUE(Units::MakeLeader(db.get(), L"north", track[2], classes, region));
    EXPECT_EQ(classes, std::set<short>{short(tracks)});
    EXPECT_TRUE(Units::IsLeader(db.get(), track[2]));
    EXPECT_FALSE(Units::IsLeader(db.get(), track[1]));
    ASSERT_TRUE(db->CommitChanges("Make new leader feature.", 0));

    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    EXPECT_TRUE(Units::IsLeader(db.get(), track[1]));
    ASSERT_TRUE(db->RedoCommit(diff));
    EXPECT_TRUE(Units::IsLeader(db.get(), track[2]));

    // The leader leaves: the middle one of the rest leads; a dissolved unit
    // forgets its leader, so a new unit of that name starts afresh.
    kvon::DatabaseTable table(db.get(), tracks);
    ASSERT_TRUE(table.queryID(track[2].featureID));
    table.clearPending();
    table.set(Units::_TransportationUnitName(), fdo::Value::Null());
    ASSERT_TRUE(table.update());
    ASSERT_TRUE(Units::SynchronizeUnits(db.get(), std::wstring(), {L"north"}));
    EXPECT_EQ(Units::GetTransportationUnitLeader(db.get(), track[0]), track[1]);
    ASSERT_TRUE(table.queryID(track[1].featureID));
    table.clearPending();
    table.set(Units::_TransportationUnitName(), fdo::Value::Null());
    ASSERT_TRUE(table.update());
    ASSERT_TRUE(Units::SynchronizeUnits(db.get(), std::wstring(), {L"north"}));
    EXPECT_FALSE(Units::GetTransportationUnitLeader(db.get(), track[0]).isValid());
    EXPECT_FALSE(db->HasMetaValue("TransportationUnitLeader/Track/north"));
}
