#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QTemporaryDir>

#include "ExpressionTestTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace fdo;

namespace {

// A real table to run filters against.
struct ExpressionDb {
    QTemporaryDir dir;
    DbHandle db;
    TableDef def = oriv::test::expressionTestTable();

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
        // A column on the right compares the row's two values.
        {L"ID > Width", {1, 2}},
        {L"NOT (ID > Width)", {3, 4, 5}},
        {L"Width <= \"ID\" AND Name <> 'x'", {2, 3}},
        {L"Name = Name", {1, 2, 3, 4}},
        {L"NOT (Name = Name)", {}}, // NULL matches neither
        {L"Name LIKE Name", {1, 2, 3, 4}},
        {L"Name NOT LIKE Name", {}},
        {L"Name = \"Nope\"", {-1}},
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

TEST(Expression, AColumnIsComparedWithAnOperand)
{
    ExpressionDb t;
    const Expression byColumn = Expression::CreateComparisonFilter(L"ID", Expression::Op_Greater,
                                                                   Expression::Identifier(L"Width"));
    EXPECT_EQ(t.select(byColumn), Ids({1, 2}));
    EXPECT_EQ(byColumn.ToString(), L"\"ID\" > \"Width\"");
    EXPECT_EQ(t.select(Expression::Not(byColumn)), Ids({3, 4, 5}));
    EXPECT_EQ(t.select(Expression::CreateComparisonFilter(L"Name", Expression::Op_Equal,
                                                          Expression::Literal(Value(L"abc")))),
              Ids({4}));
    EXPECT_EQ(t.select(Expression::And(byColumn, Expression::CreateComparisonFilter(
                                                     L"Name", Expression::Op_Like, Expression::Identifier(L"Name")))),
              Ids({1, 2}));
    // Only a value or a column is an operand, and an operand alone is no filter.
    EXPECT_FALSE(Expression::CreateComparisonFilter(L"ID", Expression::Op_Equal, byColumn).IsValid());
    EXPECT_FALSE(Expression::CreateComparisonFilter(L"ID", Expression::Op_Equal, Expression()).IsValid());
    EXPECT_TRUE(Expression::Identifier(L"ID").IsOperand());
    EXPECT_FALSE(byColumn.IsOperand());
    std::string sql;
    std::vector<Value> binds;
    std::wstring error;
    EXPECT_FALSE(Expression::Literal(Value(1)).ToSql(&t.def, sql, binds, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.select(Expression::And(byColumn, Expression::Identifier(L"ID"))), Ids({-1}));
    // Without the table a name that is no column could be taken as a text: refused.
    binds.clear();
    EXPECT_FALSE(byColumn.ToSql(nullptr, sql, binds, &error));
    EXPECT_EQ(t.select(Expression::CreateComparisonFilter(L"ID", Expression::Op_Equal,
                                                          Expression::Identifier(L"Nope"))),
              Ids({-1}));
}

namespace {

// "<term 0> <op> <term 1> <op> ..." for `count` terms.
std::wstring expressionChainText(size_t count, const wchar_t* op,
                                 const std::function<std::wstring(size_t)>& term)
{
    std::wstring text;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += op;
        text += term(i);
    }
    return text;
}

// The text reads back to a filter that prints the same.
void expectReadsBack(const Expression& e, const TableDef& def)
{
    const std::wstring text = e.ToString();
    std::wstring error;
    const Expression back = Expression::FromFilterString(text, &def, &error);
    EXPECT_TRUE(back.IsValid()) << QString::fromStdWString(error).toStdString() << "\n"
                                << QString::fromStdWString(text.substr(0, 300)).toStdString();
    EXPECT_TRUE(back.ToString() == text) << QString::fromStdWString(text.substr(0, 300)).toStdString();
}

} // namespace

TEST(Expression, LongChainsParseRunPrintAndFree)
{
    ExpressionDb t;
    const size_t n = 100000;
    const size_t m = 20000;
    const struct {
        const char* what;
        std::wstring text;
        Ids ids;
    } cases[] = {
        {"OR of equal tests", expressionChainText(n, L" OR ", [](size_t i) { return L"ID = " + std::to_wstring(i + 3); }),
         {3, 4, 5}},
        {"OR of one test", expressionChainText(m, L" or ", [](size_t) { return std::wstring(L"ID = 1"); }), {1}},
        {"AND of unequal tests", expressionChainText(n, L" AND ", [](size_t i) { return L"ID <> " + std::to_wstring(i + 2); }),
         {1}},
        {"OR over two columns", expressionChainText(m, L" OR ", [](size_t i) {
             return i % 2 ? L"Name = 'n" + std::to_wstring(i) + L"'" : L"Width = -" + std::to_wstring(i) + L".5";
         }), {}},
        // Longer than SQLite's expression depth (1000), with a bound value each.
        {"OR of mixed tests", expressionChainText(4000, L" OR ", [](size_t i) {
             return i % 2 ? L"Width < -" + std::to_wstring(i) : L"Name LIKE 'q" + std::to_wstring(i) + L"%'";
         }) + L" OR Name LIKE 'O%'", {3}},
        {"AND without values", expressionChainText(m, L" AND ", [](size_t i) {
             return i % 2 ? std::wstring(L"Name IS NOT NULL") : std::wstring(L"NOT \"Odd \"\"col\"\"\" IS NULL");
         }), {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring error;
        auto e = std::make_unique<Expression>(Expression::FromFilterString(c.text, &t.def, &error));
        ASSERT_TRUE(e->IsValid()) << QString::fromStdWString(error).toStdString();
        EXPECT_EQ(t.select(*e), c.ids);
        expectReadsBack(*e, t.def);
        e.reset(); // freeing a flat chain is a loop, not a stack frame per term
    }
}

TEST(Expression, ChainsBuiltByCallsStayFlatAndIndependent)
{
    ExpressionDb t;
    auto idIs = [](long long id) { return Expression::CreateValueFilter(L"ID", Expression::Op_Equal, Value(id)); };

    // Built one call at a time, from either end.
    Expression appended;
    Expression prepended;
    for (long long i = 0; i < 100000; ++i) {
        appended = Expression::Or(appended.IsEmpty() ? idIs(i + 4) : appended, idIs(i + 4));
        prepended = Expression::Or(idIs(100000 - i), prepended.IsEmpty() ? idIs(0) : prepended);
    }
    EXPECT_EQ(t.select(appended), Ids({4, 5}));
    EXPECT_EQ(t.select(prepended), Ids({1, 2, 3, 4, 5}));
    expectReadsBack(appended, t.def);
    expectReadsBack(prepended, t.def);

    // A chain extended twice at either end gives two chains; the chain itself
    // keeps its operands.
    auto notNull = [](const wchar_t* column) { return Expression::CreateNullFilter(column, false); };
    const Expression chain = Expression::And(Expression::And(notNull(L"Name"), idIs(2)), notNull(L"Width"));
    const Expression back1 = Expression::And(chain, idIs(3));
    const Expression back2 = Expression::And(chain, notNull(L"ID"));
    const Expression front1 = Expression::And(idIs(4), chain);
    const Expression front2 = Expression::And(idIs(2), chain);
    const Expression both = Expression::And(chain, chain);
    const std::wstring chainText = L"\"Name\" IS NOT NULL AND \"ID\" = 2 AND \"Width\" IS NOT NULL";
    EXPECT_EQ(chain.ToString(), chainText);
    EXPECT_EQ(back1.ToString(), chainText + L" AND \"ID\" = 3");
    EXPECT_EQ(back2.ToString(), chainText + L" AND \"ID\" IS NOT NULL");
    EXPECT_EQ(front1.ToString(), L"\"ID\" = 4 AND " + chainText);
    EXPECT_EQ(front2.ToString(), L"\"ID\" = 2 AND " + chainText);
    EXPECT_EQ(both.ToString(), chainText + L" AND " + chainText);
    EXPECT_EQ(Expression::Or(back1, front2).ToString(), back1.ToString() + L" OR " + front2.ToString());
    EXPECT_EQ(t.select(back1), Ids());
    EXPECT_EQ(t.select(back2), Ids({2}));
    EXPECT_EQ(t.select(front2), Ids({2}));
    EXPECT_EQ(t.select(Expression::Or(front1, both)), Ids({2}));

    // Any depth the calls can build is printed and freed. NOTs cost SQL
    // nothing; nested chains cost SQLite's parser stack and are refused.
    Expression nots = idIs(1);
    for (int i = 0; i < 200000; ++i)
        nots = Expression::Not(nots);
    EXPECT_EQ(nots.ToString().size(), 4 * 200000u + idIs(1).ToString().size());
    EXPECT_EQ(t.select(nots), Ids({1}));
    EXPECT_EQ(t.select(Expression::Not(nots)), Ids({2, 3, 4, 5}));
    Expression nested = idIs(1);
    for (int i = 0; i < 20000; ++i)
        nested = i % 2 ? Expression::And(idIs(i), nested) : Expression::Or(idIs(i), nested);
    EXPECT_EQ(Expression::FromFilterString(nested.ToString(), &t.def, nullptr).IsValid(), false); // too deep to read
    std::string sql = "kept";
    std::vector<Value> binds(1);
    std::wstring error;
    EXPECT_FALSE(nested.ToSql(&t.def, sql, binds, &error));
    EXPECT_EQ(error, L"Filter nested too deeply");
    EXPECT_EQ(sql, "kept");
    EXPECT_EQ(binds.size(), 1u);
}

TEST(Expression, GatheredTestsAndPushedDownNotsKeepNullSemantics)
{
    ExpressionDb t; // names: x, x' OR 1=1 --, O'Brien, abc, NULL
    const struct {
        const wchar_t* text;
        Ids ids;
    } cases[] = {
        {L"NOT (Name = 'x' OR Name = 'abc')", {2, 3}},
        {L"Name <> 'x' AND Name <> 'abc'", {2, 3}},
        {L"NOT (Name <> 'x' AND Name <> 'abc')", {1, 4}},
        {L"Name = 'x' OR Width > 5 OR Name = 'abc'", {1, 4, 5}},
        {L"ID = 1 OR ID = NULL OR ID = 2", {1, 2}},
        {L"NOT (Name = 'x' OR Name = NULL OR Name = 'abc')", {2, 3}},
        {L"Name <> 'x' AND ID <> 2 AND Name <> 'abc' AND ID <> 3", {}},
        {L"ID = 1 OR Name = 'abc' OR ID = 2 OR Name = 'O''Brien'", {1, 2, 3, 4}},
        {L"Width = 1.5 OR Width = 3", {2, 3}},
        {L"NOT (ID = 1 OR Name = 'abc' AND Width > 4)", {2, 3}},
        {L"NOT (NOT (ID > 3) AND NOT Name LIKE 'x%')", {1, 2, 4, 5}},
        {L"NOT NOT (Name IS NULL OR ID IN (1, 2)) AND NOT Width >= 1.5", {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.select(c.text), c.ids) << QString::fromWCharArray(c.text).toStdString();
}

TEST(Expression, LongInListsMatchWhatEachValueMatches)
{
    ExpressionDb t;
    // Values that a JSON list could change: text that looks like numbers,
    // quotes, escapes, control and non-ASCII characters, a NUL, big integers.
    const Value texts[] = {Value("3.0"), Value("3"), Value("a\"b\\c"), Value("x\ny\t"), Value(L"\u00e9\U0001F600"),
                           Value(std::string("nul\0x", 5)), Value("9223372036854775807")};
    long long id = 100;
    for (const Value& v : texts)
        ASSERT_TRUE(t.db->Exec("INSERT INTO \"Item\"(\"ID\", \"Name\", \"Width\") VALUES(?, ?, ?)", {Value(id++), v, v}));
    ASSERT_TRUE(t.db->Exec("INSERT INTO \"Item\"(\"ID\", \"Name\", \"Width\") VALUES(?, ?, ?)",
                           {Value(id++), Value(QByteArray("\x01\x02", 2)), Value(9007199254740993LL)}));

    std::vector<Value> probes(std::begin(texts), std::end(texts));
    for (const Value& v : {Value(3.0), Value(3), Value(-0.0), Value(1.5), Value(9007199254740993LL), Value(true),
                           Value(QByteArray("\x01\x02", 2)), Value(9223372036854775807LL), Value(0.1)})
        probes.push_back(v);
    for (const wchar_t* column : {L"Name", L"Width", L"ID"}) {
        SCOPED_TRACE(QString::fromWCharArray(column).toStdString());
        std::set<int64_t> expected;
        for (const Value& v : probes)
            for (int64_t row : t.select(Expression::CreateValueFilter(column, Expression::Op_Equal, v)))
                expected.insert(row);
        std::vector<Value> list = probes;
        list.push_back(Value::Null()); // matches nothing, as in SQL
        for (int i = 0; list.size() <= 300; ++i)
            list.emplace_back(L"filler " + std::to_wstring(i));
        EXPECT_EQ(t.select(Expression::CreateInFilter(column, list)), Ids(expected.begin(), expected.end()));
        // The same as OR-ed equal tests, which are gathered into such a list.
        Expression ored;
        for (const Value& v : list)
            ored = ored.IsEmpty() ? Expression::CreateValueFilter(column, Expression::Op_Equal, v)
                                  : Expression::Or(ored, Expression::CreateValueFilter(column, Expression::Op_Equal, v));
        std::set<int64_t> withNull = expected;
        for (int64_t row : t.select(Expression::CreateNullFilter(column)))
            withNull.insert(row); // "= NULL" means IS NULL
        EXPECT_EQ(t.select(ored), Ids(withNull.begin(), withNull.end()));
    }
}

TEST(Expression, TextOfDeepFiltersReadsBack)
{
    const TableDef def = oriv::test::expressionTestTable();
    auto nest = [](int levels, const std::wstring& open, const std::wstring& inner, const std::wstring& close) {
        std::wstring text;
        for (int i = 0; i < levels; ++i)
            text += open;
        text += inner;
        for (int i = 0; i < levels; ++i)
            text += close;
        return text;
    };
    // Each close to the parser's depth limit (200).
    const std::wstring texts[] = {
        nest(99, L"NOT (ID = 1 AND ", L"ID = 2", L")"),
        nest(199, L"(ID = 1 OR ID = 2 AND ", L"ID = 3", L")"),
        nest(199, L"NOT ", L"ID = 1", L""),
        nest(99, L"ID = 1 AND NOT (ID = 2 OR ", L"Width = 3.0", L")"),
        L"Width = -0.0 OR Width = 3.0 OR Width = 1e300 OR ID = -9223372036854775808 OR Name = X'00ff'",
    };
    for (const std::wstring& text : texts) {
        std::wstring error;
        const Expression e = Expression::FromFilterString(text, &def, &error);
        ASSERT_TRUE(e.IsValid()) << QString::fromStdWString(error).toStdString();
        expectReadsBack(e, def);
    }
}

TEST(Expression, FiltersBeyondTheLimitsAreRefusedWithAReason)
{
    ExpressionDb t;
    const Expression tooMany = Expression::FromFilterString(
        expressionChainText(5001, L" OR ", [](size_t i) { return L"Width < " + std::to_wstring(i); }), &t.def, nullptr);
    ASSERT_TRUE(tooMany.IsValid());
    std::string sql;
    std::vector<Value> binds;
    std::wstring error;
    EXPECT_FALSE(tooMany.ToSql(&t.def, sql, binds, &error));
    EXPECT_NE(error.find(L"too many values"), std::wstring::npos);
    EXPECT_TRUE(sql.empty());
    EXPECT_TRUE(binds.empty());
    EXPECT_EQ(t.select(tooMany), Ids({-1}));
    // 5000 is fine.
    EXPECT_EQ(t.select(Expression::FromFilterString(
                  expressionChainText(5000, L" OR ", [](size_t i) { return L"Width < -" + std::to_wstring(i); }),
                  &t.def, nullptr)),
              Ids());
}
