// The bridge, decoration and tunnel authoring controllers over a model's
// content library with the model-core service registered.

#include "ParametricStyleFixture.h"
#include "RecordingContentView.h"

#include <Styles/parametric/EmbeddedData.h>
#include <Styles/parametric/ParametricContentBridgeController.h>
#include <Styles/parametric/ParametricContentDecorationController.h>
#include <Styles/parametric/ParametricContentStyle.h>
#include <Styles/parametric/ParametricContentTunnelController.h>
#include <Styles/parametric/ParametricControllerFactory.h>
#include <Styles/parametric/PraxItem.h>

#include <Oriv_Platform/Files/StringUtils.h>

#include <algorithm>

using namespace kvon;
using namespace kvon::ParametricContent;
using namespace parametric_style_test;

namespace domain_controller_test {

using parametric_view_test::RecordingView;

QByteArray paramXml(const QByteArray& name, const std::vector<const char*>& params)
{
    QByteArray xml = "<ArrayOfScript><Script><Name>" + name + "</Name><LengthUnit>m</LengthUnit><Params>";
    for (const char* p : params)
        xml += QByteArray("<Param><Name>") + p + "</Name><Type>LENGTH</Type><Value>1</Value></Param>";
    return xml + "</Params></Script></ArrayOfScript>";
}

class DomainControllers : public ModelLibrary {
protected:
    std::wstring partFile(const QString& folder, const std::vector<const char*>& params)
    {
        write(dir.path() + "/" + folder + "/param.xml", paramXml("Xy" + folder.toUtf8(), params));
        write(dir.path() + "/" + folder + "/geom.halvor", "{}");
        return (dir.path() + "/" + folder + "/geom.halvor").toStdWString();
    }
    // Opens an existing item, renames it and answers whether it saved.
    bool renameAndSave(ParametricContentBaseController& c, const wchar_t* uri, const char* name)
    {
        if (!c.setUpController(std::set<std::wstring>{uri}) || !c.initialize(&savedView))
            return false;
        c.setName(name);
        return c.save();
    }
    RecordingView savedView;
    bool contains(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

TEST_F(DomainControllers, TheFactoryKnowsThreeDomainsByExactName)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentBridgeController>(
        ParametricControllerFactory::CreateController("BridgeStructure")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentDecorationController>(
        ParametricControllerFactory::CreateController("DecorationStructure")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentTunnelController>(
        ParametricControllerFactory::CreateController("TunnelStructure")));
    for (const char* other : {"bridgestructure", "DrainageStructure", ""})
        EXPECT_FALSE(ParametricControllerFactory::CreateController(other)) << other;
    const auto all = ParametricControllerFactory::GetAvailableControllers();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentBridgeController>(all[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentDecorationController>(all[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentTunnelController>(all[2]));
}

TEST_F(DomainControllers, BridgePartFilesAreClassifiedByTheirParameters)
{
    struct Case { const char* folder; std::vector<const char*> params; const char* className; };
    const std::vector<Case> cases{
        {"abut", {"CLBearingToBBW", "SeatWidth", "SeatDepth", "SeatOffset", "LeftWidth"}, "Abutment"},
        {"noleft", {"CLBearingToBBW", "SeatWidth", "SeatDepth", "SeatOffset"}, "Unassigned"},
        {"deck", {"CLBearingToBBW", "SeatWidth", "SeatDepth", "SeatOffset", "DeckThickness", "EdgeOfDeckThickness"}, "Deck"},
        {"pier", {"PierHeight", "PiercapLeftWidth", "PiercapRightWidth"}, "Pier"},
        {"beam", {"Length"}, "Unassigned"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.folder);
        ParametricContentBridgeController c;
        ASSERT_TRUE(c.setUpController(partFile(t.folder, t.params)));
        EXPECT_EQ(c.getFamilyClassName(), t.className);
        const bool known = std::string(t.className) != "Unassigned";
        EXPECT_EQ(c.getContentDomain(), known ? "BridgeStructure" : "Unassigned");
        const std::string name = c.praxItem()->embeddedData()->partFamilyLocalName();
        EXPECT_EQ(name.rfind(known ? t.className : "Unassigned (", 0), 0u) << name;
    }
}

TEST_F(DomainControllers, BridgeDomainClassAndSubfamilyChanges)
{
    ParametricContentBridgeController c;
    ASSERT_TRUE(c.setUpController(partFile("p", {"PierHeight", "PiercapLeftWidth", "PiercapRightWidth"})));
    RecordingView view;
    ASSERT_TRUE(c.initialize(&view));
    const auto data = c.praxItem()->embeddedData();

    EXPECT_FALSE(c.setDomain("DecorationStructure"));
    EXPECT_FALSE(c.setFamilyClassName("SteelPlateGirder"));
    EXPECT_EQ(c.getFamilyClassName(), "Pier");

    view.calls.clear();
    ASSERT_TRUE(c.setFamilyClassName("Girder"));
    for (const char* column : {"ADrolmSectionID:1", "MinLateralSpacing:0", "MaxLateralSpacing:0"})
        EXPECT_TRUE(contains(view.calls, std::string("addAdditionalPropertyColumn:") + column)) << column;
    EXPECT_EQ(view.subfamilyType, "PT_Beam");
    EXPECT_TRUE(contains(view.calls, "setSupportedSubfamilyTypes"));
    c.setSubfamilyType("SC_Beam");
    EXPECT_EQ(data->subfamilyType(), "SC_Beam");

    view.calls.clear();
    ASSERT_TRUE(c.setFamilyClassName("Deck"));
    EXPECT_TRUE(contains(view.calls, "removeAdditionalPropertyColumns"));
    EXPECT_FALSE(contains(view.calls, "addAdditionalPropertyColumn:ADrolmSectionID:1"));
    EXPECT_EQ(view.subfamilyType, "");
    EXPECT_EQ(c.praxItem()->uri(), "/Parts/BridgeStructure/Deck/" + c.getPartFamilyId() + ".PraxItem");
    ASSERT_EQ(c.praxItem()->references().size(), 1u);
    EXPECT_EQ(c.praxItem()->references()[0].back(), '/');

    ASSERT_TRUE(c.setDomain("Unassigned"));
    EXPECT_EQ(c.getFamilyClassName(), "Unassigned");
    EXPECT_EQ(data->partCategory(), "Unassigned");
    EXPECT_EQ(c.praxItem()->uri(), "/Parts/Unassigned/Unassigned/" + c.getPartFamilyId() + ".PraxItem");
    // A class of the domain brings the item back into it.
    ASSERT_TRUE(c.setFamilyClassName("Pier"));
    EXPECT_EQ(c.getContentDomain(), "BridgeStructure");
    EXPECT_EQ(data->partCategory(), "Bridge");

    // Saving a pier clears a stored subfamily type.
    data->setSubfamilyType("SC_Beam");
    c.prepareForSave();
    ASSERT_TRUE(c.save());
    EXPECT_EQ(data->subfamilyType(), "");
}

TEST_F(DomainControllers, ANewDecorationSavesIntoTheCatalogueItIsLoadedUnder)
{
    ParametricContentDecorationController c;
    c.setStyleId(L"Styles/Decoration/Curb.json");
    ASSERT_TRUE(c.setUpController(partFile("curb", {"Height", "Width"})));
    const std::string name = c.praxItem()->embeddedData()->partFamilyLocalName();
    ASSERT_EQ(name.rfind("Decoration (", 0), 0u) << name;
    EXPECT_EQ(name.back(), ')');
    RecordingView view;
    ASSERT_TRUE(c.initialize(&view));
    EXPECT_TRUE(c.isValid());
    // The current domain changes nothing.
    ASSERT_TRUE(c.setDomain("DecorationStructure"));
    c.prepareForSave();
    ASSERT_TRUE(c.save());

    const QString catalogName = QString::fromStdWString(
        ParametricContentStyle::getTargetStyleCatalogName(L"Styles/Decoration/Curb.json", L"DecorationStructure"));
    const Dom cat = readJson(root + "Parts/DecorationStructure/" + catalogName + ".PraxCat");
    EXPECT_NE(cat.ToJson().find(c.praxItem()->uri()), std::string::npos) << cat.ToJson();
    const auto manager = services->catalogManager(L"DecorationStructure");
    const auto& names = manager->GetCatalogNames();
    EXPECT_NE(std::find(names.begin(), names.end(), catalogName.toStdWString()), names.end());
    EXPECT_TRUE(QFile::exists(root + QString::fromStdString(c.praxItem()->uri()).mid(1)));
}

TEST_F(DomainControllers, AnExistingBridgeItemSavesIntoItsOwnCatalogue)
{
    write(root + "Parts/Templates/Gi/rder/param.xml", paramXml("Girder", {"Length"}));
    // Catalogues this program writes carry their name.
    Dom girders = readJson(root + "Parts/BridgeStructure/Girders.PraxCat");
    girders["LocalName"] = "Girders";
    write(root + "Parts/BridgeStructure/Girders.PraxCat", QByteArray::fromStdString(girders.ToJson()));
    ParametricContentBridgeController c;
    ASSERT_TRUE(renameAndSave(c, L"/Parts/BridgeStructure/Girder/G1.PraxItem", "Renamed Girder"));
    EXPECT_NE(readJson(root + "Parts/BridgeStructure/Girders.PraxCat").ToJson().find("Renamed Girder"),
              std::string::npos);

    // A family that no catalogue lists cannot be saved as an existing item.
    write(root + "Parts/BridgeStructure/Girder/G9.PraxItem", girderItem("G9", "Loose", "/Parts/Templates/Gi/rder/"));
    ParametricContentBridgeController loose;
    EXPECT_FALSE(renameAndSave(loose, L"/Parts/BridgeStructure/Girder/G9.PraxItem", "Loose"));
    EXPECT_TRUE(loose.praxItem()) << "opened, only the save is refused";
}

TEST_F(DomainControllers, AnExistingDecorationUpdatesItsCatalogueOrSavesWithoutOne)
{
    write(root + "Parts/Templates/Cu/rb/param.xml", paramXml("Curb", {"Height"}));
    const auto item = [](const char* id) {
        return QByteArray(R"({"LocalName":"Curb","ContentDomain":"DecorationStructure","Uri":"/Parts/DecorationStructure/Decoration/)")
            + id + R"(.PraxItem","References":[{"Uri":"/Parts/Templates/Cu/rb/"}],
            "EmbeddedData":{"PartContentDomain":"DecorationStructure","PartFamilyClassName":"Decoration","PartCategory":"Decoration",
              "PartFamilyId":")" + id + R"(","PartFamilyLocalName":"Curb",
              "PartRecords":[{"PartSizeId":")" + id + R"(S1","Size":"A","GeometryParamValues":{"Height":1}}]}})";
    };
    write(root + "Parts/DecorationStructure/Decoration/D1.PraxItem", item("D1"));
    write(root + "Parts/DecorationStructure/Decoration/D2.PraxItem", item("D2"));
    write(root + "Parts/DecorationStructure/Curbs.PraxCat",
          R"({"GlobalName":"CURBS","LocalName":"Curbs","ContentDomain":"DecorationStructure",
              "Items":[{"LocalName":"Curb","Uri":"/Parts/DecorationStructure/Decoration/D1.PraxItem"}]})");

    ParametricContentDecorationController listed;
    ASSERT_TRUE(renameAndSave(listed, L"/Parts/DecorationStructure/Decoration/D1.PraxItem", "Tall Curb"));
    EXPECT_NE(readJson(root + "Parts/DecorationStructure/Curbs.PraxCat").ToJson().find("Tall Curb"), std::string::npos);

    ParametricContentDecorationController unlisted;
    ASSERT_TRUE(renameAndSave(unlisted, L"/Parts/DecorationStructure/Decoration/D2.PraxItem", "Low Curb"));
    EXPECT_EQ(QDir(root + "Parts/DecorationStructure").entryList(QStringList{"*.PraxCat"}), QStringList{"Curbs.PraxCat"});
    EXPECT_EQ(readJson(root + "Parts/DecorationStructure/Decoration/D2.PraxItem")["LocalName"], Dom("Low Curb"));
}

} // namespace domain_controller_test
