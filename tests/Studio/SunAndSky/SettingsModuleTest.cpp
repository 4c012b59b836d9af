// The settings module in real model sessions of the studio application:
// what it adds while a model is open, the remembered visibility of the
// panel, and the settings it loads from and saves to the model.

#include "Studio/StudioDocumentFixture.h"

#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <Studio/SettingsContext.h>
#include <Studio/SettingsFeature.h>
#include <Studio/SettingsModule.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/SunAndSkyPanel.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/LabeledSlider.h>
#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/ModelUIState.h>

#include <QDir>
#include <QFile>
#include <QSettings>

using kvon::Dom;
using kvon::SettingsModule;
using kvon::SunAndSkyPanel;
using kvon::uiplatform::SettingsFeature;
using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::toolbar::ToolbarFeature;
using kvon::uiplatform::toolbar::ToolbarItem;

namespace {

// Opens and closes a sample model through the application, so the module is created and destroyed
// by the session itself. The static look-ups search afresh on each call, because the pointers they
// return do not stay valid across closeModel(); module(), panel() and command() give null when
// their owner is gone, which lets the tests check for absence.
class SettingsModuleTest : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        // An ASSERT that fails in the base SetUp() only leaves that function, so the failure has
        // to be checked here before going on.
        ASSERT_FALSE(HasFatalFailure());
        // The application may file the module itself; the test files it when not.
        if (!kvon::KvonModelSession::FactoryRegistered(SettingsModule::ModuleName)) {
            ASSERT_NE(kvon::KvonModelSession::RegisterModuleFactory(&SettingsModule::Create,
                                                                    SettingsModule::ModuleName, {}),
                      nullptr);
            // Remembered so that TearDown() removes the factory only if this fixture registered
            // it.
            m_filed = true;
        }
        window->show();
        ASSERT_TRUE(modelDir.created) << modelDir.error.toStdString();
    }
    void TearDown() override
    {
        // The model is closed first, while the module's factory and the application still exist.
        // The test for app covers a SetUp() that failed before making one.
        if (app && app->ActiveDocument())
            closeModel();
        if (m_filed)
            kvon::KvonModelSession::UnregisterModuleFactory(SettingsModule::ModuleName);
        StudioDocumentFixture::TearDown();
    }

    // The model page is shown while the modules load, as when a model opens
    // from another model; from the home screen the panel would stay hidden.
    void openModel()
    {
        ASSERT_TRUE(setState<kvon::uiplatform::service::ModelUIState>());
        ASSERT_NE(app->OpenDocument(QString::fromStdWString(modelDir.dbPath), false, false, false, nullptr), nullptr);
        // Set once more so that the tests start on the model page, whatever state the opening left
        // behind.
        ASSERT_TRUE(setState<kvon::uiplatform::service::ModelUIState>());
    }
    void closeModel()
    {
        app->CloseDocument();
        // No event loop runs between the steps of a test, so objects queued with deleteLater()
        // would outlive the close. A null receiver delivers the pending deletions for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename State>
    static bool setState()
    {
        return UIPlatform::Instance().setUIState(std::make_shared<State>());
    }

    static SettingsModule* module()
    {
        kvon::KvonModelSession* session = kvon::KvonModelSession::Get();
        return session ? dynamic_cast<SettingsModule*>(session->getModule(SettingsModule::ModuleName)) : nullptr;
    }
    static SunAndSkyPanel* panel()
    {
        const auto feature = SettingsFeature::Get();
        return feature ? feature->getContext()->getSunAndSkyPanel() : nullptr;
    }
    static std::shared_ptr<kvon::uiplatform::service::Command> command()
    {
        const auto toolbar = ToolbarFeature::Get();
        return toolbar ? toolbar->getCommand(SettingsModule::CommandName) : nullptr;
    }
    // Every toolbar entry of the command, wherever it sits.
    static std::vector<std::shared_ptr<ToolbarItem>> entries()
    {
        std::vector<std::shared_ptr<ToolbarItem>> found;
        // A std::function, since a lambda held in an auto variable cannot call itself by name. The
        // walk takes an item first and then its sub-items, so entries are found at any depth.
        std::function<void(const std::shared_ptr<ToolbarItem>&)> visit = [&](const std::shared_ptr<ToolbarItem>& item) {
            if (item->getId() == SettingsModule::CommandName)
                found.push_back(item);
            for (const auto& sub : item->getSubItems())
                visit(sub);
        };
        // Needs a registered toolbar feature and does not check for one, unlike command(). The
        // toolbar does not depend on the model, so this also works after closeModel().
        const kvon::uiplatform::toolbar::ToolbarContext& context = ToolbarFeature::Get()->getContext();
        for (const auto& item : context.getMainItems())
            visit(item);
        for (const auto& item : context.getUtilsItems())
            visit(item);
        return found;
    }
    QVariant storedVisibility() const { return app->UserSettings()->value(SettingsModule::VisibilityKey); }
    kvon::SunAndSky* sky() const { return app->ActiveDocumentView()->sunAndSky(); }
    QString unverFile() const
    {
        // The path comes from the active document, so it must be fetched while a model is open and
        // kept if it is needed after the close.
        return QDir(QString::fromStdWString(app->ActiveDocument()->GetUnverPath())).filePath("SunAndSky.json");
    }

    oriv::test::SampleModelDir modelDir;

private:
    bool m_filed = false;
};

