// Mutated filter texts against the parser: it accepts or refuses, never
// crashes or hangs; what it accepts prints as text that reads back to the
// same text, and the SQL written for it SQLite prepares (or ToSql refuses it
// for one of its limits, saying so).

#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <common/FuzzLoop.h>

#include <QString>
#include <QTemporaryDir>

#include "ExpressionTestTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fdo;

QByteArray exprFuzzRepeat(int count, const QByteArray& open, const QByteArray& inner, const QByteArray& close)
{
    return open.repeated(count) + inner + close.repeated(count);
}

TEST(ExpressionFuzz, Mutations)
{
    std::vector<QByteArray> seeds = {
        "Name = 'x'",
        "Name <> 'x' AND Width >= 3",
        "Width > 5 OR Name = 'abc'",
        "NOT (Name = 'x' OR Name IS NULL)",
        "Name IS NOT NULL AND ID IN (1, 3, 5)",
        "ID NOT IN (1,2)",
        "Name LIKE 'O''%'",
        "\"Odd \"\"col\"\"\" = 1",
        "Width < -1.5e0",
        "Name = TRUE OR ID = NULL OR ID != FALSE",
        "Name = 'x'' OR 1=1 --'",
        "Name NOT LIKE 'a%' AND (Width <= 1e300 OR Width = -0.0) AND Name = X'00ff'",
        "ID = 1 OR ID = 2 OR ID = 3 AND NOT ID = 4 OR ID = -9223372036854775808",
        "Name = '\xC3\xA9\xF0\x9F\x98\x80' OR Name = 'tab\there'",
    };
    QByteArray chain = "ID = 0";
    for (int i = 1; i < 300; ++i)
        chain += (i % 3 ? " OR ID = " : " OR Width < ") + QByteArray::number(i);
    seeds.push_back(chain);
    QByteArray list = "Name IN ('a'";
    for (int i = 0; i < 250; ++i)
        list += i % 2 ? ", " + QByteArray::number(i) : ", 'v" + QByteArray::number(i) + "'";
    seeds.push_back(list + ", NULL, 2.5, X'01')");
    seeds.push_back(exprFuzzRepeat(150, "NOT ", "Name = 'deep'", ""));
    seeds.push_back(exprFuzzRepeat(12, "ID = 1 AND (ID = 2 OR ID = 3 AND (", "Width = 4", "))"));
    seeds.push_back(exprFuzzRepeat(60, "(", "ID <> 1 AND ID <> 2", ")"));

    oriv::test::FuzzOptions options;
    options.dictionary = {"AND", "OR", "NOT", "IN", "IS", "NULL", "LIKE", "TRUE", "FALSE", "(", ")", ",", "=",
                          "<>", "!=", "<", "<=", ">", ">=", "'", "''", "\"", "X'", "0", "-1", "2.5", "1e308", "-0.0",
                          "9223372036854775808", "ID", "Name", "Width", "\"Odd \"\"col\"\"\"", " OR ID = 7",
                          " AND Name IS NULL", "NOT (", "\xC3\xA9", " "};

    const TableDef def = oriv::test::expressionTestTable();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DbHandle db(DbPool::CreateConnection(dir.filePath("fuzz.sqlite").toStdWString(), nullptr, nullptr, true));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("CREATE TABLE \"Item\"(\"ID\" INTEGER PRIMARY KEY, \"Name\" TEXT, \"Width\" REAL,"
                         " \"Odd \"\"col\"\"\" INTEGER)"));
    ASSERT_TRUE(db->Exec("INSERT INTO \"Item\" VALUES(1, 'x', 1.5, 1), (2, NULL, NULL, NULL)"));

    size_t accepted = 0;
    size_t prepared = 0;
    oriv::test::FuzzFirstFailure failure;

    oriv::test::fuzzLoop("filter-parser", seeds, [&](const QByteArray& input) {
        std::wstring error;
        const Expression e = Expression::FromFilterString(QString::fromUtf8(input).toStdWString(), &def, &error);
        if (!e.IsValid()) {
            if (error.empty())
                failure.record(input, L"a refusal without a reason");
            return;
        }
        if (e.IsEmpty())
            return;
        ++accepted;
        const std::wstring text = e.ToString();
        const Expression back = Expression::FromFilterString(text, &def, &error);
        if (!back.IsValid() || back.ToString() != text)
            failure.record(input, L"not read back as printed: " + error + L"\n" + text.substr(0, 500));

        std::string sql;
        std::vector<Value> binds;
        if (!e.ToSql(&def, sql, binds, &error)) {
            if (error != L"Filter nested too deeply" && error.find(L"too many values") == std::wstring::npos)
                failure.record(input, L"no SQL: " + error);
            return;
        }
        Statement st = db->Prepare("SELECT \"ID\" FROM \"Item\" WHERE " + sql + " ORDER BY \"ID\"");
        if (!st.isValid() || !st.bindAll(binds)) {
            failure.record(input, L"SQLite refused the SQL: " + db->LastError());
            return;
        }
        ++prepared;
        while (st.step()) {
        }
    }, options);
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(prepared, 0u);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
