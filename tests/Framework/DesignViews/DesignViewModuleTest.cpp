// Design views on disk and in the module: presets from the application's
// resource folder, the user's files, the active view kept in the user's
// settings, and the view settings that follow the active view.

#include "DesignViewSessionFixture.h"
#include "Framework/KvonApplication/TestKvonApp.h"
#include "common/FuzzLoop.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/DesignViews/DesignView.h>
#include <Framework/DesignViews/DesignViewAttributes.h>
#include <Framework/DesignViews/DesignViewIO.h>
#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonModelSession.h>
#include <Framework/PerformanceOptions.h>

#include <Oriv_Application/ModuleMetaData.h>
#include <Oriv_Json/Dom.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kvon;

namespace {

const char* const dvTestEngineering =
    "{\"SchemaVersion\":\"1.0.0\",\"Name\":\"Engineering View\",\"Icon\":\"eng\",\"Priority\":0,"
    "\"VisualEffects\":{\"vfx_wireframe\":true}}";
const char* const dvTestConceptual =
    "{\"SchemaVersion\":\"1.0.0\",\"Name\":\"Conceptual View\",\"Priority\":1}";

Dom dvTestRead(const std::wstring& path)
{
    Dom value;
    EXPECT_TRUE(DomReaderJson::FromFilename(path, value));
    return value;
}

} // namespace

// Registry and folders without the application.
class DesignViewIOTest : public testing::Test {
protected:
    void SetUp() override
    {
        registry.registerDesignViewAttribute("vfx_wireframe", "VisualEffects", Dom(false), true);
        registry.registerDesignViewAttribute("vfx_fov", "VisualEffects", Dom(45), true);
        registry.registerDesignViewAttribute("interaction_editmode", "Interaction", Dom(true), true);
        dvtest::writeFile(presets() + "/engineering_view.json", dvTestEngineering);
        dvtest::writeFile(presets() + "/default_view.json", dvTestConceptual);
    }
    QString presets() const { return dir.path() + "/presets"; }
    QString users() const { return dir.path() + "/users"; }
    DesignViewIO io() { return DesignViewIO(&registry, (presets() + "/").toStdWString(), (users() + "/").toStdWString()); }

    QTemporaryDir dir;
    DesignViewAttributes registry;
};

TEST_F(DesignViewIOTest, RegistryRefusesASecondIdAndViewsCopyClean)
{
    DesignViewAttribute* first = registry.getAttributeByID("vfx_fov");
    EXPECT_EQ(registry.registerDesignViewAttribute("vfx_fov", "Other", Dom(1), true), nullptr);
    EXPECT_EQ(registry.getAttributeByID("vfx_fov"), first);

    DesignView view(&registry, "v", "", "");
    EXPECT_TRUE(view.displayName()->getValue().isNull());
    EXPECT_EQ(view.iconName()->getValue().asString(), "dv_menu_custom_view");
    EXPECT_TRUE(view.setValue("vfx_fov", Dom(60)));
    EXPECT_FALSE(view.isDirty());
    EXPECT_FALSE(view.setValue("unknown", Dom(1)));
    for (const char* refused : {"", "a\tb", "line\n"})
        EXPECT_FALSE(view.setDisplayName(refused)) << refused;
    EXPECT_FALSE(view.isDirty());
    EXPECT_TRUE(view.setDisplayName("Mine"));
    EXPECT_TRUE(view.isDirty());
    EXPECT_FALSE(view.setDisplayName("Mine"));

    const DesignView copy(view);
    EXPECT_NE(copy.id(), view.id());
    EXPECT_TRUE(copy.isDirty());
    EXPECT_TRUE(copy.isCustomView());
    EXPECT_EQ(copy.getValue("vfx_fov"), Dom(60));
    EXPECT_EQ(copy.getDefaultValue("vfx_fov"), Dom(60));
}

