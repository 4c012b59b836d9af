// Content items, catalogues and the parametric family they carry.

#include <Styles/parametric/EmbeddedData.h>
#include <Styles/parametric/PraxCatalog.h>
#include <Styles/parametric/PraxItem.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;
using namespace kvon::ParametricContent;

namespace {

// Serves for inputs and for expected values, so a comparison is between parsed documents and
// doesn't depend on spacing.
Dom contentRecordsJson(const char* text)
{
    return Dom::FromJson(std::string(text));
}

} // namespace

// Of four entries one is left. The entry without a name and the one without a Uri are dropped, and
// the two G1 files share the key "G1" although their folders differ, so the later one replaces the
// first.
TEST(PraxCatalogRecord, ItemsAreKeyedByTheBaseNameOfTheirUri)
{
    PraxCatalog catalog;
    ASSERT_TRUE(catalog.fromDom(contentRecordsJson(R"({"GlobalName":"G","Items":[
        {"LocalName":"One","Uri":"/Parts/B/G1.PraxItem"},
        {"LocalName":"","Uri":"/Parts/B/G2.PraxItem"},
        {"LocalName":"Two","Uri":""},
        {"LocalName":"Later","Uri":"/Parts/Other/G1.PraxItem"}]})")));
    ASSERT_EQ(catalog.Items().size(), 1u);
    EXPECT_EQ(catalog.Items().at("G1"), std::make_pair(std::string("Later"), std::string("/Parts/Other/G1.PraxItem")));
    EXPECT_EQ(catalog.contentType(), "");
    EXPECT_FALSE(catalog.fromDom(Dom()));

    Dom written;
    catalog.toDom(written);
    // An empty description is written as null, not as an empty string.
    EXPECT_TRUE(written["LocalDescription"].isNull());
    EXPECT_FALSE(written["Items"][0].has("Id"));
    PraxCatalog back;
    ASSERT_TRUE(back.fromDom(written));
    EXPECT_EQ(back.Items(), catalog.Items());
}

