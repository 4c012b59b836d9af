/*
 * Parses selector text and checks the resulting condition tree by the class of its nodes, by
 * attribute and value, or by searching element trees built by hand. Text that cannot be read gives
 * a null pointer, while some malformed text is read leniently as its usable part, and neither may
 * write to the log. Nesting depth, long chains, operator binding and mutated input are covered as
 * well. The last two tests leave the parser: one takes an element tree to a Dom and back, the
 * other computes points inside an element's bounds.
 */
#include <UIPlatform/Automation/ConditionParser.h>
#include <UIPlatform/Automation/DomHelper.h>
#include <UIPlatform/Automation/Driver.h>

#include "common/FuzzLoop.h"
#include "common/TestSupport.h"

#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <atomic>

using namespace kvon;
using namespace kvon::ui;
using namespace kvon::ui::selector;

namespace {

// Builds the deeply nested and very long selectors; a count of zero gives an empty string.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Null both for a failed parse and for a node of another class, so one check covers both. The
// result points into the parsed tree, which the caller must keep alive meanwhile.
const AttributeValueEqualCondition* asEqual(const Condition* c)
{
    return dynamic_cast<const AttributeValueEqualCondition*>(c);
}

} // namespace

TEST(ConditionParser, NullResults)
{
    // Keywords are case-sensitive (":NOT(a)") and need their bracket (":nota"). Some of these are
    // close to accepted text: "$" alone fails where "$a" is a name, and "[null]" fails where
    // "[x=null]" compares with null.
    for (const char* text : {"a >", ":not(a", "[x=", "a + b", "a-b", "#", "$", "[null]", ":NOT(a)", ":nota", "", "   ",
                             "'abc'"})
        EXPECT_EQ(ConditionParser::parse(text), nullptr) << text;
    // A null pointer is accepted as input and gives the same result as unreadable text.
    EXPECT_EQ(ConditionParser::parse(static_cast<const char*>(nullptr)), nullptr);
}

TEST(ConditionParser, FailedAndLenientParsesLogNothing)
{
    // Atomic, since the handler may run on another thread than the parsing.
    std::atomic<int> entries{0};
    std::atomic<bool> marker{false};
    const Log::HandlerId id = Log::RegisterHandler(
        [&](const Log::Entry& entry) {
            // The marker line is not counted, so the expected number of other entries is exactly
            // zero.
            if (entry.message == L"end of selectors")
                marker = true;
            else
                ++entries;
        },
        Log::Debug);
    // Three texts that fail and two that are read leniently. The results are dropped, as only the
    // silence matters here.
    for (const char* text : {"a + b", "a >", "'abc'", "[x=1E5]", "a ] b"})
        ConditionParser::parse(text);
    ConditionParser::parse(static_cast<const char*>(nullptr));
    KVON_LOG(Log::Warning, "end of selectors");
    // The marker arrives once everything logged before it has.
    EXPECT_TRUE(oriv::test::waitFor([&] { return marker.load(); }));
    EXPECT_EQ(entries.load(), 0);
    // The handler refers to locals of this test, so it has to go before they do. The wait above is
    // an EXPECT and not an ASSERT, so this line is reached even when the marker never comes.
    Log::UnregisterCallback(id);
}

