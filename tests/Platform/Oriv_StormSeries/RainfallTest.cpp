/*
 * Checks the two kinds of rainfall, an equation with parameters for each return period and a table
 * of intensities, and the generator that reads them from item files. Small builders make the
 * sample curves and tables; the tests ask these for intensities by return period in years and
 * duration in seconds, and compare with hand-worked values. Files are made from toPraxItem text in
 * a temporary folder and read with buildRainfall, which returns null for what it refuses. Several
 * tests open a LogCapture before the call, because the warning is what tells one refusal or zero
 * answer from another.
 */
#include <Oriv_StormSeries/RainfallGenerator.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace solvane;

namespace {

// The sample curve, with TOC standing for the duration in minutes. No unit is set, and the
// intensities come out in inches per hour.
std::shared_ptr<EquationRainfall> stormBdeCurve()
{
    auto rainfall = std::make_shared<EquationRainfall>();
    rainfall->setId(L"IDF/Test");
    rainfall->setExpression("B/(D+TOC)^E", false);
    rainfall->setParamTable({{2, {{"B", 52.0}, {"D", 9.5}, {"E", 0.86}}},
                             {10, {{"B", 73.0}, {"D", 10.5}, {"E", 0.84}}}},
                            true);
    return rainfall;
}

// Outer keys are return periods in years, inner keys durations in seconds: the table covers 10 to
// 25 years and 10 to 20 min.
std::shared_ptr<TabularRainfall> stormTable()
{
    auto rainfall = std::make_shared<TabularRainfall>();
    rainfall->setId(L"IDF/Table");
    rainfall->setIntensityTable({{10, {{600, 5.0}, {1200, 3.5}}}, {25, {{600, 6.0}, {1200, 4.2}}}});
    return rainfall;
}

// A closed expression that says what it computes, so a parser can be told apart.
class FixedParser : public EquationParser {
public:
    // Keeps the expression before it decides whether to fail, so a test sees what was asked in
    // both cases.
    bool evaluate(const std::wstring& expression, double& value) override
    {
        last = expression;
        if (fail)
            return false;
        value = 42.0;
        return true;
    }
    std::wstring last;
    bool fail = false;
};

} // namespace

// Hand-worked: 73.0 / (10.5 + 15)^0.84 = 73.0 / 15.187 = 4.807 in/h = 122.1 mm/h;
// 52.0 / (9.5 + 5)^0.86 = 52.0 / 9.972 = 5.215 in/h.
TEST(EquationRainfall, IdfFormPerReturnPeriodInTheUnitAsked)
{
    const auto rainfall = stormBdeCurve();
    // The last case asks for 10.000001 years: a return period that differs from a stored one by
    // rounding alone still finds it.
    const struct {
        double years, minutes;
        RainfallUnit unit;
        double expected;
    } cases[] = {
        {10, 15, RainfallUnit_InchPerHour, 4.807},
        {10, 15, RainfallUnit_MillimeterPerHour, 122.1},
        {2, 5, RainfallUnit_InchPerHour, 5.215},
        {10.000001, 15, RainfallUnit_InchPerHour, 4.807},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rainfall->calculate(c.years, c.minutes * 60, c.unit), c.expected, c.expected * 0.001)
            << c.years << " y " << c.minutes << " min";
    oriv::test::LogCapture log(kvon::Log::Warning);
    // An equation is not interpolated between its return periods. 5.01 lies between 2 and 10 but
    // matches neither, so the answer is 0 with a warning.
    EXPECT_EQ(rainfall->calculate(5.01, 900, RainfallUnit_InchPerHour), 0.0);
    EXPECT_TRUE(log.contains(L"has no return period of 5.0"));

    // The same curve stored in mm/h answers the same in in/h.
    rainfall->setUnit(RainfallUnit_MillimeterPerHour);
    // B is the numerator, so multiplying it alone by 25.4 turns the whole curve into mm/h; asking
    // in in/h must divide that out again.
    rainfall->setParamTable({{10, {{"B", 73.0 * 25.4}, {"D", 10.5}, {"E", 0.84}}}}, true);
    EXPECT_NEAR(rainfall->calculate(10, 900, RainfallUnit_InchPerHour), 4.807, 0.005);
}

