#include <Oriv_FeatureStore/Row.h>
#include <Oriv_FeatureStore/Value.h>

#include <gtest/gtest.h>

#include <set>

using namespace fdo;

TEST(Value, KindsConversionsAndOrder)
{
    EXPECT_TRUE(Value().IsEmpty());
    EXPECT_TRUE(Value().IsNull());
    EXPECT_TRUE(Value::Null().IsNull());
    EXPECT_FALSE(Value::Null().IsEmpty());
    EXPECT_TRUE(Value(static_cast<const wchar_t*>(nullptr)).IsNull());

    EXPECT_EQ(Value(L"42").AsInt64(), 42);
    EXPECT_EQ(Value("2.5").AsReal(), 2.5);
    EXPECT_EQ(Value(7).AsString(), L"7");
    EXPECT_EQ(Value(L"ä").AsUtf8(), "\xc3\xa4");
    EXPECT_EQ(Value("\xc3\xa4").AsString(), L"ä");
    EXPECT_TRUE(Value(L"true").AsBool());
    EXPECT_EQ(Value(L"abc").AsInt64(), 0);
    const long long big = 9007199254740993LL; // not a double
    EXPECT_EQ(Value(big).AsInt64(), big);

    // Numbers compare by value, strings by text whatever their encoding.
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_LT(Value(big - 1), Value(big));
    EXPECT_NE(Value(big), Value(static_cast<double>(big)));
    EXPECT_EQ(Value(L"ä"), Value("\xc3\xa4"));
    EXPECT_LT(Value(), Value::Null());
    EXPECT_LT(Value::Null(), Value(false));
    EXPECT_LT(Value(1e300), Value(L""));
    EXPECT_LT(Value(L"z"), Value(QByteArray("a")));
    const std::set<Value> set = {Value(1), Value(1.0), Value("a"), Value(L"a"), Value::Null()};
    EXPECT_EQ(set.size(), 3u);
}

TEST(Value, RowsReadAndWriteByColumn)
{
    auto def = std::make_shared<TableDef>(L"T");
    def->AddColumn({L"ID", DataType_Int64});
    def->AddColumn({L"Uri", DataType_String});
    Row row(def);
    row.Set(L"Uri", Value(L"a/b.json"));
    row.Set(L"Missing", Value(1)); // ignored
    const Row copy = row;
    EXPECT_EQ(copy.Get(L"Uri").AsString(), L"a/b.json");
    EXPECT_TRUE(copy.Get(L"Missing").IsEmpty());
    EXPECT_TRUE(copy.Get(5).IsEmpty());
    EXPECT_EQ(&copy.Def(), def.get());
    EXPECT_EQ(Row().Def().ColumnCount(), 0);
}
