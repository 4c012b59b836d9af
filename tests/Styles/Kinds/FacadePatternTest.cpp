// Facade style definitions of a building (a default style with per-part
// overrides) and facade patterns parsed into tokens.

#include <Styles/FacadePattern.h>
#include <Styles/FacadeStyleUtil.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <common/GrowthRatio.h>
#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using namespace kvon;

namespace {

const std::wstring kWarning = L"invalid facade style definition detected: ";

// The rewrite at a mirror mark after ")" done the plain way, as a reference
// for the parser: the nearest "(" sought backwards, the tokens between
// rewritten in place.
void facadeReferenceMirror(std::vector<int32_t>& tokens, std::vector<bool>& flags, std::wstring& errors)
{
    const int close = int(tokens.size()) - 1;
    int open = close - 1;
    while (open >= 0 && tokens[size_t(open)] != FacadePattern::GroupOpen)
        --open;
    if (open < 0) {
        errors += L"could not parse pattern: right parenthesis without left one.\n";
        return;
    }
    std::vector<std::vector<int32_t>> runs;
    for (int i = open + 1; i < close; ++i) {
        if (tokens[size_t(i)] >= 0)
            runs.push_back({tokens[size_t(i)]});
        else if (!runs.empty())
            runs.back().push_back(tokens[size_t(i)]);
    }
    size_t at = size_t(open) + 1;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        for (int32_t token : *run) {
            tokens[at] = token;
            flags[at] = !flags[at];
            ++at;
        }
}

// Tokens, flags and errors of a pattern over single-letter symbols A and B,
// before the default operator.
void facadeReferenceParse(const std::wstring& pattern, std::vector<int32_t>& tokens, std::vector<bool>& flags,
                          std::wstring& errors)
{
    const std::wstring operators = L"()*+?!";
    for (wchar_t c : pattern) {
        if (c == L'A' || c == L'B') {
            tokens.push_back(c == L'A' ? 0 : 1);
            flags.push_back(false);
        } else if (operators.find(c) != std::wstring::npos) {
            tokens.push_back(-1 - int32_t(operators.find(c)));
            flags.push_back(false);
        } else if (c == L'~' || c == L'^') {
            const int32_t last = tokens.empty() ? FacadePattern::GroupOpen : tokens.back();
            if (last >= 0)
                flags.back() = !flags.back();
            else if (last != FacadePattern::GroupClose)
                errors += L"could not parse pattern: '~' must follow a ')' or a non-operator symbol\n";
            else
                facadeReferenceMirror(tokens, flags, errors);
        }
    }
}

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

// The parser gives what rewriting each mirrored group in place gives, on
// patterns made at random from symbols, operators and mirror marks (groups
// mirrored again and again, leading operators, ")" without "(").
TEST(FacadePattern, MirroredGroupsAsTheRewriteInPlaceGivesThem)
{
    const std::map<std::wstring, int> symbols = {{L"A", 0}, {L"B", 1}};
    const std::vector<std::wstring> alphabet = {L"A,", L"B,", L"(", L")", L"*", L"+", L"?", L"!", L"~", L"~", L"^"};
    std::mt19937 random(7);
    std::vector<std::wstring> patterns = {L"(*A,B)~", L"(**A)~~", L"(A)B)~", L"((A,B)~A)~", L"(+?)~", L"()~~",
                                          L"(!*A*B)~~~", L"A)~(B", L"(***A,B)~)~~", L"(A,A,A)~)~)~"};
    for (int n = 0; n < 20000; ++n) {
        std::wstring text;
        const int length = 1 + int(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        patterns.push_back(text);
    }
    for (const std::wstring& text : patterns) {
        std::vector<int32_t> tokens;
        std::vector<bool> flags;
        std::wstring errors;
        facadeReferenceParse(text, tokens, flags, errors);
        // The default operator as the parser applies it, on the reference.
        std::wstring expression;
        for (size_t i = 0; i < tokens.size(); ++i)
            expression += tokens[i] >= 0 ? (tokens[i] ? L"B," : L"A,") : std::wstring(1, L"()*+?!"[-1 - tokens[i]]);
        std::wstring error = L"stale";
        const FacadePattern parsed = FacadePattern::ParsePatternString(text, symbols, &error);
        ASSERT_EQ(errors, error) << ToUtf8(text);
        // Reparsed without marks, the reference's tokens give its default
        // operators; its flags are set position by position.
        FacadePattern expected = FacadePattern::ParsePatternString(expression, symbols, nullptr);
        std::vector<bool> expectedFlags;
        size_t from = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i] == FacadePattern::NoDefault)
                continue;
            while (from < expected.tokens.size() && expected.tokens[from] != tokens[i]) {
                expectedFlags.push_back(false);
                ++from;
            }
            expectedFlags.push_back(flags[i]);
            ++from;
        }
        expectedFlags.resize(expected.tokens.size(), false);
        ASSERT_EQ(expected.tokens, parsed.tokens) << ToUtf8(text);
        ASSERT_EQ(expectedFlags, parsed.mirrorFlags) << ToUtf8(text);
    }
}

