// The UI handler manager of a feature being drawn: its handler kinds, the
// routing of input to them, the messages it exchanges with the core, the
// style configuration and the right-click menu built from a recipe.

#include <Framework/FeaturePropertySystem/ContextMenuUiComponent.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerBase.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/FeaturePropertySystem/UiStyleConfigurator.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemContextMenuHandler.h>
#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include "FeaturePropertyTestSupport.h"

#include <common/TestSupport.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::FeatureToggles;
using kvon::MouseEvent;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

// Counts what the manager asks of it; takes the events it is told to.
class FpuhCountingHandler : public dg::FeaturePropertyUiHandlerBase {
public:
    explicit FpuhCountingHandler(bool takes = false) : FeaturePropertyUiHandlerBase(nullptr, nullptr, nullptr), takes(takes) {}
    void synchronize(const std::shared_ptr<PropertyList>&) override { ++syncs; }
    void clearAll() override { ++clears; }
    void removeUi(const std::vector<std::string>&) override {}
    void hideAll() override {}
    void showAll() override {}
    bool onLeftMouseButtonDown(const MouseEvent&) override { return ++presses, takes; }
    bool onRightMouseButtonDown(const MouseEvent&) override { return ++presses, takes; }
    bool onMousePosition(const MouseEvent&) override { return ++moves, takes; }
    bool onKeyDown(const int&) override { return ++keys, takes; }
    bool takes;
    int presses = 0, moves = 0, keys = 0, clears = 0, syncs = 0;
};

class FpuhManager : public dg::FeaturePropertyUiHandlerMgr {
public:
    using dg::FeaturePropertyUiHandlerMgr::FeaturePropertyUiHandlerMgr;
    // Every kind now held gets a counting handler; `takers` consume events.
    std::map<int, std::shared_ptr<FpuhCountingHandler>> replaceHandlers(const std::set<int>& takers)
    {
        std::map<int, std::shared_ptr<FpuhCountingHandler>> out;
        for (auto& entry : m_handlers) {
            out[entry.first] = std::make_shared<FpuhCountingHandler>(takers.count(entry.first) > 0);
            entry.second = out[entry.first];
        }
        return out;
    }
};

struct FpuhToggles {
    FpuhToggles(bool on)
    {
        FeatureToggles::instance().setEnabled(FeatureToggles::featureName<FeatureToggles::AOI>(), 3, on);
        FeatureToggles::instance().setEnabled(FeatureToggles::featureName<FeatureToggles::CDG>(), 6, on);
    }
    ~FpuhToggles()
    {
        FeatureToggles::instance().clearOverride(FeatureToggles::featureName<FeatureToggles::AOI>(), 3);
        FeatureToggles::instance().clearOverride(FeatureToggles::featureName<FeatureToggles::CDG>(), 6);
    }
};

MouseEvent fpuhPress(int button)
{
    MouseEvent e;
    e.x = 10;
    e.y = 20;
    e.button = button;
    return e;
}

Dom fpuhGripSelection(const std::string& type, const std::vector<std::string>& ids)
{
    kvon::SelectionInfo selection;
    selection.typeString = type;
    selection.elemIds = ids;
    selection.cfid = kvon::ClassFeatureID(3, 52);
    Dom value = Dom::Object();
    value["ContextMenu_SelectionInfo"] = selection.toDom();
    return value;
}

Dom fpuhEntry(const std::string& id, const std::string& text, const std::string& icon = std::string())
{
    Dom entry = Dom::Object();
    entry["ContextMenu_ActionId"] = id;
    entry["ContextMenu_DisplayText"] = text;
    entry["ContextMenu_Enabled"] = true;
    if (!icon.empty())
        entry["ContextMenu_IconName"] = icon;
    return entry;
}

} // namespace

