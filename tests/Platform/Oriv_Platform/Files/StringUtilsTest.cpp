#include <Oriv_Platform/Files/HexDigit.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <clocale>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace kvon::StringUtils;

std::string stringsTestLabel(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

TEST(StringUtilsSplit, KeepsEmptyPiecesAndFailsOnEmptyText)
{
    struct Case {
        std::wstring text, separators;
        bool ok;
        std::vector<std::wstring> parts;
    };
    const std::vector<Case> cases = {
        {L"ProductRegistryRootKey=SOFTWARE\\Maker\\Product\\Group", L"\\", true,
         {L"ProductRegistryRootKey=SOFTWARE", L"Maker", L"Product", L"Group"}},
        {L"id1 id2 id3", L" ", true, {L"id1", L"id2", L"id3"}},
        {L" id2 id3", L" ", true, {L"", L"id2", L"id3"}},
        {L"Road/Custom", L"/", true, {L"Road", L"Custom"}},
        {L"a;;b;", L";", true, {L"a", L"", L"b", L""}},
        {L"12\t 3 4", L"\t ", true, {L"12", L"", L"3", L"4"}},
        {L"single", L";", true, {L"single"}},
        {L";", L";", true, {L"", L""}},
        {L"", L";", false, {}},
        {L"a;b", L"", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> parts{L"stale"};
        EXPECT_EQ(Split(c.text, c.separators, parts), c.ok) << stringsTestLabel(c.text);
        EXPECT_EQ(parts, c.parts) << stringsTestLabel(c.text);
    }
    std::vector<std::string> narrow;
    ASSERT_TRUE(Split(std::string("x=1,2-3"), std::string("=,"), narrow));
    EXPECT_EQ(narrow, (std::vector<std::string>{"x", "1", "2-3"}));
}

TEST(StringUtilsGuid, NewGuidsHaveTheFileFriendlyFormAndAreFound)
{
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    std::set<std::wstring> seen;
    for (int i = 0; i < 100; ++i) {
        const std::wstring guid = CreateGuid();
        EXPECT_TRUE(form.match(QString::fromStdWString(guid)).hasMatch()) << stringsTestLabel(guid);
        seen.insert(guid);
        std::wstring found;
        ASSERT_TRUE(FindGuid(L"Culvert/{" + guid + L"}/Box", found));
        EXPECT_EQ(found, guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(StringUtilsGuid, FindGuidTable)
{
    struct Case {
        std::wstring text;
        bool found;
        std::wstring guid;
    };
    const std::vector<Case> cases = {
        {L"IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D.PraxItem", true, L"13DC308D-3D1F-472A-A4A4-5C962DD7BB9D"},
        {L"f0b4b0b2-325a-42fc-8aa2-9279841375ae", true, L"f0b4b0b2-325a-42fc-8aa2-9279841375ae"},
        {L"first e15c12ec-156f-4b55-813e-2ddd114b556c then f0b4b0b2-325a-42fc-8aa2-9279841375ae", true,
         L"e15c12ec-156f-4b55-813e-2ddd114b556c"},
        // Not a GUID: a digit short, a non-hex digit, inside a longer hex run.
        {L"Culvert/Box 1200x900", false, L"keep"},
        {L"f0b4b0b2-325a-42fc-8aa2-9279841375a", false, L"keep"},
        {L"g0b4b0b2-325a-42fc-8aa2-9279841375ae", false, L"keep"},
        {L"af0b4b0b2-325a-42fc-8aa2-9279841375ae", false, L"keep"},
        {L"f0b4b0b2-325a-42fc-8aa2-9279841375aef", false, L"keep"},
        {L"", false, L"keep"},
    };
    for (const Case& c : cases) {
        std::wstring guid = L"keep";
        EXPECT_EQ(FindGuid(c.text, guid), c.found) << stringsTestLabel(c.text);
        EXPECT_EQ(guid, c.guid) << stringsTestLabel(c.text);
    }
}

TEST(StringUtilsCompare, CaseFlagDecides)
{
    EXPECT_TRUE(StartsWith(std::wstring(L"gui://f/a"), L"gui://", true));
    EXPECT_FALSE(StartsWith(std::wstring(L"GUI://f/a"), L"gui://", true));
    EXPECT_TRUE(StartsWith(std::wstring(L"bookmarks/x.json"), L"Bookmarks", false));
    EXPECT_TRUE(EndsWith(std::wstring(L"/tmp/oriv.cb.json"), L".cb.json", true));
    EXPECT_FALSE(EndsWith(std::wstring(L"/tmp/ORIV.CB.JSON"), L".cb.json", true));
    EXPECT_TRUE(EndsWith(std::wstring(L"/tmp/ORIV.CB.JSON"), L".cb.json", false));
    EXPECT_FALSE(EndsWith(std::wstring(L"json"), L".cb.json", false));
    EXPECT_TRUE(Contains(std::wstring(L"Metric Standard"), L"Metric", true));
    EXPECT_FALSE(Contains(std::wstring(L"metric standard"), L"Metric", true));
    EXPECT_TRUE(Contains(std::wstring(L"Stra\u00dfe \u00c4u\u00dferes"), L"\u00e4U\u00dfER", false));
    EXPECT_TRUE(Contains(std::string("Ärger im Bookmark"), std::string("äRGER"), false));
    EXPECT_TRUE(Contains(std::string("abc"), std::string(), true));
    EXPECT_TRUE(StartsWith(std::string("Bookmarks/x"), std::string("bookmarks"), false));
}

TEST(StringUtilsEdit, TrimUpperCaseAndReplace)
{
    EXPECT_EQ(Trim(std::wstring(L" \t Name \r\n")), L"Name");
    EXPECT_EQ(Trim(std::wstring(L" \t\n ")), L"");
    EXPECT_EQ(Trim(std::string("  inner  space  ")), "inner  space");
    EXPECT_EQ(ToUpperCase(std::wstring(L"/home/äb/c.sqlite")), L"/HOME/ÄB/C.SQLITE");
    EXPECT_EQ(ToUpperCase(std::string("con.txt")), "CON.TXT");
    EXPECT_EQ(Replace(std::wstring(L"Two Lane.PraxItem.PraxItem"), L".PraxItem", L""), L"Two Lane");
    EXPECT_EQ(Replace(std::wstring(L"aaa"), L"a", L"aa"), L"aaaaaa");
    EXPECT_EQ(Replace(std::wstring(L"abc"), L"", L"x"), L"abc");
    EXPECT_EQ(Replace(std::string("Culvert/Box"), std::string("Culvert/"), std::string()), "Box");
}

TEST(StringUtilsNames, IsNameUniqueMakesAFreeVariant)
{
    const std::vector<std::wstring> names = {L"View", L"View (2)", L"Theme (4)", L"Other"};
    struct Case {
        std::wstring name;
        bool unique;
        std::wstring after;
    };
    const std::vector<Case> cases = {
        {L"Fresh", true, L"Fresh"},
        {L"view", true, L"view"}, // case counts
        {L"View", false, L"View (3)"},
        {L"View (2)", false, L"View (3)"},
        {L"Theme (4)", false, L"Theme (5)"},
        {L"Other", false, L"Other (2)"},
    };
    for (const Case& c : cases) {
        std::wstring name = c.name;
        EXPECT_EQ(IsNameUnique(names, name, true), c.unique) << stringsTestLabel(c.name);
        EXPECT_EQ(name, c.after) << stringsTestLabel(c.name);
        std::wstring untouched = c.name;
        EXPECT_EQ(IsNameUnique(names, untouched, false), c.unique);
        EXPECT_EQ(untouched, c.name);
    }
}

// Narrow and wide characters alike; a negative char (a byte of UTF-8) is no digit.
TEST(StringUtilsNumbers, HexDigits)
{
    EXPECT_EQ(HexDigit('0'), 0);
    EXPECT_EQ(HexDigit('9'), 9);
    EXPECT_EQ(HexDigit('a'), 10);
    EXPECT_EQ(HexDigit('F'), 15);
    EXPECT_EQ(HexDigit(L'c'), 12);
    for (char c : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xC3', '\xA9'})
        EXPECT_EQ(HexDigit(c), -1) << int(c);
    EXPECT_EQ(HexDigit(L'\xFF10'), -1); // a full-width zero
}

TEST(StringUtilsNumbers, IntegerTexts)
{
    struct Case {
        std::string text;
        bool ok;
        int64_t value;
    };
    const std::vector<Case> cases = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"+12", true, 12},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"12abc", false, 0},
        {"1.5", false, 0},
        {"+-3", false, 0},
        {"", false, 0},
        {" ", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String2Int(c.text, -1), c.ok ? c.value : -1) << c.text;
        EXPECT_EQ(String2Int(QString::fromStdString(c.text).toStdWString(), -1), c.ok ? c.value : -1) << c.text;
        int64_t value = 99;
        EXPECT_EQ(String2IntC(c.text.c_str(), value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
    }
    EXPECT_EQ(String2Int(std::wstring(L"4\u0662"), -1), -1); // a non-ASCII digit is no digit here
    int64_t value = 5;
    EXPECT_FALSE(String2IntC(nullptr, value));
    EXPECT_EQ(value, 5);
}

TEST(StringUtilsNumbers, DoubleTextsReadTheLeadingNumberWhateverTheLocale)
{
    // A process locale with a decimal comma must not change the reading.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        std::wstring text;
        double expected;
    };
    const std::vector<Case> cases = {
        {L"2.5", 2.5},   {L" 450 mm", 450},  {L"1e3", 1000},   {L"1.", 1},      {L".5", 0.5},
        {L"-0.25", -0.25}, {L"+3", 3},       {L"2,5", 2},      {L"abc", -1},    {L"", -1},
        {L"inf", -1},    {L"nan", -1},       {L"1e999", -1},   {L"+-1", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String2Double(c.text, -1), c.expected) << stringsTestLabel(c.text);
        EXPECT_EQ(String2Double(QString::fromStdWString(c.text).toStdString(), -1), c.expected)
            << stringsTestLabel(c.text);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(StringUtilsNumbers, DoublesWrittenWithFixedDigitsWhateverTheLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma locale, where installed
    const struct {
        double value;
        int digits;
        const wchar_t* expected;
    } cases[] = {{2.5, 2, L"2.50"}, {2, 0, L"2"}, {1.234, 2, L"1.23"}, {-0.5, 1, L"-0.5"}, {7.0, -1, L"7"},
                   {0.1, -1, L"0.1"}, {-2.5e-7, -1, L"-2.5e-07"}};
    for (const auto& c : cases)
        EXPECT_EQ(kvon::StringUtils::Double2String(c.value, c.digits), c.expected) << c.value;
    // The shortest form reads back as the same double.
    for (double value : {1.0 / 3.0, 10.934 + 1e-12, 123456.789, 0.016666666666666666})
        EXPECT_EQ(kvon::StringUtils::String2Double(kvon::StringUtils::Double2String(value, -1), NAN), value);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(StringUtilsNumbers, BooleanTexts)
{
    EXPECT_TRUE(String2Bool(std::wstring(L"true")));
    EXPECT_TRUE(String2Bool(std::wstring(L" TRUE ")));
    EXPECT_TRUE(String2Bool(std::string("1")));
    EXPECT_FALSE(String2Bool(std::wstring(L"False"), true));
    EXPECT_FALSE(String2Bool(std::string("0"), true));
    EXPECT_FALSE(String2Bool(std::wstring(L"maybe")));
    EXPECT_TRUE(String2Bool(std::wstring(L"maybe"), true));
    EXPECT_FALSE(String2Bool(std::string("")));
}

// Colour ids: the "x" + RRGGBBAA that styles write, "#" and six digits with
// alpha 255; anything else leaves the colour as it was.
TEST(StringUtilsNumbers, ColourTexts)
{
    using kvon::Color;
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    const Color before(1, 2, 3, 4);
    const std::vector<Case> cases = {
        {"xFF0000FF", true, Color(255, 0, 0, 255)},
        {"x7f00007F", true, Color(127, 0, 0, 127)},
        {"#00FF00", true, Color(0, 255, 0, 255)},
        {"x102030", true, Color(16, 32, 48, 255)},
        {"00FF00FF", false, before},
        {"xFF0000F", false, before},
        {"xGG0000FF", false, before},
        {"xFF0000FF0", false, before},
        {"", false, before},
        {"Textures/Asphalt.png", false, before},
    };
    for (const Case& c : cases) {
        for (bool wide : {false, true}) {
            Color color = before;
            const std::string text = c.text;
            const bool ok = wide ? String2Color(std::wstring(text.begin(), text.end()), color)
                                 : String2Color(text, color);
            EXPECT_EQ(ok, c.ok) << c.text;
            EXPECT_EQ(color, c.expected) << c.text;
        }
    }
}

TEST(StringUtilsDisplay, EllipsesShortenKeepsTheLimit)
{
    const std::wstring text = L"/home/user/data/sources/roads.shp";
    EXPECT_EQ(EllipsesShorten(text, 128, EllipsesPos::Middle), text);
    EXPECT_EQ(EllipsesShorten(text, text.size(), EllipsesPos::End), text);
    EXPECT_EQ(EllipsesShorten(text, 13, EllipsesPos::Start), L".../roads.shp");
    EXPECT_EQ(EllipsesShorten(text, 13, EllipsesPos::End), L"/home/user...");
    EXPECT_EQ(EllipsesShorten(text, 13, EllipsesPos::Middle), L"/home...s.shp");
    EXPECT_EQ(EllipsesShorten(text, 2, EllipsesPos::Middle), L"..");
    for (size_t limit = 0; limit < text.size(); ++limit)
        EXPECT_EQ(EllipsesShorten(text, limit, EllipsesPos::Middle).size(), limit);
}

TEST(StringUtilsDisplay, ByteCountForPeople)
{
    struct Case {
        uint64_t bytes;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {0, L"0 bytes"},          {1, L"1 byte"},           {999, L"999 bytes"},
        {1000, L"0.98 KB"},       {1536, L"1.50 KB"},       {15 * 1024 * 1024 + 1024 * 20, L"15.0 MB"},
        {150ull << 30, L"150 GB"}, {3ull << 40, L"3.00 TB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteCount2String(c.bytes), c.text) << c.bytes;
}

TEST(StringUtilsUtf8, RoundTripsEveryPlane)
{
    const std::wstring wide = L"Stra\u00dfe \u6d4b\u8bd5 \U0001F600";
    const std::string utf8 = kvon::ToUtf8(wide);
    EXPECT_EQ(utf8, "Stra\xc3\x9f" "e \xe6\xb5\x8b\xe8\xaf\x95 \xf0\x9f\x98\x80");
    EXPECT_EQ(kvon::Utf8ToW(utf8), wide);
    EXPECT_EQ(kvon::Utf8ToW(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(kvon::Utf8ToW(std::string("bad \xff")), L"bad \ufffd");
}

} // namespace
