// The draw-tool palette of a studio view over a real sample model: settings
// files copied into the model and loaded, one command per tool, activation,
// the toggled state and the content browser's picked style.

#include "../Search/SearchTestSupport.h"
#include "HUDTestSupport.h"

#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/CanvasUI/HUDContentBrowserPanel.h>

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureStyleColors.h>
#include <Framework/KvonModel.h>
#include <Framework/PreviewFeatures/PreviewFeature.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Styles/Style.h>
#include <Styles/StyleManager.h>

#include <common/FuzzLoop.h>
#include <common/LogCapture.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {

using kvon::Dom;
using kvon::DrawToolManager;
using kvon::uiplatform::toolbar::ToolbarItem;

const kvon::ClassType kDrawToolTestBuildings = kvon::ClassType_Building;

Dom drawToolTestArgs(std::initializer_list<Dom> values)
{
    Dom array = Dom::Array();
    for (const Dom& value : values)
        array.append(value);
    return array;
}

class DrawToolManagerTest : public hudtest::HUDFixture {
protected:
    void SetUp() override
    {
        HUDFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Building tools exist in these tests; roads have no tool class here.
        kvon::DrawToolFactory::RegisterDrawToolCreator(
            kDrawToolTestBuildings,
            [](const std::shared_ptr<kvon::DrawToolSettings>& settings) { return new kvon::DrawToolBase(settings); });
        tool("Building C.json", R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Building"}}})");
        tool("Building A.json", R"({"Tool": {"GeometryType": "Polygon", "ToolSortOrder": 5,
                                   "MarkupStyle": {"BaseAssetType": "Building"}}})");
        tool("Building.json", R"({"Tool": {"GeometryType": "Polygon", "ToolSortOrder": 3, "Tooltip": "Add houses",
                                 "IconFilename": "flash/icon_building",
                                 "MarkupStyle": {"BaseAssetType": "Building"}}})");
        tool("Road.json", R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
        // Constraint- and component-based points are never offered; lines are.
        tool("Pad.json", R"({"Tool": {"GeometryType": "Point", "ConstraintBased": true, "ComponentBased": true,
                            "MarkupStyle": {"BaseAssetType": "Building"}}})");
        tool("Unknown.json", R"({"Tool": {"GeometryType": "Point", "MarkupStyle": {"BaseAssetType": "Nowhere"}}})");
        version(1);
    }

    void TearDown() override
    {
        if (app)
            app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kvon::DrawToolFactory::UnRegisterDrawToolCreator(kDrawToolTestBuildings);
        HUDFixture::TearDown();
    }

    // A sample model opened as the application opens models (writeable, in
    // the window's active view).
    StudioView* openModel()
    {
        window->show();
        auto dir = std::make_unique<oriv::test::SampleModelDir>();
        EXPECT_TRUE(dir->created) << dir->error.toStdString();
        EXPECT_NE(app->OpenDocument(QString::fromStdWString(dir->dbPath), false, false, false, nullptr), nullptr);
        modelDirs.push_back(std::move(dir));
        return qobject_cast<StudioView*>(app->ActiveDocumentView());
    }

    // A model that starts with the standard classes and the building-pad
    // class, as a new model does.
    StudioView* openStandardModel()
    {
        window->show();
        auto dir = std::make_unique<oriv::test::SampleModelDir>();
        EXPECT_TRUE(dir->created) << dir->error.toStdString();
        {
            std::unique_ptr<kvon::Database> db = dir->open();
            EXPECT_TRUE(db && kvon::StandardClasses::AddMissing(*db)
                        && kvon::StandardClasses::EnsureClassOfType(*db, kvon::ClassType_BuildingPad) >= 0);
        }
        EXPECT_NE(app->OpenDocument(QString::fromStdWString(dir->dbPath), false, false, false, nullptr), nullptr);
        modelDirs.push_back(std::move(dir));
        return qobject_cast<StudioView*>(app->ActiveDocumentView());
    }

    void tool(const char* name, const char* json)
    {
        writeFile(QStringLiteral("Resources/DrawTools/") + QLatin1String(name), json);
    }
    void version(int number)
    {
        writeFile(QStringLiteral("Resources/DrawTools/DrawTools.json.version"),
                  QStringLiteral(R"({"Version": %1})").arg(number).toUtf8());
    }

    static QString modelTools(StudioView* view)
    {
        return QString::fromStdWString(view->Model()->getUnverDataFolder()) + QStringLiteral("/DrawTools/");
    }

    static std::vector<std::string> commandNames(const DrawToolManager& manager)
    {
        std::vector<std::string> names;
        for (const DrawToolManager::ToolEntry& entry : manager.entries())
            names.push_back(entry.command->getName());
        return names;
    }

    static int64_t index(const DrawToolManager::ToolEntry& entry)
    {
        return entry.command->getPropertyValue("toolIndex").asInt(-1);
    }

    static std::vector<std::shared_ptr<ToolbarItem>> buttons(const std::string& id)
    {
        std::vector<std::shared_ptr<ToolbarItem>> found;
        std::function<void(const std::shared_ptr<ToolbarItem>&)> visit = [&](const std::shared_ptr<ToolbarItem>& item) {
            if (item->getId() == id)
                found.push_back(item);
            for (const std::shared_ptr<ToolbarItem>& sub : item->getSubItems())
                visit(sub);
        };
        const auto& context = kvon::uiplatform::toolbar::ToolbarFeature::Get()->getContext();
        for (const std::shared_ptr<ToolbarItem>& item : context.getMainItems())
            visit(item);
        for (const std::shared_ptr<ToolbarItem>& item : context.getUtilsItems())
            visit(item);
        return found;
    }
};

