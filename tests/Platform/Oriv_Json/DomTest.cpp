/*
 * Checks the JSON value type from construction and access through editing, copying, comparing,
 * writing and parsing. Most tests build a tree from text with a shared helper, change or read it,
 * and compare the compact text it writes, so a fault in the parser or writer can show up in tests
 * about other things. Const and writable access are tested apart because they differ: the first
 * yields null for what is absent, the second creates it. Several tests fix rules on references and
 * addresses that callers may rely on while a tree grows or shrinks.
 */
#include "DomPrinter.h"

#include <Oriv_Json/Dom.h>

#include <common/HeapInUse.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

using kvon::Dom;

namespace {

// For text that must parse. A failure is reported with the text and the reason, but the test goes
// on with whatever value came back.
Dom domTestParse(const std::string& text)
{
    std::string error;
    bool ok = false;
    Dom value = Dom::FromJson(text, &ok, &error);
    EXPECT_TRUE(ok) << text << ": " << error;
    return value;
}

} // namespace

TEST(DomTest, ConstructorsGiveTheKindAndTypeCode)
{
    struct Case {
        Dom value;
        int type;
    };
    // The unsigned values 7 and 2^62 fit in int64_t and so stay ints. A null const char* still
    // makes a string value, not a null one.
    const Case cases[] = {
        {Dom(), Dom::NullType},
        {Dom(true), Dom::BoolType},
        {Dom(-7), Dom::IntType},
        {Dom(7u), Dom::IntType},
        {Dom(std::numeric_limits<int64_t>::min()), Dom::IntType},
        {Dom(uint64_t(1) << 62), Dom::IntType},
        {Dom(2.5), Dom::DoubleType},
        {Dom(2.5f), Dom::DoubleType},
        {Dom("text"), Dom::StringType},
        {Dom(std::string("text")), Dom::StringType},
        {Dom(static_cast<const char*>(nullptr)), Dom::StringType},
        {Dom::Array(), Dom::ArrayType},
        {Dom::Object(), Dom::ObjectType},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.value.ToJson();
        // Plain numbers pin the codes themselves: renumbering the enumerators would pass the check
        // on type() above and fail here.
        EXPECT_EQ(c.value.isNull(), c.type == 1);
        EXPECT_EQ(c.value.isBool(), c.type == 2);
        EXPECT_EQ(c.value.isInt(), c.type == 3);
        EXPECT_EQ(c.value.isDouble(), c.type == 4);
        EXPECT_EQ(c.value.isNumber(), c.type == 3 || c.type == 4);
        EXPECT_EQ(c.value.isString(), c.type == 5);
        EXPECT_EQ(c.value.isArray(), c.type == 6);
        EXPECT_EQ(c.value.isObject(), c.type == 7);
    }
    EXPECT_TRUE(Dom::True().asBool());
    EXPECT_EQ(Dom::Null().type(), 1);
    EXPECT_EQ(Dom::Array().size(), 0u);
    EXPECT_EQ(Dom::Object().size(), 0u);
}

TEST(DomTest, UnsignedAboveInt64MaxBecomesADouble)
{
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    const Dom big(max);
    EXPECT_TRUE(big.isDouble());
    // No double holds 2^64 - 1; both the value and the literal round to 2^64, so the comparison
    // holds.
    EXPECT_DOUBLE_EQ(big.asDouble(), 18446744073709551615.0);

    // The largest value that still fits, so the switch to double must start at the next one.
    const Dom edge(uint64_t(std::numeric_limits<int64_t>::max()));
    EXPECT_TRUE(edge.isInt());
    EXPECT_EQ(edge.asInt(), std::numeric_limits<int64_t>::max());
}

