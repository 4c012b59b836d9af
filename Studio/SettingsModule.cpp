/*
 * Sets up the Sun & Sky panel for a model session and takes it down again. onLoad registers the
 * settings feature, loads the sun and sky settings, has the feature's context make the panel, ties
 * a toolbar command to the panel's visibility, and finally loads the panel's user settings.
 * onUnload saves first and then removes the command, the toolbar items and the feature. The module
 * keeps just weak references to the command and the items, so each use checks whether they still
 * exist.
 */
#include "SettingsModule.h"

#include "SettingsContext.h"
#include "SettingsFeature.h"
#include "StudioMainWindow.h"
#include "SunAndSkyPanel.h"

#include <Framework/DynamicSky/SunAndSky.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>

#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <Oriv_Platform/Log.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QSettings>

namespace kvon {

using uiplatform::SettingsFeature;
using uiplatform::service::UIPlatform;
using uiplatform::toolbar::ToolbarFeature;
using uiplatform::toolbar::ToolbarItem;

namespace {

// The strings are looked up under the translation context "SettingsFeature", which the translation
// files must use as well, not the name of this class.
std::string settingsModuleTr(const char* text)
{
    return QCoreApplication::translate("SettingsFeature", text).toUtf8().toStdString();
}

QSettings* settingsModuleUserSettings()
{
    KvonApplication* application = KvonApplication::Instance();
    return application ? application->UserSettings() : nullptr;
}

// True while the current UI state is a ModelUIState, which tells a model on screen from other
// states such as the home screen.
bool settingsModuleModelStateCurrent()
{
    return UIPlatform::IsInitialized() &&
           std::dynamic_pointer_cast<uiplatform::service::ModelUIState>(UIPlatform::Instance().getUIState());
}

} // namespace

ISessionModule* SettingsModule::Create()
{
    return new SettingsModule;
}

SettingsModule::SettingsModule() = default;

SettingsModule::~SettingsModule() = default;

SunAndSky* SettingsModule::sunAndSky() const
{
    KvonView* sessionView = view();
    return sessionView ? sessionView->sunAndSky() : nullptr;
}

// Goes through the registered feature rather than m_feature, so it gives null once the feature has
// been unregistered.
SunAndSkyPanel* SettingsModule::panel() const
{
    const std::shared_ptr<SettingsFeature> feature = SettingsFeature::Get();
    return feature ? feature->getContext()->getSunAndSkyPanel() : nullptr;
}

std::vector<std::shared_ptr<ToolbarItem>> SettingsModule::toolbarItems() const
{
    std::vector<std::shared_ptr<ToolbarItem>> items;
    for (const std::weak_ptr<ToolbarItem>& weak : m_toolbarItems)
        if (std::shared_ptr<ToolbarItem> item = weak.lock())
            items.push_back(item);
    return items;
}

void SettingsModule::onLoad()
{
    // m_feature and m_command stay empty on this way out, and onUnload tests both before using
    // them.
    if (!UIPlatform::IsInitialized()) {
        KVON_LOG(Log::Warning, "Sun & Sky: the UI platform is not initialised; no panel for this model");
        return;
    }
    m_feature = std::make_shared<SettingsFeature>();
    // A failed registration does not end the load: the lookup below may still find a feature under
    // that name, and the panel is then made in its context.
    if (!UIPlatform::Instance().registerFeature(m_feature))
        KVON_LOG(Log::Warning, "Sun & Sky: the feature \"settings\" could not be registered");

    SunAndSky* settings = sunAndSky();
    // Loaded before the panel is made, so the panel is constructed over the stored values. Without
    // a view `settings` is null and is passed on as such.
    if (settings)
        settings->load();

    const std::shared_ptr<SettingsFeature> registered = SettingsFeature::Get();
    if (!registered) {
        KVON_LOG(Log::Warning, "Sun & Sky: no settings feature; no panel for this model");
        return;
    }
    uiplatform::SettingsContext* context = registered->getContext();
    context->createSunAndSkyPanel(settings);
    SunAndSkyPanel* sunAndSkyPanel = context->getSunAndSkyPanel();

    createCommandAndToolbarItems(sunAndSkyPanel);

    if (QSettings* userSettings = settingsModuleUserSettings())
        sunAndSkyPanel->loadSettings(*userSettings);
}

void SettingsModule::createCommandAndToolbarItems(SunAndSkyPanel* sunAndSkyPanel)
{
    const std::shared_ptr<ToolbarFeature> toolbar = ToolbarFeature::Get();
    if (!toolbar) {
        KVON_LOG(Log::Warning, "Sun & Sky: no toolbar feature; the panel has no command");
        return;
    }
    const std::shared_ptr<uiplatform::service::Command> command = toolbar->createCommand(CommandName, {});
    if (!command) {
        KVON_LOG(Log::Warning, "Sun & Sky: the command \"" << CommandName << "\" exists already");
        return;
    }
    m_command = command;
    command->setToggleOnTrigger(true);
    command->toggled()->bind(sunAndSkyPanel->visible(), true);
    // The stored visibility is set before the change handler is bound, so restoring it is not
    // written back as a user's choice. With nothing stored the panel starts hidden.
    command->setToggled(StudioMainWindow::WidgetVisibility(QLatin1String(VisibilityKey), false));
    // Hidden by the home screen is not the user's choice: only changes made
    // while a model is shown are kept.
    command->toggled()->bindChanged(this, [](const uiplatform::service::Command::Property*, const Dom& value) {
        if (settingsModuleModelStateCurrent())
            StudioMainWindow::SetWidgetVisibility(QLatin1String(VisibilityKey), value.asBool(false));
    });

    const std::string title = settingsModuleTr("Sun & Sky");
    const std::string toolTip = settingsModuleTr("Change time of day and cloud cover");
    const char* icon = "sun_sky";
    uiplatform::toolbar::ToolbarContext& toolbarContext = toolbar->getContext();
    struct MainEntry {
        const char* workflow;
        const char* group;
        int order;
    };
    const MainEntry mainEntries[] = {{"General", "Analyze", 400},
                                     {"Roads", "Review & Modify", 400},
                                     {"Roads", "Preliminary Analysis", 500},
                                     {"Sites", "Preliminary Analysis", 300}};
    // A missing group or a refused item skips that one entry, and the others are still added. All
    // items are bound to the same command, so they share its toggled state.
    const auto addEntry = [&](const std::shared_ptr<ToolbarItem>& group, int order) {
        if (!group)
            return;
        const std::shared_ptr<ToolbarItem> item = group->createSubItem(CommandName, title, icon, order);
        if (!item)
            return;
        item->setToolTip(toolTip);
        item->bind(*command);
        m_toolbarItems.push_back(item);
    };
    KvonApplication* app = KvonApplication::Instance();
    const KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    // Without a main window there is no rule to ask, and all the entries are placed. If every
    // group is allowed, the four entries here and the one under "Present" give five items for the
    // one command.
    for (const MainEntry& entry : mainEntries) {
        // No "Sites" group without site design: the window's rule for every command.
        if (window && !window->CanPlaceUnderGroup(QLatin1String(entry.workflow)))
            continue;
        addEntry(toolbarContext.getOrCreateMainItem(entry.workflow, entry.group, 2), entry.order);
    }
    addEntry(toolbarContext.getOrCreateUtilsItem("Present"), 600);
}

// The order matters: panel() finds the panel through the registered feature, so its settings must
// be stored before the feature is unregistered below.
void SettingsModule::onUnload()
{
    if (SunAndSky* settings = sunAndSky())
        settings->save();

    if (SunAndSkyPanel* sunAndSkyPanel = panel())
        if (QSettings* userSettings = settingsModuleUserSettings())
            sunAndSkyPanel->storeSettings(*userSettings);

    // The handler was bound under this module's address, so it is unbound before the module can
    // go, even if somebody else keeps the command alive.
    if (const std::shared_ptr<uiplatform::service::Command> command = m_command.lock())
        command->toggled()->unbind(this);
    if (const std::shared_ptr<ToolbarFeature> toolbar = ToolbarFeature::Get())
        toolbar->removeCommand(CommandName);
    m_command.reset();

    // Items that have already been destroyed fail to lock and are passed over.
    for (const std::weak_ptr<ToolbarItem>& weak : m_toolbarItems)
        if (const std::shared_ptr<ToolbarItem> item = weak.lock())
            item->remove();
    m_toolbarItems.clear();

    // Only our own feature: one registered by somebody else under the name stays.
    if (m_feature && UIPlatform::IsInitialized() && UIPlatform::Instance().isRegistered(m_feature.get()))
        UIPlatform::Instance().unregisterFeature(SettingsFeature::FEATURE_NAME);
    m_feature.reset();
}

} // namespace kvon