TEST_F(DrawToolManagerTest, LoadsTheModelsCopyIntoOneCommandPerToolInClassAndSortOrder)
{
    StudioView* view = openModel();
    ASSERT_NE(view, nullptr);
    DrawToolManager* manager = view->DrawToolMan();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(QFile::exists(modelTools(view) + "Building.json")) << "the model got its own copy";
    EXPECT_TRUE(QFile::exists(modelTools(view) + "DrawTools.json.version"));

    // Buildings come before roads (class ids of the sample model), each
    // class by sort order, a file without one last.
    EXPECT_EQ(commandNames(*manager),
              (std::vector<std::string>{"Tools.Edit", "DrawTool.Building", "DrawTool.Building A",
                                        "DrawTool.Building C", "DrawTool.Road"}));
    for (size_t i = 0; i < manager->entries().size(); ++i)
        EXPECT_EQ(index(manager->entries()[i]), int64_t(i));
    EXPECT_FALSE(manager->entries()[0].settings);
    EXPECT_TRUE(dynamic_cast<kvon::EditTool*>(manager->entries()[0].tool.get()));

    const DrawToolManager::ToolEntry& building = manager->entries()[1];
    EXPECT_EQ(building.settings->displayName(), "Buildings");
    EXPECT_TRUE(building.command->isEnabled());
    const DrawToolManager::ToolEntry& road = manager->entries()[4];
    EXPECT_TRUE(qobject_cast<kvon::DrawTool*>(road.tool.get())) << "roads without a tool of their own: the generic one";
    EXPECT_TRUE(road.command->isEnabled());

    // Buildings go to General/Sketch (Sites stays out while site design is
    // off), with the record's tooltip and movie icon; a file without a
    // tooltip gets the default one.
    const auto placed = buttons("DrawTool.Building");
    std::set<int> orders;
    for (const std::shared_ptr<ToolbarItem>& button : placed) {
        orders.insert(button->getOrder());
        EXPECT_EQ(button->getToolTip(), "Add houses");
        EXPECT_EQ(button->icon()->getValue().asString(), "building");
    }
    EXPECT_EQ(orders, (std::set<int>{400}));
    ASSERT_FALSE(buttons("DrawTool.Building C").empty());
    EXPECT_EQ(buttons("DrawTool.Building C").front()->getToolTip(), "Add Building C");
    EXPECT_EQ(buttons("DrawTool.Building C").front()->text()->getValue().asString(), "Building C");

    EXPECT_EQ(DrawToolManager::GetDrawSettings(uint16_t(building.settings->classID())), building.settings);
    EXPECT_FALSE(DrawToolManager::GetDrawSettings(60000));
}

