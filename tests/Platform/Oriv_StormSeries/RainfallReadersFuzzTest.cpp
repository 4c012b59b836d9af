// Mutated rainfall items against the equation and tabular readers: they
// accept or refuse, never crash or hang; what they accept gives no negative
// intensity at its durations (a table nowhere between them either), and
// writes an item that reads back the same.

#include <Oriv_StormSeries/RainfallGenerator.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace solvane;

// Returns the item text of an equation rainfall. Expression and parameters are set with false,
// without the check the setters offer, as some seeds are meant to be refused only on reading. With
// no durations given, the rainfall keeps its default ones.
QByteArray rainFuzzEquation(const std::string& expression, const EquationRainfall::ParamTable& table,
                            const std::vector<double>& durationsSec = {})
{
    EquationRainfall rainfall;
    rainfall.setId(L"IDF/Fuzz");
    rainfall.setExpression(expression, false);
    rainfall.setParamTable(table, false);
    if (!durationsSec.empty())
        rainfall.setDurations(durationsSec);
    return QByteArray::fromStdString(rainfall.toPraxItem());
}

// The same for a table, with intensities in mm/h and durations in seconds.
QByteArray rainFuzzTable(const Rainfall::IntensityTable& table)
{
    TabularRainfall rainfall;
    rainfall.setId(L"IDF/Fuzz");
    rainfall.setUnit(RainfallUnit_MillimeterPerHour);
    rainfall.setIntensityTable(table);
    return QByteArray::fromStdString(rainfall.toPraxItem());
}

// At most about `count` of the values, the first and last among them.
std::vector<double> rainFuzzSample(const std::vector<double>& values, size_t count)
{
    // The step is rounded down, so a few more than count can come out: 10 values with count 4 give
    // step 2, the entries 0, 2, 4, 6 and 8, and then the last one.
    std::vector<double> sample;
    const size_t step = std::max<size_t>(1, values.size() / count);
    for (size_t i = 0; i < values.size(); i += step)
        sample.push_back(values[i]);
    // Index 0 is taken whenever there are values, so the sample has a last entry to compare here.
    if (!values.empty() && sample.back() != values.back())
        sample.push_back(values.back());
    return sample;
}

// Compares what an item has to carry: kind, unit and description, then expression, parameters and
// durations for equations, or the intensity table otherwise. Numbers are compared exactly, so the
// writer must print enough digits for each double to read back unchanged.
bool rainFuzzSame(const Rainfall& a, const Rainfall& b)
{
    if (a.subType() != b.subType() || a.unit() != b.unit() || a.description() != b.description())
        return false;
    const auto* ea = dynamic_cast<const EquationRainfall*>(&a);
    const auto* eb = dynamic_cast<const EquationRainfall*>(&b);
    if (ea && eb)
        return ea->getExpression() == eb->getExpression() && ea->getParamTable() == eb->getParamTable()
               && ea->durations() == eb->durations();
    return a.getIntensityTable() == b.getIntensityTable();
}

