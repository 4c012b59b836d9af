// Mutated XML against the reader: it accepts or refuses, never crashes or
// recurses without bound, and what it accepts is a tree the JSON writer and
// reader carry unchanged.

#include <Oriv_Xml/DomReaderXml.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>


#include <string>
#include <vector>

namespace {

using kvon::Dom;
using kvon::DomReaderXml;

TEST(DomReaderXmlFuzz, Mutations)
{
    const QString root = oriv::test::fuzzSourceRoot();
    std::vector<QByteArray> seeds =
        oriv::test::fuzzSeedsFromDir(root + QStringLiteral("/AppFolder"), {"*.xml", "*.svg"});
    for (QByteArray& fixture : oriv::test::fuzzSeedsFromDir(root + QStringLiteral("/tests"), {"*.xml", "*.ts"}))
        seeds.push_back(std::move(fixture));
    // Tooltip definitions as model folders carry them, and the corners of the mapping.
    const char* const builtSeeds[] = {
        "<tooltip forcewebview=\"true\" radius=\"8\" opacity=\"0.5\" style=\"width: 10px; border: 1px solid red\"/>",
        "<tooltip radius=\"4\">\n<script id=\"a\"><![CDATA[if (a < b && c) run();]]></script>\n"
        "<script id=\"b\">y</script>\n</tooltip>",
        "<tooltip style=\"height: 9px\">\n<script id=\"a\">\nrun();\n</script>\n</tooltip>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><p b=\"1\" a=\"2\"><c/>t<a>x</a><?pi x?></p>",
        "<!DOCTYPE a [<!ENTITY e \"<b>&#x41;</b>\">]><a xmlns:q=\"u\" q:x=\"1e3\">&e;&e;&amp;&lt;</a>",
        "<v a=\" 5\" b=\"-0.25\" c=\"nan\" d=\"9223372036854775808\" e=\"false\"><n>12</n><n/></v>",
    };
    for (const char* seed : builtSeeds)
        seeds.emplace_back(seed);
    seeds.push_back(QByteArray("<e>").repeated(512) + QByteArray("</e>").repeated(512));

    oriv::test::FuzzOptions options;
    options.dictionary = {
        "<", ">", "</", "/>", "<e>", "</e>", "<![CDATA[", "]]>", "<!--", "-->", "<?xml version=\"1.0\"?>",
        "&amp;", "&#x41;", "&#0;", "&e;", "<!DOCTYPE a [<!ENTITY e \"<e/>\">]>", " a=\"1\"", " a=\"true\"",
        " xmlns:a=\"u\"", " a:b=\"\"", "<tooltip", "</tooltip>", "<script id=\"a\">", "</script>", "\xC3\xA9",
        "\xED\xA0\x80", QByteArray("\0", 1),
        // Whole items, which keep a document well-formed where they land between tags.
        "<e/>", "<e>t</e>", "<f a=\"2.5\"/>", "<e><e/><e/></e>", " text ", "<![CDATA[<x>]]>"};

    size_t accepted = 0;
    oriv::test::FuzzFirstFailure failure;

    oriv::test::fuzzLoop("xml-reader", seeds, [&](const QByteArray& input) {
        Dom value;
        std::string error;
        if (!DomReaderXml::FromString(input.toStdString(), value, &error)) {
            if (!value.isNull() || error.find("(line ") == std::string::npos)
                failure.record(input, "a refusal without null and a place: " + error);
            return;
        }
        ++accepted;
        if (!value.isObject() || value.size() != 1)
            failure.record(input, "no single root");
        // Repeated names add a level per element, so the JSON reader may
        // find the tree too deep; anything else must come back unchanged.
        const std::string text = value.ToJson();
        bool ok = false;
        const Dom back = Dom::FromJson(text, &ok, &error);
        if (ok ? back.ToJson() != text : error.find("deeper") == std::string::npos)
            failure.record(input, "not carried through JSON: " + error);
    }, options);
    EXPECT_GT(accepted, 0u);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