TEST(ConditionParser, LenientRecoveryGivesNameTestOrAttribute)
{
    struct Case {
        const char* text;
        const char* attribute;
        Dom value;
    };
    // What remains after recovery is the readable beginning: "[a=b c]" keeps b and "a ] b" keeps
    // a. An exponent counts only with a small e: "[x=1e5]" is 100000.0, but "[x=1E5]" stops after
    // the digit and gives the integer 1. Unquoted words that merely start like a keyword, such as
    // truex or nu, stay strings.
    const Case cases[] = {{"Button )", "name", Dom("Button")}, {"> a", "name", Dom("a")},
                          {"[a=b c]", "a", Dom("b")},        {"a ] b", "name", Dom("a")},
                          {"a$=", "name", Dom("a")},         {"#QPushButton", "type", Dom("QPushButton")},
                          {"[x=3]", "x", Dom(3)},            {"[x=3.0]", "x", Dom(3.0)},
                          {"[x=1e5]", "x", Dom(1e5)},        {"[x='3']", "x", Dom("3")},
                          {"[x=true]", "x", Dom(true)},      {"[x=truex]", "x", Dom("truex")},
                          {"[x=null]", "x", Dom()},          {"[name='O\\'K']", "name", Dom("O'K")},
                          {"[x='\\u0041']", "x", Dom("A")},  {"[x=\"a\\nb\"]", "x", Dom("a\nb")},
                          {"[x=1E5]", "x", Dom(1)},          {"[x=abc]", "x", Dom("abc")},
                          {"[x=nu]", "x", Dom("nu")},        {"[x=t]", "x", Dom("t")},
                          {"$a", "name", Dom("$a")},         {"_x", "name", Dom("_x")}};
    for (const Case& c : cases) {
        auto parsed = ConditionParser::parse(c.text);
        const auto* equal = asEqual(parsed.get());
        ASSERT_NE(equal, nullptr) << c.text;
        EXPECT_EQ(equal->name(), c.attribute) << c.text;
        EXPECT_EQ(equal->value(), c.value) << c.text;
        // Compared on its own so that the integer of "[x=3]" and the floating-point number of
        // "[x=3.0]" are told apart, whatever == makes of them.
        EXPECT_EQ(equal->value().type(), c.value.type()) << c.text;
    }
}

TEST(ConditionParser, NestingLimits)
{
    // The outcome does not simply flip at one depth: 97 brackets parse, 98 and 99 give null, and
    // 100 yields a name test again. Hence two loops with picked numbers instead of one limit.
    for (int n : {97, 100}) {
        auto parsed = ConditionParser::parse(repeat("(", n) + "a" + repeat(")", n));
        ASSERT_NE(asEqual(parsed.get()), nullptr) << n;
    }
    for (int n : {98, 99})
        EXPECT_EQ(ConditionParser::parse(repeat("(", n) + "a" + repeat(")", n)), nullptr) << n;
    // Double negations are not folded: 48 levels of text become 48 nested NotConditions. The loop
    // peels off one per turn and must end at the name test.
    auto nots = ConditionParser::parse(repeat(":not(", 48) + "a" + repeat(")", 48));
    const Condition* c = nots.get();
    for (int i = 0; i < 48; ++i) {
        const auto* n = dynamic_cast<const NotCondition*>(c);
        ASSERT_NE(n, nullptr) << i;
        c = n->condition();
    }
    EXPECT_NE(asEqual(c), nullptr);
    EXPECT_EQ(ConditionParser::parse(repeat(":not(", 49) + "a" + repeat(")", 49)), nullptr);
}

TEST(ConditionParser, LongDescendantChainsParseAndSearchInLoops)
{
    // ">" groups to the left, so a chain of any length keeps the parser's
    // stack shallow: "a>b>...>b" over a tree a/b/b/... finds the b at its depth.
    const auto chainOf = [](int steps) { return "a" + repeat(">b", steps); };
    // One branch only: "a" at the top and 2048 elements named "b", each below the one before.
    // `last` ends up as the deepest.
    auto root = UIElement::Create();
    root->setName("a");
    std::shared_ptr<UIElement> last = root;
    for (int i = 0; i < 2048; ++i) {
        auto child = UIElement::Create();
        child->setName("b");
        // The parent link and the parent's child list are set separately, so both are needed for a
        // connected tree.
        child->setParent(last);
        last->getChildren().push_back(child);
        last = child;
    }
    auto hundred = ConditionParser::parse(chainOf(100));
    ASSERT_NE(hundred, nullptr);
    // ">" accepts any depth below, so the k-th b matches when at least 99 others lie between it
    // and a, that is for k from 100 to 2048: 2048 - 100 + 1 = 1949.
    EXPECT_EQ(hundred->search(*root, false, false).size(), 1949u) << "the 100th b and every b below it";
    auto longest = ConditionParser::parse(chainOf(2048));
    ASSERT_NE(longest, nullptr);
    // With as many steps as there are b's, only the deepest one has enough ancestors.
    const ElementList found = longest->search(*root, false, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], last);
    // A bracketed chain may itself be the left end of a longer one: 60 steps inside the brackets
    // and 41 behind them.
    EXPECT_NE(ConditionParser::parse("(" + chainOf(60) + ")>" + repeat("b>", 40) + "b"), nullptr);

    // A chain built in code, far longer than any selector, is searched,
    // copied and freed without recursion.
    std::unique_ptr<Condition> chain = std::make_unique<AttributeValueEqualCondition>("name", Dom("a"));
    // Each turn moves the chain so far into the ancestor side of a new node, the same left-leaning
    // shape the parser makes.
    for (int i = 0; i < 200000; ++i)
        chain = std::make_unique<DescendantOfCondition>(std::move(chain),
                                                        std::make_unique<AttributeValueEqualCondition>("name", Dom("b")));
    EXPECT_TRUE(chain->search(*root, false, false).empty()) << "deeper than the tree";
    // Nothing matches the chain, so its negation matches the root and all 2048 elements below it.
    // The clone is a temporary, so this line also copies and frees the full length.
    EXPECT_EQ(chain->clone()->search(*root, true, false).size(), 2049u) << "negated: every element";
}