TEST(DomTest, ReadOnlyAccessChainsToNull)
{
    // The const matters: it selects the read-only operator[]. On a writable value the same lookups
    // would add members or change the kind.
    const Dom value = domTestParse(R"({"a": {"b": 1}, "s": "text", "list": [10, 20]})");
    EXPECT_EQ(value["a"]["b"].asInt(), 1);
    EXPECT_TRUE(value["missing"]["deeper"]["still"].isNull());
    EXPECT_TRUE(value["s"]["member"].isNull()); // a string is no object
    EXPECT_TRUE(value["a"]["b"]["c"].isNull());
    EXPECT_EQ(value["list"][1].asInt(), 20);
    EXPECT_TRUE(value["list"][2].isNull());
    EXPECT_TRUE(value["list"][-1].isNull());
    // The low 32 bits of 2^40 are zero, so an index cut to 32 bits would wrongly find element 0,
    // which is 10.
    EXPECT_TRUE(value["list"][size_t(1) << 40].isNull());
    EXPECT_TRUE(value[0].isNull()); // an object is no array
    // The cast selects the key overload; a bare 0 is an index, as in the check before.
    EXPECT_TRUE(value[static_cast<const char*>(nullptr)].isNull());
    // Reading changed nothing.
    EXPECT_EQ(value.size(), 3u);
    EXPECT_FALSE(value.has("missing"));
}

TEST(DomTest, WritableAccessCreatesMembersAndElements)
{
    Dom value;
    value["b"] = 1;
    value["a"]["x"] = "deep";
    value["b"] = 2; // existing member reused, not added again
    EXPECT_TRUE(value.isObject());
    ASSERT_EQ(value.objects().size(), 2u);
    EXPECT_EQ(value.objects()[0].first, "b"); // insertion order, not key order
    EXPECT_EQ(value.objects()[1].first, "a");
    EXPECT_EQ(value["b"].asInt(), 2);
    EXPECT_EQ(value["a"]["x"].asString(), "deep");

    Dom list;
    // Null becomes an array, and elements 0 to 2 are filled with null so that index 3 exists.
    list[3] = true;
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].isNull());
    EXPECT_TRUE(list[3].asBool());
    list[size_t(1)] = 5;
    list[2u] = 6;
    EXPECT_EQ(list.ToJson(), "[null,5,6,true]");
    // Writable access cannot create an element before the first, so it throws, while the read-only
    // form returns null for the same index.
    EXPECT_THROW(list[-1], std::out_of_range);

    // A scalar turns into the container that the access needs.
    Dom scalar(5);
    // The old content is dropped with the old kind: the 5 is gone after the key access, and the
    // member k is gone after the index access.
    scalar["k"] = 1;
    EXPECT_EQ(scalar.ToJson(), R"({"k":1})");
    scalar[0] = 1;
    EXPECT_EQ(scalar.ToJson(), "[1]");
}

TEST(DomTest, AppendToArrayAndObject)
{
    Dom list;
    list.append(1);
    // Without an argument append adds a null element and returns a reference to it. With one it
    // returns the stored element, which is why the next line can add a member to it.
    list.append() = "written";
    list.append(Dom::Object())["k"] = true;
    EXPECT_EQ(list.ToJson(), R"([1,"written",{"k":true}])");

    EXPECT_TRUE(Dom().toArray().isArray());
    EXPECT_TRUE(Dom().toObject().isObject());
    Dom five(5);
    EXPECT_EQ(five.toArray().size(), 0u); // the various-values marker: an empty array
    Dom kept = domTestParse("[1,2]");
    EXPECT_EQ(kept.toArray().size(), 2u);
    // The conversion changes kept itself: toArray left the two elements alone since the kind
    // already matched, while toObject discards them and the size falls to 0.
    EXPECT_TRUE(kept.toObject().isObject());
    EXPECT_EQ(kept.size(), 0u);
}