TEST(FeaturePropertyUiHandlerMgr, MakesOneHandlerPerKindAsTheTogglesAndTheMenuAllow)
{
    const struct {
        bool toggles;
        bool menu;
        std::vector<int> kinds;
    } cases[] = {
        {false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16, 17}},
        {true, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21}},
        {false, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const auto& c : cases) {
        FpuhToggles toggles(c.toggles);
        auto menu = c.menu ? std::make_shared<kvon::FeaturePropertySystemContextMenuHandler>() : nullptr;
        dg::FeaturePropertyUiHandlerMgr manager(nullptr, std::make_shared<fpstest::Provider>(), nullptr, nullptr, menu);
        EXPECT_EQ(manager.handlerKinds(), c.kinds) << c.toggles << c.menu;
        EXPECT_FALSE(manager.handler(18));
    }
    dg::FeaturePropertyUiHandlerMgr empty(nullptr, nullptr);
    EXPECT_TRUE(empty.handlerKinds().empty()) << "no provider, no handlers";
    EXPECT_FALSE(empty.getProperty("EndAction"));
    EXPECT_FALSE(empty.onMouseButtonDown(fpuhPress(Qt::LeftButton)));
}

// A handler given with the manager takes the values published at once: the
// standard handler of its kind is never made to draw them.
TEST(FeaturePropertyUiHandlerMgr, AHandlerGivenWithTheManagerTakesTheFirstValues)
{
    struct Own : FpuhCountingHandler {
        void createUi(const Property*, const std::shared_ptr<Property>& property) override
        {
            names.push_back(property->getName());
        }
        std::vector<std::string> names;
    };
    auto provider = std::make_shared<fpstest::Provider>();
    provider->properties.push_back({"Speed_1", "Speed", dg::HT_MiniToolBar, Dom(50.0)});
    auto own = std::make_shared<Own>();
    dg::FeaturePropertyUiHandlerMgr manager(nullptr, provider, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            {{dg::HT_MiniToolBar, own}});
    EXPECT_EQ(manager.handler(dg::HT_MiniToolBar), own);
    EXPECT_EQ(own->names, std::vector<std::string>{"Speed_1"});
}

TEST(FeaturePropertyUiHandlerMgr, RoutesRightPressesToTheFirstTakerAndLeftPressesToAll)
{
    FpuhManager manager(nullptr, std::make_shared<fpstest::Provider>());
    auto handlers = manager.replaceHandlers({4, 13});

    EXPECT_TRUE(manager.onMouseButtonDown(fpuhPress(Qt::RightButton)));
    for (const auto& [kind, handler] : handlers)
        EXPECT_EQ(handler->presses, kind <= 4 ? 1 : 0) << kind;

    EXPECT_TRUE(manager.onMouseButtonDown(fpuhPress(Qt::LeftButton)));
    for (const auto& [kind, handler] : handlers)
        EXPECT_EQ(handler->presses, kind <= 4 ? 2 : 1) << kind;

    EXPECT_FALSE(manager.onMouseButtonDown(fpuhPress(Qt::MiddleButton)));
    EXPECT_EQ(handlers[1]->presses, 2) << "a middle press reaches no handler";

    // A consumed move tells the core the pointer moved.
    EXPECT_TRUE(manager.onMousePosition(fpuhPress(0)));
    EXPECT_EQ(manager.getProperty("MouseEvent")->getValue().asString(), "MousePosition");
}

