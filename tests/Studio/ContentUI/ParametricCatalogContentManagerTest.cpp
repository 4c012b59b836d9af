// The parametric part catalogues of a real sample model published into the
// view's heads-up display: the collections, their item quadruples and the
// commands that open the content browser.

#include "../CanvasUI/HUDTestSupport.h"

#include <Studio/ContentUI/DrainageUICatalogContentManager.h>
#include <Studio/ContentUI/ParametricCatalogContentManager.h>
#include <Studio/CanvasUI/HUDContentBrowserPanel.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_Json/Dom.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::Dom;
using kvon::ParametricCatalogContentManager;

struct CatalogueCall {
    std::string function;
    Dom arguments;
};

// Keeps what the manager sends, and lets it go on to the movie.
class CatalogueRecordingHUD : public kvon::HUDGizmo {
public:
    using HUDGizmo::HUDGizmo;
    bool CallActionScript(const char* function, const Dom& arguments, Dom* result = nullptr) override
    {
        calls.push_back({function, arguments});
        return HUDGizmo::CallActionScript(function, arguments, result);
    }
    std::vector<CatalogueCall> calls;
};

class CatalogueRecordingView : public StudioView {
public:
    kvon::HUDBaseGizmo* HUD() override { return recorder ? recorder.get() : StudioView::HUD(); }
    std::unique_ptr<CatalogueRecordingHUD> recorder;
};

void catalogueWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray catalogueFamily(const char* id, const char* className, const char* sizes)
{
    return QByteArray(R"({"LocalName":"x","EmbeddedData":{"PartFamilyId":")") + id
           + R"(","PartFamilyClassName":")" + className + R"(","LengthUnit":"m","Material":"Concrete",)"
           + R"("PartRecords":[)" + sizes + "]}}";
}

class ParametricCatalogContentManagerTest : public hudtest::HUDFixture {
protected:
    void SetUp() override
    {
        HUDFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        view = showModel<CatalogueRecordingView>();
        ASSERT_NE(view, nullptr);
        manager = view->ParametricCatalogContentMan();
        ASSERT_NE(manager, nullptr) << "made for the document's model";
        const QString content = QString::fromStdWString(view->Document()->Model()->getModelDataFolder())
                                + "unversioned/content/Parts/";
        // Bridge parts: "Abutments_Local" holds two families named alike with
        // one size name each, and an older family in another letter case.
        catalogueWrite(content + "BridgeStructure/Local.PraxCat", R"({"LocalName":"Abutments_Local","Items":[
            {"LocalName":"Wall","Uri":"/Parts/BridgeStructure/WallA/WallA.PraxItem"},
            {"LocalName":"Wall","Uri":"/Parts/BridgeStructure/WallB/WallB.PraxItem"},
            {"LocalName":"Old","Uri":"/Parts/BridgeStructure/Old/Old.PraxItem"}]})");
        catalogueWrite(content + "BridgeStructure/WallA/WallA.PraxItem",
                       catalogueFamily("WallA", "Abutment",
                                       R"({"PartSizeId":"A-1","Size":"Std","GeometryParamValues":{"Height":2.5}})"));
        catalogueWrite(content + "BridgeStructure/WallB/WallB.PraxItem",
                       catalogueFamily("WallB", "Abutment",
                                       R"({"PartSizeId":"B-1","Size":"Std","GeometryParamValues":{"Height":null}})"));
        catalogueWrite(content + "BridgeStructure/Old/Old.PraxItem",
                       catalogueFamily("legacyabutment", "Abutment", R"({"PartSizeId":"O-1","Size":"Std"})"));
        catalogueWrite(content + "BridgeStructure/Decks.PraxCat", R"({"LocalName":"Deck","Items":[
            {"LocalName":"Slab","Uri":"/Parts/BridgeStructure/Slab/Slab.PraxItem"}]})");
        catalogueWrite(content + "BridgeStructure/Slab/Slab.PraxItem",
                       catalogueFamily("Slab", "Deck", R"({"PartSizeId":"D-1","Size":"Thin"})"));
        catalogueWrite(content + "DecorationStructure/Deco.PraxCat", R"({"LocalName":"Street","Items":[
            {"LocalName":"Bench","Uri":"/Parts/DecorationStructure/Bench/Bench.PraxItem"}]})");
        catalogueWrite(content + "DecorationStructure/Bench/Bench.PraxItem",
                       catalogueFamily("Bench", "Decoration", R"({"PartSizeId":"BN-1","Size":"Long"})"));
        view->recorder = std::make_unique<CatalogueRecordingHUD>(view, L"HUD.swf");
    }

    std::vector<std::string> functions() const
    {
        std::vector<std::string> names;
        for (const CatalogueCall& call : view->recorder->calls)
            names.push_back(call.function);
        return names;
    }
    // The collections declared, by id, in order.
    std::vector<std::string> declared() const
    {
        std::vector<std::string> ids;
        for (const CatalogueCall& call : view->recorder->calls)
            if (call.function == "InitStyleCollection")
                ids.push_back(Dom::FromJson(call.arguments[1].asString())[0]["id"].asString());
        return ids;
    }
    // The item quadruples of the last "LoadContentStyles".
    std::vector<std::vector<std::string>> lastItems() const
    {
        std::vector<std::vector<std::string>> items;
        for (auto it = view->recorder->calls.rbegin(); it != view->recorder->calls.rend(); ++it) {
            if (it->function != "LoadContentStyles")
                continue;
            EXPECT_TRUE(it->arguments[0].asBool());
            for (std::size_t i = 1; i + 3 < it->arguments.size(); i += 4)
                items.push_back({it->arguments[i].asString(), it->arguments[i + 1].asString(),
                                 it->arguments[i + 2].asString(), it->arguments[i + 3].asString()});
            break;
        }
        return items;
    }

    CatalogueRecordingView* view = nullptr;
    ParametricCatalogContentManager* manager = nullptr;
};