TEST_F(DrawToolManagerTest, EveryShippedToolIsAnEnabledCommandInANewModel)
{
    const QDir shipped(oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/Resources/DrawTools"));
    const QStringList files = shipped.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(files.size(), 29);
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("Resources/DrawTools"))).removeRecursively())
        << "only the shipped tools";
    for (const QString& file : files) {
        QFile in(shipped.filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        writeFile(QStringLiteral("Resources/DrawTools/") + file, in.readAll());
    }
    QFile version(shipped.filePath(QStringLiteral("DrawTools.json.version")));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    writeFile(QStringLiteral("Resources/DrawTools/DrawTools.json.version"), version.readAll());
    // Land areas are a preview: switched on, their tool is offered too.
    const kvon::PreviewFeatureManager* previews = kvon::PreviewFeatureManager::Get();
    const auto landAreas = previews ? previews->getPreviewFeature("LandAreas") : nullptr;
    const bool withLandAreas = landAreas && landAreas->setEnabled(true);

    StudioView* view = openStandardModel();
    ASSERT_NE(view, nullptr);
    DrawToolManager* manager = view->DrawToolMan();
    ASSERT_NE(manager, nullptr);
    std::set<std::string> offered;
    for (const DrawToolManager::ToolEntry& entry : manager->entries()) {
        offered.insert(entry.command->getName());
        EXPECT_TRUE(entry.tool) << entry.command->getName();
        EXPECT_TRUE(entry.command->isEnabled()) << entry.command->getName();
    }
    for (const QString& file : files) {
        const std::string name = "DrawTool." + QFileInfo(file).completeBaseName().toStdString();
        if (name == "DrawTool.Land Area" && !withLandAreas)
            EXPECT_EQ(offered.count(name), 0u);
        else
            // Design-geometry tools carry their class's name.
            EXPECT_EQ(offered.count(name) + offered.count("DesignGeometryDrawTool." + name.substr(9)), 1u) << name;
    }
    // Site design is off in this build, so the Sites group is hidden: the
    // basin tools are offered beside the other water tools instead, the pad
    // tool beside the buildings.
    for (const auto& [tool, order] : {std::pair{"DrawTool.Drainage Basin", 700}, {"DrawTool.Bioretention", 705},
                                      {"DrawTool.Building Pad", 410}}) {
        std::set<int> orders;
        for (const std::shared_ptr<ToolbarItem>& button : buttons(tool))
            orders.insert(button->getOrder());
        EXPECT_EQ(orders, (std::set<int>{order})) << tool;
        // A basin or pad takes no draw style: its tool opens no style browser
        // (which offered the first kind of style there is, barriers).
        for (const DrawToolManager::ToolEntry& entry : manager->entries())
            if (entry.command->getName() == tool) {
                const auto* draw = qobject_cast<const kvon::DrawToolBase*>(entry.tool.get());
                ASSERT_NE(draw, nullptr) << tool;
                EXPECT_FALSE(draw->ShowContentBrowser()) << tool;
                const bool pad = std::string(tool) == "DrawTool.Building Pad";
                // A basin's settings file may name a style: activated, the
                // tool drops it.
                if (!pad) {
                    entry.settings->setDrawStyle(L"Default/DrainageBasin");
                    ASSERT_EQ(entry.settings->drawStyle(), L"Default/DrainageBasin") << tool;
                }
                // The browser's types are narrowed to the tool's: a pad's
                // materials are dropped on its grading's faces; a basin
                // sends none, so the barriers' facets stay.
                ASSERT_NE(movie(view), nullptr);
                kvon::HUDContentBrowserPanel* browser = movie(view)->contentBrowser();
                ASSERT_NE(browser, nullptr);
                browser->setStyleFacets(Dom("Barrier"));
                oriv::test::LogCapture log(kvon::Log::Info);
                entry.command->trigger();
                EXPECT_EQ(view->GetToolManager()->CurrentTool(), entry.tool.get()) << tool;
                EXPECT_FALSE(log.contains(L"missing style for draw tool")) << tool;
                EXPECT_FALSE(log.contains(L"no compatible style types")) << tool;
                EXPECT_EQ(entry.settings->drawStyle(), L"") << tool;
                QStringList types;
                for (int i = 0; i < browser->typeList()->count(); ++i)
                    types << browser->typeList()->itemData(i).toString();
                EXPECT_EQ(types, pad ? QStringList{"Material"} : QStringList{"Barrier"}) << tool;
            }
    }
}

