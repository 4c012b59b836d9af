// Fuzz target of the content item and catalogue readers.

#include <Styles/parametric/PraxCatalog.h>
#include <Styles/parametric/PraxItem.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

using namespace kvon;
using namespace kvon::ParametricContent;

// Both readers get the same parsed value, so one mutated input exercises items and catalogues
// alike. A refused input is no failure; what counts is that an accepted one survives being written
// and read again.
TEST(ContentItemFuzz, Mutations)
{
    std::vector<QByteArray> seeds = oriv::test::fuzzSeedsFromDir(oriv::test::fuzzSourceRoot() + "/tests/Styles",
                                                                 {"*.PraxItem", "*.PraxCat"});
    // This hand-written item puts the nested parts in one seed: a null description, a transform, a
    // group, an enumeration, a range, a part size with an unknown nested property, and a port.
    // Mutations can then start deep inside the structure.
    seeds.push_back(R"({"GlobalName":"G","LocalDescription":null,"Uri":"/Parts/B/G1.PraxItem","ContentType":"Parts",
        "CompatibleStandards":["x"],"Keywords":["Undefined"],"References":[{"Uri":"/Parts/B/G1.png"}],
        "EmbeddedData":{"PartFamilyClassName":"Girder","LengthUnit":"mm","PortCount":2,
        "Transform":{"Translation":[1,2,3],"Rotation":[0,0,1]},
        "GeometryParamGroups":{"Main":{"Details":["Main",1],"ParamNameSet":["W"]}},
        "GeometryParamDetails":{"W":{"Details":["W","t",false,false,1],"DataType":3,
            "Enumeration":{"Labels":["a"],"Keys":[1]}},"H":{"Details":["H","",true,false,2],"Min":0,"Max":9}},
        "PartRecords":[{"PartSizeId":"S","Size":"1","X":{"y":[1]},"GeometryParamValues":{"W":1},
            "Ports":[{"PortNumber":1,"PortId":"S","Basesize":0.5}]}]}})");
    seeds.push_back(R"({"GlobalName":"C","Items":[{"LocalName":"One","Uri":"/Parts/B/G1.PraxItem"}]})");
    oriv::test::FuzzOptions options;
    // The keys match the names in the seeds, and the plain values swap in the wrong kind or an
    // extreme: 1e308 is close to the largest double.
    options.dictionary = {"\"EmbeddedData\"", "\"PartRecords\"", "\"Ports\"", "\"Details\"", "\"DataType\"",
                          "\"Enumeration\"", "\"Labels\"", "\"Keys\"", "\"Transform\"", "\"Items\"", "\"Uri\"",
                          "\"GeometryParamDetails\"", "\"GeometryParamGroups\"", "null", "[]", "{}", "3", "-1",
                          "1e308", "\"\""};
    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop(
        "content-item",
        seeds,
        [&](const QByteArray& input) {
            const Dom value = Dom::FromJson(input.toStdString());
            PraxItem item;
            if (item.fromDom(value)) {
                // An accepted item writes a document that reads back to the same document.
                Dom written;
                item.toDom(written);
                PraxItem again;
                Dom rewritten;
                // The item goes through real text, with tab indents and CRLF line ends, so the
                // JSON writer and parser are part of the trip. The catalogue below goes from Dom
                // to Dom.
                if (!again.fromDom(Dom::FromJson(written.ToJson("\t", "\r\n"))))
                    failure.record(input, "written item does not read back");
                again.toDom(rewritten);
                // Reading may normalise the input, so the second document is compared with the
                // first one written and not with the input.
                if (rewritten != written)
                    failure.record(input, "item changed on a second round trip");
            }
            PraxCatalog catalog;
            if (catalog.fromDom(value)) {
                Dom written;
                catalog.toDom(written);
                PraxCatalog again;
                if (!again.fromDom(written) || again.Items() != catalog.Items())
                    failure.record(input, "catalogue changed on a round trip");
            }
        },
        options);
    // The loop body records problems instead of asserting, and this one check reports them
    // together with the input.
    EXPECT_TRUE(failure.empty()) << failure.report();
}
