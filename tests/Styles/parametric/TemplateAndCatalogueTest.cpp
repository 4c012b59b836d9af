// Templates of parametric families and editing catalogue files.

#include <Styles/parametric/ParametricCatalogHelper.h>
#include <Styles/parametric/PraxItem.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;
using namespace kvon::ParametricContent;

namespace {

// The unit changes only the label and not the numbers, so a width of 1500 means 1500 mm or 1500 m.
// "Gone" has a value but no details, and "Only" has details but no value and no group.
PraxItem templateTestItem(const char* unit)
{
    PraxItem item;
    const Dom json = Dom::FromJson(std::string(R"({"EmbeddedData":{"PartFamilyClassName":"Girder","LengthUnit":")")
                                   + unit + R"(","GeometryParamDetails":{
        "Width":{"Details":["Width","",false,false,1]},
        "Flag":{"Details":["Flag","",false,false,2],"DataType":2},
        "Only":{"Details":["Only","",false,false,3]}},
        "GeometryParamGroups":{"Main":{"Details":["Main",1],"ParamNameSet":["Width","Flag"]}},
        "PartRecords":[{"PartSizeId":"S1","GeometryParamValues":{"Width":1500,"Flag":true,"Gone":1},
                        "Ports":[{"PortId":"old"}]}]}})");
    // An ASSERT would return without a value, which does not compile in a function that returns an
    // item.
    EXPECT_TRUE(item.fromDom(json));
    return item;
}

void templateTestWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ContentTemplate, PartSizesConvertLengthsBetweenUnits)
{
    Dom templ;
    templateTestItem("mm").exportAsTemplate(templ);
    EXPECT_EQ(templ["GlobalName"].asString(), "TEMPLATE");
    // The template carries no ids, neither for the size nor for its ports, so an import has to
    // make new ones.
    EXPECT_FALSE(templ["PartRecords"][0].has("PartSizeId"));
    EXPECT_FALSE(templ["PartRecords"][0]["Ports"][0].has("PortId"));

    PraxItem item = templateTestItem("m");
    const std::map<std::string, std::pair<Dom, bool>> parameters = {
        {"Width", {Dom(2.0), true}}, {"Flag", {Dom(false), true}}, {"Extra", {Dom("x"), false}}};
    // With false the part sizes are taken over; the test below passes true for the descriptions.
    ASSERT_TRUE(item.importFromTemplate(templ, false, parameters));
    // The item's own S1 is replaced, not joined by a second record.
    ASSERT_EQ(item.embeddedData()->partRecords().size(), 1u);
    const auto record = item.embeddedData()->partRecords().begin()->second;
    EXPECT_NE(record->partSizeId(), "S1");
    EXPECT_EQ(record->ports().at(0)->portId(), record->partSizeId());
    // 1500 mm become 1.5 in an item that is in metres. Width and Flag come from the template, and
    // the values given here (2.0 and false) are used only where it has none, as for Extra. Gone is
    // not among the given parameters and is dropped.
    EXPECT_EQ(record->getGeometryParamValue("Width"), Dom(1.5));
    EXPECT_EQ(record->getGeometryParamValue("Flag"), Dom(true));
    EXPECT_EQ(record->getGeometryParamValue("Extra"), Dom("x"));
    EXPECT_FALSE(record->hasGeometryParamValue("Gone"));

    Dom refused = templ;
    // The marker has to match in case as well.
    refused["GlobalName"] = "Template";
    EXPECT_FALSE(item.importFromTemplate(refused, false, parameters));
    Dom otherClass = templ;
    otherClass["PartFamilyClassName"] = "Pier";
    EXPECT_FALSE(item.importFromTemplate(otherClass, true, {}));
}

TEST(ContentTemplate, DescriptionsRoundTripDropsEmptyGroups)
{
    PraxItem item = templateTestItem("m");
    item.embeddedData()->setGeometryParamGroup(std::make_shared<GeometryParamGroup>("Empty"));
    Dom templ;
    item.exportAsTemplate(templ);
    // Taken before the import, which changes the item itself.
    Dom before;
    item.embeddedData()->toDom(before);
    ASSERT_TRUE(item.importFromTemplate(templ, true, {}));
    Dom after;
    item.embeddedData()->toDom(after);
    EXPECT_FALSE(after["GeometryParamGroups"].has("Empty"));
    EXPECT_EQ(after["GeometryParamDetails"], before["GeometryParamDetails"]);
    EXPECT_EQ(after["GeometryParamGroups"]["Main"], before["GeometryParamGroups"]["Main"]);
}

TEST(CatalogueHelper, InitialiseMergeAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lib/Parts/BridgeStructure/TemplateGirders.PraxCat");
    {
        // A callback that sets no content domain makes initialising fail, while having no callback
        // at all does not. Initialising alone writes no file.
        ParametricCatalogHelper noDomain([](PraxCatalog&) {});
        EXPECT_FALSE(noDomain.initialize(path.toStdWString()));
        ParametricCatalogHelper plain(nullptr);
        EXPECT_TRUE(plain.initialize(path.toStdWString()));
        EXPECT_FALSE(QFile::exists(path));
    }
    const QString other = dir.filePath("other.PraxCat");
    templateTestWrite(other, R"({"Items":[{"LocalName":"New A","Uri":"/x/A.PraxItem"},
                                          {"LocalName":"B","Uri":"/x/B.PraxItem"}]})");
    ParametricCatalogHelper helper([](PraxCatalog& c) { c.setContentDomain("BridgeStructure"); });
    ASSERT_TRUE(helper.initialize(path.toStdWString()));
    helper.setItem("A", "Old A", "/mine/A.PraxItem");
    // A second call for a known id keeps the first uri.
    helper.setItem("A", "ignored uri", "/other/A.PraxItem");
    EXPECT_EQ(helper.catalog().Items().at("A").second, "/mine/A.PraxItem");
    // A is known, so it takes the other file's name and keeps its uri. B is new here and is not
    // added when the callback returns true for it.
    ASSERT_TRUE(helper.merge(other.toStdWString(), [](const std::string& id) { return id == "B" || id == "A"; }));
    EXPECT_EQ(helper.catalog().Items().at("A"), std::make_pair(std::string("New A"), std::string("/mine/A.PraxItem")));
    EXPECT_FALSE(helper.catalog().Items().count("B"));
    std::vector<std::string> visited;
    // The comma expression notes the id and then returns false.
    helper.getPartURIs([&](const std::string& id, const std::string&) { return visited.push_back(id), false; });
    EXPECT_EQ(visited, std::vector<std::string>{"A"});
    ASSERT_TRUE(helper.save());
    // The uri is the part of the path from "/Parts" on, and the name is that of the file without
    // its ending.
    EXPECT_EQ(helper.catalog().uri(), "/Parts/BridgeStructure/TemplateGirders.PraxCat");
    EXPECT_EQ(helper.catalog().localName(), "TemplateGirders");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\r\n\t\"GlobalName\""));
    // Windows does not delete a file that is still open, and the save below has to remove it.
    saved.close();
    helper.removeItem("A");
    // Saving a catalogue without items deletes its file and counts as success.
    EXPECT_TRUE(helper.save());
    EXPECT_FALSE(QFile::exists(path));
}
