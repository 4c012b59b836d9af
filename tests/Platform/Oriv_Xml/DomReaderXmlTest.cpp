#include <Oriv_Xml/DomReaderXml.h>

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Dom value;
        std::string error;
        ASSERT_TRUE(DomReaderXml::FromString(c.xml, value, &error)) << error;
        EXPECT_EQ(value, xmlJson(c.json)) << value.ToJson();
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

} // namespace