// Patterns that made the parser quadratic: a group mirrored after each of
// many ")", one mirrored many times, many groups. Four times the text takes
// about four times as long.
TEST(FacadePattern, MirroredGroupsParseInLinearTime)
{
    const std::map<std::wstring, int> symbols = {{L"A", 0}, {L"B", 1}};
    const auto growing = [](int n) {
        std::wstring text = L"(";
        for (int i = 0; i < n; ++i)
            text += L"A,";
        for (int i = 0; i < n; ++i)
            text += L")~";
        return text;
    };
    const auto repeated = [](int n) {
        std::wstring text = L"(";
        for (int i = 0; i < n; ++i)
            text += L"A,B*,";
        return text + L")" + std::wstring(size_t(n), L'~');
    };
    const auto leading = [](int n) {
        return L"(" + std::wstring(size_t(n), L'*') + L"A,B)" + std::wstring(size_t(n), L'~');
    };
    for (const auto& make : {std::function<std::wstring(int)>(growing), std::function<std::wstring(int)>(repeated),
                             std::function<std::wstring(int)>(leading)}) {
        const int n = 500;
        const std::wstring small = make(n), large = make(4 * n);
        SCOPED_TRACE(ToUtf8(small.substr(0, 12)));
        const auto parse = [&](const std::wstring& text) {
            for (int i = 0; i < 10; ++i)
                FacadePattern::ParsePatternString(text, symbols, nullptr);
        };
        const double growth = oriv::test::growthRatio([&] { parse(small); }, [&] { parse(large); });
        EXPECT_LT(growth, 8.0) << "4n takes " << growth << " times as long as n";
    }
}

// The list form sets at most MaxListParts parts: a text repeating a huge
// range took seconds, each item setting MaxRangeParts parts.
TEST(FacadeStyleUtil, ListFormStopsAtItsCapOnParts)
{
    std::wstring text = L"A";
    for (int i = 0; i < 300; ++i)
        text += L";B=0-99999999";
    text += L";C=5";
    oriv::test::LogCapture log(Log::Warning);
    const FacadeStyleUtil util(text.c_str());
    EXPECT_EQ(size_t(FacadeStyleUtil::MaxRangeParts), util.overrideStyles().size());
    EXPECT_EQ(std::wstring(L"B"), util.getStyle(5)); // C came after the cap
    EXPECT_EQ(1u, log.count(Log::Warning, L"facade style definition cut at 100000 parts (291 items left out)"));

    // Each part counts once per item that names it; the item that reaches
    // the cap is cut there.
    std::wstring nearly = L"A";
    for (int i = 0; i < 9; ++i)
        nearly += L";B=0-9999";
    nearly += L";C=5-9999;D=0-9";
    const FacadeStyleUtil cut(nearly.c_str());
    EXPECT_EQ(std::wstring(L"D"), cut.getStyle(4));
    EXPECT_EQ(std::wstring(L"C"), cut.getStyle(9)); // D was cut at 0-4
}
