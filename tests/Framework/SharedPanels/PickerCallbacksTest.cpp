// The colour, style and content pickers as rows of the property stack, over
// a real view of the sample model whose heads-up display records what the
// content browser is sent.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SharedPanels/ColorPickerCallbacks.h>
#include <Framework/SharedPanels/ContentBrowserController.h>
#include <Framework/SharedPanels/ContentPickerCallbacks.h>
#include <Framework/SharedPanels/StylePickerCallbacks.h>
#include <Framework/SharedPanels/TableStylePickerCallbackFactory.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/StylePreviewControl.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QColorDialog>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace kvon;
using uiplatform::controls::StylePreviewControl;

namespace pickertest {

class BrowserHud : public HUDBaseGizmo {
public:
    BrowserHud() : HUDBaseGizmo(nullptr, nullptr, L"HUD.swf") {}
    bool CallActionScript(const char* function, const Dom& arguments, Dom*) override
    {
        calls.emplace_back(function, arguments);
        return true;
    }
    std::vector<std::pair<std::string, Dom>> calls;
};

class BrowserView : public viewtest::TestView {
public:
    HUDBaseGizmo* HUD() override { return &hud; }
    BrowserHud hud;
};

class PickerRowsTest : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new BrowserView; });
        ASSERT_TRUE(view);
    }

    static std::shared_ptr<StylePreviewControl> controlOf(const std::shared_ptr<RowConfig>& config)
    {
        const auto& row = config->row();
        return row ? std::dynamic_pointer_cast<StylePreviewControl>(row->getLastChild()) : nullptr;
    }

    QPointer<BrowserView> view;
};

// Answers the colour dialog once it is up: with `chosen`, or cancels it
// when that is invalid; `shown` gets the colour it opened on.
void answerColorDialog(QColor chosen, QColor* shown)
{
    QTimer::singleShot(0, [chosen, shown] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *shown = dialog->currentColor();
        if (!chosen.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(chosen);
        dialog->accept();
    });
}

// Styles by catalogue, as a styles library would hold them.
class CatalogueStyles : public StyleManager {
public:
    explicit CatalogueStyles(const std::wstring& folder) : StyleManager(folder) {}
    void getStyles(std::set<std::wstring>& out, const std::wstring& catalogId, bool) const override
    {
        const auto found = catalogues.find(catalogId);
        if (found != catalogues.end())
            out.insert(found->second.begin(), found->second.end());
    }
    const Style* getStyle(const std::wstring& id, StyleType, bool) const override
    {
        for (const auto& catalogue : catalogues)
            if (catalogue.second.count(id))
                return &any;
        return nullptr;
    }
    std::map<std::wstring, std::set<std::wstring>> catalogues;
    std::unique_ptr<Style> owned = Style::CreateDefault(Style::GetType(L"Barrier"));
    const Style& any = *owned;
};

// A view whose model also has a barrier class and a land-area class.
class StyledRowsTest : public PickerRowsTest {
protected:
    void prepareDatabase(Database& db) override
    {
        QString why;
        ASSERT_GE(db.AddClass(L"Fence", ClassType_Barrier, {{L"Name", fdo::DataType_String}}, &why), 0);
        ASSERT_GE(db.AddClass(L"Meadow", ClassType_LandArea, {{L"Name", fdo::DataType_String}}, &why), 0);
    }
    void SetUp() override
    {
        PickerRowsTest::SetUp();
        manager = std::make_shared<CatalogueStyles>(stylesDir.path().toStdWString());
        doc->GetStylesWrapper().setStyleManager(manager, nullptr);
    }
    static std::vector<std::string> listed(StylePickerCallbacks& picker)
    {
        std::vector<std::string> out;
        const Dom styles = picker.getStyles();
        for (size_t i = 0; i < styles.size(); ++i)
            out.push_back(styles[i].asString());
        return out;
    }
    QTemporaryDir stylesDir;
    std::shared_ptr<CatalogueStyles> manager;
};

} // namespace pickertest

using pickertest::PickerRowsTest;
using pickertest::StyledRowsTest;

