// Facade style definitions of a building (a default style with per-part
// overrides) and facade patterns parsed into tokens.

#include <Styles/FacadePattern.h>
#include <Styles/FacadeStyleUtil.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace kvon;

namespace {

const std::wstring kWarning = L"items skipped): ";

} // namespace

TEST(FacadeStyleUtil, ListFormGivesPartsTheirStyles)
{
    struct Case {
        const wchar_t* definition;
        std::map<uint64_t, std::wstring> overrides;
        size_t warnings;
    };
    const Case cases[] = {
        {L"A", {}, 0},
        {L"A;B=1-3,5", {{1, L"B"}, {2, L"B"}, {3, L"B"}, {5, L"B"}}, 0},
        {L"A;B=1-3,5;C=0;C=2", {{0, L"C"}, {1, L"B"}, {2, L"C"}, {3, L"B"}, {5, L"B"}}, 0},
        {L"A;A=2", {}, 0},       // an override equal to the default is not kept
        {L"A;B=3-1", {}, 1},     // a backwards range
        {L"A;B=x", {}, 1},       // not a number
        {L"A;B=3-1,x,2;C=y", {{2, L"B"}}, 1}, // bad items are logged once for the whole text
        {L"A;B", {}, 0},         // no "=": ignored quietly
        {L"A;B=1-2-3", {{0, L"B"}}, 0},
    };
    for (const Case& c : cases) {
        oriv::test::LogCapture log(Log::Warning);
        const FacadeStyleUtil util(c.definition);
        EXPECT_EQ(std::wstring(L"A"), util.getDefaultStyle()) << c.definition;
        EXPECT_EQ(c.overrides, util.overrideStyles()) << c.definition;
        EXPECT_EQ(c.warnings, log.count(Log::Warning, kWarning + c.definition)) << c.definition;
        for (uint64_t part = 0; part < 8; ++part) {
            const auto found = c.overrides.find(part);
            EXPECT_EQ(found != c.overrides.end() ? found->second : L"A", util.getStyle(part));
        }
    }
}

TEST(FacadeStyleUtil, CombinedTextIsTheDefaultOrTheJsonForm)
{
    EXPECT_EQ(std::wstring(L"A"), FacadeStyleUtil(L"A").getCombinedStyle());
    EXPECT_EQ(std::wstring(L"A"), FacadeStyleUtil(L"A;A=2").getCombinedStyle());

    const FacadeStyleUtil util(L"A;B=1-3,5");
    const std::wstring combined = util.getCombinedStyle();
    bool ok = false;
    const Dom body = Dom::FromJson(ToUtf8(combined), &ok);
    ASSERT_TRUE(ok) << ToUtf8(combined);
    EXPECT_EQ("A", body["default"].asString());
    ASSERT_EQ(6u, body["overrides"].size());
    EXPECT_TRUE(body["overrides"][0].isNull());
    EXPECT_EQ("B", body["overrides"][5].asString());

    // The JSON form reads back to the same definition and is kept as given.
    const FacadeStyleUtil again(combined.c_str());
    EXPECT_EQ(util.overrideStyles(), again.overrideStyles());
    EXPECT_EQ(combined, again.getCombinedStyle());
}

TEST(FacadeStyleUtil, JsonFormKeepsItsTextUntilChanged)
{
    const wchar_t* text = LR"({"default":"A","overrides":["","B"]})";
    FacadeStyleUtil util(text);
    EXPECT_EQ(std::wstring(L"B"), util.getStyle(1));
    EXPECT_EQ(std::wstring(L"A"), util.getStyle(0));
    util.setStyle(1, L"B"); // no change
    EXPECT_EQ(std::wstring(text), util.getCombinedStyle());
    util.setStyle(1, L"A");
    EXPECT_EQ(std::wstring(L"A"), util.getCombinedStyle());

    const FacadeStyleUtil broken(L"{not json");
    EXPECT_EQ(std::wstring(L"{not json"), broken.getDefaultStyle());
    EXPECT_TRUE(broken.overrideStyles().empty());
}

TEST(FacadeStyleUtil, HugeRangeIsCappedAndLogged)
{
    oriv::test::LogCapture log(Log::Warning);
    const FacadeStyleUtil util(L"A;B=2-99999999999");
    EXPECT_EQ(size_t(FacadeStyleUtil::MaxRangeParts), util.overrideStyles().size());
    EXPECT_EQ(std::wstring(L"B"), util.getStyle(2 + FacadeStyleUtil::MaxRangeParts - 1));
    EXPECT_EQ(std::wstring(L"A"), util.getStyle(2 + FacadeStyleUtil::MaxRangeParts));
    EXPECT_EQ(1u, log.count(Log::Warning, L"facade style range cut to 10000 parts"));
}

