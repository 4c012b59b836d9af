/*
 * Runs conditions built in code against a small tree of named elements, without the selector
 * parser. A search starts at the given element, includes it, and takes two flags: the first
 * inverts the condition, the second stops at the first match. Results are joined into one string
 * of names, so order, duplicates and missing elements all show in a single comparison. The
 * element's own defaults and bounds, and the comparison of attribute values of different kinds,
 * are checked separately.
 */
#include <UIPlatform/Automation/Condition.h>

#include <gtest/gtest.h>

using namespace kvon;
using namespace kvon::ui;
using namespace kvon::ui::selector;

namespace {

// R(A(A1(C), A2), B(D)) with names as given.
struct ConditionTestTree {
    // Links parent and child in both directions; a null parent makes a root. Children keep the
    // order of the calls, which the expected strings rely on.
    std::shared_ptr<UIElement> add(const std::shared_ptr<UIElement>& parent, const char* name)
    {
        auto e = UIElement::Create();
        e->setName(name);
        if (parent) {
            e->setParent(parent);
            parent->getChildren().push_back(e);
        }
        return e;
    }
    ConditionTestTree()
    {
        r = add(nullptr, "R");
        a = add(r, "A");
        a1 = add(a, "A1");
        c = add(a1, "C");
        a2 = add(a, "A2");
        b = add(r, "B");
        d = add(b, "D");
    }
    std::shared_ptr<UIElement> r, a, a1, c, a2, b, d;
};

// An empty list gives an empty string, which is how "no match" is written in the tests.
std::string conditionTestNames(const ElementList& list)
{
    std::string out;
    for (const auto& e : list)
        out += (out.empty() ? "" : " ") + e->getName();
    return out;
}

std::unique_ptr<Condition> conditionTestName(const char* name)
{
    return std::make_unique<AttributeValueEqualCondition>("name", Dom(name));
}

} // namespace

TEST(UIElement, AllChildrenOrderAndDefaults)
{
    ConditionTestTree t;
    // Goes level by level: A B, then A1 A2, then C D. The flag only decides whether the starting
    // element is put in front. Searches, in contrast, go depth first, as "R A A1 C A2 B D" in the
    // next test shows.
    EXPECT_EQ(conditionTestNames(t.r->getAllChildren(false)), "A B A1 A2 C D");
    EXPECT_EQ(conditionTestNames(t.r->getAllChildren(true)), "R A B A1 A2 C D");

    auto e = UIElement::Create();
    EXPECT_EQ(e->getBounds(), nullptr);
    EXPECT_EQ(e->getName(), "");
    EXPECT_TRUE(e->getProperties().isObject());
    EXPECT_TRUE(e->getProperties().has("name"));
    e->pushProperty("", Dom(1));
    e->pushProperty("name", Dom("x"));
    // A new element already has the key "name" with a null value, and pushProperty does not
    // overwrite a key that exists.
    EXPECT_TRUE(e->getProperties()["name"].isNull());
    e->getProperties()["bounds_x"] = 1;
    e->getProperties()["bounds_y"] = 2;
    e->getProperties()["bounds_width"] = 3;
    // Bounds exist only when all four numbers do; three of them still give null.
    EXPECT_EQ(e->getBounds(), nullptr);
    e->getProperties()["bounds_height"] = 4;
    ASSERT_NE(e->getBounds(), nullptr);
    EXPECT_EQ(e->getBounds()->height, 4.0);
    e->setBounds(nullptr);
    EXPECT_FALSE(e->getProperties().has("bounds_x"));
}