// The outfall tool follows the water service's "OutfallsEnabled", and is
// not offered without the water service that outfalls are drawn for.
TEST_F(DrawToolManagerTest, TheOutfallToolFollowsTheWaterSettingAndNeedsTheService)
{
    tool("Outfall.json", R"({"Tool": {"GeometryType": "Point", "MarkupStyle": {"BaseAssetType": "DrainageEndStructure"}}})");
    using kvon::ModelCore::IWaterUtilityServices;
    kvon::DynamicServiceManager& services = kvon::DynamicServiceManager::instance();
    const auto water = services.getService(typeid(IWaterUtilityServices));
    ASSERT_NE(water, nullptr);
    const struct {
        const char* name;
        bool service;
        bool enabled;
        bool offered;
    } cases[] = {
        {"setting on", true, true, true},
        {"setting off", true, false, false},
        {"no water service", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->UserSettings()->setValue(QStringLiteral("OutfallsEnabled"), c.enabled);
        if (!c.service)
            services.unRegisterService(typeid(IWaterUtilityServices));
        StudioView* view = openStandardModel();
        if (!c.service)
            services.registerService(water, typeid(IWaterUtilityServices));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->DrawToolMan(), nullptr);
        const std::vector<std::string> names = commandNames(*view->DrawToolMan());
        EXPECT_EQ(std::count(names.begin(), names.end(), "DrawTool.Outfall"), c.offered ? 1 : 0);
        app->CloseDocument();
    }
    app->UserSettings()->remove(QStringLiteral("OutfallsEnabled"));
}

// A model made by an earlier version lacks newer standard classes: the
// shipped tools for them are left out quietly at every open, while a file
// of the user's (their own or a shipped one they changed) naming a class
// the model lacks is still an error.
TEST_F(DrawToolManagerTest, ShippedToolsForClassesAnOlderModelLacksAreLeftOutQuietly)
{
    const char* trees = R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Tree"}}})";
    tool("Forest.json", trees);
    const std::wstring lacks = L"unsupported base asset type (Tree) used in draw tool: ";
    QString tools;
    {
        oriv::test::LogCapture log(kvon::Log::Info);
        StudioView* view = openModel(); // the sample model has no Tree class
        ASSERT_NE(view, nullptr);
        tools = modelTools(view);
        EXPECT_TRUE(QFile::exists(tools + "Forest.json"));
        EXPECT_EQ(log.count(kvon::Log::Error, lacks), 0u);
        EXPECT_EQ(log.count(kvon::Log::Info, L"The model has no class Tree: its draw tool is not offered"), 1u);
        EXPECT_EQ(log.count(kvon::Log::Error, L"unsupported base asset type (Nowhere)"), 1u)
            << "a shipped file naming no standard class stays an error";
        app->CloseDocument();
    }
    {
        QFile mine(tools + "My Trees.json");
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write(trees);
    }
    oriv::test::LogCapture log(kvon::Log::Info);
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(modelDirs.back()->dbPath), false, false, false, nullptr),
              nullptr);
    EXPECT_EQ(log.count(kvon::Log::Error, L"My Trees.json"), 1u);
    EXPECT_EQ(log.count(kvon::Log::Error, lacks), 1u) << "the shipped copy stays quiet";
    app->CloseDocument();

    // A shipped file the user changed is theirs.
    {
        QFile changed(tools + "Forest.json");
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Append));
        changed.write("\n");
    }
    oriv::test::LogCapture again(kvon::Log::Error);
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(modelDirs.back()->dbPath), false, false, false, nullptr),
              nullptr);
    EXPECT_EQ(again.count(kvon::Log::Error, L"Forest.json"), 1u);
    EXPECT_EQ(again.count(kvon::Log::Error, lacks), 2u);
}