TEST(FeaturePropertyUiHandlerMgr, AfterMarkDoneNothingIsRoutedAndClearingIsByKind)
{
    FpuhManager manager(nullptr, std::make_shared<fpstest::Provider>());
    auto handlers = manager.replaceHandlers({1});

    manager.clearAll({13, 99});
    for (const auto& [kind, handler] : handlers)
        EXPECT_EQ(handler->clears, kind == 13 ? 1 : 0) << kind;

    manager.markDone(false);
    kvon::DesignGeometryUI::ViewChangeInfo change;
    EXPECT_FALSE(manager.onKeyDown(Qt::Key_A));
    EXPECT_FALSE(manager.onMousePosition(fpuhPress(0)));
    EXPECT_FALSE(manager.onGizmoUpdate(0, 0, 0, change));
    EXPECT_FALSE(manager.onMouseButtonDown(fpuhPress(Qt::LeftButton)));
    EXPECT_EQ(handlers[1]->keys + handlers[1]->moves + handlers[1]->presses, 0);
    EXPECT_EQ(handlers[1]->clears, 0) << "marked done without clearing keeps the UI";

    manager.markDone(true);
    for (const auto& [kind, handler] : handlers)
        EXPECT_EQ(handler->clears, kind == 13 ? 2 : 1) << kind;
}

// A road's stationing labels and its grips on two drawing levels: a level
// is refreshed and cleared alone, the other keeping what it shows (its
// values as they were published, a property it no longer has included).
TEST(FeaturePropertyUiHandlerMgr, DrawingLevelsAreRefreshedAndClearedByName)
{
    struct Levelled : fpstest::Provider {
        std::string propertyLevel(const dg::FeatureProperty& p) const override
        {
            return p.name.rfind("Station", 0) == 0 ? "HAStationingLevel" : "GripLevel";
        }
    };
    auto provider = std::make_shared<Levelled>();
    const auto set = [&](int station, int grip) {
        provider->properties = {{"Station0", "StationLabel", dg::HT_Annotation, Dom(station)},
                                {"Grip0", "PIGrip", dg::HT_Annotation, Dom(grip)}};
    };
    set(1, 1);
    FpuhManager manager(nullptr, provider);
    manager.replaceHandlers({});
    const auto list = manager.propertyList();
    const auto value = [&](const char* name) {
        const auto property = list->getProperty(name);
        return property ? property->getValue().asInt(-1) : -1;
    };
    ASSERT_EQ(value("Station0"), 1);
    ASSERT_EQ(value("Grip0"), 1);

    set(2, 2);
    auto overrides = std::make_shared<dg::FeaturePropertyUiHandlerMgr::Overrides>();
    (*overrides)["_viewDirection"] = Dom(std::string());
    manager.refreshContainers({"HAStationingLevel"}, overrides);
    EXPECT_EQ(value("Station0"), 2);
    EXPECT_EQ(value("Grip0"), 1) << "a level not named was published again";

    manager.clearContainers({"HAStationingLevel"}, false);
    EXPECT_EQ(value("Station0"), -1);
    EXPECT_EQ(value("Grip0"), 1);
    manager.refreshContainers({"HAStationingLevel"}, nullptr);
    EXPECT_EQ(value("Station0"), 2);

    provider->properties.erase(provider->properties.begin());
    manager.refreshContainers({"GripLevel"}, nullptr);
    EXPECT_EQ(value("Grip0"), 2);
    EXPECT_EQ(value("Station0"), 2) << "a level not named lost what it shows";
    manager.refreshContainers({"HAStationingLevel"}, nullptr);
    EXPECT_EQ(value("Station0"), -1);
}

TEST(FeaturePropertyUiHandlerMgr, GripSelectionsBecomeElementSelections)
{
    const struct {
        std::string type;
        std::vector<std::string> ids;
        std::vector<std::string> elements; // empty with `kept`: unchanged
        bool kept;
    } cases[] = {
        {"grip", {"e1 e2 3", "e3 e4 9"}, {"e1", "e2", "e3", "e4"}, false},
        {"grip", {" e7 1"}, {"e7"}, false},
        {"grip", {"e1 e2"}, {}, true},
        {"element", {"a", "b"}, {"a", "b"}, false},
        {"element", {}, {}, false},
    };
    for (const auto& c : cases) {
        FpuhManager manager(nullptr, std::make_shared<fpstest::Provider>());
        auto handlers = manager.replaceHandlers({});
        const auto selectionChanged = manager.getProperty("SelectionChanged");
        ASSERT_TRUE(selectionChanged);
        selectionChanged->setValue(Dom("before"));
        manager.getProperty("GripSelectionChanged")->setValue(fpuhGripSelection(c.type, c.ids));
        const Dom value = selectionChanged->getValue();
        if (c.kept) {
            EXPECT_EQ(value, Dom("before")) << c.ids[0];
            continue;
        }
        ASSERT_TRUE(value.isArray());
        ASSERT_EQ(value.size(), c.elements.size());
        for (size_t i = 0; i < c.elements.size(); ++i) {
            EXPECT_EQ(value[i]["BaseId"].asString(), c.elements[i]);
            EXPECT_EQ(value[i]["SubId"], Dom(std::string()));
        }
        EXPECT_EQ(handlers[1]->syncs, 1) << "every handler synchronises";
    }
}