TEST(EquationRainfall, ParamTablesAndExpressions)
{
    EquationRainfall rainfall;
    EXPECT_FALSE(rainfall.setExpression("", false));
    // Entries naming different parameters, or a value that is no number, are refused when checked.
    EXPECT_FALSE(rainfall.setParamTable({{2, {{"a", 1.0}}}, {5, {{"b", 1.0}}}}, true));
    EXPECT_FALSE(rainfall.setParamTable({{2, {{"a", NAN}}}}, true));
    // Given out of order on purpose: names and return periods come back sorted, and the table
    // itself compares equal.
    const EquationRainfall::ParamTable table = {{10, {{"b", 2.0}, {"a", 1.0}}}, {2, {{"a", 3.0}, {"b", 4.0}}}};
    ASSERT_TRUE(rainfall.setParamTable(table, true));
    EXPECT_EQ(rainfall.getParamTable(), table);
    EXPECT_EQ(rainfall.getParams(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rainfall.returnPeriods(), (std::vector<double>{2, 10}));

    double value = -1;
    // Names are replaced whole: "ab" and the exponent of 1e1 are no parameters.
    EXPECT_TRUE(rainfall.evaluateExpression("a*1e1 + b^2 + TOC", {{"a", 2.0}, {"b", 3.0}}, 5.0, value));
    // 2 * 10 + 9 + 5 = 34; the e in 1e1 stays part of the number.
    EXPECT_DOUBLE_EQ(value, 34.0);
    // Reset so that the last line can show that a failed evaluation leaves the value alone. The
    // three failures are an unknown name, a division by zero and a call that is no part of the
    // formula language.
    value = -1;
    EXPECT_FALSE(rainfall.evaluateExpression("ab + 1", {{"a", 2.0}}, 5.0, value));
    EXPECT_FALSE(rainfall.evaluateExpression("1/0", {}, 5.0, value));
    EXPECT_FALSE(rainfall.evaluateExpression("system(\"x\")", {}, 5.0, value));
    EXPECT_EQ(value, -1);
}

TEST(EquationRainfall, AnInstalledParserEvaluatesItsFormAndFallsBackToTheOwnForm)
{
    const auto rainfall = stormBdeCurve();
    auto parser = std::make_shared<FixedParser>();
    rainfall->setEquationParser(parser, false);
    // The expression was set with false, as the rainfall's own form, so the installed parser is
    // not asked and has seen nothing.
    EXPECT_NEAR(rainfall->intensityAt(10, 900), 4.807, 0.005);
    EXPECT_TRUE(parser->last.empty());

    // With true the text becomes the parser's form. It stands beside the own form B/(D+TOC)^E,
    // which stays available for the fallback below.
    rainfall->setExpression("B/Math.pow(D+TOC,E)", true);
    EXPECT_EQ(rainfall->intensityAt(10, 900), 42.0);
    // The parser gets numbers, not names: each parameter is replaced by its value in brackets, 900
    // s arrives as 15 min, and 0.84 is written with 17 digits so that the double is kept exactly.
    EXPECT_EQ(parser->last, L"(73)/Math.pow((10.5)+(15),(0.83999999999999997))");

    parser->fail = true;
    oriv::test::LogCapture log(kvon::Log::Warning);
    // The parser fails now, so the answer is 73 / (10.5 + 15)^0.84 again instead of 42, and the
    // log says so.
    EXPECT_NEAR(rainfall->intensityAt(10, 900), 4.807, 0.005);
    EXPECT_TRUE(log.contains(L"its own form is used"));
}

// Hand-worked, log-log: at 15 min on the 10 y curve
// ln i = ln 5 + (ln 1.5 / ln 2)(ln 3.5 - ln 5) -> 4.058; on the 25 y curve 4.870;
// at 15 y: ln i = ln 4.058 + (ln 1.5 / ln 2.5)(ln 4.870 - ln 4.058) -> 4.40.
TEST(TabularRainfall, LogLogInDurationThenReturnPeriodAndNothingOutside)
{
    const auto rainfall = stormTable();
    // Points on the table must come back as stored, like 5.0 at 10 years and 10 min. The last case
    // interpolates in return period only: ln i = ln 5 + (ln 1.5 / ln 2.5)(ln 6 - ln 5) gives 5.42.
    const struct {
        double years, minutes, expected;
    } cases[] = {
        {10, 15, 4.06}, {25, 15, 4.87}, {15, 15, 4.40}, {10, 10, 5.0}, {25, 20, 4.2}, {15, 10, 5.42},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rainfall->intensityAt(c.years, c.minutes * 60), c.expected, c.expected * 0.01)
            << c.years << " y " << c.minutes << " min";
    // The table is held in inches per hour, so mm/h is the interpolated value times 25.4.
    EXPECT_NEAR(rainfall->calculate(10, 900, RainfallUnit_MillimeterPerHour), 4.058 * 25.4, 0.5);

    oriv::test::LogCapture log(kvon::Log::Warning);
    // One step past each edge: too long, too short, too frequent and too rare. Nothing is
    // extrapolated; each call gives 0 and logs its own warning, hence the count of 4.
    for (const auto& outside : {std::make_pair(10.0, 30.0), {10.0, 5.0}, {5.0, 15.0}, {50.0, 15.0}})
        EXPECT_EQ(rainfall->intensityAt(outside.first, outside.second * 60), 0.0)
            << outside.first << " y " << outside.second << " min";
    EXPECT_EQ(log.count(kvon::Log::Warning, L"outside its table"), 4u);
    EXPECT_EQ(rainfall->durations(), (std::vector<double>{600, 1200}));
}

TEST(RainfallGenerator, ItemsRoundTripAndBadFilesGiveNothing)
{
    QTemporaryDir dir;
    // Writes the text and returns the file's path. The file object ends with the lambda, which
    // closes and flushes it before buildRainfall opens that path.
    const auto write = [&](const QString& name, const std::string& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return dir.filePath(name).toStdWString();
    };
    auto equation = stormBdeCurve();
    equation->setDescription(L"Typical curve");
    equation->setUnit(RainfallUnit_MillimeterPerHour);
    const std::string item = equation->toPraxItem();
    // Of the id "IDF/Test" only the part after the slash is the global name. The search also fixes
    // the layout, with CRLF line ends and tab indents.
    EXPECT_NE(item.find("\r\n\t\"GlobalName\": \"Test\""), std::string::npos);

    // The cast also gives null when the item reads as another kind, so the assertion covers both
    // reading and kind.
    const auto back = std::dynamic_pointer_cast<EquationRainfall>(
        RainfallGenerator::buildRainfall(write("eq.PraxItem", item), RainfallGenerator::SourceType_PraxItem));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getExpression(), "B/(D+TOC)^E");
    EXPECT_EQ(back->getParamTable(), equation->getParamTable());
    EXPECT_EQ(back->unit(), RainfallUnit_MillimeterPerHour);
    EXPECT_EQ(back->description(), L"Typical curve");
    EXPECT_EQ(back->durations(), equation->durations());

    const auto table = RainfallGenerator::buildRainfall(write("tab.PraxItem", stormTable()->toPraxItem()), 6);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->subTypeName(), L"Tabular");
    EXPECT_EQ(table->getIntensityTable(), stormTable()->getIntensityTable());

    oriv::test::LogCapture log(kvon::Log::Warning);
    EXPECT_FALSE(RainfallGenerator::buildRainfall(L"", 6));
    EXPECT_FALSE(RainfallGenerator::buildRainfall(dir.filePath("missing").toStdWString(), 6));
    // Half an item is broken JSON.
    EXPECT_FALSE(RainfallGenerator::buildRainfall(write("cut", item.substr(0, item.size() / 2)), 6));
    // The same text reads well above; only the source type differs, and that alone must refuse it.
    EXPECT_FALSE(RainfallGenerator::buildRainfall(write("eq.PraxItem", item), 3));
    // Well-formed JSON this time, but the parameter B is a string where a number is needed.
    EXPECT_FALSE(RainfallGenerator::buildRainfall(
        write("bad", R"({"EmbeddedData": {"RainfallType": "IDF", "SubType": "Equation", "Data":
            {"EquationForm": "B", "ParamTable": [{"ReturnPeriod": 2, "Params": {"B": "x"}}]}}})"),
        6));
}

