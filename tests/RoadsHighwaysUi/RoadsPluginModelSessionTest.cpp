// The roads plug-in in the studio application with a model open: its
// model-session modules, the property policies they install, the road
// draw tools of its user-session module and the Tessaly toggle.

#include "RoadsPluginStudioFixture.h"

#include <common/LogCapture.h>

#include <Framework/ActionManager.h>
#include <Framework/KvonModelSession.h>
#include <Framework/Policies/PropertyEditPolicy.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>

#include <RoadsHighwaysUi/Tools/RoadDrawToolBase.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/IIntersectionUpdater.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_Platform/ThreadCheck.h>

#include <Oriv_CoreAPI/UndoType.h>

#include <QAction>
#include <QMetaObject>
#include <QSettings>
#include <QSignalSpy>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>

namespace {

using RoadsPluginModelSession = roadsplugintest::RoadsPluginStudioFixture;

// Callers pass typeid(*object), the dynamic class, and must check the pointer first: typeid on a
// dereferenced null pointer throws before this function is entered, so the null test here cannot
// help them. The text of type.name() depends on the compiler and may be mangled, which is why the
// tests search it for a class name instead of comparing the whole string.
std::string typeName(const void* object, const std::type_info& type)
{
    return object ? type.name() : std::string();
}

TEST_F(RoadsPluginModelSession, AModelSessionGetsTheFiveRoadModulesInOrderAndThePolicies)
{
    oriv::test::LogCapture log(kvon::Log::Info);
    openDocument();
    // The session builds the road cross-section panel in its feature.
    EXPECT_TRUE(kvon::uiplatform::service::UIPlatform::Instance().getFeature("RoadCrossSectionViewFeature"));
    kvon::KvonModelSession* session = kvon::KvonModelSession::Get();
    // A fatal assertion inside openDocument() returns only from that helper, so this check is what
    // ends the test before the session is dereferenced.
    ASSERT_NE(session, nullptr);
    const std::vector<kvon::ISessionModule*> all = session->getModules();

    // The name is the full key the module is registered under; the type is only a part of its
    // class name, to be found in the compiler's spelling.
    struct Expected {
        const char* name;
        const char* type;
    };
    size_t previous = 0;
    for (const Expected& expected : {Expected{"RoadsHighwaysUiPlugin", "RoadsHighwaysUiPlugin"},
                                     Expected{"RoadsHighwaysUiPlugin::Stack", "StackClientModule"},
                                     Expected{"RoadsHighwaysUiPlugin::Stack::Intersection", "IntersectionStackModule"},
                                     Expected{"RoadsHighwaysUiPlugin::Stack::Roundabout", "RoundaboutPanelsModule"},
                                     Expected{"RoadsHighwaysUiPlugin::Stack::Component", "RoadComponentStackModule"}}) {
        SCOPED_TRACE(expected.name);
        kvon::ISessionModule* module = session->getModule(expected.name);
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(module->isLoaded());
        EXPECT_NE(typeName(module, typeid(*module)).find(expected.type), std::string::npos);
        // Only the relative order counts, so other modules may sit between these five: positions
        // 4, 5, 9 pass, while 4, 9, 5 fail at the third module.
        const size_t at = size_t(std::find(all.begin(), all.end(), module) - all.begin());
        EXPECT_GE(at, previous) << "made in the order registered";
        previous = at;
    }

    // The design record of a component road: the asset link hidden, the
    // standards read-only, any other name (letter case counts) as usual.
    const std::shared_ptr<kvon::IPropertyEditPolicy> definition =
        (*kvon::PropertyEditPolicy::Instance())[kvon::ClassType_ConstrainedDefinition];
    // Fatal, because the loop below dereferences the policy for each property name.
    ASSERT_NE(definition, nullptr);
    const std::pair<const wchar_t*, kvon::IPropertyEditPolicy::PropertyEditMode> modes[] = {
        {L"AssetType", kvon::IPropertyEditPolicy::Hidden},
        {L"ReferencePoint", kvon::IPropertyEditPolicy::Hidden},
        {L"DefaultAssetGuid", kvon::IPropertyEditPolicy::Hidden},
        {L"UserDefaultAsset", kvon::IPropertyEditPolicy::Hidden},
        {L"DesignStandards", kvon::IPropertyEditPolicy::ReadOnly},
        {L"designstandards", kvon::IPropertyEditPolicy::Editable},
        {L"assettype", kvon::IPropertyEditPolicy::Editable},
        {L"Name", kvon::IPropertyEditPolicy::Editable},
    };
    for (const auto& mode : modes)
        EXPECT_EQ(definition->getPropertyEditMode(mode.first), mode.second) << QString::fromWCharArray(mode.first).toStdString();
    const std::shared_ptr<kvon::IPropertyEditPolicy> intersection =
        (*kvon::PropertyEditPolicy::Instance())[kvon::ClassType_Intersection];
    ASSERT_NE(intersection, nullptr);
    // The policy's class belongs to the plug-in, which the tests do not link, so it is recognised
    // by its run-time name and not by a cast.
    EXPECT_NE(typeName(intersection.get(), typeid(*intersection)).find("IntersectionFullPropertyEditPolicy"),
              std::string::npos);
    EXPECT_EQ(intersection->getPropertyEditMode(L"Name"), kvon::IPropertyEditPolicy::Editable);

    closeDocument();
    // Closing the document ends the session, so neither the session pointer nor the modules taken
    // from it may be used from here on.
    EXPECT_EQ(kvon::KvonModelSession::Get(), nullptr);
}

// The component tools outlive an unload of the road module: their panel's
// feature stays registered, and the next load gives their commands back.
TEST_F(RoadsPluginModelSession, TheComponentToolsAreKeptFromAnUnloadToTheNextLoad)
{
    openDocument();
    kvon::KvonModelSession* session = kvon::KvonModelSession::Get();
    ASSERT_NE(session, nullptr);
    kvon::ISessionModule* module = session->getModule("RoadsHighwaysUiPlugin");
    ASSERT_NE(module, nullptr);
    const auto& platform = kvon::uiplatform::service::UIPlatform::Instance();
    const char* const feature = "ConvertToComponentRoadPanelFeature";
    const QString command = QStringLiteral("RoadComponentModel_PlaceRoadComponents_Action_ID");
    // Both must be present beforehand; otherwise finding no command after the unload would prove
    // nothing.
    ASSERT_TRUE(platform.getFeature(feature));
    ASSERT_NE(app->GetActionManager().FindActionByObjectName(command), nullptr);

    // Called directly on the module while the document and its session stay open, so the same
    // pointer can be loaded again below.
    module->onUnload();
    EXPECT_TRUE(platform.getFeature(feature)) << "the manager is kept";
    EXPECT_EQ(app->GetActionManager().FindActionByObjectName(command), nullptr);
    module->onLoad();
    EXPECT_NE(app->GetActionManager().FindActionByObjectName(command), nullptr);
    closeDocument();
}

// The second pass is the real check of "once": a command left behind by the first document would
// make the count 2 when the next one opens.
TEST_F(RoadsPluginModelSession, AnOpenModelGivesTheMainWindowItsProfileViewCommandOnce)
{
    const QString id = QStringLiteral("ID_Window_ProfileView");
    EXPECT_EQ(window->findChild<QAction*>(id), nullptr) << "only a model session adds it";
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        openDocument();
        const QList<QAction*> actions = window->findChildren<QAction*>(id);
        ASSERT_EQ(actions.size(), 1);
        EXPECT_TRUE(window->GetCommand(actions.front()));
        // This also delivers pending deferred deletions, so objects released with deleteLater()
        // are gone before the next pass counts the actions.
        closeDocument();
    }
}