TEST(FeaturePropertyUiHandlerMgr, EscapeTakenByAHandlerResetsTheGripSelection)
{
    FpuhManager manager(nullptr, std::make_shared<fpstest::Provider>());
    manager.replaceHandlers({13});
    manager.getProperty("GripSelectionChanged")->setValue(fpuhGripSelection("element", {"a", "b"}));
    manager.getProperty("MouseEvent")->setValue(Dom("MousePosition"));

    EXPECT_TRUE(manager.onKeyDown(Qt::Key_Escape));
    const kvon::SelectionInfo reset = kvon::SelectionInfo::fromDom(
        manager.getProperty("GripSelectionChanged")->getValue()["ContextMenu_SelectionInfo"]);
    EXPECT_EQ(reset.typeString, "asset");
    EXPECT_TRUE(reset.elemIds.empty());
    EXPECT_TRUE(std::isnan(reset.mouseLocLCS.x) && std::isnan(reset.mouseLocLCS.z));
    EXPECT_EQ(reset.cfid, kvon::ClassFeatureID(3, 52)) << "the feature stays";
    EXPECT_EQ(manager.getProperty("MouseEvent")->getValue().asString(), "");
}

TEST(FeaturePropertyUiHandlerMgr, SuppressingAndReleasingNamesTellsTheCoreBothTimes)
{
    FpuhManager manager(nullptr, std::make_shared<fpstest::Provider>());
    const auto names = manager.getProperty("SuppressPropsName");
    const auto resync = manager.getProperty("Resync");
    manager.suppress(true, {"A", "A", "B"});
    EXPECT_EQ(names->getValue().size(), 3u);
    EXPECT_EQ(resync->getValue().asInt(), 1);

    manager.suppress(false, {"A"});
    ASSERT_EQ(names->getValue().size(), 1u) << "the core must stop hiding A";
    EXPECT_EQ(names->getValue()[0].asString(), "B");
    EXPECT_EQ(manager.coreManager()->suppressedNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(resync->getValue().asInt(), 2);

    manager.suppress(false, {"B"});
    manager.suppress(false, {"B"});
    EXPECT_EQ(resync->getValue().asInt(), 3) << "nothing suppressed: no resync";

    manager.undo();
    EXPECT_EQ(manager.getProperty("Undo")->getValue().asInt(), 1);
    EXPECT_EQ(resync->getValue().asInt(), 4);
}

TEST(FeaturePropertyUiHandlerMgr, TheMenuHandlersEndActionReachesTheCreator)
{
    auto menu = std::make_shared<kvon::FeaturePropertySystemContextMenuHandler>();
    dg::FeaturePropertyUiHandlerMgr manager(nullptr, std::make_shared<fpstest::Provider>(), nullptr, nullptr, menu);
    Dom committed;
    int token = 0;
    manager.getProperty("EndAction")->bindChanged(&token, [&committed](const Property*, const Dom& v) { committed = v; });

    const Dom endAction = Dom::FromJson(R"({"UndoMsg": "Move PI", "AffectedCIDS": [52], "DirtyBBox": [0,0,10,10]})");
    menu->setPropertyValue("EndAction", endAction);
    EXPECT_EQ(committed, endAction);
    EXPECT_EQ(committed["UndoMsg"].asString(), "Move PI");
    manager.getProperty("EndAction")->unbind(&token);
}

TEST(FeaturePropertyUiHandlerMgr, ARecipeBecomesAMenuWhoseClickCarriesTheStoredSelection)
{
    oriv::test::app();
    auto menu = std::make_shared<kvon::FeaturePropertySystemContextMenuHandler>();
    Dom clicked;
    menu->addEntry(fpuhEntry("A", "Remove Point", "N.png"), [&clicked](const Dom& click) { clicked = click; });
    menu->addEntry(fpuhEntry("sep", "---"));
    Dom b = fpuhEntry("B", "Keep Tangent");
    b["ContextMenu_Checkable"] = true;
    b["ContextMenu_isChecked"] = true;
    menu->addEntry(b);
    Dom disabled = fpuhEntry("C", "Split");
    disabled.remove("ContextMenu_Enabled");
    menu->addEntry(disabled);
    dg::FeaturePropertyUiHandlerMgr manager(nullptr, std::make_shared<fpstest::Provider>(), nullptr, nullptr, menu);

    QStringList names;
    QString icon;
    bool bChecked = false, cEnabled = true;
    int separators = 0;
    QTimer::singleShot(0, [&] {
        dg::ContextMenuUiComponent* shown = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menuShown = qobject_cast<dg::ContextMenuUiComponent*>(top); menuShown && menuShown->isVisible())
                shown = menuShown;
        ASSERT_TRUE(shown) << "the menu runs";
        for (QAction* action : shown->actions()) {
            if (action->isSeparator()) {
                ++separators;
                continue;
            }
            names << action->objectName();
            if (action->objectName() == "A")
                icon = action->property("iconPath").toString();
            if (action->objectName() == "B")
                bChecked = action->isChecked();
            if (action->objectName() == "C")
                cEnabled = action->isEnabled();
        }
        shown->findChild<QAction*>("A")->trigger();
        shown->close();
    });
    Dom request = Dom::Object();
    request["ContextMenu_SelectionInfo"] = fpuhGripSelection("grip", {"e1 e2 3"})["ContextMenu_SelectionInfo"];
    menu->setPropertyValue("ContextMenu_RequestMenuRecipe", request);

    EXPECT_EQ(names, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(separators, 1);
    EXPECT_EQ(icon, ":/Icons/Common/N.png");
    EXPECT_TRUE(bChecked);
    EXPECT_FALSE(cEnabled) << "an entry without Enabled cannot be chosen";
    EXPECT_EQ(clicked["_actionId"].asString(), "A");
    EXPECT_EQ(clicked["_checked"], Dom(false));
    const kvon::SelectionInfo carried = kvon::SelectionInfo::fromDom(clicked["_selectionInfo"]);
    EXPECT_EQ(carried.typeString, "grip");
    EXPECT_EQ(carried.elemIds, std::vector<std::string>{"e1 e2 3"});
    EXPECT_EQ(carried.cfid, kvon::ClassFeatureID(3, 52));

    // An empty recipe shows nothing (a menu here would block the test).
    Dom empty = Dom::Object();
    empty["ContextMenu_Menus"] = Dom::Array();
    menu->setPropertyValue("ContextMenu_SendMenuRecipe", empty);
}

// A nested list of two entries with a separator is laid into the holding
// menu; a longer one opens a sub-menu, disabled when its entry is; a
// separator's other keys are ignored.
TEST(ContextMenuUiComponent, TwoNestedEntriesWithASeparatorJoinTheMenuAndLongerListsOpenASubMenu)
{
    oriv::test::app();
    const Dom recipe = Dom::FromJson(R"({"ContextMenu_Menus": [
        {"ContextMenu_DisplayText": "Flat", "ContextMenu_Enabled": true, "ContextMenu_subMenu": {"ContextMenu_Menus": [
            {"ContextMenu_DisplayText": "---"},
            {"ContextMenu_DisplayText": "X", "ContextMenu_ActionId": "x", "ContextMenu_Enabled": true}]}},
        {"ContextMenu_DisplayText": "Curves", "ContextMenu_subMenu": {"ContextMenu_Menus": [
            {"ContextMenu_DisplayText": "P", "ContextMenu_ActionId": "p"},
            {"ContextMenu_DisplayText": "Q", "ContextMenu_ActionId": "q"},
            {"ContextMenu_DisplayText": "R", "ContextMenu_ActionId": "r"}]}},
        {"ContextMenu_DisplayText": "---", "ContextMenu_ActionId": "ignored"}]})");
    kvon::DesignGeometry::ContextMenuUiComponent menu(nullptr, nullptr);
    menu.showRecipe(recipe, 0.0);
    const QList<QAction*> top = menu.actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_TRUE(top[0]->isSeparator());
    EXPECT_EQ(top[1]->objectName(), QStringLiteral("x"));
    EXPECT_TRUE(menu.isEnabled()) << "an enabled flat entry leaves its holding menu enabled";
    QMenu* curves = top[2]->menu();
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves->title(), QStringLiteral("Curves"));
    EXPECT_EQ(curves->actions().size(), 3);
    EXPECT_FALSE(curves->isEnabled()) << "a sub-menu without Enabled cannot be opened";
    EXPECT_TRUE(top[3]->isSeparator());
    EXPECT_NE(top[3]->objectName(), QStringLiteral("ignored"));

    kvon::DesignGeometry::ContextMenuUiComponent empty(nullptr, nullptr);
    empty.showRecipe(Dom::FromJson(R"({"ContextMenu_Menus": []})"), 0.0);
    EXPECT_TRUE(empty.actions().isEmpty());
}