TEST(ConditionParser, BindingOfOperators)
{
    auto abc = ConditionParser::parse("a > b > c");
    // Read as (a > b) > c: the ancestor side of the outer node is again a descendant condition.
    const auto* outer = dynamic_cast<const DescendantOfCondition*>(abc.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(dynamic_cast<const DescendantOfCondition*>(outer->ancestorCondition()), nullptr);

    auto list = ConditionParser::parse("a, b, c");
    const auto* any = dynamic_cast<const OrCondition*>(list.get());
    ASSERT_NE(any, nullptr);
    // A plain comma list is one flat node with three children. Brackets are kept as a node of
    // their own, so "a, (b, c)" below has two.
    EXPECT_EQ(any->children().size(), 3u);

    // Space between ":not" and its bracket is allowed.
    EXPECT_NE(dynamic_cast<const NotCondition*>(ConditionParser::parse(":not (a)").get()), nullptr);
    auto ends = ConditionParser::parse("[a$=b]");
    EXPECT_NE(dynamic_cast<const AttributeValueEndsWithCondition*>(ends.get()), nullptr);

    auto nested = ConditionParser::parse("a, (b, c)");
    const auto* outerOr = dynamic_cast<const OrCondition*>(nested.get());
    ASSERT_NE(outerOr, nullptr);
    ASSERT_EQ(outerOr->children().size(), 2u);
    EXPECT_NE(dynamic_cast<const OrCondition*>(outerOr->children()[1].get()), nullptr);

    auto button = ConditionParser::parse("#QPushButton[text='OK'] > okButton");
    // Tests written side by side bind tighter than ">": the type and the text test form one
    // AndCondition, and that whole pair is the ancestor of okButton.
    const auto* below = dynamic_cast<const DescendantOfCondition*>(button.get());
    ASSERT_NE(below, nullptr);
    const auto* both = dynamic_cast<const AndCondition*>(below->ancestorCondition());
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->children().size(), 2u);
    EXPECT_NE(asEqual(below->descendantCondition()), nullptr);

    // The comma binds loosest, so "x y" and "z > w" each become one child of the OrCondition.
    auto mixed = ConditionParser::parse("x y, z > w");
    const auto* either = dynamic_cast<const OrCondition*>(mixed.get());
    ASSERT_NE(either, nullptr);
    EXPECT_NE(dynamic_cast<const AndCondition*>(either->children()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const DescendantOfCondition*>(either->children()[1].get()), nullptr);
}

TEST(ConditionParserFuzz, Mutations)
{
    std::vector<QByteArray> seeds{"#QPushButton[text='OK'] > okButton", "a, (b, c) > :not(d)", ":has([x^=1])",
                                  "[x=1E5]", "[a$=b]*", "(((a)))"};
    oriv::test::FuzzOptions options;
    // Whole tokens let mutations reach deeper than single bytes would. Both "1e" and "1E" are
    // listed because the parser treats them differently.
    options.dictionary = {"(", ")", "[", "]", ":has", ":not", ">", ",", "=", "^=", "$=", "*=", "'", "\"", "\\u",
                          "null", "true", "1e", "1E", "#", "*"};
    options.maxSize = 4096;
    oriv::test::fuzzLoop("ConditionParser", seeds, [](const QByteArray& input) {
        // No result is compared: whatever the input, parsing, searching and cloning only have to
        // finish. The second search runs on the copy, with both flags switched over.
        auto parsed = ConditionParser::parse(input.toStdString());
        if (parsed) {
            auto root = UIElement::Create();
            root->setName("a");
            auto child = UIElement::Create();
            child->setParent(root);
            root->getChildren().push_back(child);
            parsed->search(*root, false, false);
            parsed->clone()->search(*root, true, true);
        }
    }, options);
}

TEST(DomHelper, RoundTripKeepsIdsDataPropertiesAndOrder)
{
    auto root = UIElement::Create();
    root->setID("r");
    root->setDriverID("QtDriver");
    root->setDriverData(Dom("QWidget"));
    root->setName("root");
    // Deliberately not in alphabetical order, so children sorted by name on the way would be
    // noticed.
    for (const char* name : {"b", "a", "c"}) {
        auto child = UIElement::Create();
        child->setID(std::string("id-") + name);
        child->setName(name);
        child->getProperties()["n"] = 1.5;
        child->setParent(root);
        root->getChildren().push_back(child);
    }
    const Dom written = DomHelper::ToDom(*root, nullptr, true, true, true);
    auto read = DomHelper::FromDom(written);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->getID(), "r");
    EXPECT_EQ(read[0]->getDriverID(), "QtDriver");
    EXPECT_EQ(read[0]->getDriverData(), Dom("QWidget"));
    ASSERT_EQ(read[0]->getChildren().size(), 3u);
    const char* order[] = {"b", "a", "c"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[0]->getChildren()[i]->getName(), order[i]);
        // The parent link has to be restored on reading, and to the very object that was returned.
        EXPECT_EQ(read[0]->getChildren()[i]->getParent(), read[0]);
        EXPECT_EQ(read[0]->getChildren()[i]->getProperties()["n"], Dom(1.5));
    }
    // Writing the copy again must give an equal Dom, which also catches losses the single checks
    // above do not name.
    EXPECT_EQ(DomHelper::ToDom(*read[0], nullptr, true, true, true), written);

    AttributeValueEqualCondition none("name", Dom("zzz"));
    EXPECT_TRUE(DomHelper::ToDom(*root, &none, true, true, true).isNull());
    EXPECT_EQ(DomHelper::FromDom(Dom(3)).size(), 0u);
}

