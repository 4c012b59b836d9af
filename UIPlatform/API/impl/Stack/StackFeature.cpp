#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PanelsConfigModel.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/SharedPanels/SharedPanelView.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackConfig.h>
#include <UIPlatform/API/impl/Stack/StackContext.h>
#include <UIPlatform/API/impl/Stack/StackManagementDropdown.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Files/File.h>

#include <QCoreApplication>

#include <algorithm>

namespace kvon {

using Platform::Properties::Property;
using uiplatform::StandardButton;
using uiplatform::service::UIPlatform;
using uiplatform::stack::Stack;

const char* const StackFeature::FEATURE_NAME = "the_stack";
bool StackFeature::s_featureIsEnabled = false;

namespace {

constexpr int kStackFeatureIdleMs = 2;

struct StackFeaturePanelName {
    const char* tag;
    const char* title;
};

const StackFeaturePanelName kStackFeaturePanels[] = {
    {"advanced", QT_TRANSLATE_NOOP("SharedPanels", "Advanced")},
    {"lifespan", QT_TRANSLATE_NOOP("SharedPanels", "Lifespan")},
    {"geometry", QT_TRANSLATE_NOOP("SharedPanels", "Geometry")},
    {"attributes", QT_TRANSLATE_NOOP("SharedPanels", "Attributes")},
    {"type", QT_TRANSLATE_NOOP("SharedPanels", "Type")},
    {"description", QT_TRANSLATE_NOOP("SharedPanels", "Description")},
    {"count", QT_TRANSLATE_NOOP("SharedPanels", "Count")},
    {"contours", QT_TRANSLATE_NOOP("SharedPanels", "Contours")},
};

bool stackFeatureValidId(int id)
{
    return id >= 0 && id < static_cast<int>(std::size(kStackFeaturePanels));
}

StackPanel* stackFeaturePanelOf(const SharedPanel& shared)
{
    IPanelView* view = shared.getPanelView();
    return view ? &view->panel() : nullptr;
}

// Something to customise: no collection of its own (the mode decides), or
// one row the user may hide that is not added on the fly.
bool stackFeatureCanCustomize(const PanelLayoutTemplatesCollection* panels)
{
    if (!panels)
        return true;
    for (const auto& panelTemplate : panels->panels())
        for (const auto& descriptor : panelTemplate->properties()) {
            const auto& row = descriptor ? descriptor->rowConfig() : nullptr;
            if (row && !row->dynamic()->getValue().asBool(false) && row->hideable()->getValue().asBool(false))
                return true;
        }
    return false;
}

} // namespace

StackFeature::StackFeature(std::shared_ptr<uiplatform::widget::Widget> root, const std::wstring& rootPath)
    : UIPlatformFeature(FEATURE_NAME)
    , m_rootPath(rootPath.empty() ? File::TempPath() + L"Stack/" : rootPath)
{
    // Empty until onLoaded reads the file; panels registered earlier still find one.
    m_config = std::make_unique<StackConfig>();
    m_context = std::make_shared<StackContext>(this, std::move(root));
    m_idleTimer.setSingleShot(true);
    QObject::connect(&m_idleTimer, &QTimer::timeout, &m_idleTimer, [this] { onIdleTick(); });
}

StackFeature::~StackFeature()
{
    m_idleTimer.stop();
    unwireManagement();
    m_managementDropdown.reset();
    m_configModel.reset();
    // The views' panels hang on the context: they go before it.
    for (auto& entry : m_sharedPanels)
        entry.second->onUnregistered(*this);
    m_sharedPanels.clear();
    m_clients.clear();
    m_context.reset();
    rootPathContentChanged.disconnect_all(false);
    configModeEntering.disconnect_all(false);
    configModeEntered.disconnect_all(false);
    configModeExited.disconnect_all(false);
    stackEnabled.disconnect_all(false);
}

std::shared_ptr<StackFeature> StackFeature::Get()
{
    if (!UIPlatform::IsInitialized())
        return {};
    return std::dynamic_pointer_cast<StackFeature>(UIPlatform::Instance().getFeature(FEATURE_NAME));
}

std::string StackFeature::GetPanelTag(SharedPanelId id)
{
    return stackFeatureValidId(id) ? kStackFeaturePanels[id].tag : std::string();
}

std::string StackFeature::GetPanelDisplayName(SharedPanelId id)
{
    if (!stackFeatureValidId(id))
        return std::string();
    return QCoreApplication::translate("SharedPanels", kStackFeaturePanels[id].title).toStdString();
}

StackFeature::SharedPanelId StackFeature::GetPanelId(const std::string& tag)
{
    for (int id = 0; stackFeatureValidId(id); ++id)
        if (tag == kStackFeaturePanels[id].tag)
            return static_cast<SharedPanelId>(id);
    return static_cast<SharedPanelId>(-1);
}

bool StackFeature::IsFeatureEnabled()
{
    return s_featureIsEnabled;
}

void StackFeature::SetFeatureEnabled(bool enabled)
{
    s_featureIsEnabled = enabled;
}

std::shared_ptr<uiplatform::widget::UIContext> StackFeature::getRoot() const
{
    return m_context;
}

StackContext& StackFeature::getContext() const
{
    return *m_context;
}

// Clients.

std::shared_ptr<StackClient> StackFeature::registerStackClient(int priority)
{
    auto client = std::make_shared<StackClient>(priority);
    registerStackClient(client);
    return client;
}

void StackFeature::registerStackClient(std::shared_ptr<StackClient> client)
{
    if (!client)
        return;
    m_clients.push_back(client);
    client->onRegistered(*this);
}

bool StackFeature::unregisterStackClient(const std::shared_ptr<StackClient>& client)
{
    const auto it = std::find(m_clients.begin(), m_clients.end(), client);
    if (it == m_clients.end())
        return false;
    // Kept alive until the feature is done with it.
    const std::shared_ptr<StackClient> keep = *it;
    keep->onUnregistered(*this);
    m_clients.erase(it);
    processStackRequest();
    return true;
}

void StackFeature::enableStack(StackClient* client)
{
    client->setRequest(StackClient::Enable);
    processStackRequest();
    stackEnabled.emit(true, client);
}

void StackFeature::disableStack(StackClient* client)
{
    client->setRequest(StackClient::Disable);
    processStackRequest();
}

void StackFeature::releaseStack(StackClient* client)
{
    client->setRequest(StackClient::Release);
    processStackRequest();
}

void StackFeature::setRows(StackClient* client, std::shared_ptr<SharedPanel>& panel, Rows&& rows)
{
    if (!panel)
        return;
    for (const std::shared_ptr<StackClient>& other : m_clients) {
        if (other.get() == client)
            continue;
        if (StackClient::IStackObserver* observer = other->getStackObserver())
            if (!observer->onStackClientSetRows(client, panel))
                return;
    }
    panel->setRows(std::move(rows));
}

void StackFeature::tickleIdleTimer()
{
    m_multiSelectChanged = true;
    m_idleTimer.start(kStackFeatureIdleMs);
}

void StackFeature::processStackRequest()
{
    std::vector<std::shared_ptr<StackClient>> candidates;
    for (const std::shared_ptr<StackClient>& client : m_clients)
        if (client->getRequest() != StackClient::Release)
            candidates.push_back(client);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const std::shared_ptr<StackClient>& a, const std::shared_ptr<StackClient>& b) {
                         if (a->getPriority() != b->getPriority())
                             return a->getPriority() > b->getPriority();
                         return a->getRequest() > b->getRequest();
                     });
    m_stackOwner.reset();
    for (const std::shared_ptr<StackClient>& candidate : candidates) {
        bool vetoed = false;
        for (const std::shared_ptr<StackClient>& other : m_clients) {
            if (other == candidate)
                continue;
            StackClient::IStackObserver* observer = other->getStackObserver();
            if (observer && !observer->onStackClientRequest(candidate.get(), candidate->getRequest())) {
                vetoed = true;
                break;
            }
        }
        if (!vetoed) {
            m_stackOwner = candidate;
            break;
        }
    }
    m_idleTimer.start(kStackFeatureIdleMs);
}