TEST_F(PickerRowsTest, ColourRowOffersSixteenColoursAndSharesItsRecentListWithTheAssetAndAttribute)
{
    const auto config = ColorPickerCallbacks::RowConfig("Color", "Color", "Building", "Color");
    const auto control = controlOf(config);
    ASSERT_TRUE(control);
    const auto colors = std::dynamic_pointer_cast<ColorPickerCallbacks>(control->getCallbackHandler());
    ASSERT_TRUE(colors);

    const Dom palette = colors->getStyles();
    ASSERT_EQ(palette.size(), 16u);
    // The platform's colour texts, red, green, blue, alpha.
    EXPECT_EQ(palette[0], Dom("#FFFFFFFF")) << "white first";
    EXPECT_EQ(palette[11], Dom("#FFA500FF")) << "orange";
    EXPECT_EQ(palette[15], Dom("#008080FF")) << "teal last";
    for (size_t i = 0; i < palette.size(); ++i) {
        kvon::Color read;
        EXPECT_TRUE(kvon::StringUtils::String2Color(palette[i].asString(), read)) << i;
        EXPECT_EQ(kvon::StringUtils::Color2String(read), palette[i].asString()) << "both ways without loss";
    }
    EXPECT_TRUE(colors->resetAllowed());
    EXPECT_EQ(colors->getMruKey(), "Mru.StylePreviewControl.Building.Color");
    EXPECT_EQ(colors->moreButtonText(), "More Colors");
    // The control carries the picker's texts once its drop-down is built.
    EXPECT_EQ(control->getNoImageTitle(), "No color set");
    EXPECT_EQ(control->getNoImageTooltip(), "None set");
    EXPECT_EQ(control->getVariousValuesImageTitle(), "Various values");

    control->setValue(std::string("#123456FF"));
    ASSERT_EQ(config->value()->getValue(), Dom("#123456FF"));
    const Dom recent = colors->getMruStyles();
    ASSERT_GE(recent.size(), 1u);
    EXPECT_EQ(recent[0], Dom("#123456FF"));
    // Another row of the same asset and attribute offers the same recent colours.
    StylePickerCallbacks styles("Building", "Color", true);
    EXPECT_EQ(styles.getMruStyles(), recent);
    const Dom none = ColorPickerCallbacks("Road", "Color", false).getMruStyles();
    EXPECT_TRUE(none.isArray() && none.size() == 0);
}

TEST_F(PickerRowsTest, ColourDialogCancelKeepsTheValueAndAChoiceIsStoredWithItsAlpha)
{
    const auto config = ColorPickerCallbacks::RowConfig("Color", "Color", "Building", "Color");
    const auto control = controlOf(config);
    ASSERT_TRUE(control);
    auto* colors = static_cast<ColorPickerCallbacks*>(control->getCallbackHandler().get());

    QColor shown;
    std::string out = "as passed";
    pickertest::answerColorDialog(QColor(), &shown);
    EXPECT_FALSE(colors->selectNewStyle(*control, out));
    EXPECT_EQ(out, "as passed");
    EXPECT_EQ(shown, QColor(255, 255, 255, 255)) << "an empty value opens on white";

    // Half-transparent red in the platform's text opens as that colour.
    control->setValue(std::string("#FF000080"));
    colors->showAlphaChannel = true;
    pickertest::answerColorDialog(QColor(1, 2, 3, 4), &shown);
    ASSERT_TRUE(colors->selectNewStyle(*control, out));
    EXPECT_EQ(shown, QColor(255, 0, 0, 0x80));
    EXPECT_EQ(out, "#01020304");
    const QImage swatch = colors->getIconForStyle("#FF000080").pixmap(24, 24).toImage();
    EXPECT_GT(swatch.pixelColor(18, 6).red(), 200) << "the swatch is red";
    EXPECT_LT(swatch.pixelColor(18, 6).blue(), 50);
}