TEST(Driver, GetTileCenterTable)
{
    UIElement::Bounds b;
    b.x = 100;
    b.y = 50;
    b.width = 40;
    b.height = 20;
    struct Case {
        const char* position;
        double x, y;
    };
    // The middle of the bounds is (120, 60), and null, empty or malformed text falls back to it.
    // "|2x2" is the second of two columns: 100 + 20 + 10 = 130. "|4x5" wraps round to the first of
    // four columns: 100 + 5 = 105. "|2x1y2" uses two parts on both axes, giving 110 and 50 + 10 +
    // 5 = 65. An axis that is not named stays in the middle.
    const Case cases[] = {{nullptr, 120, 60}, {"", 120, 60},     {"|2x2", 130, 60}, {"|4x5", 105, 60},
                          {"|2x1y2", 110, 65}, {"|2x2|3y3", 130, 50 + 20.0 / 3 * 2 + 20.0 / 6},
                          {"x2", 120, 60},     {"x0", 120, 60},     {"x", 120, 60},    {"|0x1", 120, 60},
                          {"a3", 120, 60},
                          // 2^32 is 0 in the 32-bit arithmetic: malformed, not a division by zero.
                          {"|4294967296x1", 120, 60}, {"|2x4294967296", 120, 60}};
    for (const Case& c : cases) {
        const Vec<2, double> p = Driver::GetTileCenter(b, c.position);
        EXPECT_NEAR(p.x, c.x, 1e-9) << (c.position ? c.position : "null");
        EXPECT_NEAR(p.y, c.y, 1e-9) << (c.position ? c.position : "null");
    }
}