TEST_F(DrawToolManagerTest, ActivatingADrawToolPreselectsItsStyleOrItsClassDefault)
{
    tool("Component Road.json", R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true,
                                    "ComponentBased": true, "MarkupStyle": {"BaseAssetType": "Road"}}})");
    StudioView* view = openModel();
    ASSERT_NE(view, nullptr);
    DrawToolManager* manager = view->DrawToolMan();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(kvon::ModelCanBeEditedByUser::IsTrue());
    const struct {
        const char* command;
        const wchar_t* style;
    } cases[] = {
        {"DrawTool.Road", L"Default/Street"},
        {"DrawTool.Component Road", L"Default/Street"},
        {"DrawTool.Building C", L"Default/Facade"},
    };
    for (const auto& c : cases) {
        const DrawToolManager::ToolEntry* entry = nullptr;
        for (const DrawToolManager::ToolEntry& candidate : manager->entries())
            if (candidate.command->getName() == c.command)
                entry = &candidate;
        ASSERT_NE(entry, nullptr) << c.command;
        oriv::test::LogCapture log(kvon::Log::Info);
        entry->command->trigger();
        EXPECT_EQ(log.count(kvon::Log::Info, std::wstring(L"..preselecting style: ") + c.style), 1u) << c.command;
        EXPECT_FALSE(log.contains(L"no compatible style types found")) << c.command;
        EXPECT_FALSE(log.contains(L"missing style for draw tool")) << c.command;
    }
}

TEST_F(DrawToolManagerTest, CopiesTheResourceFolderAgainOnlyForANewerVersion)
{
    StudioView* view = openModel();
    ASSERT_NE(view, nullptr);
    const QString target = modelTools(view);
    ASSERT_TRUE(QFile::remove(target + "Building A.json"));

    // The same version: the model's folder stays as it is.
    std::unique_ptr<DrawToolManager> same = std::make_unique<DrawToolManager>(view);
    EXPECT_FALSE(QFile::exists(target + "Building A.json"));
    EXPECT_EQ(same->entries().size(), 4u);
    same.reset();

    version(2);
    const DrawToolManager newer(view);
    EXPECT_TRUE(QFile::exists(target + "Building A.json"));
    EXPECT_EQ(newer.entries().size(), 5u);
    QFile file(target + "DrawTools.json.version");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(Dom::FromJson(file.readAll().toStdString())["Version"].asInt(), 2);
}

TEST_F(DrawToolManagerTest, CommandsActivateTheirToolsAndFollowTheCurrentTool)
{
    StudioView* view = openModel();
    ASSERT_NE(view, nullptr);
    DrawToolManager* manager = view->DrawToolMan();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(kvon::ModelCanBeEditedByUser::IsTrue());
    kvon::ToolManager* tools = view->GetToolManager();
    const auto& entries = manager->entries();

    entries[2].command->trigger();
    EXPECT_EQ(tools->CurrentTool(), entries[2].tool.get());
    EXPECT_TRUE(entries[2].command->isToggled());
    EXPECT_FALSE(entries[1].command->isToggled());

    entries[4].command->trigger();
    EXPECT_EQ(tools->CurrentTool(), entries[4].tool.get());
    EXPECT_FALSE(entries[2].command->isToggled());

    EXPECT_TRUE(view->enableEditing(true)) << "editing starts the palette's edit tool";
    EXPECT_EQ(tools->CurrentTool(), entries[0].tool.get());
    EXPECT_TRUE(entries[0].command->isToggled());
    EXPECT_FALSE(entries[2].command->isToggled());

    // A tool change from elsewhere clears every command.
    tools->PopAllTools();
    for (const DrawToolManager::ToolEntry& entry : entries)
        EXPECT_FALSE(entry.command->isToggled()) << entry.command->getName();

    // An index outside the palette changes nothing.
    kvon::uiplatform::service::Command stray("Stray");
    stray.addProperty("toolIndex", Dom(99), kvon::Platform::Properties::Property::ReadWrite);
    manager->ActivateTool(stray);
    EXPECT_EQ(tools->CurrentTool(), tools->DefaultTool());
}

