/*
 * Checks that numbers turn into text with the locale's decimal separator and no grouping. The
 * formatter is called directly for narrow and wide strings, then used as the converter of a
 * binding, where values that are not numbers must pass through. The last test hands its output to
 * NumberParser, so the two classes have to agree about the locale.
 */
#include "PropertyTestSupport.h"

#include <Oriv_Platform/Properties/NumberFormatter.h>
#include <Oriv_Platform/Properties/NumberParser.h>
#include <Oriv_Platform/Properties/Property.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using kvon::Dom;
using kvon::Platform::Properties::NumberFormatter;
using kvon::Platform::Properties::NumberParser;
using kvon::Platform::Properties::Property;

namespace {

TEST(NumberFormatter, WritesTheLocalesSeparatorWithoutGrouping)
{
    struct Case {
        double value;
        int decimals;
        bool fixed;
        const char* german;
        const char* english;
    };
    // With fixed set, zeros fill up to the given decimals; without it they are dropped, and the
    // separator too if nothing follows, so 2.0 gives "2". Decimals of -1 write as many digits as
    // the value needs, fixed or not. A value that rounds to zero loses its sign, as -0.001 does.
    // -1.25 is exact in binary and thus a real tie.
    const Case cases[] = {
        {1234.5, 2, true, "1234,50", "1234.50"},
        {1234567.125, 3, true, "1234567,125", "1234567.125"},
        {1.5, 3, false, "1,5", "1.5"},
        {2.0, 2, false, "2", "2"},
        {2.0, 0, true, "2", "2"},
        {-0.001, 2, true, "0,00", "0.00"},
        {-1.25, 1, true, "-1,2", "-1.2"}, // round half to even
        {0.1, -1, true, "0,1", "0.1"},
        {100.0, -1, true, "100", "100"},
    };
    const NumberFormatter german(oriv::test::germanLocale());
    const NumberFormatter english(oriv::test::englishLocale());
    for (const Case& c : cases) {
        EXPECT_EQ(german.format(c.value, c.decimals, c.fixed), c.german) << c.value;
        EXPECT_EQ(english.format(c.value, c.decimals, c.fixed), c.english) << c.value;
        const std::string expected = c.german;
        // Widening char by char is enough here because the expected texts are plain ASCII.
        EXPECT_EQ(german.wformat(c.value, c.decimals, c.fixed), std::wstring(expected.begin(), expected.end()));
    }
}

TEST(NumberFormatter, FormatsBoundNumbersWithItsPrecision)
{
    struct Case {
        int precision;
        bool fixed;
        Dom value;
        Dom expected;
    };
    // An integer is formatted like a double, so 5 becomes "5,00" at two fixed decimals. Text and
    // null reach the target as they are.
    const Case cases[] = {
        {2, true, Dom(3.14159), Dom("3,14")},
        {2, false, Dom(2.5), Dom("2,5")},
        {2, true, Dom(5), Dom("5,00")},
        {-1, true, Dom(5), Dom("5")},
        {-1, true, Dom(0.25), Dom("0,25")},
        {2, true, Dom("text"), Dom("text")},
        {2, true, Dom(), Dom()},
    };
    for (const Case& c : cases) {
        Property number(nullptr, "number", c.value);
        // The starting text tells a null that was passed on from a target that was not written at
        // all.
        Property text(nullptr, "text", Dom("unset"));
        auto formatter = std::make_shared<NumberFormatter>(oriv::test::germanLocale());
        formatter->precision = c.precision;
        formatter->fixedDecimals = c.fixed;
        // The true converts the held value at once, so precision and fixedDecimals have to be set
        // before this call.
        number.bindOneWay(&text, true, formatter);
        EXPECT_EQ(text.getValue(), c.expected) << c.value.ToJson();
    }
}

TEST(NumberFormatter, WhatItWritesTheParserReadsBack)
{
    for (const std::locale& locale : {oriv::test::germanLocale(), oriv::test::englishLocale()}) {
        const NumberFormatter formatter(locale);
        const NumberParser parser(locale, 23);
        for (const double value : {0.0, -0.5, 1234567.891, 1e-6, 42.0, -98765.4321}) {
            bool ok = false;
            // Precision -1 must keep enough digits to give the same double back, within the few
            // units in the last place that EXPECT_DOUBLE_EQ allows.
            EXPECT_DOUBLE_EQ(parser.parseDouble(formatter.wformat(value, -1, true), &ok), value);
            EXPECT_TRUE(ok);
            // Rounding to six decimals moves a value by at most half of 1e-6, hence 5e-7.
            EXPECT_NEAR(parser.parseDouble(formatter.wformat(value, 6, false), &ok), value, 5e-7);
            EXPECT_TRUE(ok);
        }
    }
}

} // namespace