// A default item must be a fixed point: written, read and written again, it gives the same
// document. The optional keys in the loop are left out while they hold their defaults.
TEST(PraxItemRecord, DefaultsWriteAndReadTheDocumentedForm)
{
    PraxItem item;
    Dom written;
    item.toDom(written);
    EXPECT_EQ(written["ContentType"].asString(), "Parts");
    EXPECT_EQ(written["Keywords"], contentRecordsJson(R"(["Undefined"])"));
    EXPECT_EQ(written["PraxiSchemaVersion"].asString(), "1.0");
    EXPECT_TRUE(written["LocalDescription"].isNull());
    EXPECT_TRUE(written["GalleryImage"].isNull());
    EXPECT_EQ(written["EmbeddedData"]["GeometryParamEngine"].asString(), "HalvorParametric");
    // A fresh item has port count 0, while reading data without the key gives 1, as the embedded
    // data test below shows. Writing the 0 out is what keeps it through a round trip.
    EXPECT_EQ(written["EmbeddedData"]["PortCount"], Dom(0));
    EXPECT_TRUE(written["EmbeddedData"].has("AssemblyConnectorCount"));
    for (const char* absent : {"SubfamilyType", "InvertUp", "FlipYZ", "Transform"})
        EXPECT_FALSE(written["EmbeddedData"].has(absent)) << absent;

    PraxItem back;
    ASSERT_TRUE(back.fromDom(written));
    Dom again;
    back.toDom(again);
    EXPECT_EQ(again, written);

    PraxItem partial;
    // The value set here shows that a refused read still changes the item: fields found are taken
    // over and a missing content type is reset to empty. A caller who needs the old state must
    // read into a separate item.
    partial.setContentType("kept?");
    EXPECT_FALSE(partial.fromDom(contentRecordsJson(R"({"GlobalName":"N","References":[{"Uri":""},{"Uri":"/a"}],
        "CompatibleStandards":["","x"]})")));
    EXPECT_EQ(partial.globalName(), "N");
    EXPECT_EQ(partial.contentType(), "");
    // Empty Uris are dropped from the references, whereas an empty standard is kept in its list.
    EXPECT_EQ(partial.references(), std::vector<std::string>{"/a"});
    EXPECT_EQ(partial.compatibleStandards(), (std::vector<std::string>{"", "x"}));
}

// The factor multiplies a length to give metres, so 250 mm becomes 0.25. The capital M and the
// empty unit both come out as 1.0.
TEST(PraxItemRecord, UnitFactors)
{
    const std::pair<const char*, double> table[] = {{"mm", 0.001}, {"m", 1.0},   {"cm", 0.01}, {"km", 1000.0},
                                                    {"in", 0.0254}, {"ft", 0.3048}, {"M", 1.0},   {"", 1.0}};
    for (const auto& row : table)
        EXPECT_DOUBLE_EQ(PraxItem::convToMetresFactor(row.first), row.second) << row.first;
}

TEST(EmbeddedDataRecord, EdgesOfReadingAndWriting)
{
    EmbeddedData data;
    // The translation has two numbers instead of three, so it is ignored and stays zero, while the
    // complete rotation beside it is read. The read as a whole succeeds.
    ASSERT_TRUE(data.fromDom(contentRecordsJson(R"({"Transform":{"Translation":[1,2],"Rotation":[0,0,3]}})")));
    EXPECT_EQ(data.portCount(), 1);
    EXPECT_EQ(data.translation()[0], 0.0);
    EXPECT_EQ(data.rotation()[2], 3.0);
    EXPECT_EQ(data.geometryParamEngine(), "");

    EmbeddedData small;
    // A shift of 0.0005 alone counts as no transform and nothing is written. Once the rotation of
    // 0.002 makes the transform worth writing, the small shift goes out unrounded.
    small.setTranslation(Vec<3, double>(0.0005, 0.0, 0.0));
    Dom out;
    small.toDom(out);
    EXPECT_FALSE(out.has("Transform"));
    small.setRotation(Vec<3, double>(0.0, 0.0, 0.002));
    Dom out2;
    small.toDom(out2);
    EXPECT_EQ(out2["Transform"]["Translation"][0].asDouble(), 0.0005);

    // A detail whose "Details" has four elements fails the whole read.
    EXPECT_FALSE(EmbeddedData().fromDom(contentRecordsJson(R"({"GeometryParamDetails":{"W":{"Details":["a","b",false,true]}}})")));

    // The same object is read again. B has data type 2, which takes no range, so its Min is
    // dropped. Bad has one label for two keys and ends up with no enumeration values. Two part
    // sizes share the id S, and the later one wins.
    ASSERT_TRUE(data.fromDom(contentRecordsJson(R"({"GeometryParamDetails":{
        "B":{"Details":["b","",false,false,1],"DataType":2,"Min":1,"Max":2},
        "E":{"Details":["e","",false,false,1],"DataType":3,"Enumeration":{"Labels":["z","a"],"Keys":[1,2]}},
        "Bad":{"Details":["e","",false,false,1],"DataType":3,"Enumeration":{"Labels":["z"],"Keys":[1,2]}},
        "R":{"Details":["r","",false,false,1],"Max":5}},
        "PartRecords":[{"PartSizeId":"S","Extra":7,"Ports":[{"PortId":"p"}]},{"PartSizeId":"S","Size":"later"}]})")));
    EXPECT_TRUE(std::isnan(data.getGeometryParamDetail("B")->min()));
    EXPECT_TRUE(data.getGeometryParamDetail("Bad")->enumerationValues().empty());
    EXPECT_EQ(data.partRecords().size(), 1u);
    EXPECT_EQ(data.getPartRecord("S")->size(), "later");
    Dom written;
    data.toDom(written);
    // R gives a Max and no Min, and writing keeps it that way: the missing bound gets no key.
    EXPECT_FALSE(written["GeometryParamDetails"]["R"].has("Min"));
    EXPECT_EQ(written["GeometryParamDetails"]["R"]["Max"].asDouble(), 5.0);
    // Labels are written in sorted order, so z, a comes back as a, z.
    EXPECT_EQ(written["GeometryParamDetails"]["E"]["Enumeration"]["Labels"], contentRecordsJson(R"(["a","z"])"));
}

// Keys the record doesn't know, here Extra, B and C, become additional properties. They are
// written sorted by name after the three name keys, and the fixed keys follow even when they were
// absent from the input.
TEST(PartRecordValues, AdditionalPropertiesSitBetweenTheNamesAndTheValues)
{
    PartRecord record;
    ASSERT_TRUE(record.fromDom(contentRecordsJson(R"({"PartSizeId":"S","Extra":7,"B":5,"C":7})")));
    Dom written;
    record.toDom(written);
    std::vector<std::string> keys;
    for (const auto& m : written.objects())
        keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"PartSizeId", "Size", "PartSizeLocalName", "B", "C", "Extra",
                                              "GeometryParamValues", "Ports", "AssemblyConnectors"}));
    // The given map decides which properties remain. A is missing and gets its default 1, B keeps
    // its own 5 over the default 2, and C and Extra are removed because the map doesn't list them.
    record.enforceAdditionalProperties({{"A", Dom(1)}, {"B", Dom(2)}});
    EXPECT_EQ(record.additionalProperties(), (std::map<std::string, Dom>{{"A", Dom(1)}, {"B", Dom(5)}}));
}
