#include <UIPlatform/API/SearchCondition.h>

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

using kvon::uiplatform::controls::SearchCondition;

namespace {

bool searchConditionMatches(SearchCondition condition, const std::vector<std::string>& texts)
{
    condition.reset();
    for (const std::string& text : texts)
        condition.update("name", text);
    return condition.isMatch();
}

struct SearchQueryCase {
    const char* query;
    bool lenient;
    bool parses;
    std::vector<std::string> record;
    bool matches;
};

TEST(SearchConditionTest, QueriesFindRecordsByWordsAndPhrases)
{
    const std::locale locale = std::locale::classic();
    const std::vector<SearchQueryCase> cases = {
        {"main street", true, true, {"MAIN", "Streetlights"}, true},
        {"main street", true, true, {"Main road"}, false},
        {"\"Main Street\"", true, true, {"Main Street"}, true},
        {"\"Main Street\"", true, true, {"main street"}, false},
        {"\"Main Street\"", true, true, {"Main Street 12"}, false},
        {"\"Main Street\"", false, true, {"x", "Main Street"}, true},
        {"ab\"cd", true, true, {"xxAB\"CDxx"}, true},
        {"ab\"cd", false, false, {}, false},
        {"\"ab\"cd", true, true, {"ab", "abcd"}, true},
        {"\"ab\"cd", true, true, {"abcd"}, false},
        {"\"ab\"cd", false, false, {}, false},
        {"\"abc", true, true, {"abc"}, true},
        {"\"abc", false, false, {}, false},
        {"\"", true, true, {""}, true},
        {"\"", true, true, {"a"}, false},
        {"\"", false, false, {}, false},
        {"", true, false, {}, false},
        {" \t ", true, false, {}, false},
        {"ROAD", true, true, {"avoidance_road"}, true},
        {"straße", true, true, {"Hauptstraße"}, true},
    };
    for (const SearchQueryCase& c : cases) {
        SCOPED_TRACE(c.query);
        SearchCondition condition = SearchCondition::ValueEquals("kept");
        const SearchCondition before = condition;
        EXPECT_EQ(SearchCondition::ParseSearchString(condition, c.query, locale, c.lenient), c.parses);
        if (!c.parses) {
            EXPECT_TRUE(condition == before) << "a failed parse keeps the caller's condition";
            continue;
        }
        EXPECT_EQ(searchConditionMatches(condition, c.record), c.matches);
    }
}

TEST(SearchConditionTest, OneArgumentParseGivesNullForBlankText)
{
    EXPECT_TRUE(SearchCondition::ParseSearchString("", std::locale::classic()).isNull());
    EXPECT_TRUE(SearchCondition::ParseSearchString("   ", std::locale::classic()).isNull());
    EXPECT_FALSE(SearchCondition().isMatch()) << "the null condition never matches";
}

TEST(SearchConditionTest, AndStaysFlatAndKeepsOrder)
{
    const SearchCondition three = SearchCondition::ParseSearchString("a b c", std::locale::classic());
    EXPECT_EQ(three.kind(), 2);
    EXPECT_EQ(three.childCount(), 3u);

    SearchCondition joined = SearchCondition::And(SearchCondition::ParseSearchString("a b", std::locale::classic()),
                                                  SearchCondition::ParseSearchString("c d", std::locale::classic()));
    EXPECT_EQ(joined.childCount(), 4u);
    EXPECT_TRUE(SearchCondition::And(SearchCondition(), SearchCondition()).isNull());
    EXPECT_EQ(SearchCondition::And(SearchCondition::ValueEquals("x"), SearchCondition()).kind(), 0);
}

TEST(SearchConditionTest, MatchesCollectAcrossTextsUntilReset)
{
    SearchCondition condition = SearchCondition::ParseSearchString("main street", std::locale::classic());
    EXPECT_FALSE(condition.isMatch()) << "no text seen yet";
    condition.update("a", "main");
    condition.update("b", "nothing");
    condition.update("c", "street");
    EXPECT_TRUE(condition.isMatch());
    condition.reset();
    EXPECT_FALSE(condition.isMatch());
}

TEST(SearchConditionTest, EqualityFollowsStructureAndMatchState)
{
    const std::locale locale = std::locale::classic();
    SearchCondition a = SearchCondition::ParseSearchString("main \"x y\"", locale);
    SearchCondition b = SearchCondition::ParseSearchString("main \"x y\"", locale);
    EXPECT_TRUE(a == b);
    a.update("k", "Main");
    EXPECT_FALSE(a == b) << "one has matched a word";
    a.reset();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == SearchCondition());
    EXPECT_TRUE(SearchCondition() == SearchCondition());

    SearchCondition copy = a;
    copy.update("k", "main");
    EXPECT_FALSE(a == copy) << "copies are deep";
    SearchCondition moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());
    EXPECT_FALSE(moved.isNull());
}

} // namespace

#include <common/FuzzLoop.h>

namespace {

// Any search text: both parses answer without fault; an accepted condition
// copies equal and tests a record; a strict parse never succeeds where the
// lenient one finds nothing.
TEST(SearchConditionFuzz, Mutations)
{
    const std::vector<QByteArray> seeds = {"main street", "\"Main Street\" 12", "ab\"cd", "\"ab\"cd", "\"abc",
                                           "\"", "  a\tb  ", "Hauptstra\xc3\x9f" "e \"\xe2\x82\xac\""};
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"", " ", "\t", "\xc3\x9f", "\xff", "\"\"", "a"};
    options.maxSize = 512;
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop(
        "search_condition",
        seeds,
        [&failure](const QByteArray& input) {
            const std::string text = input.toStdString();
            const std::locale locale = std::locale::classic();
            SearchCondition lenient = SearchCondition::ParseSearchString(text, locale);
            SearchCondition strict;
            const bool strictParsed = SearchCondition::ParseSearchString(strict, text, locale, false);
            if (strictParsed && lenient.isNull())
                failure.record(input, "strict parse found a condition the lenient one did not");
            SearchCondition copy = lenient;
            if (!(copy == lenient))
                failure.record(input, "a copy differs from its original");
            copy.reset();
            copy.update("k", text);
            copy.update("k", std::string());
            (void)copy.isMatch();
        },
        options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
