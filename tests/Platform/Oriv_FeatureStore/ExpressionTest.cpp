#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fdo;

namespace {

TableDef featureStoreTestDef()
{
    TableDef def(L"Item");
    def.AddColumn({L"ID", DataType_Int64});
    def.AddColumn({L"Name", DataType_String});
    def.AddColumn({L"Width", DataType_Double});
    def.AddColumn({L"Odd \"col\"", DataType_Int32});
    return def;
}

// A real table to run filters against.
struct ExpressionDb {
    QTemporaryDir dir;
    DbHandle db;
    TableDef def = featureStoreTestDef();

    ExpressionDb()
    {
        db.reset(DbPool::CreateConnection(dir.filePath("e.sqlite").toStdWString(), nullptr, nullptr, true));
        EXPECT_TRUE(db);
        EXPECT_TRUE(db->Exec("CREATE TABLE \"Item\"(\"ID\" INTEGER PRIMARY KEY, \"Name\" TEXT, \"Width\" REAL,"
                             " \"Odd \"\"col\"\"\" INTEGER)"));
        const char* names[] = {"x", "x' OR 1=1 --", "O'Brien", "abc", nullptr};
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(db->Exec("INSERT INTO \"Item\" VALUES(?, ?, ?, ?)",
                                 {Value(i + 1), names[i] ? Value(names[i]) : Value::Null(), Value(1.5 * i), Value(i % 2)}));
    }

    // Ids the filter selects; -1 alone when it was refused.
    std::vector<int64_t> select(const Expression& e)
    {
        std::string where;
        std::vector<Value> binds;
        if (!e.ToSql(&def, where, binds))
            return {-1};
        Statement st = db->Prepare("SELECT \"ID\" FROM \"Item\" WHERE " + where + " ORDER BY \"ID\"");
        EXPECT_TRUE(st.bindAll(binds));
        std::vector<int64_t> ids;
        while (st.step())
            ids.push_back(st.int64(0));
        EXPECT_FALSE(st.failed());
        return ids;
    }
    std::vector<int64_t> select(const std::wstring& text)
    {
        std::wstring error;
        const Expression e = Expression::FromFilterString(text, &def, &error);
        EXPECT_EQ(e.IsValid(), error.empty());
        std::vector<int64_t> ids = select(e);
        if (e.IsValid()) { // the text form reads back to the same filter
            EXPECT_EQ(select(Expression::FromFilterString(e.ToString(), &def, nullptr)), ids);
        }
        return ids;
    }
};

using Ids = std::vector<int64_t>;

} // namespace

TEST(Expression, FilterTextsSelectTheRightRows)
{
    ExpressionDb t;
    const struct {
        const wchar_t* text;
        Ids ids;
    } cases[] = {
        {L"", {1, 2, 3, 4, 5}},
        {L"Name = 'x'", {1}},
        {L"name = 'x'", {-1}}, // columns are exact
        {L"Name <> 'x' AND Width >= 3", {3, 4}},
        {L"Width > 5 OR Name = 'abc'", {4, 5}},
        {L"NOT (Name = 'x' OR Name IS NULL)", {2, 3, 4}},
        {L"Name IS NULL", {5}},
        {L"Name IS NOT NULL AND ID IN (1, 3, 5)", {1, 3}},
        {L"ID NOT IN (1,2)", {3, 4, 5}},
        {L"Name LIKE 'O''%'", {3}},
        {L"\"Odd \"\"col\"\"\" = 1", {2, 4}},
        {L"Width < -1.5e0", {}},
        {L"Name = 'O''Brien'", {3}},
        {L"Name = TRUE", {}},
        {L"ID = NULL", {}}, // "= NULL" means IS NULL; no id is null
        // Hostile texts are values or refused, never SQL.
        {L"Name = 'x'' OR 1=1 --'", {2}}, // the row whose name is that very text
        {L"Name = 'x' OR 1=1 --", {-1}},
        {L"Name = 'x'; DROP TABLE Item", {-1}},
        {L"Name = 'x", {-1}},
        {L"Nope = 1", {-1}},
        {L"Name = x", {-1}},
        {L"(Name = 'x'", {-1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.select(c.text), c.ids) << QString::fromWCharArray(c.text).toStdString();
    EXPECT_EQ(t.select(Expression()).size(), 5u); // the table is still there
}

TEST(Expression, FactoriesCombineAndLargeInListsBindOnce)
{
    ExpressionDb t;
    const Expression byName = Expression::CreateValueFilter(L"Name", Expression::Op_Equal, Value(L"x' OR 1=1 --"));
    EXPECT_EQ(t.select(byName), Ids({2}));
    EXPECT_EQ(t.select(Expression::And(byName, Expression())), Ids({2}));
    EXPECT_EQ(t.select(Expression::Or(byName, Expression())).size(), 5u);
    EXPECT_EQ(t.select(Expression::Not(Expression())), Ids());
    EXPECT_EQ(t.select(Expression::Not(byName)), Ids({1, 3, 4})); // SQL: NULL names match neither
    EXPECT_EQ(t.select(Expression::CreateInFilter(L"ID", std::vector<int64_t>{})), Ids());
    EXPECT_EQ(t.select(Expression::CreateNullFilter(L"Name")), Ids({5}));

    std::vector<int64_t> many;
    for (int64_t i = 4; i < 100000; ++i)
        many.push_back(i);
    std::string sql;
    std::vector<Value> binds;
    ASSERT_TRUE(Expression::CreateInFilter(L"ID", many).ToSql(nullptr, sql, binds));
    EXPECT_EQ(binds.size(), 1u);
    EXPECT_EQ(t.select(Expression::CreateInFilter(L"ID", many)), Ids({4, 5}));

    // A broken filter stays broken when combined: never "all rows".
    const Expression broken = Expression::FromFilterString(L"Name =", nullptr, nullptr);
    EXPECT_FALSE(broken.IsEmpty());
    EXPECT_FALSE(Expression::Or(broken, Expression()).IsValid());
    EXPECT_EQ(t.select(Expression::Not(broken)), Ids({-1}));
    EXPECT_EQ(t.select(Expression::CreateValueFilter(L"Nope", Expression::Op_Less, Value(1))), Ids({-1}));
}