void StackFeature::onIdleTick()
{
    std::vector<StackClient::MultiSelectModelFactory> factories;
    for (const std::shared_ptr<StackClient>& client : m_clients)
        if (client->getMultiSelectModelFactory())
            factories.push_back(client->getMultiSelectModelFactory());
    if (m_multiSelectChanged) {
        m_multiSelectChanged = false;
        for (const std::shared_ptr<StackClient>& client : m_clients)
            if (StackClient::IStackObserver* observer = client->getStackObserver())
                observer->onMultiSelect(factories);
        // The idle pass waits for the next tick, not for another request:
        // an owner's change made with the selection would otherwise never
        // reach the stack, which would go on showing the last one.
        m_idleTimer.start(kStackFeatureIdleMs);
        return;
    }
    onIdle();
}

void StackFeature::onIdle()
{
    const std::shared_ptr<StackClient> owner = m_stackOwner.lock();
    const StackClient::RequestType request = owner ? owner->getRequest() : StackClient::Release;
    // The owner moved away from the configuration panels: the mode is over.
    if (m_configMode && (!owner || !m_configModel || owner->getViewModelHelper() != m_configModel.get()))
        exitConfigMode(false);

    Stack* stack = Stack::Instance();
    if (request == StackClient::Enable) {
        owner->onStackEnabled();
        for (const auto& entry : m_sharedPanels)
            if (StackPanel* panel = stackFeaturePanelOf(*entry.second))
                if (panel->getVisible() != entry.second->hasData())
                    panel->setVisible(entry.second->hasData());
        if (stack && !m_configModel)
            stack->setManageButtonEnabled(stackFeatureCanCustomize(owner->getPanels()));
        if (stack)
            stack->setEnabled(true);
        return;
    }
    if (stack)
        stack->setEnabled(false);
    for (const auto& entry : m_sharedPanels) {
        if (StackPanel* panel = stackFeaturePanelOf(*entry.second))
            panel->setVisible(false);
        if (request == StackClient::Release)
            entry.second->setRows(Rows());
    }
}