TEST(DomTest, RemoveHasSizeAndClear)
{
    Dom value = domTestParse(R"({"a": 1, "b": null, "c": [1, 2, 3]})");
    EXPECT_TRUE(value.has("b")); // a null member still exists
    EXPECT_TRUE(value.has(std::string("a")));
    EXPECT_TRUE(value.remove("a"));
    EXPECT_FALSE(value.remove("a"));
    EXPECT_FALSE(value.has("a"));
    EXPECT_EQ(value.size(), 2u);
    EXPECT_EQ(value.objects()[0].first, "b");

    EXPECT_TRUE(value["c"].removeAt(1));
    // The removal above left [1,3], so index 2 is now past the end.
    EXPECT_FALSE(value["c"].removeAt(2));
    EXPECT_EQ(value["c"].ToJson(), "[1,3]");

    Dom scalar("text");
    EXPECT_FALSE(scalar.has("a"));
    EXPECT_FALSE(scalar.remove("a"));
    EXPECT_FALSE(scalar.removeAt(0));
    EXPECT_EQ(scalar.size(), 0u);
    EXPECT_FALSE(Dom().has("a"));

    // Clearing a container empties it but keeps its kind, whereas a cleared scalar becomes null.
    value["c"].clear();
    EXPECT_TRUE(value["c"].isArray());
    EXPECT_EQ(value["c"].size(), 0u);
    value.clear();
    EXPECT_TRUE(value.isObject());
    EXPECT_EQ(value.size(), 0u);
    scalar.clear();
    EXPECT_TRUE(scalar.isNull());
}

TEST(DomTest, GettersReturnDefaultsAndConvertNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Dom value;
        bool asBool;
        int64_t asInt;
        double asDouble;
        std::string asString;
    };
    // Defaults used below: true, -1, -1.5, "default".
    const Case cases[] = {
        {Dom(), true, -1, -1.5, "default"},
        {Dom(false), false, -1, -1.5, "default"},
        {Dom(3), true, 3, 3.0, "default"},
        {Dom(2.7), true, 2, 2.7, "default"},
        {Dom(-2.7), true, -2, -2.7, "default"},
        {Dom(1e30), true, -1, 1e30, "default"},
        {Dom(nan), true, -1, nan, "default"},
        {Dom(int64_t(9007199254740993)), true, 9007199254740993, 9007199254740992.0, "default"},
        {Dom("12"), true, -1, -1.5, "12"},
        {Dom(""), true, -1, -1.5, ""},
        {Dom::Array(), true, -1, -1.5, "default"},
        {Dom::Object(), true, -1, -1.5, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToJson());
        EXPECT_EQ(c.value.asBool(true), c.asBool);
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble(-1.5)));
        } else {
            EXPECT_EQ(c.value.asDouble(-1.5), c.asDouble);
        }
        EXPECT_EQ(c.value.asString("default"), c.asString);
    }
    EXPECT_EQ(Dom().asInt(), 0);
    EXPECT_EQ(Dom().asString(), "");
    EXPECT_FLOAT_EQ(Dom(0.25).asFloat(), 0.25f);
    EXPECT_FLOAT_EQ(Dom(4).asFloat(), 4.0f);
    EXPECT_FLOAT_EQ(Dom("x").asFloat(7.0f), 7.0f);
    // The largest float is about 3.4e38; a larger double must become infinity with its sign kept,
    // not the default.
    EXPECT_EQ(Dom(1e300).asFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Dom(-1e300).asFloat(), -std::numeric_limits<float>::infinity());
    // -2^63 is exactly the smallest int64_t and converts. 2^63 is one past the largest, yet
    // INT64_MAX itself rounds to 2^63 as a double, so a range check against that rounded limit
    // must exclude equality.
    EXPECT_EQ(Dom(-9223372036854775808.0).asInt(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Dom(9223372036854775808.0).asInt(-1), -1);
}

TEST(DomTest, EqualityIsDeep)
{
    EXPECT_EQ(domTestParse(R"({"a": [1, {"b": "x"}], "c": null})"),
              domTestParse(R"({"a": [1, {"b": "x"}], "c": null})"));
    EXPECT_NE(domTestParse(R"({"a": [1, {"b": "x"}]})"), domTestParse(R"({"a": [1, {"b": "y"}]})"));
    // Members in another order are the same object; elements are not.
    EXPECT_EQ(domTestParse(R"({"a": 1, "b": 2})"), domTestParse(R"({"b": 2, "a": 1})"));
    EXPECT_NE(domTestParse("[1, 2]"), domTestParse("[2, 1]"));
    EXPECT_NE(domTestParse(R"({"a": 1})"), domTestParse(R"({"a": 1, "b": 2})"));
    EXPECT_NE(domTestParse(R"({"a": 1, "b": 2})"), domTestParse(R"({"a": 1, "c": 2})"));
    // The int 3 and the double 3.0 are different values.
    EXPECT_NE(Dom(3), Dom(3.0));
    EXPECT_EQ(Dom(3), Dom(int64_t(3)));
    EXPECT_NE(Dom(), Dom(false));
    EXPECT_NE(Dom(""), Dom());
    EXPECT_NE(Dom::Array(), Dom::Object());
    const Dom nan(std::numeric_limits<double>::quiet_NaN());
    // Both sides are the same object, so equality may not take a shortcut on identical addresses.
    EXPECT_NE(nan, nan);
}