TEST(Condition, LeafAndCombinatorSearches)
{
    ConditionTestTree t;
    const UIElement& r = *t.r;
    AnyCondition any;
    EXPECT_EQ(conditionTestNames(any.search(r, false, false)), "R A A1 C A2 B D");
    EXPECT_EQ(conditionTestNames(any.search(r, false, true)), "R");
    EXPECT_EQ(conditionTestNames(any.search(r, true, true)), "");

    // An empty conjunction matches nothing, contrary to the usual logical convention, so its
    // negation matches from the root on.
    AndCondition emptyAnd;
    EXPECT_EQ(conditionTestNames(emptyAnd.search(r, false, false)), "");
    EXPECT_EQ(conditionTestNames(emptyAnd.search(r, true, true)), "R");

    // A itself is not in the result: only elements strictly below the ancestor count.
    DescendantOfCondition below(conditionTestName("A"), std::make_unique<AnyCondition>());
    EXPECT_EQ(conditionTestNames(below.search(r, false, false)), "A1 C A2");
    EXPECT_EQ(conditionTestNames(below.search(r, true, true)), "R");

    HasDescendantsCondition hasC(conditionTestName("C"));
    EXPECT_EQ(conditionTestNames(hasC.search(r, false, false)), "R A A1");
    EXPECT_EQ(conditionTestNames(hasC.search(r, false, true)), "R");
    // C has no C below itself, so the negated search started there finds it.
    EXPECT_EQ(conditionTestNames(hasC.search(*t.c, true, false)), "C");

    // Both alternatives match the same element, which must still be listed once.
    OrCondition twice;
    twice.push_back(conditionTestName("B"));
    twice.push_back(conditionTestName("B"));
    EXPECT_EQ(conditionTestNames(twice.search(r, false, false)), "B");

    NotCondition notNot(std::make_unique<NotCondition>(conditionTestName("A")));
    // Double negation has to equal the plain condition for all four combinations of the two flags,
    // including which match comes first.
    for (bool n : {false, true})
        for (bool o : {false, true})
            EXPECT_EQ(conditionTestNames(notNot.search(r, n, o)),
                      conditionTestNames(AttributeValueEqualCondition("name", Dom("A")).search(r, n, o)));

    AndCondition self;
    self.push_back(conditionTestName("A"));
    // Self-assignment must keep the child; clearing the list before copying would leave none.
    self = *&self;
    EXPECT_EQ(self.children().size(), 1u);
    AndCondition copy(self);
    EXPECT_EQ(conditionTestNames(copy.search(r, false, false)), "A");

    // Picks the names of two characters, and the copy has to carry the function along.
    CallbackCondition callback([](const UIElement& e) { return e.getName().size() == 2; });
    CallbackCondition callbackCopy(callback);
    EXPECT_EQ(conditionTestNames(callbackCopy.search(r, false, false)), "A1 A2");
}

TEST(Condition, AttributeValueKinds)
{
    struct Case {
        Dom condition;
        Dom attribute;
        bool match;
    };
    // Numbers compare by value across integer and floating point, without rounding: 3 equals 3.0
    // but not 3.5. Strings, booleans and numbers never equal each other, so 3 matches neither "3"
    // nor true. 1e30 lies outside the range of the usual integer types and must not turn into a
    // match for 0.
    const Case cases[] = {{Dom(3), Dom(3), true},           {Dom(3), Dom(3.0), true},   {Dom(3), Dom(3.5), false},
                          {Dom(3), Dom("3"), false},        {Dom(3), Dom(true), false}, {Dom(3.0), Dom(3), true},
                          {Dom("3"), Dom(3), false},        {Dom("3"), Dom("3"), true}, {Dom(), Dom(), true},
                          {Dom(0), Dom(1e30), false},       {Dom(true), Dom(true), true}};
    for (const Case& c : cases) {
        auto e = UIElement::Create();
        e->getProperties()["x"] = c.attribute;
        AttributeValueEqualCondition equal("x", c.condition);
        EXPECT_EQ(equal.search(*e, false, false).size(), c.match ? 1u : 0u)
            << c.condition.ToJson() << " vs " << c.attribute.ToJson();
    }
    auto e = UIElement::Create();
    e->getProperties()["text"] = "Okay";
    EXPECT_EQ(AttributeValueStartsWithCondition("text", "Ok").search(*e, false, false).size(), 1u);
    // Case matters both in the value ("OK" against "Okay") and in the attribute's name ("Text"
    // against "text").
    EXPECT_EQ(AttributeValueStartsWithCondition("text", "OK").search(*e, false, false).size(), 0u);
    EXPECT_EQ(AttributeValueStartsWithCondition("Text", "Ok").search(*e, false, false).size(), 0u);
    EXPECT_EQ(AttributeValueEndsWithCondition("text", "ay").search(*e, false, false).size(), 1u);
    EXPECT_EQ(AttributeValueContainsCondition("text", "ka").search(*e, false, false).size(), 1u);
    // A missing attribute counts as no match, so the negated search finds the element.
    EXPECT_EQ(AttributeValueStartsWithCondition("missing", "Ok").search(*e, true, false).size(), 1u);
}