// Shared panels.

bool StackFeature::registerSharedPanel(std::shared_ptr<SharedPanel> panel)
{
    if (!panel || m_sharedPanels.count(panel->tag()))
        return false;
    SharedPanel& registered = *m_sharedPanels.emplace(panel->tag(), panel).first->second;
    registered.onRegistered(*this);
    return true;
}

bool StackFeature::unregisterSharedPanel(const std::string& tag)
{
    const auto it = m_sharedPanels.find(tag);
    if (it == m_sharedPanels.end())
        return false;
    it->second->onUnregistered(*this);
    m_sharedPanels.erase(it);
    return true;
}

std::shared_ptr<SharedPanel> StackFeature::getSharedPanel(const std::string& tag) const
{
    const auto it = m_sharedPanels.find(tag);
    return it == m_sharedPanels.end() ? nullptr : it->second;
}

std::shared_ptr<SharedPanel> StackFeature::getSharedPanel(SharedPanelId id) const
{
    return getSharedPanel(GetPanelTag(id));
}

std::vector<std::shared_ptr<SharedPanel>> StackFeature::getSharedPanels() const
{
    std::vector<std::shared_ptr<SharedPanel>> panels;
    for (const auto& entry : m_sharedPanels)
        panels.push_back(entry.second);
    return panels;
}

std::vector<std::string> StackFeature::getRegisteredPanelTags() const
{
    std::vector<std::string> tags;
    for (const auto& entry : m_sharedPanels)
        tags.push_back(entry.first);
    return tags;
}

// Configuration.

StackConfig& StackFeature::getConfig() const
{
    return *m_config;
}

std::wstring StackFeature::rootPath() const
{
    return m_rootPath;
}

int StackFeature::rootPathHash() const
{
    return m_rootPathHash.load();
}

void StackFeature::onRootPathContentChanged()
{
    ++m_rootPathHash;
    rootPathContentChanged.emit(true);
}

void StackFeature::onLoaded()
{
    const std::wstring resources = UIPlatform::IsInitialized() ? UIPlatform::Instance().getResourceDataPath()
                                                               : std::wstring();
    m_config = std::make_unique<StackConfig>(File::ConcatPaths(resources, L"styles/panels/StackConfig.json"));
    for (int id = 0; stackFeatureValidId(id); ++id) {
        const auto panelId = static_cast<SharedPanelId>(id);
        registerSharedPanel(
            std::make_shared<SharedPanel>(GetPanelTag(panelId), GetPanelDisplayName(panelId), &SharedPanelView::Create));
    }
    if (Stack::Instance()) {
        m_managementDropdown = std::make_unique<StackManagementDropdown>();
        wireManagement();
    }
}

void StackFeature::onUnloading()
{
    m_idleTimer.stop();
    m_stackOwner.reset();
    for (auto& entry : m_sharedPanels)
        entry.second->onUnregistered(*this);
    for (const std::shared_ptr<StackClient>& client : m_clients)
        client->onUnregistered(*this);
}

void StackFeature::wireManagement()
{
    Stack* stack = Stack::Instance();
    StackManagementDropdown* dropdown = m_managementDropdown.get();
    signals::connections& c = m_managementConnections;
    c += dropdown->visible()->valueChanged.connect([](const Property*, const Dom& value) {
        if (Stack* s = Stack::Instance(); s && !value.asBool(false) && s->getManageButtonChecked())
            s->setManageButtonChecked(false);
    });
    const std::shared_ptr<Property> checked = stack->manageButtonChecked();
    checked->bindChanging(this, [this](const Property*, const Dom& value, bool* cancel) {
        if (value.asBool(false) && m_configMode) {
            *cancel = true;
            cancelAndExitConfigMode();
        }
    });
    checked->bindChanged(this, [this](const Property*, const Dom& value) {
        Stack* s = Stack::Instance();
        if (!s || !m_managementDropdown)
            return;
        if (value.asBool(false)) {
            BBox<2, int> anchor = s->getManageButtonBounds();
            anchor.max[1] += 10;
            m_managementDropdown->show(anchor);
        } else {
            m_managementDropdown->hide();
        }
    });
    c += stack->manageModeResetClicked.connect([this] { askReset(); });
    c += dropdown->customizeClicked.connect([this] { enterConfigMode(); });
    c += stack->manageModeCancelClicked.connect([this] { cancelAndExitConfigMode(); });
    c += stack->manageModeSaveClicked.connect([this] { saveAndExitConfigMode(); });
    c += dropdown->dockAllClicked.connect([this] { resetLayout(); });
}