TEST_F(ParametricCatalogContentManagerTest, AFullReloadPublishesSevenCollectionsAndEndsAtGirders)
{
    manager->InitCatalogContent();
    EXPECT_EQ(declared(),
              (std::vector<std::string>{"Decoration", "TunnelSegment", "Abutment", "Pier", "Foundation", "Deck",
                                        "Girder"}));
    EXPECT_EQ(functions().size(), 14u) << "each declared, then filled";
    EXPECT_EQ(manager->GetActiveCatalogType(), 0);
    EXPECT_EQ(manager->GetActiveContentDomain(), L"BridgeStructure");
    EXPECT_EQ(manager->GetContentIdentifierType(), 0);

    // The collection object, written with tabs and CR LF.
    const CatalogueCall& first = view->recorder->calls.front();
    ASSERT_EQ(first.function, "InitStyleCollection");
    EXPECT_FALSE(first.arguments[0].asBool(true));
    const std::string text = first.arguments[1].asString();
    EXPECT_NE(text.find("\r\n\t"), std::string::npos);
    const Dom collection = Dom::FromJson(text)[0];
    EXPECT_EQ(collection["type"].asString(), "Type.Content.LibraryPart");
    EXPECT_EQ(collection["name"].asString(), "Parametric Model");
    EXPECT_EQ(collection["icon"].asString(), "img://qrc/Icons/Styles/style_3d_model_32.png");
    EXPECT_EQ(collection["imagePath"].asString(), "");
}

TEST_F(ParametricCatalogContentManagerTest, ItemIdsStandUnderTheirFolderAndRepeatsAreCounted)
{
    manager->InitCatalogContent(2);
    EXPECT_EQ(declared(), std::vector<std::string>{"Abutment"});
    const auto items = lastItems();
    ASSERT_EQ(items.size(), 2u) << "the older family is not offered";
    EXPECT_EQ(items[0][0], "Abutment/Local/Wall/Std");
    EXPECT_EQ(items[1][0], "Abutment/Local/Wall/Std (2)");
    EXPECT_EQ(items[0][2], "Abutment/A-1");
    EXPECT_EQ(items[1][2], "Abutment/B-1");
    EXPECT_EQ(items[0][3], "") << "no parametric-model style: no style reference";

    // The gathered contents: families with their records and dimensions.
    const auto& contents = manager->GetActiveCatalogContents();
    const auto found = std::find_if(contents.begin(), contents.end(),
                                    [](const auto& catalog) { return catalog.name == L"Abutments_Local"; });
    ASSERT_NE(found, contents.end());
    const auto& local = *found;
    ASSERT_EQ(local.families.size(), 2u);
    EXPECT_EQ(local.families[0].familyId, L"WallA");
    EXPECT_EQ(local.families[0].material, L"Concrete");
    EXPECT_EQ(local.families[0].lengthUnit, L"m");
    ASSERT_EQ(local.families[0].sizes.size(), 1u);
    ASSERT_EQ(local.families[0].sizes[0].dimensions.size(), 1u);
    EXPECT_DOUBLE_EQ(local.families[0].sizes[0].dimensions[0].value, 2.5);
    ASSERT_EQ(local.families[1].sizes[0].dimensions.size(), 1u);
    EXPECT_TRUE(std::isnan(local.families[1].sizes[0].dimensions[0].value)) << "no value: NaN";

    // A catalogue named as its content type stands under the plural.
    manager->InitCatalogContent(5);
    const auto decks = lastItems();
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(decks[0][0], "Deck/Decks/Slab/Thin");
}

