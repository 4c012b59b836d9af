// Resolving a selection into whole transportation units, over a real model
// with a class of railway tracks grouped by unit name.

#include "common/SampleModelDir.h"

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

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