TEST(FeaturePropertyUiHandlerMgr, ShowingAMenuNeedsAToolWithALocalFrame)
{
    auto menu = std::make_shared<kvon::FeaturePropertySystemContextMenuHandler>();
    dg::FeaturePropertyUiHandlerMgr manager(nullptr, std::make_shared<fpstest::Provider>(), nullptr, nullptr, menu);
    kvon::SelectionInfo selection;
    selection.typeString = "asset";
    EXPECT_FALSE(manager.showContextMenu(selection, fpuhPress(Qt::RightButton)));
    EXPECT_TRUE(std::isnan(selection.mouseLocLCS.x)) << "the selection is left alone";
}

TEST(FeaturePropertyUiHandlerMgr, SelectionRecordsReadMissingKeysAsDefaults)
{
    const kvon::SelectionInfo read = kvon::SelectionInfo::fromDom(Dom::FromJson(R"({"_typeString": "asset"})"));
    EXPECT_EQ(read.typeString, "asset");
    EXPECT_TRUE(read.elemIds.empty() && read.gripTypeString.empty());
    EXPECT_FALSE(read.cfid.isValid());
    EXPECT_EQ(read.mouseLocLCS, kvon::Vec3d(0, 0, 0));
    EXPECT_FALSE(read.planView);
    EXPECT_FALSE(read.useAssetLevel);
    const kvon::SelectionInfo fresh;
    EXPECT_TRUE(fresh.planView && fresh.useAssetLevel && std::isnan(fresh.mouseLocLCS.y));
    // Written and read back, an unknown location stays unknown, and the
    // written form equals itself (it notifies when stored in a property).
    const Dom written = fresh.toDom();
    EXPECT_EQ(written, fresh.toDom());
    EXPECT_TRUE(std::isnan(kvon::SelectionInfo::fromDom(written).mouseLocLCS.x));
}