TEST(DomTest, CopiesAreDeepAndAssignmentFromAPartIsSafe)
{
    Dom original = domTestParse(R"({"child": {"list": [1, 2]}, "other": "x"})");
    Dom copy = original;
    copy["child"]["list"].append(3);
    // Still 2 after the copy grew to 3, so no child list is shared between the two trees.
    EXPECT_EQ(original["child"]["list"].size(), 2u);

    Dom moved = std::move(copy);
    EXPECT_TRUE(copy.isNull()); // NOLINT(bugprone-use-after-move): moved-from is null by contract
    EXPECT_EQ(moved["child"]["list"].size(), 3u);

    // Assigning a part of a value to the value itself.
    Dom self = original;
    // The source lies inside the target. Its content must be taken out before the old tree is
    // released, or the assignment would read a destroyed child. The move below needs the same
    // order.
    self = self["child"];
    EXPECT_EQ(self.ToJson(), R"({"list":[1,2]})");
    Dom selfMoved = original;
    selfMoved = std::move(selfMoved["child"]["list"]);
    EXPECT_EQ(selfMoved.ToJson(), "[1,2]");

    // Appending an element of the same array, and a value into itself.
    Dom list = domTestParse(R"([{"k": "a long enough string to live on the heap"}])");
    // Each pass hands append a reference into the array that it is about to grow, so the element
    // must stay readable until it has been copied.
    for (int i = 0; i < 5; ++i)
        list.append(list[0]);
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(list[5], list[0]);
    Dom object = domTestParse(R"({"k": 1})");
    // Turning the object into an array destroys the member that the argument refers to, so the
    // copy has to come first.
    object.append(object["k"]); // the object becomes an array holding the copied member
    EXPECT_EQ(object.ToJson(), "[1]");
    Dom nested = domTestParse(R"({"k": 1})");
    // The left side creates the member self as null before the value is copied, so the copy
    // contains that null member and goes no deeper.
    nested["self"] = nested;
    EXPECT_EQ(nested.ToJson(), R"({"k":1,"self":{"k":1,"self":null}})");

    // A new member assigned from an old one: adding members never moves the
    // others, however often the object grows.
    Dom grown = domTestParse(R"({"old": "a long enough string to live on the heap"})");
    // The right side refers to a member of the object that the left side extends. Were the members
    // moved on growth, that reference would dangle.
    for (int i = 0; i < 100; ++i)
        grown["new" + std::to_string(i)] = grown["old"];
    EXPECT_EQ(grown.size(), 101u);
    EXPECT_EQ(grown["new99"], grown["old"]);
    Dom items = Dom::Array();
    items.append("a long enough string to live on the heap");
    // Index i equals the current size, so each pass adds exactly one element while reading the
    // first.
    for (size_t i = 1; i < 100; ++i)
        items[i] = items[0];
    EXPECT_EQ(items[99], items[0]);
}