TEST_F(RoadsPluginModelSession, TheRoadCreatorMakesTheToolTheSettingsAskFor)
{
    // Held for the whole test because the settings are loaded against its database; as the first
    // local it is also the last one released.
    const std::shared_ptr<kvon::KvonModel> model = openModel();
    ASSERT_TRUE(model && model->Db());
    ASSERT_TRUE(kvon::DrawToolFactory::IsDrawToolCreatorRegistered(kvon::ClassType_Road));

    struct Case {
        const char* name;
        // Non-empty flags must end with a comma, since "GeometryType" follows them directly. For
        // "Component" the file starts {"Tool": {"ComponentBased": true, "GeometryType":
        // "LineString", and with no flags it is still valid JSON.
        const char* flags; // JSON members of "Tool"
        const char* tool;  // class name; the generic tool when the creator makes none
    };
    // The rows fix the precedence. ComponentBased wins over ConstraintBased when both are set, and
    // IsRamp matters only together with ComponentBased: the "Constraint" row sets it too and still
    // gets the design road tool.
    const Case cases[] = {
        {"ComponentRamp", R"("ComponentBased": true, "Configuration": {"IsRamp": true},)", "kvon::RampDrawTool"},
        {"Component", R"("ComponentBased": true,)", "kvon::ComponentRoadDrawTool"},
        {"ComponentNotRamp", R"("ComponentBased": true, "Configuration": {"IsRamp": false},)",
         "kvon::ComponentRoadDrawTool"},
        {"Both", R"("ComponentBased": true, "ConstraintBased": true,)", "kvon::ComponentRoadDrawTool"},
        {"Constraint", R"("ConstraintBased": true, "Configuration": {"IsRamp": true},)", "kvon::DesignRoadDrawTool"},
        {"Neither", "", "kvon::DrawTool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QStringLiteral("DrawTools/%1.json").arg(QLatin1String(c.name));
        writeFile(file, QByteArray(R"({"Tool": {)") + c.flags
                            + R"( "GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
        bool skip = false;
        std::shared_ptr<kvon::DrawToolSettings> settings =
            kvon::DrawToolSettings::LoadFromFile(model->Db(), folder.filePath(file).toStdWString().c_str(), skip);
        ASSERT_NE(settings, nullptr);
        // The factory hands over a raw pointer that the caller deletes.
        std::unique_ptr<kvon::DrawToolBase> tool(kvon::DrawToolFactory::CreateDrawTool(kvon::ClassType_Road, settings));
        ASSERT_NE(tool, nullptr);
        // metaObject() is virtual, so it reports the plug-in's class, namespace included, without
        // the test needing that class.
        EXPECT_STREQ(tool->metaObject()->className(), c.tool);
        // A QObject parent would delete the tool as well, so it must have none while the
        // unique_ptr owns it.
        EXPECT_EQ(tool->parent(), nullptr);
    }
    // Without settings the factory still returns a tool, the generic one, and not null.
    std::unique_ptr<kvon::DrawToolBase> none(kvon::DrawToolFactory::CreateDrawTool(kvon::ClassType_Road, nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->metaObject()->className(), "kvon::DrawTool");
}

// The road tools keep the layout mode in the application settings: read at
// set-up, written at teardown only when it changed.
TEST_F(RoadsPluginModelSession, TheLayoutModeIsStoredAtTeardownWhenChangedAndFixedForDesignRoadsAndRamps)
{
    const std::shared_ptr<kvon::KvonModel> model = openModel();
    ASSERT_TRUE(model && model->Db());
    QSettings* stored = app->UserSettings();
    ASSERT_NE(stored, nullptr);
    const QString key = QStringLiteral("UseElementBasedRoadLayout");
    // Start without the key, so that a value stored earlier cannot decide what the first tool
    // reads.
    stored->remove(key);

    // Fatal assertions cannot be used in a lambda that returns a value, so a failed load shows up
    // at the caller: null settings give the generic tool, whose class name does not match.
    auto make = [&](const char* name, const char* flags) {
        const QString file = QStringLiteral("DrawTools/%1.json").arg(QLatin1String(name));
        writeFile(file, QByteArray(R"({"Tool": {)") + flags
                            + R"( "GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
        bool skip = false;
        std::shared_ptr<kvon::DrawToolSettings> settings =
            kvon::DrawToolSettings::LoadFromFile(model->Db(), folder.filePath(file).toStdWString().c_str(), skip);
        return std::unique_ptr<kvon::DrawToolBase>(kvon::DrawToolFactory::CreateDrawTool(kvon::ClassType_Road, settings));
    };

    std::unique_ptr<kvon::DrawToolBase> component = make("Component", R"("ComponentBased": true,)");
    // Has to stop the test on a mismatch, because the layout helpers below cast to the road tool's
    // class with no run-time check.
    ASSERT_STREQ(component->metaObject()->className(), "kvon::ComponentRoadDrawTool");
    // Resuming the tool is its set-up, which reads the setting; suspending it is the teardown,
    // which may write it.
    component->setSuspended(false);
    EXPECT_FALSE(roadsplugintest::roadToolIsElementBased(component.get())) << "no key: PI-based";
    roadsplugintest::roadToolUseElementBased(component.get(), true);
    EXPECT_TRUE(roadsplugintest::roadToolIsElementBased(component.get()));
    EXPECT_FALSE(stored->contains(key)) << "written only at teardown";
    component->setSuspended(true);
    EXPECT_EQ(stored->value(key), QVariant(true));

    // The first tool still exists but is suspended, so the mode can reach this one only through
    // the stored setting.
    std::unique_ptr<kvon::DrawToolBase> next = make("Component", R"("ComponentBased": true,)");
    next->setSuspended(false);
    EXPECT_TRUE(roadsplugintest::roadToolIsElementBased(next.get())) << "the next tool starts as the last one left";
    next->setSuspended(true);

    oriv::test::LogCapture log(kvon::Log::Warning);
    std::unique_ptr<kvon::DrawToolBase> design = make("Constraint", R"("ConstraintBased": true,)");
    ASSERT_STREQ(design->metaObject()->className(), "kvon::DesignRoadDrawTool");
    design->setSuspended(false);
    EXPECT_FALSE(roadsplugintest::roadToolIsElementBased(design.get()));
    roadsplugintest::roadToolUseElementBased(design.get(), true);
    EXPECT_FALSE(roadsplugintest::roadToolIsElementBased(design.get()));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Design road only supports PI based layout"), 1u);
    design->setSuspended(true);
    // The design tool reported false throughout while the stored value was true. Writing its mode
    // at teardown regardless of change would have overwritten the user's choice with false.
    EXPECT_EQ(stored->value(key), QVariant(true)) << "the design road leaves the setting as it was";

    std::unique_ptr<kvon::DrawToolBase> ramp =
        make("Ramp", R"("ComponentBased": true, "Configuration": {"IsRamp": true},)");
    ASSERT_STREQ(ramp->metaObject()->className(), "kvon::RampDrawTool");
    // Asked before any set-up, so the ramp tool has its element-based layout from the start.
    EXPECT_TRUE(roadsplugintest::roadToolIsElementBased(ramp.get()));
}

// Records each update.
struct CountingIntersectionUpdater : kvon::ModelCore::IIntersectionUpdater {
    // Returns an empty list, so no feature is reported as updated; the test needs only the fact of
    // the call, its thread and its database.
    std::vector<kvon::ClassFeatureID> updateIntersections(kvon::Database* db, const kvon::BBox2d&,
                                                          kvon::ModelCore::FeatureChanges&) override
    {
        ++calls;
        onMainThread = kvon::ThreadCheck::IsMainThread();
        database = db;
        return {};
    }
    // Atomic because the update runs on a worker thread while the test reads these from the main
    // thread.
    std::atomic<int> calls{0};
    // Starts as true, so a false seen later can come only from a call made off the main thread.
    std::atomic<bool> onMainThread{true};
    std::atomic<kvon::Database*> database{nullptr};
};

TEST_F(RoadsPluginModelSession, TheTessalyToggleRegeneratesOnlyATessalyModelAndCommitsIt)
{
    CountingIntersectionUpdater updater;
    kvon::ModelCore::IIntersectionUpdater::SetInstance(&updater);
    // A shared_ptr made with a deleter runs it even for a null pointer, so this is a scope guard
    // that also works when an assertion returns early. Declared after the updater, it is destroyed
    // first, and the global instance never points at a dead object.
    const std::shared_ptr<void> unregister(nullptr, [](void*) {
        kvon::ModelCore::IIntersectionUpdater::SetInstance(nullptr);
        kvon::FeatureToggles::instance().clearOverride(
            kvon::FeatureToggles::featureName<kvon::FeatureToggles::Tessaly>(), 0);
    });
    openDocument();
    kvon::KvonDocument* doc = app->ActiveDocument();
    ASSERT_TRUE(doc && doc->Model() && doc->Model()->Db());
    kvon::Database* db = doc->Model()->Db();
    kvon::FeatureToggles& toggles = kvon::FeatureToggles::instance();
    const std::string tessaly = kvon::FeatureToggles::featureName<kvon::FeatureToggles::Tessaly>();
    QSignalSpy commits(doc, &kvon::KvonDocument::UndoCommitted);

    // Not in Tessaly mode: nothing happens.
    toggles.setEnabled(tessaly, 0, true);
    EXPECT_EQ(updater.calls, 0);
    EXPECT_TRUE(commits.isEmpty());

    ASSERT_TRUE(db->SetMetaValue("TessalyMode", L"1"));
    // Puts the mode change into an undo step of its own; the spy is then cleared, so that what it
    // holds afterwards comes from the toggle alone.
    ASSERT_TRUE(doc->UndoCheckpoint(QStringLiteral("Tessaly mode on"), kvon::UndoType_Default));
    commits.clear();
    toggles.setEnabled(tessaly, 0, false);
    // Checked without waiting: on the main thread, setEnabled() returns only after the update has
    // run, although the update itself runs on another thread.
    EXPECT_EQ(updater.calls, 1);
    EXPECT_FALSE(updater.onMainThread) << "the update is the watched task";
    EXPECT_EQ(updater.database.load(), db);
    // Then, on the main thread, the undo step and the flush that writes the
    // steps before it: nothing is left to undo.
    EXPECT_FALSE(commits.isEmpty());
    // Even the "Tessaly mode on" step made above is gone.
    EXPECT_EQ(doc->UndoMessage(), nullptr);

    // A change reported on another thread runs on the main thread later.
    std::thread other([&] { toggles.setEnabled(tessaly, 0, true); });
    other.join();
    // The other thread has finished, yet the count is unchanged: the work is queued until the main
    // thread handles events, which it has not done since.
    EXPECT_EQ(updater.calls, 1);
    ASSERT_TRUE(oriv::test::waitFor([&] { return updater.calls == 2; }));
    EXPECT_TRUE(updater.onMainThread == false);

    // A closed model hears no more of the toggle.
    closeDocument();
    // The toggle was left on, so this is a real change and a listener still connected would react
    // to it.
    toggles.setEnabled(tessaly, 0, false);
    // Gives a queued reaction its chance to arrive; without this the count would stay at 2 even if
    // one were pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(updater.calls, 2);
}

} // namespace
