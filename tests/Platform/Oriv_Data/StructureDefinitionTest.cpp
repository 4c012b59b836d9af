#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/StructureDefinition.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Json/Dom.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StructureDefinition, AStructureRowGivesItsRecordGuidWhereItsClassKeepsOne)
{
    QTemporaryDir dir;
    QString error;
    auto db = kvon::Database::Create(dir.filePath("M.sqlite").toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID bridges = db->AddClass(
        L"Bridges", kvon::ClassType_Bridge, {{kvon::StructureDefinition::_RecordGuid(), fdo::DataType_String}});
    const kvon::ClassID tunnels = db->AddClass(L"Tunnels", kvon::ClassType_Tunnel, {});
    ASSERT_GE(bridges, 0);
    ASSERT_GE(tunnels, 0);
    {
        kvon::DatabaseTable row(db.get(), bridges);
        row.set(kvon::StructureDefinition::_RecordGuid(), std::wstring(L"rec-1"));
        ASSERT_GE(row.insert(), 0);
        row.clearPending();
        ASSERT_GE(row.insert(), 0); // no record GUID yet
        kvon::DatabaseTable tunnel(db.get(), tunnels);
        ASSERT_GE(tunnel.insert(), 0);
    }

    kvon::Bridge bridge(db.get(), bridges);
    EXPECT_EQ(bridge.getBridgeDefinition(), nullptr); // no current row
    ASSERT_TRUE(bridge.querySequential());
    ASSERT_TRUE(bridge.readNext());
    auto definition = bridge.getBridgeDefinition();
    ASSERT_TRUE(definition);
    EXPECT_FALSE(definition->isRecordGuidNull());
    EXPECT_EQ(definition->getRecordGuid(), L"rec-1");
    ASSERT_TRUE(bridge.readNext());
    definition = bridge.getBridgeDefinition();
    ASSERT_TRUE(definition);
    EXPECT_TRUE(definition->isRecordGuidNull());

    kvon::Tunnel tunnel(db.get(), tunnels);
    ASSERT_TRUE(tunnel.querySequential());
    ASSERT_TRUE(tunnel.readNext());
    EXPECT_EQ(tunnel.getTunnelDefinition(), nullptr); // its class keeps none
}

TEST(StructureDefinition, LookUpColumnsGetOneIndexEach)
{
    QTemporaryDir dir;
    auto db = fdo::Database::Open(dir.filePath("x.sqlite").toStdWString(), fdo::Database::Open_Create, nullptr);
    ASSERT_TRUE(db);
    auto def = std::make_shared<fdo::TableDef>(L"T");
    fdo::ColumnDef key(L"Key", fdo::DataType_String);
    key.Lookup = true;
    def->AddColumn(key);
    def->AddColumn(fdo::ColumnDef(L"Text", fdo::DataType_String));
    fdo::DatabaseDef schema;
    schema.Add(def);
    ASSERT_TRUE(db->SetSchema(schema));
    ASSERT_TRUE(kvon::DatabaseSchema::CreateFeatureIndices(*db, schema));
    ASSERT_TRUE(kvon::DatabaseSchema::CreateFeatureIndices(*db, schema));
    fdo::Statement st = db->Prepare("SELECT group_concat(name) FROM pragma_index_list('T')");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), L"kvon_lookup_T_Key");
}

// A segment's tube from its section's values. A round one of radius 4 m,
// lining 0.6 m, centre 0.5 m over the road: 9.2 m outside, its underside
// 0.5 - 4.6 = -4.1 m and its top 5.1 m; 2 x sqrt(16 - 0.25) = 7.937 m
// wide at the road; concrete pi (4.6^2 - 4^2) = 16.2106 m2 of lining and
// a deck 0.6 m thick between the chords at 0.5 and 1.1 m under the centre,
// r^2 acos(y/r) - y sqrt(r^2 - y^2) from y = -1.1 less from y = -0.5:
// 4.6982 m2. A box 8 x 6 m, walls 0.5 m: 48 - 7 x 5 = 13 m2.
TEST(StructureDefinition, ATunnelsTubeIsReadFromItsSection)
{
    const struct {
        const char* values;
        bool valid, circular;
        double width, height, bottom, top, atRoad, concrete;
    } cases[] = {
        {R"({"Radius":4,"WallTh":0.6,"CenterOffset":0.5})", true, true, 9.2, 9.2, -4.1, 5.1, 3.9686, 20.9088},
        {R"({"Width":8,"Height":6,"WallTh":0.5})", true, false, 8.0, 6.0, -0.5, 5.5, 3.5, 13.0},
        // The deck's underside would leave the circle, the road stand over it.
        {R"({"Radius":4,"WallTh":0.6,"CenterOffset":3.4})", false, true},
        {R"({"Radius":4,"WallTh":0.6,"CenterOffset":-4})", false, true},
        {R"({"Radius":4,"WallTh":0,"CenterOffset":0})", false, true},
        {R"({"Width":8,"Height":6,"WallTh":3})", false, false},
        {R"({"Height":6,"WallTh":0.5})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        kvon::Tunnel::Tube tube;
        EXPECT_EQ(kvon::Tunnel::Tube::From(kvon::Dom::FromJson(c.values), tube), c.valid);
        EXPECT_EQ(tube.circular, c.circular);
        if (!c.valid)
            continue;
        EXPECT_NEAR(tube.outsideWidth(), c.width, 1e-9);
        EXPECT_NEAR(tube.outsideHeight(), c.height, 1e-9);
        EXPECT_NEAR(tube.bottom(), c.bottom, 1e-9);
        EXPECT_NEAR(tube.top(), c.top, 1e-9);
        EXPECT_NEAR(tube.insideHalfWidth(0.0), c.atRoad, 1e-4);
        EXPECT_NEAR(tube.concreteArea(), c.concrete, 1e-4);
    }
}

} // namespace