// Side files hold hundreds of thousands of small objects and arrays (storyboard
// items, recorded cameras, snaps): the tree keeps a small multiple of its text,
// not a fixed block per container.
TEST(DomTest, ATreeOfSmallContainersKeepsASmallMultipleOfItsText)
{
    std::string text = "{\"items\": [";
    for (int i = 0; i < 20000; ++i) {
        text += i ? "," : "";
        text += R"({"id": "9b2f0c5e-3d1a-4c7e-8f60-)" + std::to_string(100000000000 + i)
                + R"(", "type": 1, "name": "", "startTime": 12.5, "duration": 5.0, "view": {"camera": )"
                  R"({"position": [512.25, 1024.5, 88.125], "target": [500.0, 1000.0, 80.0], "up": [0.0, 0.0, 1.0], )"
                  R"("fov": 45.0, "projection": 0}}})";
    }
    text += "]}";
    // Measured after the text is complete, so only the tree counts. The tree must also stay alive
    // until the second measurement.
    const size_t before = oriv::test::heapInUse();
    const Dom tree = domTestParse(text);
    const size_t kept = oriv::test::heapInUse() - before;
    ASSERT_EQ(tree["items"].size(), 20000u);
    // The bound is a ratio to the text, so it still holds its meaning if the item layout or the
    // count changes.
    EXPECT_LT(kept, 8 * text.size()) << kept << " bytes for " << text.size() << " bytes of text";
}

// Members and elements keep their addresses while others come and go.
TEST(DomTest, RemovingAChildLeavesTheOthersWhereTheyAre)
{
    Dom object = domTestParse(R"({"a": 1, "b": 2, "c": 3})");
    const Dom* c = &object["c"];
    ASSERT_TRUE(object.remove("a"));
    EXPECT_EQ(&object["c"], c);
    EXPECT_EQ(object.ToJson(), R"({"b":2,"c":3})");
    Dom list = domTestParse("[1, 2, 3]");
    const Dom* last = &list[2];
    ASSERT_TRUE(list.removeAt(0));
    // The element is now at index 1 instead of 2 but keeps its address, so removal may shift
    // positions and not the values themselves.
    EXPECT_EQ(&list[1], last);
    EXPECT_EQ(list.ToJson(), "[2,3]");
}

TEST(DomTest, WritableContainersOfOtherKindsChangeNothing)
{
    Dom text("keep");
    // A string has no member list, so the caller gets a writable one that is not part of the
    // value.
    text.objects().emplace_back("lost", Dom(1));
    text.array().emplace_back(2);
    EXPECT_TRUE(text.isString());
    EXPECT_EQ(text.asString(), "keep");
    // Empty again although an entry was added above, so nothing carries over from one call to the
    // next.
    EXPECT_TRUE(text.objects().empty());
    EXPECT_TRUE(text.array().empty());
    EXPECT_TRUE(Dom::Null().objects().empty());
}

TEST(DomTest, ToJsonLayouts)
{
    const Dom value = domTestParse(R"({"a": [1, {"b": null}], "e": {}, "f": []})");
    EXPECT_EQ(value.ToJson(), R"({"a":[1,{"b":null}],"e":{},"f":[]})");
    // The first argument is the indent per level, the second the line break. With one space for
    // each, "a" at level 1 follows two spaces and the 1 at level 2 follows three. The layouts with
    // a line break also put a space after the colon; the default has none.
    EXPECT_EQ(value.ToJson(" ", " "), R"({  "a": [   1,   {    "b": null   }  ],  "e": {},  "f": [] })");
    EXPECT_EQ(value.ToJson("", " "), R"({ "a": [ 1, { "b": null } ], "e": {}, "f": [] })");
    EXPECT_EQ(value.ToJson("\t", "\r\n"),
              "{\r\n\t\"a\": [\r\n\t\t1,\r\n\t\t{\r\n\t\t\t\"b\": null\r\n\t\t}\r\n\t],\r\n"
              "\t\"e\": {},\r\n\t\"f\": []\r\n}");
    EXPECT_EQ(Dom().ToJson("\t", "\r\n"), "null");
    EXPECT_EQ(Dom("x").ToJson("\t", "\r\n"), "\"x\"");

    std::ostringstream stream;
    EXPECT_TRUE(value.ToJson(stream, "\t", "\r\n"));
    EXPECT_EQ(stream.str(), value.ToJson("\t", "\r\n"));
    std::ostringstream failed;
    // A stream that is already bad takes no output, and the return value must say so.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(value.ToJson(failed));
}