TEST_F(PickerRowsTest, ContentPickerOpensTheBrowserWithoutResettingTheRowAndTakesTheBrowsersChoice)
{
    const StyleType facade = Style::GetType(L"Facade");
    ASSERT_NE(facade, 0);
    auto picker = std::make_shared<ContentPickerCallbacks>(facade, "Building", "Style", nullptr, true);
    const auto config = RowConfig::StylePreviewControl("Style", "Style", picker);
    const auto control = controlOf(config);
    ASSERT_TRUE(control);
    control->setValue(std::string("Facade/Old"));

    int clicked = 0;
    picker->browser().styleClicked.connect([&](const std::string&) { ++clicked; });
    std::string out = "as passed";
    // Twice: the second opening replaces the document connections.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(picker->selectNewStyle(*control, out)) << "the choice comes later";
        EXPECT_EQ(out, "as passed");
        EXPECT_EQ(control->getValue(), "Facade/Old") << "a reset row is not cleared meanwhile";
    }
    const auto& calls = view->hud.calls;
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0].first, "SetStyleFacets");
    ASSERT_EQ(calls[0].second.size(), 1u);
    EXPECT_EQ(calls[0].second[0], Dom("Facade"));
    EXPECT_EQ(calls[1], std::make_pair(std::string("SetActiveStyle"), Dom("Facade/Old")));
    EXPECT_EQ(calls[2], std::make_pair(std::string("SetContentBrowserTitle"), Dom("SELECT STYLE")));
    EXPECT_EQ(calls[3], std::make_pair(std::string("SetStyleFilter"), Dom("")));
    EXPECT_EQ(calls[4].first, "TogglePanel");
    EXPECT_EQ(calls[4].second[0], Dom("ContentBrowser.swf"));
    EXPECT_EQ(calls[4].second[1], Dom(true));

    // The click on the browser is not one in the scene: the navigation tool
    // under it lets its press go, and the release selects nothing.
    kvon::NavToolBase navigation;
    view->GetToolManager()->PushTool(&navigation, false);
    Q_EMIT doc->StyleClicked("Facade/Other");
    EXPECT_EQ(clicked, 1) << "one relay after two openings";
    EXPECT_TRUE(navigation.uiHit());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    navigation.OnMouseButtonUp(&release);
    EXPECT_FALSE(navigation.uiHit()) << "for that press only";
    view->GetToolManager()->PopTool();

    // The browser closes before the row takes the style.
    size_t callsWhenSet = 0;
    config->value()->bindChanged(this, [&](const Platform::Properties::Property*, const Dom&) {
        callsWhenSet = calls.size();
    });
    Q_EMIT doc->SelectedStyleChanged("Facade/New");
    EXPECT_EQ(control->getValue(), "Facade/New");
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_EQ(calls.back().first, "TogglePanel");
    EXPECT_EQ(calls.back().second[1], Dom(false));
    EXPECT_EQ(callsWhenSet, 11u);
    config->value()->unbind(this);

    Q_EMIT doc->StyleClicked("Facade/Other");
    EXPECT_EQ(clicked, 1) << "a closed browser relays nothing";
}

TEST_F(PickerRowsTest, StylePickerRefusesEmptyIdsAndNamesItsTexts)
{
    StylePickerCallbacks styles("Building", "Style", false);
    EXPECT_FALSE(styles.isValidStyle(""));
    EXPECT_TRUE(styles.getIconForStyle("").isNull());
    EXPECT_FALSE(styles.isValidStyle("Facade/No Such Style"));
    EXPECT_EQ(styles.moreButtonText(), "More Styles");
    EXPECT_EQ(styles.previewListStyleSheet(), "StylePreviewListView.qss");
    // The building class takes facade styles.
    const std::vector<StyleType> types = styles.getStyleTypes();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types.front(), Style::GetType(L"Facade"));
    EXPECT_TRUE(StylePickerCallbacks("NoSuchClass", "Style", false).getStyleTypes().empty());

    struct Case {
        const wchar_t* id;
        const wchar_t* folder;
    };
    for (const Case& c : {Case{L"Facade/Old Town/Brick", L"Facade/Old Town"}, Case{L"Facade", L"Facade"},
                          Case{L"", L""}})
        EXPECT_EQ(StylePickerCallbacks::FolderOf(c.id), c.folder) << ToUtf8(c.id);
}

