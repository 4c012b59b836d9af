#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/StructureDefinition.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_FeatureStore/Connection.h>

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

} // namespace