TEST(FacadeStyleUtil, TwoPartStyleTexts)
{
    std::wstring first, second = L"old";
    FacadeStyleUtil::DecodeStyle(L"Facade/Brick:Theme:Red", first, second);
    EXPECT_EQ(L"Facade/Brick:Theme", first);
    EXPECT_EQ(L"Red", second);
    FacadeStyleUtil::DecodeStyle(L"Plain", first, second);
    EXPECT_EQ(L"Plain", first);
    EXPECT_EQ(L"", second);
    EXPECT_EQ(L"Plain", FacadeStyleUtil::EncodeStyle(L"Plain", L""));
    EXPECT_EQ(L"A:B", FacadeStyleUtil::EncodeStyle(L"A", L"B"));
}

TEST(FacadePattern, ParsesTokensAndMirrorFlags)
{
    const std::map<std::wstring, int> symbols = {{L"A", 0}, {L"B", 1}, {L"AB", 2}};
    struct Case {
        const wchar_t* pattern;
        std::vector<int32_t> tokens;
        std::vector<bool> flags;
    };
    const Case cases[] = {
        {L"A,B", {0, -5, 1, -5}, {false, false, false, false}},
        {L"A*B", {0, -3, 1, -5}, {false, false, false, false}},
        {L"A!", {0}, {false}},
        {L"(A,B)+", {-1, 0, 1, -2, -4}, {false, false, false, false, false}},
        {L"A~", {0, -5}, {true, false}},
        {L"(A,B)~", {-1, 1, 0, -2, -5}, {false, true, true, false, false}},
        {L"A B ,B \t", {2, -5, 1, -5}, {false, false, false, false}}, // white space joins letters
        {L"(A*,B)^", {-1, 1, 0, -3, -2, -5}, {false, true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        std::wstring error = L"stale";
        const FacadePattern pattern = FacadePattern::ParsePatternString(c.pattern, symbols, &error);
        EXPECT_EQ(L"", error) << c.pattern;
        EXPECT_EQ(c.tokens, pattern.tokens) << c.pattern;
        EXPECT_EQ(c.flags, pattern.mirrorFlags) << c.pattern;
    }
}

TEST(FacadePattern, ErrorsAreCollectedAndParsingGoesOn)
{
    FacadeTheme theme;
    theme.cells.resize(2);
    theme.cells[0].id = L"W";
    theme.cells[1].id = L"D";
    EXPECT_EQ(L"", FacadeStyleUtil::IsValidPattern(theme, L"W,D*"));
    EXPECT_EQ(L"invalid string symbol: X\n", FacadeStyleUtil::IsValidPattern(theme, L"W,X"));
    EXPECT_EQ(L"pattern is empty", FacadeStyleUtil::IsValidPattern(theme, L" , ,"));
    EXPECT_EQ(L"could not parse pattern: right parenthesis without left one.\n",
              FacadeStyleUtil::IsValidPattern(theme, L"W)~"));

    std::wstring error;
    const FacadePattern pattern = FacadePattern::ParsePatternString(L"~W", {{L"W", 0}}, &error);
    EXPECT_EQ(L"could not parse pattern: '~' must follow a ')' or a non-operator symbol\n", error);
    EXPECT_EQ((std::vector<int32_t>{0, -5}), pattern.tokens);

    // Repeated floor ids: the later position is the symbol.
    FacadeStyle::FacadeArrangement arrangement;
    arrangement.floorArrangements.resize(3);
    arrangement.floorArrangements[0].id = L"G";
    arrangement.floorArrangements[2].id = L"G";
    EXPECT_EQ(L"", FacadeStyleUtil::IsValidPattern(arrangement, L"G"));
}

TEST(FacadePattern, IndexOutsideTheTokensIsSafeAndLogged)
{
    oriv::test::LogCapture log(Log::Error);
    FacadePattern pattern = FacadePattern::ParsePatternString(L"A", {{L"A", 0}}, nullptr);
    ASSERT_EQ(2, pattern.size());
    const FacadePattern& constant = pattern;
    EXPECT_EQ(0, constant[-1]);
    EXPECT_EQ(0, constant[2]);
    EXPECT_FALSE(pattern.mirrorFlag(7));
    pattern[5] = 42; // a spare slot, not the tokens
    EXPECT_EQ((std::vector<int32_t>{0, -5}), pattern.tokens);
    EXPECT_EQ(3u, log.count(Log::Error, L"index out of range"));
    EXPECT_EQ(1u, log.count(Log::Error, L"invalid index"));
}
