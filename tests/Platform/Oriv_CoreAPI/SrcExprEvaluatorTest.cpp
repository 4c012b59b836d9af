/*
 * Compiles text expressions with SrcExprEvaluator against a table definition and evaluates them on
 * a row, checking values, random colours and the reasons for refusal. The fixture builds one table
 * of roads and one matching row, and eval() runs each text through a new evaluator on the row as
 * it stands. A test can therefore change the row between two calls and compare the results.
 */
#include <Oriv_CoreAPI/SrcExprEvaluator.h>
#include <Oriv_FeatureStore/Row.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <memory>

namespace {

using kvon::api::SrcExprEvaluator;

class SrcExprEvaluatorTest : public ::testing::Test {
protected:
    SrcExprEvaluatorTest()
    {
        auto table = std::make_shared<fdo::TableDef>(L"roads");
        table->AddColumn({L"FID", fdo::DataType_Int64});
        table->AddColumn({L"NAME", fdo::DataType_String});
        table->AddColumn({L"LANES", fdo::DataType_Int32});
        table->AddColumn({L"WIDTH", fdo::DataType_Double});
        table->AddColumn({L"Speed Limit", fdo::DataType_String});
        table->AddColumn({L"MISSING", fdo::DataType_String});
        def = table;
        // The columns must be complete before the row is made from them. Set() takes the column's
        // position, in the order added above.
        row = fdo::Row(def);
        row.Set(0, fdo::Value(17LL));
        row.Set(1, fdo::Value(std::wstring(L"Mill Lane")));
        row.Set(2, fdo::Value(3LL));
        row.Set(3, fdo::Value(7.5));
        row.Set(4, fdo::Value(std::wstring(L"50")));
        row.Set(5, fdo::Value::Null());
    }

    // The 0 given to compile() is the position of FID. FeatId is not a column, yet it evaluates to
    // 17, the value held there. A refused text gives a default Value, which the tests recognise by
    // IsEmpty().
    fdo::Value eval(const std::wstring& text, std::wstring* error = nullptr)
    {
        SrcExprEvaluator e;
        std::wstring why;
        if (!e.compile(text, *def, 0, &why)) {
            if (error)
                *error = why;
            return fdo::Value();
        }
        return e.evaluate(row);
    }

    std::shared_ptr<fdo::TableDef> def;
    fdo::Row row;
};

TEST_F(SrcExprEvaluatorTest, ExpressionsGiveTheirValues)
{
    // LANES is 3, so LANES * 2 + 1 is 7 and the bracketed form 9. Comparisons give 1 or 0, and the
    // text "50" times 2 becomes the number 100.0. A null operand or a division by zero gives null,
    // not a refusal.
    const struct {
        const wchar_t* text;
        fdo::Value expected;
    } cases[] = {
        {L"LANES", fdo::Value(3LL)},
        {L"lanes", fdo::Value(3LL)},
        {L"\"Speed Limit\"", fdo::Value(std::wstring(L"50"))},
        {L"FeatId", fdo::Value(17LL)},
        {L"42", fdo::Value(42LL)},
        {L"'it''s'", fdo::Value(std::wstring(L"it's"))},
        {L"LANES * 2 + 1", fdo::Value(7LL)},
        {L"LANES * (2 + 1)", fdo::Value(9LL)},
        {L"-LANES", fdo::Value(-3LL)},
        {L"WIDTH / 2", fdo::Value(3.75)},
        {L"LANES % 2", fdo::Value(1LL)},
        {L"\"Speed Limit\" * 2", fdo::Value(100.0)},
        {L"NAME + ' (' + LANES + ')'", fdo::Value(std::wstring(L"Mill Lane (3)"))},
        {L"LANES >= 3", fdo::Value(1LL)},
        {L"LANES <> 3", fdo::Value(0LL)},
        {L"NAME = 'Mill Lane'", fdo::Value(1LL)},
        {L"WIDTH < LANES", fdo::Value(0LL)},
        {L"MISSING + 1", fdo::Value::Null()},
        {L"LANES / 0", fdo::Value::Null()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.text).toStdString());
        const fdo::Value v = eval(c.text);
        EXPECT_EQ(v.IsNull(), c.expected.IsNull());
        if (!c.expected.IsNull()) {
            EXPECT_EQ(v, c.expected) << QString::fromStdWString(v.AsString()).toStdString();
        }
    }
}

TEST_F(SrcExprEvaluatorTest, RandomColoursAreColoursAndRepeatPerFeature)
{
    const QRegularExpression argb(QStringLiteral("^#ff[0-9a-f]{6}$"));
    const fdo::Value facade = eval(L"randomFacadeColor()");
    const fdo::Value roof = eval(L"randomRoofColor()");
    EXPECT_TRUE(argb.match(QString::fromStdWString(facade.AsString())).hasMatch());
    EXPECT_TRUE(argb.match(QString::fromStdWString(roof.AsString())).hasMatch());
    // Every eval() uses a new evaluator, so the repeated colour cannot come from state kept in
    // one. It follows the feature: changing FID from 17 to 18 below must change it.
    EXPECT_EQ(eval(L"randomFacadeColor()"), facade) << "a refresh keeps a feature's colour";
    row.Set(0, fdo::Value(18LL));
    EXPECT_NE(eval(L"randomFacadeColor()"), facade);
}

TEST_F(SrcExprEvaluatorTest, BadExpressionsAreRefusedWithTheReason)
{
    // The position counts characters from 1: where the refused token starts.
    const struct {
        const wchar_t* text;
        // In LANES + STREET the first eight characters come before STREET, which gives 9. When the
        // text ends too early, the position is one past its end: "LANES +" has 7 characters, so 8,
        // and the empty text gives 1.
        const wchar_t* reason;
    } cases[] = {
        {L"LANES + STREET", L"Unknown attribute 'STREET' at character 9"},
        {L"1 + \"NO SUCH\"", L"Unknown attribute 'NO SUCH' at character 5"},
        {L"randomColor()", L"Unknown function 'randomColor' at character 1"},
        {L"LANES +", L"Missing operand at character 8"},
        {L"(LANES", L"Missing ')' at character 7"},
        {L"'open", L"Unclosed quote at character 6"},
        {L"LANES LANES", L"Unexpected 'L' at character 7"},
        {L"", L"Missing operand at character 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.text).toStdString());
        std::wstring error;
        EXPECT_TRUE(eval(c.text, &error).IsEmpty());
        // rfind() with position 0 tests only the start, so the message may go on after the reason.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << QString::fromStdWString(error).toStdString();
    }
    // Nesting is bounded: a pasted run of brackets or signs is refused, not
    // a stack overflow.
    for (const wchar_t* open : {L"(", L"-"}) {
        std::wstring deep;
        for (int i = 0; i < 100000; ++i)
            deep += open;
        std::wstring error;
        EXPECT_TRUE(eval(deep + L"1", &error).IsEmpty());
        EXPECT_EQ(error.rfind(L"Too deeply nested", 0), 0u);
    }
    std::wstring shallow;
    // The limit must leave ordinary nesting alone. Only acceptance is checked here, not the value.
    EXPECT_EQ(eval(L"((((-(-LANES))))) * 2", &shallow).IsEmpty(), false) << QString::fromStdWString(shallow).toStdString();
}

} // namespace