TEST_F(ParametricCatalogContentManagerTest, DecorationsNameTheirPartByStyleAndOpenWithTheirFacets)
{
    manager->InitCatalogContent(6);
    EXPECT_EQ(manager->GetContentIdentifierType(), 1);
    const auto items = lastItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][0], "Decoration/Street/Bench/Long");
    EXPECT_EQ(items[0][2], "/BN-1") << "a family without a parametric-model style";

    const struct {
        std::wstring activeStyle;
        std::vector<std::string> facets;
    } cases[] = {
        {L"Parametric Models/Bench", {"Decoration", "3D Model"}},
        {L"", {"3D Model", "Decoration"}},
        {L"Models/Tree", {"3D Model", "Decoration"}},
    };
    for (const auto& c : cases) {
        view->recorder->calls.clear();
        manager->ShowCatalogBrowser(c.activeStyle, std::string());
        const std::vector<std::string> expected =
            c.activeStyle.empty()
                ? std::vector<std::string>{"SetStyleFacets", "SetContentBrowserTitle", "SetStyleView", "SetStyleFilter"}
                : std::vector<std::string>{"SetStyleFacets", "SetActiveStyle", "SetContentBrowserTitle",
                                           "SetStyleView", "SetStyleFilter"};
        EXPECT_EQ(functions(), expected);
        const Dom& facets = view->recorder->calls.front().arguments;
        ASSERT_EQ(facets.size(), 2u);
        EXPECT_EQ(facets[0].asString(), c.facets[0]);
        EXPECT_EQ(facets[1].asString(), c.facets[1]);
    }
    EXPECT_EQ(view->recorder->calls[1].arguments.asString(), "Models/Tree");
    EXPECT_EQ(view->recorder->calls[2].arguments.asString(), "SELECT COMPONENT");
    EXPECT_EQ(view->recorder->calls[3].arguments.asString(), "Type.ListView.ThumbAndText");
}

TEST_F(ParametricCatalogContentManagerTest, SteelGirdersAreNotPublishedAndNoTypeOpensNothing)
{
    manager->ShowCatalogBrowser(L"", std::string());
    EXPECT_TRUE(view->recorder->calls.empty()) << "no catalogue type chosen yet";

    manager->InitCatalogContent(1);
    EXPECT_TRUE(view->recorder->calls.empty());
    EXPECT_EQ(manager->GetActiveCatalogType(), 1);
    EXPECT_EQ(manager->GetActiveContentDomain(), L"BridgeStructure");
    manager->ShowCatalogBrowser(L"", "Choose");
    ASSERT_EQ(functions().size(), 4u);
    EXPECT_EQ(view->recorder->calls[0].arguments[0].asString(), "SteelPlateGirder");
    EXPECT_EQ(view->recorder->calls[1].arguments.asString(), "Choose");
}

// Every collection declared as a part collection (flag false), in order.
std::vector<std::string> catalogueCollections(const std::vector<CatalogueCall>& calls)
{
    std::vector<std::string> ids;
    for (const CatalogueCall& call : calls)
        if (call.function == "InitStyleCollection" && !call.arguments[0].asBool(true))
            ids.push_back(Dom::FromJson(call.arguments[1].asString())[0]["id"].asString());
    return ids;
}

// What the browser offers now: the texts of the items not hidden.
std::vector<std::string> catalogueOffered(const kvon::HUDContentBrowserPanel* browser)
{
    std::vector<std::string> texts;
    for (int i = 0; i < browser->styleList()->count(); ++i)
        if (!browser->styleList()->item(i)->isHidden())
            texts.push_back(browser->styleList()->item(i)->text().toStdString());
    return texts;
}

