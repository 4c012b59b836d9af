// The style base: type names, colour texts, the factory, content items.

#include <Styles/BridgeTemplateStyle.h>
#include <Styles/MaterialStyle.h>
#include <Styles/Style.h>
#include <Styles/StyleHandlers.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

TEST(StyleTypes, NamesAndNumbersGoBothWays)
{
    EXPECT_EQ(Style::GetType(L"3D Model"), StyleType(9));
    EXPECT_EQ(Style::GetType(L"InstancedModel"), StyleType(9));
    EXPECT_EQ(Style::GetType(L"Parametric Models"), StyleType(27));
    for (const wchar_t* unknown : {L"street", L"STREET", L"", L"Undefined", L"3d model"})
        EXPECT_EQ(Style::GetType(unknown), StyleType(0)) << QString::fromWCharArray(unknown).toStdString();
    for (int type : {0, 4, 5, 6, 29, -1})
        EXPECT_EQ(Style::GetTypeName(StyleType(type)), L"") << type;
    for (int type = 1; type <= 28; ++type) {
        if (Style::GetTypeName(StyleType(type)).empty())
            continue;
        EXPECT_EQ(Style::GetType(Style::GetTypeName(StyleType(type))), StyleType(type));
    }
}

TEST(StyleTypes, ParseColorTable)
{
    struct Case {
        const char* text;
        bool accepted;
        Color color;
    };
    const Case cases[] = {
        {"x00FF00FF", true, Color(0, 255, 0, 255)},
        {"#a0b1c2", true, Color(0xa0, 0xb1, 0xc2, 255)},
        {"x12345678", true, Color(0x12, 0x34, 0x56, 0x78)},
        {"x00FF00F", false, {}},
        {"00FF00FF", false, {}},
        {"y00FF00FF", false, {}},
        {"x00GF00FF", false, {}},
        {"x00FF00FF0", false, {}},
        {"x00FF00FFFFFFFFFF", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Color out(1, 2, 3, 4);
        EXPECT_EQ(parseColor(out, c.text), c.accepted) << c.text;
        EXPECT_EQ(out, c.accepted ? c.color : Color(1, 2, 3, 4)) << c.text;
    }
    Color out;
    EXPECT_FALSE(parseColor(out, nullptr));
}

TEST(StyleFactory, CreatesOnlyWhatTheBodyNames)
{
    const auto read = [](const char* json) { return Style::CreateFromEmbedded(Dom::FromJson(std::string(json))); };
    auto material = read(R"({"styleType":"Material","uri":"xFF0000FF"})");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->getType(), StyleType(11));
    EXPECT_FALSE(read(R"({"uri":"xFF0000FF"})"));
    EXPECT_FALSE(read(R"({"styleType":"Nothing"})"));
    EXPECT_FALSE(read(R"({"styleType":""})"));
    // The kind refuses the body: nothing comes back.
    EXPECT_FALSE(read(R"({"styleType":"Material"})"));
    EXPECT_FALSE(Style::CreateFrom(Dom::FromJson(std::string(R"({"GlobalName":"x"})"))));
    auto fromItem = Style::CreateFrom(Dom::FromJson(std::string(R"({"EmbeddedData":{"styleType":"BridgeTemplate"}})")));
    ASSERT_TRUE(fromItem);
    EXPECT_EQ(fromItem->getTypeName(), L"BridgeTemplate");
}

TEST(StyleItem, ToPraxItemWritesTheItemWithSortedReferences)
{
    MaterialGroupStyle group;
    group.mappings = {{L"b", L"MaterialGroup/Z"}, {L"a", L"Material/Brick"}, {L"c", L"xFF0000FF"}, {L"d", L"Material/Brick"}};
    group.defaultMaterial = L"x00FF00FF";
    Dom item;
    group.toPraxItem(L"MaterialGroup/Walls/Two Lane", item);
    EXPECT_EQ(item["GlobalName"].asString(), "Two Lane_Style");
    EXPECT_EQ(item["LocalName"].asString(), "Two Lane Style [localizable]");
    EXPECT_EQ(item["Uri"].asString(), "/Styles/MaterialGroup/Walls/Two Lane.PraxItem");
    EXPECT_EQ(item["GalleryImage"].asString(), "/Styles/MaterialGroup/Walls/Two Lane.png");
    EXPECT_EQ(item["ContentDomain"].asString(), "MaterialGroup");
    EXPECT_EQ(item["ContentType"].asString(), "Style");
    EXPECT_EQ(item["EmbeddedData"]["styleType"].asString(), "MaterialGroup");
    // Colours are never references; a twice-named style is written once; sorted.
    const Dom& refs = item["References"];
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]["Uri"].asString(), "/Styles/Material/Brick.PraxItem");
    EXPECT_EQ(refs[1]["Uri"].asString(), "/Styles/MaterialGroup/Z.PraxItem");
    std::vector<std::string> keys;
    for (const auto& m : item.objects())
        keys.push_back(m.first);
    const std::vector<std::string> order = {"GlobalName", "LocalName", "LocalDescription", "Uri", "GalleryImage",
                                            "ContentType", "ContentDomain", "CompatibleStandards", "Keywords",
                                            "PraxiSchemaVersion", "References", "EmbeddedData"};
    EXPECT_EQ(keys, order);
}

TEST(StyleItem, BaseWriterOfTypeZeroWritesAnEmptyTypeName)
{
    struct Plain : Style {
        bool readyToUse(const StyleCache*, const PathResolver*, const StyleReportCallback&) const override
        {
            return true;
        }
    } plain;
    Dom body;
    plain.to(body);
    EXPECT_TRUE(body["styleType"].isString());
    EXPECT_EQ(body["styleType"].asString(), "");
    EXPECT_EQ(plain.getTypeName(), L"Undefined");
}

TEST(StyleImportHandler, ReadsTheFirstStyleIdOfTheSideFile)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("export.zip");
    QFile side(dir.filePath("export.json"));
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write(R"({"styles":{"":1,"Parametric Models/Girders/G1":{},"Street/B":{}}})");
    side.close();
    IStyleImportHandler handler;
    handler.setImportFileName(zip.toStdWString());
    EXPECT_EQ(handler.importFileName(), zip.toStdWString());
    EXPECT_EQ(handler.catalogId(), L"Parametric Models/Girders/G1");

    IStyleImportHandler missing;
    missing.setCatalogId(L"kept");
    missing.setImportFileName(dir.filePath("none.zip").toStdWString());
    EXPECT_EQ(missing.catalogId(), L"kept");
    EXPECT_FALSE(missing.done());
    missing.setDone();
    EXPECT_TRUE(missing.done());
}