TEST_F(SettingsModuleTest, AnOpenModelHasTheFeatureThePanelTheCommandAndItsEntries)
{
    EXPECT_FALSE(SettingsFeature::Get());
    openModel();
    ASSERT_NE(module(), nullptr);
    ASSERT_NE(panel(), nullptr);
    const auto cmd = command();
    ASSERT_TRUE(cmd);
    EXPECT_EQ(module()->command(), cmd);
    EXPECT_TRUE(cmd->getToggleOnTrigger());

    // No stored visibility: hidden and off.
    EXPECT_FALSE(storedVisibility().isValid());
    EXPECT_FALSE(cmd->isToggled());
    EXPECT_FALSE(panel()->getVisible());

    struct Entry {
        std::string group;
        std::string subGroup; // empty: the utility item
        int order;
    };
    // The rows stand in the order in which the module lists its items, because the loop below
    // pairs them by index.
    std::vector<Entry> expected = {{"General", "Analyze", 400},
                                   {"Roads", "Review & Modify", 400},
                                   {"Roads", "Preliminary Analysis", 500},
                                   {"Sites", "Preliminary Analysis", 300},
                                   {"Present", "", 600}};
    // Nothing goes under "Sites" in a build without site design.
    const kvon::KvonMainWindow* window = kvon::KvonApplication::Instance()->MainWindow();
    if (window && !window->CanPlaceUnderGroup(QStringLiteral("Sites")))
        expected.erase(expected.begin() + 3);
    const auto items = module()->toolbarItems();
    // Fatal, because the loop uses the same index for both lists. The next check counts the
    // entries in the toolbar itself, so a stray or doubled one would show as well.
    ASSERT_EQ(items.size(), expected.size());
    EXPECT_EQ(entries().size(), expected.size());
    kvon::uiplatform::toolbar::ToolbarContext& context = ToolbarFeature::Get()->getContext();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const Entry& e = expected[i];
        // These calls create a holder that does not exist, but a new one would have no sub-items,
        // so an entry in the wrong place still fails the search below.
        const auto holder = e.subGroup.empty() ? context.getOrCreateUtilsItem(e.group)
                                               : context.getOrCreateMainItem(e.group, e.subGroup, 2);
        const auto subs = holder->getSubItems();
        EXPECT_NE(std::find(subs.begin(), subs.end(), items[i]), subs.end());
        EXPECT_EQ(items[i]->getOrder(), e.order);
        EXPECT_EQ(items[i]->getPropertyValue("text").asString(), "Sun & Sky");
        EXPECT_EQ(items[i]->getPropertyValue("icon").asString(), "sun_sky");
        EXPECT_EQ(items[i]->getToolTip(), "Change time of day and cloud cover");
    }

    // Any entry toggles the one command; all of them follow it.
    items[2]->clicked.emit(true);
    EXPECT_TRUE(cmd->isToggled());
    EXPECT_TRUE(panel()->getVisible());
    EXPECT_EQ(storedVisibility(), QVariant(true));
    for (const auto& item : items)
        EXPECT_TRUE(item->getPropertyValue("toggled").asBool());
    // Switched off through a different entry than the one that switched it on, which shows that
    // the state belongs to the command and not to an entry.
    items.back()->clicked.emit(true);
    EXPECT_FALSE(panel()->getVisible());
    EXPECT_EQ(storedVisibility(), QVariant(false));

    closeModel();
    EXPECT_FALSE(SettingsFeature::Get());
    EXPECT_FALSE(command());
    EXPECT_TRUE(entries().empty());
}