TEST_F(DrawToolManagerTest, APickedStyleBecomesTheCurrentDrawToolsStyle)
{
    StudioView* view = openModel();
    ASSERT_NE(view, nullptr);
    DrawToolManager* manager = view->DrawToolMan();
    ASSERT_NE(manager, nullptr);
    const DrawToolManager::ToolEntry& building = manager->entries()[1];

    // Activating a draw tool offers the content browser.
    building.command->trigger();
    ASSERT_NE(movie(view), nullptr);
    EXPECT_TRUE(movie(view)->isPanelShown(kvon::HUDGizmo::PANEL_CONTENT_BROWSER));

    exec("ID_CONTENT_ITEM_SELECTED", drawToolTestArgs({Dom("Type.Content.Style"), Dom("Facade/Brick/Red")}));
    EXPECT_EQ(building.settings->drawStyle(), L"Facade/Brick/Red");
    exec("ID_CONTENT_ITEM_SELECTED", drawToolTestArgs({Dom("Type.Content.LibraryPart"), Dom("Facade/Roof/Flat")}));
    EXPECT_EQ(building.settings->drawStyle(), L"Facade/Roof/Flat") << "parts too";
    exec("ID_CONTENT_ITEM_SELECTED", drawToolTestArgs({Dom("Type.Content.Style"), Dom("")}));
    EXPECT_EQ(building.settings->drawStyle(), L"Facade/Roof/Flat") << "an empty pick changes nothing";
    exec("ID_CONTENT_ITEM_SELECTED", drawToolTestArgs({Dom("Type.Content.Style"), Dom("Street/Urban/Two Lanes")}));
    EXPECT_EQ(building.settings->drawStyle(), L"Facade/Roof/Flat") << "a road style does not fit buildings";

    // With the edit tool current, no draw tool takes the pick.
    ASSERT_TRUE(view->enableEditing(true));
    EXPECT_FALSE(movie(view)->isPanelShown(kvon::HUDGizmo::PANEL_CONTENT_BROWSER));
    exec("ID_CONTENT_ITEM_SELECTED", drawToolTestArgs({Dom("Type.Content.Style"), Dom("Facade/Glass")}));
    EXPECT_EQ(building.settings->drawStyle(), L"Facade/Roof/Flat");
}

using DrawToolManagerBrowserTest = searchtest::SearchFixture;

