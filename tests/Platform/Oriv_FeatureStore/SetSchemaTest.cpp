#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DatabaseDef.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace fdo;

namespace {

std::shared_ptr<TableDef> setSchemaTable(const std::wstring& name)
{
    auto def = std::make_shared<TableDef>(name);
    def->AddColumn(ColumnDef(L"ID", DataType_Int64));
    def->SetIdentityColumn(L"ID");
    def->AddColumn(ColumnDef(L"Name", DataType_String));
    def->AddColumn(ColumnDef(L"Size", DataType_Double));
    return def;
}

} // namespace

TEST(SetSchema, CreatesAllTablesOrNoneWithTheIdentityNeverReused)
{
    QTemporaryDir dir;
    auto db = Database::Open(dir.filePath("s.sqlite").toStdWString(), Database::Open_Create, nullptr);
    ASSERT_TRUE(db);

    DatabaseDef broken;
    broken.Add(setSchemaTable(L"first"));
    broken.Add(std::make_shared<TableDef>(L"empty")); // a table without columns cannot be made
    EXPECT_FALSE(db->SetSchema(broken));
    EXPECT_FALSE(db->HasTable(L"first"));

    DatabaseDef schema;
    schema.Add(setSchemaTable(L"first"));
    schema.Add(setSchemaTable(L"second \"quoted\""));
    ASSERT_TRUE(db->SetSchema(schema));
    ASSERT_TRUE(db->SetSchema(schema)); // tables there already stay
    EXPECT_TRUE(db->HasTable(L"second \"quoted\""));
    ASSERT_TRUE(db->Exec("INSERT INTO first(Name) VALUES('a')"));
    ASSERT_TRUE(db->Exec("DELETE FROM first"));
    ASSERT_TRUE(db->Exec("INSERT INTO first(Name) VALUES('b')"));
    EXPECT_EQ(db->LastInsertRowId(), 2);
}

TEST(SetSchema, OneTransactionAtATimeCommittedOrRolledBack)
{
    QTemporaryDir dir;
    auto db = Database::Open(dir.filePath("t.sqlite").toStdWString(), Database::Open_Create, nullptr);
    ASSERT_TRUE(db && db->Exec("CREATE TABLE t(a)"));
    EXPECT_FALSE(db->CommitTransaction());
    EXPECT_FALSE(db->RollbackTransaction());
    ASSERT_TRUE(db->BeginTransaction());
    EXPECT_TRUE(db->InTransaction());
    EXPECT_FALSE(db->BeginTransaction());
    ASSERT_TRUE(db->Exec("INSERT INTO t VALUES(1)"));
    ASSERT_TRUE(db->RollbackTransaction());
    EXPECT_FALSE(db->InTransaction());
    ASSERT_TRUE(db->BeginTransaction());
    ASSERT_TRUE(db->Exec("INSERT INTO t VALUES(2)"));
    ASSERT_TRUE(db->CommitTransaction());
    Statement st = db->Prepare("SELECT group_concat(a) FROM t");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), L"2");
}
