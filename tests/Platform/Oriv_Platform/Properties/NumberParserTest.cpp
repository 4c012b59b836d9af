/*
 * Checks how text in a given locale is read as a number. parseDouble and parseInteger are called
 * directly and report success through a flag, while the last test uses the parser as the converter
 * of a binding, where there is no flag and unreadable text passes on unchanged. The mode decides
 * which forms are accepted and which type comes out.
 */
#include "PropertyTestSupport.h"

#include <Oriv_Platform/Properties/NumberParser.h>
#include <Oriv_Platform/Properties/Property.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>

using kvon::Dom;
using kvon::Platform::Properties::NumberParser;
using kvon::Platform::Properties::Property;

namespace {

// Accepts whole numbers, decimals and group separators together; the direct tests below start from
// it.
constexpr int kGroupedParserMode = NumberParser::Integer | NumberParser::Decimal | NumberParser::Grouping;

TEST(NumberParser, ReadsDecimalsInTheLocale)
{
    struct Case {
        bool german;
        int mode;
        const wchar_t* text;
        bool ok;
        double value;
    };
    // The whole text must be a number, apart from blanks around it. Group separators need digits
    // before them and exactly three after, so "1.234,5" reads as 1234.5 while "1.5" fails instead
    // of turning into 15. "1e999" is beyond the range of double and counts as a failure, not as
    // infinity. Failed rows expect the value 0.
    const Case cases[] = {
        {true, kGroupedParserMode, L"1,5", true, 1.5},
        {true, kGroupedParserMode, L"1.234,5", true, 1234.5},
        {true, kGroupedParserMode, L"12.345.678", true, 12345678},
        {true, kGroupedParserMode, L"  -2,25e1 ", true, -22.5},
        {true, kGroupedParserMode, L",5", true, 0.5},
        {true, kGroupedParserMode, L"1.5", false, 0},      // a group must have three digits
        {true, kGroupedParserMode, L"1.2345", false, 0},
        {true, kGroupedParserMode, L".123", false, 0},
        {true, kGroupedParserMode, L"1..234", false, 0},
        {true, NumberParser::Decimal, L"1.234,5", false, 0}, // no grouping in this mode
        {false, kGroupedParserMode, L"1,234.5", true, 1234.5},
        {false, kGroupedParserMode, L"+7", true, 7},
        {false, kGroupedParserMode, L"1,23", false, 0},
        {false, kGroupedParserMode, L"1,5", false, 0},
        {false, kGroupedParserMode, L"1e", false, 0}, // unfinished: reads once a digit follows
        {false, kGroupedParserMode, L"1e0", true, 1},
        {false, kGroupedParserMode, L"-", false, 0},
        {false, kGroupedParserMode, L"", false, 0},
        {false, kGroupedParserMode, L"abc", false, 0},
        {false, kGroupedParserMode, L"1e999", false, 0},
        {false, kGroupedParserMode, L"12abc", false, 0},
    };
    const NumberParser germanParser(oriv::test::germanLocale(), kGroupedParserMode);
    const NumberParser englishParser(oriv::test::englishLocale(), kGroupedParserMode);
    for (const Case& c : cases) {
        NumberParser parser = c.german ? germanParser : englishParser;
        // The mode is set on a copy, so the two shared parsers keep theirs for the following rows.
        parser.mode = c.mode;
        // Starts as the opposite of the expected result, so a parser that leaves the flag alone
        // fails the row.
        bool ok = !c.ok;
        const double value = parser.parseDouble(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_DOUBLE_EQ(value, c.value) << std::string(c.text, c.text + wcslen(c.text));
    }
}

TEST(NumberParser, ReadsWholeNumbers)
{
    const NumberParser parser(oriv::test::germanLocale(), kGroupedParserMode);
    bool ok = false;
    EXPECT_EQ(parser.parseInteger(L"-42", &ok), -42);
    EXPECT_TRUE(ok);
    EXPECT_EQ(parser.parseInteger(L"1.000", &ok), 1000);
    EXPECT_TRUE(ok);
    // The largest 64-bit value must come back exactly. A detour through double would round it up
    // to 2^63, which no longer fits.
    EXPECT_EQ(parser.parseInteger(L"9223372036854775807", &ok), INT64_MAX);
    EXPECT_TRUE(ok);
    // One more than the largest value is refused instead of wrapping round. "1e3" is refused as
    // well, although it stands for a whole number.
    for (const wchar_t* text : {L"1,5", L"9223372036854775808", L"1e3", L"", L"x"}) {
        parser.parseInteger(text, &ok);
        EXPECT_FALSE(ok) << std::string(text, text + wcslen(text));
    }
    // The flag is optional.
    EXPECT_EQ(parser.parseInteger(L"7", nullptr), 7);
}

TEST(NumberParser, TurnsBoundTextIntoNumbersByMode)
{
    struct Case {
        int mode;
        Dom text;
        Dom expected;
    };
    // Modes 5 and 21 give integers, 6 and 22 give doubles, and 23 gives an integer for "7" but a
    // double for "7,5". Blank text becomes null under 21 and 22 and stays text under 5. What
    // cannot be read keeps its text, so that a validator further on can judge it.
    const Case cases[] = {
        {5, Dom("12"), Dom(12)},
        {5, Dom("1,5"), Dom("1,5")}, // not a whole number: passes for the validators
        {5, Dom(""), Dom("")},
        {6, Dom("12"), Dom(12.0)},
        {6, Dom("1.234,5"), Dom(1234.5)},
        {6, Dom("abc"), Dom("abc")},
        {21, Dom(""), Dom()},
        {21, Dom("-3"), Dom(-3)},
        {22, Dom("  "), Dom()},
        {22, Dom("2,5"), Dom(2.5)},
        {23, Dom("7"), Dom(7)},
        {23, Dom("7,5"), Dom(7.5)},
        {23, Dom(3.5), Dom(3.5)}, // not text
    };
    for (const Case& c : cases) {
        Property text(nullptr, "text");
        Property number(nullptr, "number", Dom("unset"));
        const auto parser = std::make_shared<NumberParser>(oriv::test::germanLocale(), c.mode);
        // Bound with false and set afterwards, so the conversion is seen to run on a change of the
        // text.
        text.bindOneWay(&number, false, parser);
        text.setValue(c.text);
        EXPECT_EQ(number.getValue(), c.expected) << c.mode << " " << c.text.ToJson();
        // The type is compared on its own, so that 12 and 12.0 cannot pass for each other.
        EXPECT_EQ(number.getValue().type(), c.expected.type()) << c.mode << " " << c.text.ToJson();
    }
}

} // namespace