TEST_F(DesignViewIOTest, PresetsCustomViewsAndTheirOrder)
{
    dvtest::writeFile(users() + "/engineering_view.json",
                "{\"SchemaVersion\":\"1.0.0\",\"Name\":\"Ignored\",\"VisualEffects\":{\"vfx_fov\":70}}");
    dvtest::writeFile(users() + "/custom.json", "{\"SchemaVersion\":\"1.0.0\",\"Name\":\"Mine\",\"Priority\":5}");
    for (const char* bad : {"{\"SchemaVersion\":\"1.0\"}", "{\"SchemaVersion\":\"1.0.0 \"}", "not json"})
        dvtest::writeFile(users() + "/bad" + QString::number(qHash(bad)) + ".json", bad);

    const auto all = io().loadDesignViews(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->id(), "custom");
    EXPECT_EQ(all[0]->getDisplayName(), "Mine");
    EXPECT_EQ(all[1]->id(), "engineering_view");
    EXPECT_EQ(all[1]->getDisplayName(), "Engineering View");
    EXPECT_EQ(all[1]->getValue("vfx_fov"), Dom(70));
    EXPECT_EQ(all[1]->getDefaultValue("vfx_fov"), Dom(45));
    EXPECT_EQ(all[1]->getValue("vfx_wireframe"), Dom(true));
    EXPECT_EQ(all[2]->id(), "default_view");

    const auto presetsOnly = io().loadDesignViews(false);
    ASSERT_EQ(presetsOnly.size(), 2u);
    EXPECT_FALSE(presetsOnly[0]->isCustomView());
}

TEST_F(DesignViewIOTest, EqualPrioritiesKeepTheFolderOrder)
{
    // Enough equal keys that an unstable sort reorders them.
    for (int i = 0; i < 40; ++i)
        dvtest::writeFile(users() + QString("/c%1.json").arg(i, 2, 10, QChar('0')),
                    QByteArray("{\"SchemaVersion\":\"1.0.0\",\"Priority\":") + (i % 2 ? "1" : "0") + "}");
    const auto views = io().loadDesignViews(true);
    ASSERT_EQ(views.size(), 42u);
    for (size_t i = 1; i < 40; ++i) {
        if (views[i - 1]->priority() == views[i]->priority()) {
            EXPECT_LT(views[i - 1]->id(), views[i]->id()) << i;
        }
    }
}

TEST_F(DesignViewIOTest, SavedFilesReadBackAndKeepWhatANewerVersionWrote)
{
    auto views = io().loadDesignViews(true);
    DesignView* preset = views[0].get();
    ASSERT_EQ(preset->id(), "engineering_view");
    const std::wstring userFile = (users() + "/engineering_view.json").toStdWString();

    // A preset at its defaults has no user file; one changed value is all it writes.
    ASSERT_TRUE(preset->setDisplayName("Renamed"));
    ASSERT_TRUE(io().saveDesignView(preset));
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(userFile)));
    preset->setValue("vfx_fov", Dom(60));
    ASSERT_TRUE(preset->setDisplayName("Renamed again"));
    ASSERT_TRUE(io().saveDesignView(preset));
    Dom written = dvTestRead(userFile);
    EXPECT_EQ(written["SchemaVersion"].asString(), "1.0.0");
    EXPECT_EQ(written["VisualEffects"].ToJson(), "{\"vfx_fov\":60}");
    EXPECT_FALSE(written.has("Interaction"));

    // A custom copy writes every value and reads back equal.
    DesignView copy(*preset);
    copy.setDisplayName("Copy");
    copy.setPriority(3);
    ASSERT_TRUE(io().saveDesignView(&copy));
    EXPECT_FALSE(copy.isDirty());
    const std::wstring copyFile = (users() + "/" + QString::fromStdString(copy.id()) + ".json").toStdWString();
    Dom extended = dvTestRead(copyFile);
    extended["FutureRoot"] = Dom("kept");
    extended["VisualEffects"]["vfx_future"] = Dom(7);
    extended["FutureGroup"]["future_id"] = Dom(true);
    ASSERT_TRUE(DomWriterJson::ToFilename(copyFile, extended));

    auto reread = io().loadDesignViews(true);
    ASSERT_EQ(reread[0]->id(), copy.id());
    EXPECT_EQ(reread[0]->getDisplayName(), "Copy");
    EXPECT_EQ(reread[0]->priority(), 3);
    registry.foreachHandler([&](DesignViewAttribute* attribute) {
        EXPECT_EQ(reread[0]->getValue(attribute->id), copy.getValue(attribute->id)) << attribute->id;
    });

    reread[0]->setValue("vfx_wireframe", Dom(false));
    ASSERT_TRUE(reread[0]->setDisplayName("Copy 2"));
    ASSERT_TRUE(io().saveDesignView(reread[0].get()));
    const Dom again = dvTestRead(copyFile);
    EXPECT_EQ(again["FutureRoot"].asString(), "kept");
    EXPECT_EQ(again["VisualEffects"]["vfx_future"], Dom(7));
    EXPECT_EQ(again["VisualEffects"]["vfx_wireframe"], Dom(false));
    EXPECT_EQ(again["FutureGroup"]["future_id"], Dom(true));
}

