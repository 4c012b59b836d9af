#include <Oriv_Xml/DomReaderXml.h>

#include "common/GrowthRatio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using kvon::Dom;
using kvon::DomReaderXml;

Dom xmlJson(const char* json)
{
    bool ok = false;
    Dom value = Dom::FromJson(json, &ok);
    EXPECT_TRUE(ok) << json;
    return value;
}

TEST(DomReaderXmlTest, MapsElementsAttributesAndText)
{
    struct Case {
        const char* xml;
        const char* json;
    } const cases[] = {
        // Typed attributes; an empty element with attributes.
        {R"(<tooltip forcewebview="true" radius="8" opacity="0.5" style="width: 10px;" id="007x"/>)",
         R"({"tooltip": {"forcewebview": true, "radius": 8, "opacity": 0.5, "style": "width: 10px;", "id": "007x"}})"},
        // Text next to attributes goes under ""; CDATA is kept as written.
        {"<script id=\"a\"><![CDATA[if (a < b && c) run();]]></script>",
         R"({"script": {"id": "a", "": "if (a < b && c) run();"}})"},
        // A bare element is its text; white space between elements is no text.
        {"<t>\n  <name>Main &amp; Low</name>\n  <empty/>\n</t>", R"({"t": {"name": "Main & Low", "empty": ""}})"},
        // Repeated children: an array, own attributes first.
        {"<tooltip radius=\"2\"><script id=\"a\">x</script><script id=\"b\">y</script></tooltip>",
         R"({"tooltip": [{"radius": 2}, {"script": {"id": "a", "": "x"}}, {"script": {"id": "b", "": "y"}}]})"},
        // Numbers only when written in full; text is never typed.
        {R"(<v a=" 5" b="1e3" c="nan" d="-0.25"><n>12</n></v>)",
         R"({"v": {"a": " 5", "b": 1000.0, "c": "nan", "d": -0.25, "n": "12"}})"},
        // A child named like an attribute takes the attribute's place; text comes last.
        {R"(<p b="1" a="2"><c/>t<a>x</a></p>)", R"({"p": {"b": 1, "a": "x", "c": "", "": "t"}})"},
        // Repeated names anywhere among the children make the array; attributes
        // and text lead it, blank text does not.
        {"<p a=\"1\">t<x/><y>2</y><x>3</x></p>",
         R"({"p": [{"a": 1, "": "t"}, {"x": ""}, {"y": "2"}, {"x": "3"}]})"},
        {"<p>\n <x/> <x/>\n</p>", R"({"p": [{"x": ""}, {"x": ""}]})"},
        // Blank text alone is kept as the element's text.
        {"<p> </p>", R"({"p": " "})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Dom value;
        std::string error;
        ASSERT_TRUE(DomReaderXml::FromString(c.xml, value, &error)) << error;
        // As text, so that member order counts too.
        EXPECT_EQ(value.ToJson(), xmlJson(c.json).ToJson());
    }
}

TEST(DomReaderXmlTest, MalformedXmlIsRefusedWithItsPlace)
{
    for (const char* xml : {"<tooltip radius=5/>", "<tooltip><a></tooltip>", "", "just text"}) {
        SCOPED_TRACE(xml);
        Dom value = Dom::Object();
        value["kept"] = 1;
        std::string error;
        EXPECT_FALSE(DomReaderXml::FromString(xml, value, &error));
        EXPECT_TRUE(value.isNull());
        EXPECT_NE(error.find("line "), std::string::npos) << error;
    }
}

// Deep documents are refused before they can exhaust the stack, whether or
// not their elements are closed; reading stops at the level past the limit,
// however much follows.
TEST(DomReaderXmlTest, RefusesDocumentsNestedTooDeeply)
{
    const auto nested = [](int depth, bool closed) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<e a=\"1\">";
        if (closed)
            for (int i = 0; i < depth; ++i)
                xml += "</e>";
        return xml;
    };
    struct Case {
        int depth;
        bool closed;
        bool accepted;
    } const cases[] = {{512, true, true}, {513, true, false}, {20000, true, false}, {20000, false, false}};
    std::string firstRefusal;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << (c.closed ? " closed" : " unclosed"));
        Dom value;
        std::string error;
        EXPECT_EQ(DomReaderXml::FromString(nested(c.depth, c.closed), value, &error), c.accepted) << error;
        if (!c.accepted && firstRefusal.empty())
            firstRefusal = error;
        if (c.accepted) {
            const Dom* inner = &value["e"];
            for (int i = 1; i < c.depth; ++i)
                inner = &(*inner)["e"];
            EXPECT_EQ((*inner)["a"].asInt(), 1);
        } else {
            EXPECT_TRUE(value.isNull());
            EXPECT_NE(error.find("nested deeper than 512 levels (line 1, column 4617)"), std::string::npos) << error;
            EXPECT_EQ(error, firstRefusal) << "read on past the 513th level";
        }
    }
}

// A wide element with `count` children of distinct names, and one whose
// children's names repeat only at the last child.
std::pair<std::string, std::string> domXmlWideDocuments(int count)
{
    std::string distinct = "<w n=\"0\">";
    std::string repeated = "<w>";
    for (int i = 0; i < count; ++i) {
        distinct += "<c" + std::to_string(i) + ">" + std::to_string(i) + "</c" + std::to_string(i) + ">";
        repeated += "<c" + std::to_string(i % (count - 1)) + "/>";
    }
    distinct += "</w>";
    repeated += "</w>";
    return {distinct, repeated};
}

// Wide elements read in document order, in linear time: four times the
// children take about four times as long, where a reader that compares
// every child with every other takes sixteen.
TEST(DomReaderXmlTest, ReadsWideElementsInLinearTime)
{
    const int count = 40000;
    const auto small = domXmlWideDocuments(count / 4);
    const auto large = domXmlWideDocuments(count);
    const auto readBoth = [](const std::pair<std::string, std::string>& documents) {
        Dom wide;
        Dom list;
        std::string error;
        EXPECT_TRUE(DomReaderXml::FromString(documents.first, wide, &error)) << error;
        EXPECT_TRUE(DomReaderXml::FromString(documents.second, list, &error)) << error;
    };
    const double growth = oriv::test::growthRatio([&] { readBoth(small); }, [&] { readBoth(large); });
    EXPECT_LT(growth, 8.0) << "4n children take " << growth << " times as long as n";

    Dom wide;
    std::string error;
    ASSERT_TRUE(DomReaderXml::FromString(large.first, wide, &error)) << error;
    Dom list;
    ASSERT_TRUE(DomReaderXml::FromString(large.second, list, &error)) << error;
    const Dom::Members& members = wide["w"].objects();
    ASSERT_EQ(members.size(), size_t(count + 1));
    EXPECT_EQ(members[0].first, "n");
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(members[size_t(i) + 1].first, "c" + std::to_string(i));
        ASSERT_EQ(members[size_t(i) + 1].second.asString(), std::to_string(i));
    }
    // Only the last child repeats a name, and that alone makes the array.
    const Dom& elements = list["w"];
    ASSERT_TRUE(elements.isArray());
    ASSERT_EQ(elements.size(), size_t(count));
    EXPECT_TRUE(elements[0].has("c0"));
    EXPECT_TRUE(elements[count - 1].has("c0"));
}

} // namespace