TEST(UiStyleConfigurator, OverridesReplaceLeavesInEverySectionOnly)
{
    dg::UiStyleConfigurator configurator(std::string(R"({
        "RadiusAnnotation": {"_annoInfoStruct": {"_prefix": "R=", "_suffix": "", "_unitType": 1}},
        "LengthAnnotation": {"_annoInfoStruct": {"_prefix": "L="}},
        "Version": 3})"));
    const std::shared_ptr<Dom> shared = configurator.getConfiguration();
    auto overrides = std::make_shared<dg::UiStyleConfigurator::Overrides>();
    (*overrides)["_prefix"] = Dom("P=");
    (*overrides)["_annoInfoStruct"] = Dom(0);
    (*overrides)["Version"] = Dom(9);
    configurator.replaceItemValues(overrides);
    configurator.replaceItemValues(nullptr);

    EXPECT_EQ((*shared)["RadiusAnnotation"]["_annoInfoStruct"]["_prefix"].asString(), "P=");
    EXPECT_EQ((*shared)["LengthAnnotation"]["_annoInfoStruct"]["_prefix"].asString(), "P=");
    EXPECT_EQ((*shared)["RadiusAnnotation"]["_annoInfoStruct"]["_unitType"].asInt(), 1);
    EXPECT_TRUE((*shared)["RadiusAnnotation"]["_annoInfoStruct"].isObject()) << "objects are never replaced";
    EXPECT_EQ((*shared)["Version"].asInt(), 3) << "top-level leaves are never replaced";
}