TEST_F(DesignViewIOTest, AFailedWriteKeepsTheViewDirty)
{
    auto views = io().loadDesignViews(true);
    DesignView copy(*views[0]);
    // A folder where the file should go makes the write fail.
    ASSERT_TRUE(QDir().mkpath(users() + "/" + QString::fromStdString(copy.id()) + ".json"));
    EXPECT_FALSE(io().saveDesignView(&copy));
    EXPECT_TRUE(copy.isDirty());
}

// The module with two shipped presets.
class DesignViewModuleTest : public dvtest::DesignViewSessionTest {
protected:
    void writePresets(const QString& views) override
    {
        dvtest::writeFile(views + "/engineering_view.json", dvTestEngineering);
        dvtest::writeFile(views + "/default_view.json", dvTestConceptual);
    }
};

TEST_F(DesignViewModuleTest, SettingsFollowTheActiveViewAndSurviveReopening)
{
    DesignViewModule* module = open();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->getActiveDesignView(), nullptr);
    EXPECT_EQ(module->getActiveDesignView()->id(), "engineering_view");
    EXPECT_EQ(module->configModel()->wireframe()->getValue(), Dom(true));
    EXPECT_EQ(module->getAttributeRegistry()->size(), 38u);
    EXPECT_TRUE(module->viewResetable()->getValue().asBool());

    std::vector<std::string> order;
    module->designViewAboutToChange.connect([&](const DesignView*, const DesignView*) { order.push_back("about"); });
    module->designViewChanged.connect([&](const DesignView*, const DesignView*) { order.push_back("changed"); });
    EXPECT_TRUE(module->activateDesignView("engineering_view"));
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(module->activateDesignView("default_view"));
    EXPECT_EQ(order, (std::vector<std::string>{"about", "changed"}));
    EXPECT_EQ(module->configModel()->wireframe()->getValue(), Dom(false));
    EXPECT_FALSE(module->activateDesignView("nope"));

    ASSERT_TRUE(module->configModel()->fieldOfView()->setValue(Dom(60)));
    EXPECT_TRUE(module->getDesignView("default_view")->isDirty());
    close();

    module = open();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->getActiveDesignView()->id(), "default_view");
    EXPECT_EQ(module->configModel()->fieldOfView()->getValue(), Dom(60));
    EXPECT_EQ(module->getDesignView("default_view")->getDefaultValue("vfx_fov"), Dom(45));
}