TEST_F(DrawToolManagerBrowserTest, TheStyleCollectionAndItsChangesGoToTheContentBrowser)
{
    searchtest::SearchView* view = showModel();
    ASSERT_NE(view->DrawToolMan(), nullptr);
    searchtest::RecordingHud* hud = view->hud;
    hud->calls.clear();

    DrawToolManager& manager = *view->DrawToolMan();
    manager.loadStylesToContentBrowser();
    ASSERT_EQ(hud->calls.size(), 2u);
    EXPECT_EQ(hud->calls[0].function, "InitStyleCollection");
    const Dom init = hud->calls[0].arguments;
    ASSERT_EQ(init.size(), 2u);
    EXPECT_TRUE(init[0].asBool(false));
    const std::string text = init[1].asString();
    EXPECT_NE(text.find("\r\n\t"), std::string::npos) << "tab-indented, CR LF lines";
    bool ok = false;
    const Dom types = Dom::FromJson(text, &ok);
    ASSERT_TRUE(ok && types.isArray() && types.size() > 0) << text;
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_NE(types[i]["id"].asString(), "FacadeTheme");
        EXPECT_FALSE(types[i]["id"].asString().empty());
        EXPECT_EQ(types[i]["type"].asString(), "Type.Content.Style");
    }
    EXPECT_EQ(hud->calls[1].function, "LoadStyles");
    EXPECT_TRUE(hud->calls[1].arguments[0].asBool(false));

    hud->calls.clear();
    manager.OnStyleRenamed(QStringLiteral("Walls/Old"), QStringLiteral("Walls/N\u00e9w"));
    manager.OnStyleDeleted(QStringLiteral("Walls/Gone"));
    manager.OnCatalogDeleted(QStringLiteral("Walls"));
    manager.OnCatalogRenamed(QStringLiteral("Roofs"), QStringLiteral("Tops"));
    std::vector<std::string> sent;
    for (const auto& call : hud->calls)
        sent.push_back(call.function + call.arguments.ToJson());
    EXPECT_EQ(sent, (std::vector<std::string>{"RemoveStyles[false,\"Walls/Old\"]", "LoadStyles[true,\"Walls/N\u00e9w\"]",
                                              "RemoveStyles[true,\"Walls/Gone\"]", "RemoveCatalogs[true,\"Walls\"]",
                                              "RemoveCatalogs[false,\"Roofs\"]", "LoadStyles[true]"}));
}

// Copies the shipped starter styles into the test's application folder.
void drawToolTestShipStyles(const QString& target)
{
    const QString shipped = oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/LocalLibrary/Styles");
    QStringList files;
    for (QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString to = target + file.mid(shipped.size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        ASSERT_TRUE(QFile::copy(file, to)) << to.toStdString();
    }
}

// The shipped starter styles, copied into the application folder's local
// library: a model without styles of its own reads the building class's
// default and the named facades from there.
TEST_F(DrawToolManagerBrowserTest, AModelWithoutStylesReadsTheShippedStarterStyles)
{
    ASSERT_NO_FATAL_FAILURE(drawToolTestShipStyles(folder.filePath(QStringLiteral("LocalLibrary/Styles"))));

    searchtest::SearchView* view = showModel();
    kvon::StyleManager* styles = view->Document()->GetStylesWrapper().getStyleManager();
    ASSERT_NE(styles, nullptr);
    const std::wstring facadeDefault = kvon::StylesUtils::DefaultStyle(kDrawToolTestBuildings);
    const kvon::Style* style = styles->getStyle(facadeDefault, kvon::Style::GetType(L"Facade"), false);
    ASSERT_NE(style, nullptr) << "the preselected default is read, not made up";
    EXPECT_EQ(style->getID(), facadeDefault);
    for (const std::wstring& id : {std::wstring(L"Facade/Red Brick"), std::wstring(L"Facade/Sandstone")})
        EXPECT_TRUE(styles->isValidStyle(id, kvon::Style::GetType(L"Facade"))) << "a pick that is kept";
}

// The palette of a model without styles of its own lists the shipped ones
// of each type once, beside a style the model keeps of the same id; a
// listed pick gives the colour the tiles are drawn with.
TEST_F(DrawToolManagerBrowserTest, ThePaletteListsTheShippedStylesOfEachTypeOnce)
{
    ASSERT_NO_FATAL_FAILURE(drawToolTestShipStyles(folder.filePath(QStringLiteral("LocalLibrary/Styles"))));
    searchtest::SearchView* view = showModel();
    const std::wstring own = kvon::FeatureStyleColors::ModelStylesFolder(view->Db());
    ASSERT_FALSE(own.empty());
    const QString shippedGrass = oriv::test::fuzzSourceRoot()
                                 + QStringLiteral("/AppFolder/data/LocalLibrary/Styles/Coverage/Grass.PraxItem");
    const QString ownGrass = QString::fromStdWString(own) + QStringLiteral("Coverage/Grass.PraxItem");
    QDir().mkpath(QFileInfo(ownGrass).absolutePath());
    ASSERT_TRUE(QFile::copy(shippedGrass, ownGrass));

    searchtest::RecordingHud* hud = view->hud;
    hud->calls.clear();
    view->DrawToolMan()->loadStylesToContentBrowser();
    std::vector<std::string> listed;
    for (const auto& call : hud->calls)
        if (call.function == "LoadStyles")
            for (size_t i = 1; i < call.arguments.size(); ++i)
                listed.push_back(call.arguments[i].asString());
    for (const char* id : {"Coverage/Grass", "Coverage/Sand", "Street/Asphalt", "Street/Red Asphalt",
                           "Facade/Red Brick", "Area of Interest/Orange"})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), id), 1) << id;

    const kvon::FeatureStyleColors colors(own);
    const kvon::Color sand = colors.colorOf(kvon::ClassType_Coverage, L"Coverage/Sand");
    EXPECT_EQ(std::make_tuple(int(sand.r), int(sand.g), int(sand.b)), std::make_tuple(0xE3, 0xD2, 0x9B));
}