TEST(RainfallReadersFuzz, Mutations)
{
    std::vector<QByteArray> seeds = oriv::test::fuzzSeedsFromDir(
        oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/LocalLibrary/Rules/DrainageDesign/Rainfall"),
        {"*.PraxItem"});
    // Each added term is zero, so the value is -1 at every duration. The text starts with 2
    // characters and grows by 6 until it reaches 4004.
    std::string longNegative = "-1";
    while (longNegative.size() < 4000)
        longNegative += "+0*TOC";
    // One more return period than the 100 that are read.
    EquationRainfall::ParamTable manyPeriods;
    for (int i = 1; i <= 101; ++i)
        manyPeriods[i] = {{"B", 1.0}};
    // "B-TOC" with B = 3 is below zero from the first duration, 5 min, while "B-TOC/60" with B =
    // 23 gets there only at 1440 min, where 23 - 24 = -1. On the accepted side, "B-TOC" with B =
    // 1440 ends at exactly 0, which still counts as not negative.
    const QByteArray built[] = {
        // What the readers refuse: negative intensities, at once, late, for one period, or cut in a long text,
        // and more return periods than are read.
        rainFuzzEquation("B-TOC", {{10, {{"B", 3.0}}}}),
        rainFuzzEquation("B-TOC/60", {{10, {{"B", 23.0}}}}),
        rainFuzzEquation("B/(D+TOC)^E", {{2, {{"B", 52.0}, {"D", 9.5}, {"E", 0.86}}},
                                         {10, {{"B", -73.0}, {"D", 10.5}, {"E", 0.84}}}}),
        rainFuzzEquation("B-TOC", {{10, {{"B", 60.0}}}}, {600, 7200}),
        rainFuzzEquation(longNegative, {{10, {}}}),
        rainFuzzEquation("B", manyPeriods),
        rainFuzzTable({{10, {{600, 5.0}, {1200, 3.5}}}, {25, {{600, 6.0}, {1200, -1.0}}}}),
        // What they read.
        rainFuzzEquation("exp(a+b*ln(TOC))", {{5, {{"a", 4.0}, {"b", -0.7}}}, {100, {{"a", 4.6}, {"b", -0.7}}}}),
        rainFuzzEquation("B-TOC", {{10, {{"B", 1440.0}}}}),
        rainFuzzTable({{10, {{600, 5.0}, {1200, 3.5}}}, {25, {{600, 6.0}, {1200, 0.0}}}}),
    };
    for (const QByteArray& seed : built)
        seeds.push_back(seed);

    oriv::test::FuzzOptions options;
    // Must leave room for the seed whose expression alone has 4004 characters.
    options.maxSize = 8 * 1024;
    // Item keys, formula pieces and extreme numbers, so that mutations reach the parameter and
    // intensity checks instead of stopping at broken JSON.
    options.dictionary = {"\"EquationForm\": ", "\"ParamTable\": ", "\"Params\": ", "\"ReturnPeriod\": ",
                          "\"DurationsSec\": ", "\"IntensityTable\": ", "\"Intensities\": ", "\"DurationSec\": ",
                          "\"Intensity\": ", "\"SubType\": \"Tabular\"", "\"SubType\": \"Equation\"",
                          "\"Unit\": \"mm/h\"", "TOC", "-TOC", "^", "/", "(", ")", "ln(", "-1", "0", "1e308",
                          "-1e308", "5e-324", "1440", "NaN", "{}", "[]", ",", "\"B\": -1"};

    oriv::test::FuzzFirstFailure failure;
    size_t accepted = 0;
    // One run: parse the input, read it as a rainfall, check its intensities, then write it and
    // read it again. Input that is no JSON or is refused by fromItem ends the run early and counts
    // as a good outcome.
    const oriv::test::FuzzResult result = oriv::test::fuzzLoop("rainfall-readers", seeds, [&](const QByteArray& input) {
        bool ok = false;
        const kvon::Dom item = kvon::Dom::FromJson(input.toStdString(), &ok);
        if (!ok)
            return;
        const std::shared_ptr<Rainfall> rainfall = RainfallGenerator::fromItem(item);
        if (!rainfall)
            return;
        ++accepted;
        // The engine's own answers at a sample of its return periods and durations;
        // an equation is checked at its durations only.
        const bool table = rainfall->subType() == RainfallSubType_Tabular;
        // At most a handful of periods and durations are tried, as one run must stay short. A
        // table is also asked at 1.5 times each duration, which falls between entries or past the
        // end, where it answers 0. An equation may dip below zero between its durations, so it is
        // asked only at them.
        for (double period : rainFuzzSample(rainfall->returnPeriods(), 4))
            for (double seconds : rainFuzzSample(rainfall->durations(), 4))
                for (double at : {seconds, table ? seconds * 1.5 : seconds})
                    if (rainfall->intensityAt(period, at) < 0)
                        failure.record(input, "a negative intensity accepted at " + std::to_string(period)
                                                  + " years, " + std::to_string(at) + " s");
        bool again = false;
        // Text that does not parse leaves the second rainfall null, so it is reported just like
        // one that reads back different.
        const kvon::Dom written = kvon::Dom::FromJson(rainfall->toPraxItem(), &again);
        const std::shared_ptr<Rainfall> back = again ? RainfallGenerator::fromItem(written) : nullptr;
        if (!back || !rainFuzzSame(*rainfall, *back))
            failure.record(input, "the written item does not read back the same");
    }, options);
    // Without this the test would also pass if the readers refused every input.
    EXPECT_GT(accepted, 0u);
    EXPECT_TRUE(failure.empty()) << failure.report();
    std::cout << "rainfall readers: " << result.runs << " runs in " << result.seconds << " s" << std::endl;
}

} // namespace