TEST_F(SettingsModuleTest, TheRememberedVisibilityFollowsTheUserNotTheHomeScreen)
{
    openModel();
    const auto cmd = command();
    ASSERT_TRUE(cmd && panel());
    cmd->trigger();
    ASSERT_TRUE(panel()->getVisible());
    ASSERT_EQ(storedVisibility(), QVariant(true));

    // The home screen hides the panel without the user's say.
    ASSERT_TRUE(setState<kvon::uiplatform::service::HomeUIState>());
    EXPECT_FALSE(panel()->getVisible());
    EXPECT_FALSE(cmd->isToggled());
    // The stored value stays true while the panel is hidden, and the return to the model page
    // below brings the panel back.
    EXPECT_EQ(storedVisibility(), QVariant(true));
    ASSERT_TRUE(setState<kvon::uiplatform::service::ModelUIState>());
    EXPECT_TRUE(panel()->getVisible());
    EXPECT_TRUE(cmd->isToggled());

    // Closing it by other means while the model is shown is the user's say.
    ASSERT_TRUE(panel()->setVisible(false));
    EXPECT_FALSE(cmd->isToggled());
    EXPECT_EQ(storedVisibility(), QVariant(false));
    // Shown again, so that the model closes with the panel open. The close takes the panel away
    // too, and that must not be stored as the user hiding it.
    cmd->trigger();

    // The next model starts as the user left the panel, where it was.
    panel()->setPosition(123, 45);
    closeModel();
    EXPECT_EQ(storedVisibility(), QVariant(true));
    openModel();
    // Fetched again, as the panel and command of the first session went with it; cmd still points
    // to the old command.
    ASSERT_TRUE(command() && panel());
    EXPECT_TRUE(command()->isToggled());
    EXPECT_TRUE(panel()->getVisible());
    EXPECT_EQ(panel()->getPosition(), (kvon::Vec<2, int>(123, 45)));
}

TEST_F(SettingsModuleTest, TheSettingsAreLoadedFromAndSavedToTheModel)
{
    openModel();
    // Taken now because there is no active document to ask once the model is closed.
    const QString path = unverFile();
    // Saved on close even when nothing changed.
    EXPECT_FALSE(QFile::exists(path));
    closeModel();
    ASSERT_TRUE(QFile::exists(path));

    // Loaded before the panel shows them.
    {
        // The inner block closes the file, which writes out its buffer before the model is opened
        // and reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"version": "1.0.0", "settings": {"sun_time": 9, "sky_cloudangle": 270}})");
    }
    openModel();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(sky()->time()->getValue().asDouble(), 9.0);
    // The setting is in hours and the slider in minutes: 9 * 60 = 540. The cloud angle goes to its
    // slider unscaled, 270 to 270.
    EXPECT_EQ(panel()->timeSlider()->getSliderPosition(), 540);
    EXPECT_EQ(panel()->windDirectionSlider()->getSliderPosition(), 270);

    // The slider counts in percent and the setting is a fraction, so 40 is saved as 0.4. That
    // number has no exact binary form, hence the float comparison after the reload.
    panel()->cloudCoverSlider()->setSliderPosition(40);
    closeModel();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Dom saved = Dom::FromJson(file.readAll().toStdString());
    EXPECT_FLOAT_EQ(saved["settings"]["sky_cloudiness"].asFloat(), 0.4f);
    // Nobody touched the time in this session, so the 9 read from the file must come out of the
    // save unchanged.
    EXPECT_EQ(saved["settings"]["sun_time"].asDouble(), 9.0);
}

} // namespace