// The palette of the Buildings tool offers facades only, that of the
// Coverage tool coverages only, though the shipped library lists every type.
TEST_F(DrawToolManagerBrowserTest, ThePaletteOffersOnlyTheStylesOfTheActiveToolsClass)
{
    ASSERT_NO_FATAL_FAILURE(drawToolTestShipStyles(folder.filePath(QStringLiteral("LocalLibrary/Styles"))));
    searchtest::SearchView* view = showModel();
    searchtest::RecordingHud* hud = view->hud;
    hud->calls.clear();
    view->DrawToolMan()->loadStylesToContentBrowser();
    kvon::HUDContentBrowserPanel panel(nullptr);
    for (const auto& call : hud->calls) {
        if (call.function == "InitStyleCollection")
            panel.initStyleCollection(call.arguments);
        else if (call.function == "LoadStyles")
            panel.loadStyles(call.arguments);
    }
    const auto offered = [&panel] {
        std::set<std::string> ids;
        for (int i = 0; i < panel.styleList()->count(); ++i)
            if (!panel.styleList()->item(i)->isHidden())
                ids.insert(panel.styleList()->item(i)->text().toStdString());
        return ids;
    };

    const struct {
        kvon::ClassType type;
        const char* typeName;
        std::string shown;
        std::vector<const char*> expected;
    } cases[] = {
        {kvon::ClassType_Building, "Facade", "Facades", {"Facade/Red Brick", "Facade/Sandstone"}},
        {kvon::ClassType_Coverage, "Coverage", "Coverages", {"Coverage/Grass", "Coverage/Sand"}},
    };
    for (const auto& c : cases) {
        Dom facets = Dom::Array();
        for (const std::wstring& name : kvon::StylesUtils::CompatibleStyleTypeNames(c.type))
            facets.append(Dom(QString::fromStdWString(name).toStdString()));
        panel.setStyleFacets(facets);
        panel.setActiveStyle(Dom(QString::fromStdWString(kvon::StylesUtils::DefaultStyle(c.type)).toStdString()));
        EXPECT_EQ(panel.typeList()->currentData().toString().toStdString(), c.typeName);
        // Shown by its user's name, with its icon.
        EXPECT_EQ(panel.typeList()->currentText().toStdString(), c.shown);
        EXPECT_FALSE(panel.typeList()->itemIcon(panel.typeList()->currentIndex()).isNull()) << c.typeName;
        const std::set<std::string> ids = offered();
        for (const char* id : c.expected)
            EXPECT_EQ(ids.count(id), 1u) << c.typeName << ": " << id;
        for (const std::string& id : ids)
            EXPECT_EQ(QString::fromStdString(id).section(QLatin1Char('/'), 0, 0).toStdString(), c.typeName)
                << "offered to the " << c.typeName << " tool: " << id;
    }

    // The text filter narrows the type's styles further.
    panel.filterField()->setText(QStringLiteral("sand"));
    EXPECT_EQ(offered(), (std::set<std::string>{"Coverage/Sand"}));
}

} // namespace
