#include <common/TestSupport.h>

#include <Oriv_JavaScript/Engine.h>
#include <Oriv_JavaScript/FdoRow.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zell::js::Engine;
using zell::js::FdoRow;

fdo::Row fdoRowTestRow()
{
    auto def = std::make_shared<fdo::TableDef>(L"Roads");
    def->AddColumn({L"ID", fdo::DataType_Int64});
    def->AddColumn({L"Street Name", fdo::DataType_String});
    def->AddColumn({L"Lanes", fdo::DataType_Double});
    def->AddColumn({L"Paved", fdo::DataType_Boolean});
    def->AddColumn({L"Remark", fdo::DataType_String});
    def->AddColumn({L"Geometry", fdo::DataType_BLOB});
    fdo::Row row(def);
    row.Set(L"ID", 9007199254740991LL);
    row.Set(L"Street Name", std::wstring(L"Hauptstra\u00dfe"));
    row.Set(L"Lanes", 2.5);
    row.Set(L"Paved", true);
    row.Set(L"Remark", fdo::Value::Null());
    row.Set(L"Geometry", QByteArray("\x01\xff", 2));
    return row;
}

// Each column reads under its name with the script type of its value; NULL
// reads as null, not as a missing property.
TEST(FdoRowTest, ColumnsAreScriptProperties)
{
    oriv::test::app();
    Engine engine(false, nullptr);
    FdoRow row(&engine, fdoRowTestRow());
    engine.globalObject().setProperty("row", engine.newQObject(&row));

    struct Case {
        const char* script;
        const char* expected;
    } const cases[] = {
        {"row.ID === 9007199254740991", "true"},
        {"row['Street Name']", "Hauptstra\u00dfe"},
        {"row.Lanes + 1", "3.5"},
        {"typeof row.Paved + ':' + row.Paved", "boolean:true"},
        {"row.Remark === null && 'Remark' in row", "true"},
        {"row.Geometry.join(',')", "1,255"},
        {"typeof row.Missing", "undefined"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine.evaluateScript(QString::fromUtf8(c.script)).toString(), QString::fromUtf8(c.expected))
            << c.script;
        EXPECT_FALSE(engine.hasUncaughtException()) << c.script;
    }
}

// The way callers hand a row to a script function: as a value of the
// registered "FdoRow*" type, which the engine wraps as the object itself.
TEST(FdoRowTest, RegisteredPointerTypeWrapsTheObject)
{
    oriv::test::app();
    qRegisterMetaType<FdoRow*>("FdoRow*");
    Engine engine(false, nullptr);
    FdoRow row(&engine, fdoRowTestRow());
    const QScriptValue value = engine.toScriptValue(&row);
    ASSERT_TRUE(value.isQObject());
    EXPECT_EQ(value.toQObject(), &row);
    EXPECT_EQ(value.property("Lanes").toNumber(), 2.5);
}

// The caller owns the row object; a script that kept it sees an error once
// it is gone, never freed memory.
TEST(FdoRowTest, AKeptObjectOutlivedByItsScriptIsAnError)
{
    oriv::test::app();
    Engine engine(false, nullptr);
    auto row = std::make_unique<FdoRow>(&engine, fdoRowTestRow());
    engine.globalObject().setProperty("kept", engine.newQObject(row.get()));
    row.reset();
    engine.evaluateScript("kept.Lanes");
    EXPECT_TRUE(engine.hasUncaughtException());
}

} // namespace