TEST(UiStyleConfigurator, ReadsOnlyPlainConfigNamesInsideToolConfigs)
{
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("ToolConfigs"));
    QFile inside(data.filePath("ToolConfigs/UiStyle.config"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write(R"({"Inside": {}})");
    inside.close();
    QFile outside(data.filePath("Outside.config"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(R"({"Outside": {}})");
    outside.close();

    const std::wstring folder = (data.path() + "/").toStdWString();
    const struct {
        const wchar_t* name;
        bool read;
    } cases[] = {
        {L"UiStyle.config", true}, {L"UiStyle", false}, {L"../Outside.config", false},
        {L"..\\Outside.config", false}, {L"/etc/passwd", false}, {L"Ui Style.config", false}, {L"", false},
    };
    for (const auto& c : cases) {
        dg::UiStyleConfigurator configurator(folder, c.name);
        EXPECT_EQ(configurator.hasItem("Inside"), c.read) << QString::fromWCharArray(c.name).toStdString();
        EXPECT_FALSE(configurator.hasItem("Outside"));
    }
}

TEST(FeaturePropertyUiHandlerBase, ViewChangesJournalAndPlanViewTest)
{
    auto journal = std::make_shared<dg::Journal>();
    FpuhCountingHandler handler;
    kvon::DesignGeometryUI::ViewChangeInfo change;
    change.screenScale = 2.5f;
    change.viewAngle = 30;
    EXPECT_TRUE(handler.onGizmoUpdate(0, 0, 0, change));
    EXPECT_EQ(handler.screenScale(), 2.5f);
    EXPECT_EQ(handler.viewAngle(), 30);

    Dom dom;
    dg::FeaturePropertyUiHandlerBase::recordJournal(dom, "Radius", Dom(1), "Handler", 12, "op");
    dg::FeaturePropertyUiHandlerBase::recordJournal(dom, "Length", Dom(2), "Handler", 13, "op");
    ASSERT_EQ(dom["DesignGeometry Journal"].size(), 2u);
    EXPECT_EQ(dom["DesignGeometry Journal"][1]["Handler : op : 13"]["Length"], Dom(2));

    const struct {
        double phi;
        bool plan;
    } views[] = {{1.5, false},
                 {0.3, true},
                 {2.5, true},
                 {1.2, false},
                 {1.9415926059060773, false},
                 {1.9415927, true},
                 {std::nan(""), true}};
    for (const auto& v : views)
        EXPECT_EQ(kvon::NavToolBase::isPlanViewPhi(v.phi), v.plan) << v.phi;
}