void StackFeature::unwireManagement()
{
    signals::disconnect_all(m_managementConnections, false);
    if (Stack* stack = Stack::Instance())
        stack->manageButtonChecked()->unbind(static_cast<const void*>(this));
}

void StackFeature::hideManagementDropdown()
{
    if (m_managementDropdown)
        m_managementDropdown->hide();
}

// The customize-attributes mode.

bool StackFeature::inConfigMode() const
{
    return m_configMode;
}

void StackFeature::enterConfigMode()
{
    hideManagementDropdown();
    if (m_configMode)
        return;
    configModeEntering.emit(true);
    m_configMode = true;
    const std::shared_ptr<StackClient> owner = m_stackOwner.lock();
    m_configClient = owner;
    m_configClientPanels = owner ? owner->getPanels() : nullptr;
    m_configClientViewModel = owner ? owner->getViewModelHelper() : nullptr;
    m_configModel = std::make_unique<PanelsConfigModel>(owner);
    m_configModel->showConfigPanels([this] {
        Stack* stack = Stack::Instance();
        if (!stack)
            return;
        stack->setBottomManageAreaVisible(true);
        m_savedManageButtonToolTip = stack->getManageButtonToolTip();
        stack->setManageButtonToolTip(
            QCoreApplication::translate("Stack", "Exit attribute customization mode").toStdString());
    });
    configModeEntered.emit(true);
}

void StackFeature::exitConfigMode(bool saved)
{
    if (!m_configMode)
        return;
    const std::shared_ptr<StackClient> owner = m_stackOwner.lock();
    if (Stack* stack = Stack::Instance()) {
        stack->setManageButtonChecked(false);
        stack->setManageButtonToolTip(m_savedManageButtonToolTip);
        stack->restorePreviousStates();
    }
    for (const auto& entry : m_sharedPanels) {
        if (StackPanel* panel = stackFeaturePanelOf(*entry.second)) {
            panel->restorePreviousStates();
            panel->enableCollapseButton(true);
        }
    }
    if (Stack* stack = Stack::Instance())
        stack->setBottomManageAreaVisible(false);
    if (owner && m_configModel && owner->getViewModelHelper() == m_configModel.get())
        m_configModel->restoreStack();
    // A client without panels of its own is not shown again by the model:
    // hand it back what it showed, never the model about to go.
    if (const std::shared_ptr<StackClient> client = m_configClient.lock())
        if (m_configModel && client->getViewModelHelper() == m_configModel.get())
            client->showPanelsAsync(m_configClientPanels, m_configClientViewModel, nullptr);
    m_configModel.reset();
    m_configClient.reset();
    m_configClientPanels = nullptr;
    m_configClientViewModel = nullptr;
    m_configMode = false;
    configModeExited.emit(true, saved);
}

bool StackFeature::saveAndExitConfigMode()
{
    if (m_configMode && m_configModel)
        m_configModel->storeSettings();
    exitConfigMode(true);
    return true;
}

bool StackFeature::cancelAndExitConfigMode()
{
    if (!m_configMode)
        return false;
    if (m_configModel && m_configModel->settingsChanged()) {
        uiplatform::ModalMessageBox box(
            QCoreApplication::translate("StackFeature", "Are you sure you want to discard your changes?")
                .toStdString(),
            StandardButton::OK | StandardButton::Cancel, true);
        if (box.show() == StandardButton::Cancel)
            return false;
    }
    exitConfigMode(false);
    return true;
}

void StackFeature::askReset()
{
    hideManagementDropdown();
    uiplatform::ModalMessageBox box(
        QCoreApplication::translate("Stack", "Reset the stack panel for the selected asset type to the Corvane default?")
            .toStdString(),
        StandardButton::OK | StandardButton::Cancel, true);
    box.setButtonText(StandardButton::OK, QCoreApplication::translate("Stack", "Reset").toStdString());
    if (box.show() == StandardButton::OK)
        resetToDefault();
}

void StackFeature::resetToDefault()
{
    if (m_configMode)
        exitConfigMode(false);
    if (const std::shared_ptr<StackClient> owner = m_stackOwner.lock())
        owner->reset();
}

void StackFeature::resetLayout()
{
    hideManagementDropdown();
    for (const auto& entry : m_sharedPanels)
        if (StackPanel* panel = stackFeaturePanelOf(*entry.second))
            panel->resetToDefaults();
}

} // namespace kvon