TEST_F(StyledRowsTest, AssetRowsListTheFirstCompatibleTypeThatHasStyles)
{
    using List = std::vector<std::string>;
    StylePickerCallbacks fence("Fence", "Style", true);
    // A barrier also takes models; barrier styles come first while there are any.
    manager->catalogues[L"3D Model"] = {L"3D Model/Trees/Oak", L"3D Model/Lamps/Tall"};
    EXPECT_EQ(listed(fence), (List{"3D Model/Lamps/Tall", "3D Model/Trees/Oak"}));
    manager->catalogues[L"Barrier"] = {L"Barrier/Fences/Wood"};
    EXPECT_EQ(listed(fence), (List{"Barrier/Fences/Wood"}));
    EXPECT_TRUE(fence.isValidStyle("3D Model/Trees/Oak"));
    EXPECT_FALSE(fence.isValidStyle("3D Model/Trees/Elm"));

    // Grading styles stay out of the list while land areas are a preview,
    // but the type is still reported.
    StylePickerCallbacks meadow("Meadow", "Style", true);
    manager->catalogues[L"Grading"] = {L"Grading/Slopes/Gentle"};
    EXPECT_TRUE(listed(meadow).empty());
    const std::vector<StyleType> types = meadow.getStyleTypes();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1], Style::GetType(L"Grading"));
    manager->catalogues[L"Coverage"] = {L"Coverage/Grass/Lawn"};
    EXPECT_EQ(listed(meadow), (List{"Coverage/Grass/Lawn"}));

    // Style-type mode: every named type contributes, the folder hint narrows.
    StylePickerCallbacks models(
        [] { return std::vector<StyleType>{Style::GetType(L"3D Model")}; }, [] { return std::string("Fence"); },
        "Style", [] { return std::string("3D Model/Trees/Oak"); }, false);
    EXPECT_EQ(listed(models), (List{"3D Model/Trees/Oak"}));
    StylePickerCallbacks allModels(Style::GetType(L"3D Model"), "Fence", "Style", nullptr, false);
    EXPECT_EQ(listed(allModels).size(), 2u);

    // The first type's default folder ("Component") holds for the types after it.
    manager->catalogues[L"Component"] = {L"Component/Two Lane Urban", L"Component/Rural/Wide"};
    StylePickerCallbacks assemblies(
        [] { return std::vector<StyleType>{Style::GetType(L"Component"), Style::GetType(L"Barrier")}; },
        [] { return std::string("Fence"); }, "Style", nullptr, false);
    EXPECT_EQ(listed(assemblies), (List{"Component/Two Lane Urban"}));

    // A building's roof material lists the materials of the roofing folder,
    // not its facades.
    manager->catalogues[L"Facade"] = {L"Facade/Old Town/Brick"};
    manager->catalogues[L"Material"] = {L"Material/Roofing/Slate", L"Material/Walls/Plaster"};
    StylePickerCallbacks roof("Building", "ROOF_MATERIAL", true);
    EXPECT_EQ(listed(roof), (List{"Material/Roofing/Slate"}));
    EXPECT_EQ(roof.getStyleTypes(), std::vector<StyleType>{Style::GetType(L"Material")});
    EXPECT_EQ(StylePickerCallbacks("Building", "Style", true).getStyleTypes(),
              std::vector<StyleType>{Style::GetType(L"Facade")});
}

// A mixed selection has no one class whose styles a row could list: its
// stack's factory makes colour pickers only (and its schema gives it no
// style row), where one class's makes both.
TEST(TableStylePickerCallbackFactoryTest, AMixedSelectionsFactoryMakesColourPickersOnly)
{
    const auto table = [] { return std::string("Building"); };
    TableStylePickerCallbackFactory oneClass(table);
    TableStylePickerCallbackFactory mixed(table, false);
    EXPECT_TRUE(oneClass.createCallbackHandler("Style", "StylePicker"));
    EXPECT_TRUE(oneClass.createCallbackHandler("Color", "ColorPicker"));
    EXPECT_FALSE(mixed.createCallbackHandler("Style", "StylePicker"));
    EXPECT_TRUE(mixed.createCallbackHandler("Color", "ColorPicker"));
    EXPECT_FALSE(mixed.createCallbackHandler("Description", "TextEdit"));

    QFile schema(QStringLiteral(ORIV_SHIPPED_RESOURCES "/styles/panels/MultiFeaturePanelSchema.json"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    const Dom various = Dom::FromJson(schema.readAll().toStdString())["AssetList"]["__various__"]["Panels"]["type"];
    EXPECT_TRUE(various.has("Color"));
    EXPECT_FALSE(various.has("Style"));
}
