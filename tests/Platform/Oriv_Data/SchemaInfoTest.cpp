#include "StoreTestModel.h"

#include <Oriv_Data/SchemaInfo.h>

#include <sqlite3.h>

using namespace kvon;
using storetest::TempModel;

TEST(SchemaInfo, StoredDisplayNamesOrTheNameItself)
{
    TempModel m;
    const SchemaInfo* info = m.db->GetSchemaInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->displayName(L"Area"), L"Area");
    ASSERT_TRUE(m.db->SetDisplayName(L"Parcel", L"", L"Land parcel"));
    ASSERT_TRUE(m.db->SetDisplayName(L"Parcel", L"Area", L"Area (m²)"));
    EXPECT_FALSE(m.db->SetDisplayName(L"Parcel", L"Nope", L"x"));
    EXPECT_FALSE(m.db->SetDisplayName(L"Nope", L"", L"x"));
    EXPECT_EQ(info->displayName(L"Parcel"), L"Land parcel");
    EXPECT_EQ(info->displayName(L"Area"), L"Area (m²)");
    m.reopen();
    EXPECT_EQ(m.db->GetSchemaInfo()->displayName(L"Area"), L"Area (m²)");
    EXPECT_STREQ(SchemaInfo::GetTranslationContext(), "Schema");
}

namespace {

// A column of kvon_column of a closed model file, read with SQLite directly.
QString storedColumnInfo(const std::wstring& path, const char* column, const char* name)
{
    sqlite3* db = nullptr;
    QString out = QStringLiteral("<none>");
    if (sqlite3_open_v2(QString::fromStdWString(path).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT ") + column + " FROM kvon_column WHERE name = ?";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = sqlite3_column_type(st, 0) == SQLITE_NULL
                          ? QStringLiteral("<null>")
                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

bool execOnFile(const std::wstring& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QString::fromStdWString(path).toUtf8().constData(), &db) == SQLITE_OK
              && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

TEST(SchemaInfo, CategoriesPrioritiesAndUnitTypesAreStoredWithTheClassAndReadBack)
{
    TempModel m;
    ASSERT_GE(m.db->AddClass(L"Tower", ClassType_Building,
                             {{L"Name", fdo::DataType_String},
                              {L"Height", fdo::DataType_Double},
                              {L"ManualStyle", fdo::DataType_String},
                              {CityObject::_DataSourceID(), fdo::DataType_String}},
                             nullptr),
              0);
    const SchemaInfo* info = m.db->GetSchemaInfo();
    EXPECT_EQ(info->category(L"Name"), L"General");
    EXPECT_EQ(info->category(L"ManualStyle"), L"Style");
    EXPECT_EQ(info->category(L"Height"), L"Geometry");
    EXPECT_EQ(info->category(CityObject::_DataSourceID()), L"Data");
    EXPECT_EQ(info->unitType(L"Height"), UT_Length);
    EXPECT_EQ(info->unitType(L"Name"), UT_None);
    EXPECT_LT(info->priority(L"Name"), info->priority(L"ManualStyle"));
    EXPECT_LT(info->priority(L"ManualStyle"), info->priority(L"Height"));
    EXPECT_LT(info->priority(L"Height"), info->priority(CityObject::_DataSourceID()));

    // The model file carries them; what it stores wins over the data model's.
    m.db.reset();
    EXPECT_EQ(storedColumnInfo(m.path, "category", "Height"), QStringLiteral("Geometry"));
    EXPECT_EQ(storedColumnInfo(m.path, "unit_type", "Height"), QString::number(UT_Length));
    ASSERT_TRUE(execOnFile(m.path, "UPDATE kvon_column SET category = 'Size', priority = -5, unit_type = 3"
                                   " WHERE name = 'Area'"));
    m.reopen();
    info = m.db->GetSchemaInfo();
    EXPECT_EQ(info->category(L"Area"), L"Size");
    EXPECT_EQ(info->priority(L"Area"), -5);
    EXPECT_EQ(info->unitType(L"Area"), UT_Width);
}

TEST(SchemaInfo, AModelMadeBeforeTheColumnsKeptThemOpensWithTheDataModelsOwn)
{
    TempModel m;
    m.db.reset();
    ASSERT_TRUE(execOnFile(m.path, "ALTER TABLE kvon_column DROP COLUMN category;"
                                   "ALTER TABLE kvon_column DROP COLUMN priority;"
                                   "ALTER TABLE kvon_column DROP COLUMN unit_type;"));
    m.reopen();
    QString error;
    EXPECT_GE(m.db->AddClass(L"Tower", ClassType_Building, {{L"Height", fdo::DataType_Double}}, &error), 0)
        << error.toStdString();
    const SchemaInfo* info = m.db->GetSchemaInfo();
    EXPECT_EQ(info->category(L"Height"), L"Geometry");
    EXPECT_EQ(info->unitType(L"Height"), UT_Length);
    EXPECT_EQ(info->category(L"Area"), L"General");
    EXPECT_LT(info->priority(L"Name"), info->priority(L"Area")) << "in column order";
    EXPECT_LT(info->priority(L"Area"), info->priority(CityObject::_DataSourceID()));
}
