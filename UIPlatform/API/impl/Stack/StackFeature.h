#pragma once

// The UI platform feature "the_stack": everything around the stack column
// that is not the column itself. It keeps the stack clients and decides
// which of them holds the stack (by priority, request and the other
// clients' observers; the result is applied in a 2 ms idle pass), the shared
// panels by tag, the stack configuration, the management drop-down behind
// the manage button, and the customize-attributes mode.

#include <UIPlatform/API/UIPlatformFeature.h>

#include <signals.h>

#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon::uiplatform::widget {
class UIContext;
class Widget;
}

namespace kvon {

class RowConfig;
class SharedPanel;
class IViewModelHelper;
class PanelLayoutTemplatesCollection;
class PanelsConfigModel;
class StackClient;
class StackConfig;
class StackContext;
class StackManagementDropdown;

class StackFeature : public uiplatform::service::UIPlatformFeature {
public:
    static const char* const FEATURE_NAME;

    enum SharedPanelId : int {
        Advanced = 0,
        Lifespan = 1,
        Geometry = 2,
        Attributes = 3,
        Type = 4,
        Description = 5,
        Count = 6,
        Contours = 7,
    };
    using Rows = std::vector<std::shared_ptr<const RowConfig>>;

    // An empty root path stands for the temporary path followed by "Stack/".
    explicit StackFeature(std::shared_ptr<uiplatform::widget::Widget> root = nullptr,
                          const std::wstring& rootPath = std::wstring());
    ~StackFeature() override;

    // The feature registered as "the_stack", or empty.
    static std::shared_ptr<StackFeature> Get();
    static std::string GetPanelTag(SharedPanelId id);
    static std::string GetPanelDisplayName(SharedPanelId id);
    // -1 for a tag that is not built in; tags are compared exactly.
    static SharedPanelId GetPanelId(const std::string& tag);
    static bool IsFeatureEnabled();
    static void SetFeatureEnabled(bool enabled);

    std::shared_ptr<uiplatform::widget::UIContext> getRoot() const override;
    StackContext& getContext() const;

    std::shared_ptr<StackClient> registerStackClient(int priority);
    void registerStackClient(std::shared_ptr<StackClient> client);
    bool unregisterStackClient(const std::shared_ptr<StackClient>& client);
    void tickleIdleTimer();

    bool registerSharedPanel(std::shared_ptr<SharedPanel> panel);
    bool unregisterSharedPanel(const std::string& tag);
    std::shared_ptr<SharedPanel> getSharedPanel(const std::string& tag) const;
    std::shared_ptr<SharedPanel> getSharedPanel(SharedPanelId id) const;
    std::vector<std::shared_ptr<SharedPanel>> getSharedPanels() const;
    std::vector<std::string> getRegisteredPanelTags() const;

    // Empty until onLoaded reads the file.
    StackConfig& getConfig() const;
    std::wstring rootPath() const;
    int rootPathHash() const;
    void onRootPathContentChanged();

    bool inConfigMode() const;
    void enterConfigMode();
    void resetToDefault();

    signals::signal<void()> rootPathContentChanged;
    signals::signal<void()> configModeEntering;
    signals::signal<void()> configModeEntered;
    signals::signal<void(bool)> configModeExited;
    signals::signal<void(StackClient*)> stackEnabled;

protected:
    friend class StackClient;

    void onLoaded() override;
    void onUnloading() override;

    void enableStack(StackClient* client);
    void disableStack(StackClient* client);
    void releaseStack(StackClient* client);
    void setRows(StackClient* client, std::shared_ptr<SharedPanel>& panel, Rows&& rows);

    void exitConfigMode(bool saved);
    bool saveAndExitConfigMode();
    bool cancelAndExitConfigMode();
    void resetLayout();

private:
    void processStackRequest();
    void onIdleTick();
    void onIdle();
    void wireManagement();
    void unwireManagement();
    void askReset();
    void hideManagementDropdown();

    std::shared_ptr<StackContext> m_context;
    std::map<std::string, std::shared_ptr<SharedPanel>> m_sharedPanels;
    std::vector<std::shared_ptr<StackClient>> m_clients;
    std::unique_ptr<StackManagementDropdown> m_managementDropdown;
    std::unique_ptr<StackConfig> m_config;
    std::weak_ptr<StackClient> m_stackOwner;
    std::wstring m_rootPath;
    std::atomic<int> m_rootPathHash{1};
    bool m_multiSelectChanged = false;
    QTimer m_idleTimer;
    std::string m_savedManageButtonToolTip;
    bool m_configMode = false;
    // The customize-attributes mode's model, and what its client showed
    // before, so the client never keeps pointing at a destroyed model.
    std::unique_ptr<PanelsConfigModel> m_configModel;
    std::weak_ptr<StackClient> m_configClient;
    PanelLayoutTemplatesCollection* m_configClientPanels = nullptr;
    IViewModelHelper* m_configClientViewModel = nullptr;
    signals::connections m_managementConnections;

    static bool s_featureIsEnabled;
};

} // namespace kvon