TEST_F(DesignViewModuleTest, CustomViewsAreCreatedInOrderAndRemovedSafely)
{
    DesignViewModule* module = open();
    ASSERT_NE(module, nullptr);
    DesignView* base = module->getActiveDesignView();
    DesignView* first = module->createCustomViewBase(base, "");
    DesignView* second = module->createCustomViewBase(base, "");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(module->getDesignViews()[0].get(), first);
    EXPECT_EQ(module->getDesignViews()[1].get(), second);
    EXPECT_EQ(first->priority(), 0);
    EXPECT_EQ(second->priority(), 1);
    EXPECT_NE(first->getDisplayName(), second->getDisplayName());
    EXPECT_TRUE(module->designViewIO()->hasCustomFile(first));
    EXPECT_FALSE(module->renameCustomView(first->id(), ""));
    EXPECT_FALSE(module->removeCustomView("engineering_view"));
    EXPECT_FALSE(module->removeCustomView("nope"));

    // The active view at position 0 hands over to the next one.
    const std::string secondId = second->id();
    ASSERT_TRUE(module->activateDesignView(first->id()));
    EXPECT_TRUE(module->viewRemovable()->getValue().asBool());
    std::string removed;
    module->customViewRemoved.connect([&](std::string id) { removed = id; });
    const std::string firstId = first->id();
    EXPECT_TRUE(module->removeCustomView(firstId));
    EXPECT_EQ(removed, firstId);
    ASSERT_NE(module->getActiveDesignView(), nullptr);
    EXPECT_EQ(module->getActiveDesignView()->id(), secondId);
    // Every view still follows the live settings without a dangling one.
    EXPECT_TRUE(module->configModel()->showLinks()->setValue(Dom(true)));
    EXPECT_EQ(module->getDesignView(secondId)->getValue("interaction_links"), Dom(true));
}

TEST_F(DesignViewModuleTest, HighQualityDrivesThePresetInUse)
{
    DesignViewModule* module = open();
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->configModel()->highVisualQuality()->setValue(Dom(false)));
    EXPECT_EQ(PerformanceOptions::GetCurrentPreset(), 0);
    EXPECT_EQ(module->configModel()->highVisualQuality()->getValue(), Dom(false));
    PerformanceOptions::SetCurrentPreset(1);
    PerformanceOptions().apply(static_cast<KvonView*>(nullptr));
    EXPECT_EQ(module->configModel()->highVisualQuality()->getValue(), Dom(true));
}

// Design-view files come from the user's folder, where anything may stand.
// Every input either loads or is skipped, and a view that loads saves and
// reads back with the same values.
TEST(DesignViewIOFuzz, Mutations)
{
    std::vector<QByteArray> seeds = oriv::test::fuzzSeedsFromDir(
        oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/Resources/Views"), {QStringLiteral("*.json")});
    seeds.push_back(dvTestEngineering);
    seeds.push_back(dvTestConceptual);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DesignViewAttributes registry;
    registry.registerDesignViewAttribute("vfx_wireframe", "VisualEffects", Dom(false), true);
    registry.registerDesignViewAttribute("vfx_fov", "VisualEffects", Dom(45), true);
    registry.registerDesignViewAttribute("interaction_editmode", "Interaction", Dom(true), false);
    const QString users = dir.path() + "/users";
    const DesignViewIO io(&registry, (dir.path() + "/none/").toStdWString(), (users + "/").toStdWString());

    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop(
        "DesignViewIO",
        seeds,
        [&](const QByteArray& input) {
            QFile file(users + "/fuzz.json");
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            file.write(input);
            file.close();
            auto views = io.loadDesignViews(true);
            if (views.empty())
                return;
            DesignView* view = views.front().get();
            view->setDisplayName(view->getDisplayName() + "x");
            if (!io.saveDesignView(view))
                return;
            const auto again = io.loadDesignViews(true);
            if (again.size() != 1) {
                failure.record(input, "a saved view did not read back");
                return;
            }
            registry.foreachHandler([&](DesignViewAttribute* attribute) {
                if (attribute->isEnabled() && again.front()->getValue(attribute->id) != view->getValue(attribute->id))
                    failure.record(input, "value changed on save: " + attribute->id);
            });
        },
        {{"\"SchemaVersion\"", "\"1.0.0\"", "\"Name\"", "\"Icon\"", "\"Priority\"", "\"VisualEffects\"",
          "\"vfx_fov\"", "\"vfx_wireframe\"", "{", "}", "[", "]", ":", ",", "null", "true", "1e308", "-0", "\"\\u0000\""}});
    EXPECT_TRUE(failure.empty()) << failure.report();
}