TEST(DomTest, NumbersKeepTheirKindThroughText)
{
    struct Case {
        Dom value;
        const char* text;
    };
    // A whole double gets ".0" so that it reads back as a double. The shorter of the fixed and
    // exponent forms is written: 1e+20 instead of 21 digits, but 0.001 where the exponent form is
    // no shorter. JSON has no infinity or NaN, so these become null.
    const Case cases[] = {
        {Dom(3.0), "3.0"},
        {Dom(-0.0), "-0.0"},
        {Dom(0.1), "0.1"},
        {Dom(1.0 / 3.0), "0.3333333333333333"},
        {Dom(0.001), "0.001"},
        {Dom(1e20), "1e+20"},
        {Dom(1.5e-7), "1.5e-07"},
        {Dom(123456789.0), "123456789.0"},
        {Dom(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
        {Dom(std::numeric_limits<double>::denorm_min()), "5e-324"},
        {Dom(std::numeric_limits<double>::infinity()), "null"},
        {Dom(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Dom(0), "0"},
        {Dom(int64_t(9007199254740993)), "9007199254740993"},
        {Dom(std::numeric_limits<int64_t>::max()), "9223372036854775807"},
        {Dom(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Dom(std::numeric_limits<uint64_t>::max()), "18446744073709551616.0"}, // fixed form is shorter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.ToJson(), c.text);
        const Dom back = domTestParse(c.text);
        // Their kind is lost in the text, so the comparisons below cannot hold for them.
        if (c.value.isDouble() && !std::isfinite(c.value.asDouble())) {
            EXPECT_TRUE(back.isNull());
            continue;
        }
        EXPECT_EQ(back.type(), c.value.type());
        EXPECT_EQ(back, c.value);
        if (c.value.isDouble()) { // -0.0 == 0.0, so check the sign too
            EXPECT_EQ(std::signbit(back.asDouble()), std::signbit(c.value.asDouble()));
        }
    }
    // Integers in the text stay integers, everything else becomes a double.
    const Dom parsed = domTestParse("[1, 1.0, 1e2, -0, 18446744073709551615]");
    EXPECT_EQ(parsed[0].type(), Dom::IntType);
    EXPECT_EQ(parsed[1].type(), Dom::DoubleType);
    EXPECT_EQ(parsed[2].type(), Dom::DoubleType);
    EXPECT_EQ(parsed[3].type(), Dom::IntType);
    // The exception among integers: this one is above INT64_MAX and so becomes a double, as in the
    // constructor from uint64_t.
    EXPECT_EQ(parsed[4].type(), Dom::DoubleType);
}

TEST(DomTest, StringsAreEscapedAndReadBack)
{
    // The NUL is added as a character because a literal would end there.
    const std::string raw = std::string("quote \" backslash \\ slash / tab \t cr \r lf \n bell \x07 nul ") +
                            '\0' + " del \x7f \xC3\xA9 \xF0\x9F\x99\x82";
    const Dom value(raw);
    const std::string text = value.ToJson();
    EXPECT_EQ(text, "\"quote \\\" backslash \\\\ slash / tab \\t cr \\r lf \\n bell \\u0007 nul \\u0000"
                    " del \x7f \xC3\xA9 \xF0\x9F\x99\x82\"");
    EXPECT_EQ(domTestParse(text).asString(), raw);

    // Keys are escaped the same way.
    Dom object;
    object["a\"b"] = 1;
    EXPECT_EQ(object.ToJson(), R"({"a\"b":1})");
    EXPECT_TRUE(domTestParse(object.ToJson()).has("a\"b"));

    // Escapes in the text decode to UTF-8, surrogate pairs included.
    EXPECT_EQ(domTestParse(R"("\u00e9\ud83d\ude42\b\f\/")").asString(), "\xC3\xA9\xF0\x9F\x99\x82\b\f/");
}

TEST(DomTest, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters)
{
    struct Case {
        std::string bytes;
        std::string written;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // Each bad byte gives its own replacement character: the cut sequence of two bytes gives two,
    // the surrogate of three gives three. The complete three-byte sequence in the last case passes
    // unchanged.
    const Case cases[] = {
        {"latin1 \xE9!", "latin1 " + fffd + "!"},
        {"cut \xE2\x82", "cut " + fffd + fffd},
        {"overlong \xC0\xAF", "overlong " + fffd + fffd},
        {"surrogate \xED\xA0\x80", "surrogate " + fffd + fffd + fffd},
        {"too high \xF4\x90\x80\x80", "too high " + fffd + fffd + fffd + fffd},
        {"fine \xE2\x82\xAC", "fine \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string text = Dom(c.bytes).ToJson();
        EXPECT_EQ(text, "\"" + c.written + "\"");
        EXPECT_EQ(domTestParse(text).asString(), c.written); // the file stays readable
    }
}

TEST(DomTest, FromJsonReportsBadText)
{
    const std::string deep(600, '[');
    const char* cases[] = {
        "",
        "   ",
        "{",
        R"({"a": 1,})",
        "[1, 2",
        "[1] [2]",
        "{'a': 1}",
        "NaN",
        "1e400",
        R"({"a" 1})",
        "\"tab\tinside\"",
        "\"\xE9\"",
        "// comment\n{}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Starts as true, so a refusal has to write false rather than leave the flag alone.
        bool ok = true;
        std::string error;
        const Dom value = Dom::FromJson(text, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(value.isNull());
        EXPECT_FALSE(error.empty());
        // Exception messages of nlohmann/json begin with this prefix; callers are to get the text
        // without it.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
    std::string error;
    // The brackets are balanced, so depth is the only reason left to refuse this text.
    EXPECT_TRUE(Dom::FromJson(deep + std::string(600, ']'), &error).isNull());
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    // Deep, but within the limit.
    const Dom nested = Dom::FromJson(std::string(500, '[') + std::string(500, ']'), &error);
    EXPECT_TRUE(nested.isArray()) << error;
    EXPECT_TRUE(error.empty());

    // The error text is cleared on success, and the ok flag alone works.
    bool ok = false;
    EXPECT_EQ(Dom::FromJson("[true]", &ok).ToJson(), "[true]");
    EXPECT_TRUE(ok);
    // A valid null document gives the same value as a failure, so only the flag or the error text
    // tells them apart.
    EXPECT_TRUE(Dom::FromJson("null", &ok).isNull());
    EXPECT_TRUE(ok);
}

TEST(DomTest, FromJsonTakesDuplicateKeysBomNulAndStreams)
{
    // The last value wins; the member keeps its first place.
    EXPECT_EQ(domTestParse(R"({"a": 1, "b": 2, "a": 3})").ToJson(), R"({"a":3,"b":2})");
    std::string many = "{";
    // Each of the 50 keys occurs twice, first with 0 to 49 and then with 50 to 99, so k0 ends as
    // 50 and k49 as 99.
    for (int i = 0; i < 100; ++i)
        many += "\"k" + std::to_string(i % 50) + "\": " + std::to_string(i) + ",";
    // The closing brace replaces the last comma, which would otherwise make the text invalid.
    many.back() = '}';
    const Dom merged = domTestParse(many);
    ASSERT_EQ(merged.size(), 50u);
    EXPECT_EQ(merged.objects()[0].first, "k0");
    EXPECT_EQ(merged["k0"].asInt(), 50);
    EXPECT_EQ(merged.objects()[49].first, "k49");
    EXPECT_EQ(merged["k49"].asInt(), 99);

    EXPECT_EQ(domTestParse("\xEF\xBB\xBF{\"a\": 1}")["a"].asInt(), 1);
    // The length 9 takes in the eight characters of the object and the NUL after them, which must
    // not count as extra content.
    EXPECT_EQ(domTestParse(std::string("{\"a\": 1}\0", 9))["a"].asInt(), 1);

    std::istringstream in(R"({"id": 9007199254740993, "list": [1.5]})");
    std::string error = "stale";
    const Dom fromStream = Dom::FromJson(in, &error);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(fromStream["id"].asInt(), 9007199254740993);
    EXPECT_EQ(fromStream["list"][0].asDouble(), 1.5);
    std::istringstream bad("[1,");
    EXPECT_TRUE(Dom::FromJson(bad, &error).isNull());
    EXPECT_FALSE(error.empty());
}