TEST_F(ParametricCatalogContentManagerTest, AStyleRefreshWhileDecorationsShowPublishesEveryCatalogueAgain)
{
    manager->InitCatalogContent(6);
    ASSERT_EQ(manager->GetActiveCatalogType(), 6);
    view->recorder->calls.clear();
    // The model's styles read again, as after an undo of a style change.
    view->Document()->RefreshStyles();
    EXPECT_EQ(catalogueCollections(view->recorder->calls),
              (std::vector<std::string>{"InletOrAccessStructure", "Decoration", "TunnelSegment", "Abutment", "Pier",
                                        "Foundation", "Deck", "Girder"}))
        << "the draw-tool manager's drainage reload, then the parametric one";
    EXPECT_EQ(manager->GetActiveCatalogType(), 0);
    EXPECT_EQ(manager->GetActiveContentDomain(), L"BridgeStructure");
}

TEST_F(ParametricCatalogContentManagerTest, TheBrowserOffersTheChosenCatalogueAndNamesAPickedPartByItsIdentifier)
{
    kvon::HUDContentBrowserPanel* browser = movie(view)->contentBrowser();
    ASSERT_NE(browser, nullptr);
    browser->loadStyles(Dom::FromJson(R"([true,"Facade/Red Brick"])"));
    manager->InitCatalogContent();
    // A later style reload leaves the part collections in place.
    browser->initStyleCollection(
        Dom::FromJson(R"([true,"[{\"id\":\"Facade\",\"type\":\"Type.Content.Style\",\"name\":\"Facade\"}]"])"));
    browser->loadStyles(Dom::FromJson(R"([true,"Facade/Sandstone"])"));

    manager->SetActiveCatalogType(2);
    manager->ShowCatalogBrowser(L"", std::string());
    ASSERT_EQ(browser->typeList()->count(), 1);
    EXPECT_EQ(browser->typeList()->currentText(), "Abutment");
    EXPECT_EQ(catalogueOffered(browser), (std::vector<std::string>{"Local/Wall/Std", "Local/Wall/Std (2)"}));
    EXPECT_EQ(browser->titleLabel()->text(), "SELECT COMPONENT");
    EXPECT_TRUE(browser->showsThumbnails());

    std::vector<std::string> parts;
    QObject::connect(view->Document(), &kvon::KvonDocument::PartClicked,
                     [&](const std::string& id) { parts.push_back(id); });
    QListWidget* list = browser->styleList();
    QListWidgetItem* second = nullptr;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == "Local/Wall/Std (2)")
            second = list->item(i);
    ASSERT_NE(second, nullptr);
    Q_EMIT list->itemClicked(second);
    settle();
    EXPECT_EQ(parts, std::vector<std::string>{"Abutment/B-1"});
    EXPECT_EQ(list->currentItem(), second) << "the pick comes back as the active part";

    // Decorations: the 3-D models first unless a parametric model is active.
    manager->SetActiveCatalogType(6);
    manager->ShowCatalogBrowser(L"", std::string());
    EXPECT_EQ(browser->typeList()->count(), 1) << "no 3-D model styles are declared here";
    EXPECT_EQ(browser->typeList()->currentData().toString(), "Decoration");
    EXPECT_EQ(catalogueOffered(browser), std::vector<std::string>{"Street/Bench/Long"});

    // The styles come back with their own facets, the parts stay declared.
    browser->setStyleFacets(Dom::FromJson(R"(["Facade"])"));
    EXPECT_EQ(catalogueOffered(browser), (std::vector<std::string>{"Facade/Sandstone"}));
    manager->SetActiveCatalogType(0);
    manager->ShowCatalogBrowser(L"", std::string());
    EXPECT_EQ(browser->typeList()->currentText(), "Girder");
}

} // namespace

namespace {

QByteArray drainageFamily(const char* id, const char* className, const char* sizes)
{
    return QByteArray(R"({"LocalName":"x","EmbeddedData":{"PartCategory":"Drainage","PartFamilyId":")") + id
           + R"(","PartFamilyClassName":")" + className + R"(","PartFamilyGlobalName":"G)" + id
           + R"(","PartFamilyLocalName":")" + id + R"( Local","LengthUnit":"m","GeometryParamTemplate":"geom.halvor",)"
           + R"("PartRecords":[)" + sizes + "]}}";
}