namespace {

std::shared_ptr<EquationRainfall> stormEquation(const std::string& expression,
                                                const EquationRainfall::ParamTable& table)
{
    auto rainfall = std::make_shared<EquationRainfall>();
    rainfall->setExpression(expression, false);
    rainfall->setParamTable(table, true);
    return rainfall;
}

// The rainfall written as its item file and read back.
std::shared_ptr<Rainfall> stormReadBack(const QTemporaryDir& dir, const Rainfall& rainfall)
{
    // Every case reuses this name, so the file is truncated on opening; otherwise a short item
    // would keep the tail of a longer one before it.
    QFile file(dir.filePath(QStringLiteral("rain.PraxItem")));
    const std::string item = rainfall.toPraxItem();
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(item.data(), qint64(item.size()));
    // Closed by hand because the read happens while the object still exists, and buffered text
    // might not be in the file yet.
    file.close();
    return RainfallGenerator::buildRainfall(file.fileName().toStdWString(), RainfallGenerator::SourceType_PraxItem);
}

} // namespace

// Durations 5 min to 1440 min unless given; a negative intensity anywhere
// among them refuses the rainfall, as a table's negative entry does.
TEST(RainfallGenerator, ANegativeIntensityRefusesAnEquationAsItDoesATable)
{
    QTemporaryDir dir;
    std::string longNegative = "-1";
    while (longNegative.size() < 4000)
        longNegative += "+0*TOC";
    EquationRainfall::ParamTable manyPeriods;
    for (int i = 1; i <= 101; ++i)
        manyPeriods[i] = {{"B", 1.0}};
    auto twoDurations = stormEquation("B-TOC", {{10, {{"B", 60.0}}}});
    // These replace the default durations: 60 - 10 = 50 at 10 min is fine, but 60 - 120 = -60 at
    // 120 min is not.
    twoDurations->setDurations({600, 7200});
    auto negativeTable = std::make_shared<TabularRainfall>();
    negativeTable->setIntensityTable({{10, {{600, 5.0}, {1200, 3.5}}}, {25, {{600, 6.0}, {1200, -1.0}}}});

    // Each refusal is a piece of the expected warning, worked out from the formula: 3 - 5 = -2 at
    // 5 min, 23 - 1440 / 60 = -1 at 1440 min. Two cases are read: one reaches 0 without going
    // below it, and "B-" has no value at all, which is not a negative one.
    const struct {
        const char* what;
        std::shared_ptr<Rainfall> rainfall;
        std::wstring refusal; // empty: read
    } cases[] = {
        {"negative at once", stormEquation("B-TOC", {{10, {{"B", 3.0}}}}),
         L"Rainfall equation \"B-TOC\" gives a negative intensity, -2, for 10 years at 5 min: "
         L"intensities must not be below 0"},
        {"negative only at the last duration", stormEquation("B-TOC/60", {{10, {{"B", 23.0}}}}),
         L"gives a negative intensity, -1, for 10 years at 1440 min"},
        {"negative only for the second return period",
         stormEquation("B/(D+TOC)^E", {{2, {{"B", 52.0}, {"D", 9.5}, {"E", 0.86}}},
                                       {10, {{"B", -73.0}, {"D", 10.5}, {"E", 0.84}}}}),
         L"for 10 years at 5 min"},
        {"negative at a duration of its own", twoDurations,
         L"gives a negative intensity, -60, for 10 years at 120 min"},
        {"a table", negativeTable,
         L"Rainfall table gives a negative intensity, -1, for 25 years at 20 min: intensities must not be below 0"},
        {"a long equation, shown cut", stormEquation(longNegative, {{10, {}}}),
         L"\"" + QString::fromStdString(longNegative.substr(0, 200)).toStdWString()
             + L"...\" (4004 characters) gives a negative intensity, -1,"},
        {"more return periods than are read", stormEquation("B", manyPeriods),
         L"has 101 return periods and 10 durations: at most 100 and 100 are read"},
        {"0 at the last duration", stormEquation("B-TOC", {{10, {{"B", 1440.0}}}}), L""},
        {"no value anywhere", stormEquation("B-", {{10, {{"B", 1.0}}}}), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a warning from an earlier case can't satisfy this one.
        oriv::test::LogCapture log(kvon::Log::Warning);
        const std::shared_ptr<Rainfall> back = stormReadBack(dir, *c.rainfall);
        if (c.refusal.empty()) {
            EXPECT_TRUE(back);
            EXPECT_FALSE(log.contains(L"negative"));
            continue;
        }
        EXPECT_FALSE(back);
        kvon::Log::Entry refusal;
        EXPECT_TRUE(log.find(c.refusal, &refusal)) << QString::fromStdWString(c.refusal).toStdString();
        // The message shows just the first 200 characters of a long equation, so it stays short
        // even for the one with 4004.
        EXPECT_LT(refusal.message.size(), 400u);
        // The file reader adds its own warning after the one that gives the reason.
        EXPECT_TRUE(log.contains(L"Rainfall file holds no rainfall"));
    }
}

TEST(EquationRainfall, AnEquationThatGivesNoValueIsLoggedCut)
{
    // One character, then two more per step until 200000 is reached, which ends at the 200001 the
    // warning reports.
    std::string huge = "B";
    while (huge.size() < 200000)
        huge += "+B";
    const auto rainfall = stormEquation(huge, {{10, {{"B", 1.0}}}});
    oriv::test::LogCapture log(kvon::Log::Warning);
    EXPECT_EQ(rainfall->intensityAt(10, 600), 0.0); // beyond what the evaluator reads
    kvon::Log::Entry entry;
    // Stops the test if there is no such warning, as the length check below would pass on an empty
    // entry.
    ASSERT_TRUE(log.find(L"(200001 characters) gives no value", &entry));
    EXPECT_LT(entry.message.size(), 400u);
}