// The drainage structures of the model's own content, beside the bridge parts.
class DrainageCatalogContentManagerTest : public ParametricCatalogContentManagerTest {
protected:
    void SetUp() override
    {
        ParametricCatalogContentManagerTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        drainage = view->DrainageCatalogContentMan();
        ASSERT_NE(drainage, nullptr) << "made for the document's model";
        const QString folder = QString::fromStdWString(view->Document()->Model()->getModelDataFolder());
        const QString content = folder + "unversioned/content/Parts/DrainageStructure/";
        // Named as the shipped catalogue, so this one is read in its place.
        catalogueWrite(content + "Drainage.PraxCat", R"({"LocalName":"Model Drainage","GlobalName":"Drainage","Items":[
            {"LocalName":"Grate","Uri":"/Parts/DrainageStructure/Grate/Grate.PraxItem"},
            {"LocalName":"Round","Uri":"/Parts/DrainageStructure/Round/Round.PraxItem"},
            {"LocalName":"Bare","Uri":"/Parts/DrainageStructure/Bare/Bare.PraxItem"},
            {"LocalName":"Pipe End","Uri":"/Parts/DrainageStructure/End/End.PraxItem"}]})");
        catalogueWrite(content + "Grate/Grate.PraxItem",
                       drainageFamily("Grate", "Inlet",
                                      R"({"PartSizeId":"G-1","PartSizeLocalName":"Small"},)"
                                      R"({"PartSizeId":"G-2","PartSizeLocalName":"Large"})"));
        catalogueWrite(content + "Round/Round.PraxItem",
                       drainageFamily("Round", "Manhole", R"({"PartSizeId":"R-1","PartSizeLocalName":"1 m"})"));
        catalogueWrite(content + "Bare/Bare.PraxItem", drainageFamily("Bare", "Manhole", ""));
        catalogueWrite(content + "End/End.PraxItem",
                       drainageFamily("End", "Culvert", R"({"PartSizeId":"E-1","PartSizeLocalName":"E"})"));
        roundIcon = folder + "Resources/Round_130.png";
        catalogueWrite(roundIcon, "png");
    }

    kvon::DrainageUICatalogContentManager* drainage = nullptr;
    QString roundIcon;
};

TEST_F(DrainageCatalogContentManagerTest, ManholesInletsOrAllArePublishedOneItemPerFamily)
{
    drainage->SetActiveCatalogType(-1);
    drainage->InitCatalogContent(view);
    EXPECT_EQ(drainage->GetActiveCatalogType(), 0) << "unchosen becomes manholes";
    ASSERT_EQ(functions(), (std::vector<std::string>{"InitStyleCollection", "LoadContentStyles"}));
    const Dom& init = view->recorder->calls[0].arguments;
    EXPECT_FALSE(init[0].asBool());
    const std::string json = init[1].asString();
    EXPECT_NE(json.find("\r\n\t"), std::string::npos) << "tab and CR LF";
    const Dom collection = Dom::FromJson(json)[0];
    EXPECT_EQ(collection["id"].asString(), "InletOrAccessStructure");
    EXPECT_EQ(collection["type"].asString(), "Type.Content.LibraryPart");
    EXPECT_EQ(collection["name"].asString(), "Manholes");
    EXPECT_EQ(collection["icon"].asString(), "img://qrc/Icons/Styles/style_pipe_connector_32.png");
    EXPECT_EQ(collection["imagePath"].asString(), "NotUsed");
    // A family without sizes gives no item; culverts are not drainage structures here.
    EXPECT_EQ(lastItems(), (std::vector<std::vector<std::string>>{
                               {"InletOrAccessStructure/Round Local", roundIcon.toStdString(), "", ""}}));

    const auto contents = drainage->GetActiveCatalogContents();
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].contentDomain, L"DrainageStructure");
    ASSERT_EQ(contents[0].catalogs.size(), 1u);
    EXPECT_EQ(contents[0].catalogs[0].localName, L"Model Drainage");
    EXPECT_EQ(contents[0].catalogs[0].globalName, L"Drainage");
    ASSERT_EQ(contents[0].families.size(), 2u) << "Round and Bare";
    EXPECT_EQ(contents[0].families[0].familyId, L"Round");
    EXPECT_EQ(contents[0].families[0].name, L" ");
    EXPECT_EQ(contents[0].families[0].globalName, L"GRound");
    EXPECT_EQ(contents[0].families[0].category, L"Drainage");
    EXPECT_TRUE(contents[0].families[1].sizes.empty());

    // Inlets: the first size only, under the family's name; without an icon
    // the picture comes from the content library's templates, when it has one.
    view->recorder->calls.clear();
    drainage->SetActiveCatalogType(1);
    drainage->InitCatalogContent(view);
    ASSERT_EQ(lastItems().size(), 1u);
    EXPECT_EQ(lastItems()[0][1], "");
    const QString picture = QString::fromStdWString(view->Document()->Model()->getModelDataFolder())
                            + "unversioned/content/Parts/Templates/ge/om.halvor/200.jpg";
    catalogueWrite(picture, "jpg");
    view->recorder->calls.clear();
    drainage->SetActiveCatalogType(1);
    drainage->InitCatalogContent(view);
    EXPECT_EQ(Dom::FromJson(view->recorder->calls[0].arguments[1].asString())[0]["name"].asString(), "Inlets");
    const auto inlets = lastItems();
    ASSERT_EQ(inlets.size(), 1u);
    EXPECT_EQ(inlets[0][0], "InletOrAccessStructure/Grate Local");
    EXPECT_EQ(QFileInfo(QString::fromStdString(inlets[0][1])).canonicalFilePath(), QFileInfo(picture).canonicalFilePath());
    EXPECT_EQ(drainage->GetActiveCatalogContents()[0].families[0].sizes[0].id, L"G-1");

    // Any other type: every family, named "Inlets".
    view->recorder->calls.clear();
    drainage->SetActiveCatalogType(2);
    drainage->InitCatalogContent(view);
    EXPECT_EQ(lastItems().size(), 2u);
}

TEST_F(DrainageCatalogContentManagerTest, OpeningSendsTheFacetTitleViewAndFilterAndTheStyleOnlyWhenNamed)
{
    drainage->ShowCatalogBrowser(L"");
    EXPECT_EQ(functions(),
              (std::vector<std::string>{"SetStyleFacets", "SetContentBrowserTitle", "SetStyleView", "SetStyleFilter"}));
    EXPECT_EQ(view->recorder->calls[0].arguments.asString(), "InletOrAccessStructure");
    EXPECT_EQ(view->recorder->calls[1].arguments.asString(), "SELECT COMPONENT");
    EXPECT_EQ(view->recorder->calls[2].arguments.asString(), "Type.ListView.ThumbAndText");
    view->recorder->calls.clear();
    drainage->ShowCatalogBrowser(L"InletOrAccessStructure/Grate Local");
    ASSERT_EQ(functions().size(), 5u);
    EXPECT_EQ(view->recorder->calls[1].function, "SetActiveStyle");
    EXPECT_EQ(view->recorder->calls[1].arguments.asString(), "InletOrAccessStructure/Grate Local");
    drainage->HideCatalogBrowser();
}

TEST_F(DrainageCatalogContentManagerTest, TheBrowserShowsTheStructuresWithTheirPicturesUnderOneFacet)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(roundIcon, "PNG"));
    kvon::HUDContentBrowserPanel* browser = movie(view)->contentBrowser();
    drainage->SetActiveCatalogType(0);
    drainage->InitCatalogContent(view);
    // Published twice, offered once: a collection's parts replace its earlier ones.
    drainage->InitCatalogContent(view);
    ASSERT_EQ(browser->styleList()->count(), 1);
    QListWidgetItem* round = browser->styleList()->item(0);
    EXPECT_TRUE(round->icon().isNull()) << "text only until a view with pictures is asked for";

    drainage->ShowCatalogBrowser(L"InletOrAccessStructure/Round Local");
    EXPECT_EQ(browser->typeList()->currentText(), "Manholes");
    EXPECT_EQ(catalogueOffered(browser), std::vector<std::string>{"Round Local"});
    EXPECT_FALSE(round->icon().isNull());
    EXPECT_EQ(browser->styleList()->currentItem(), round) << "the active structure is preselected";

    std::vector<std::string> parts;
    QObject::connect(view->Document(), &kvon::KvonDocument::SelectedPartChanged,
                     [&](std::string id) { parts.push_back(id); });
    Q_EMIT browser->styleList()->itemDoubleClicked(round);
    settle();
    EXPECT_EQ(parts, std::vector<std::string>{"InletOrAccessStructure/Round Local"})
        << "without an identifier the item id names the part";
    EXPECT_TRUE(round->font().bold());
}

} // namespace
