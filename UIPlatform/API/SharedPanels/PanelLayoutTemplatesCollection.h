#pragma once

// All panel templates of one stack client: hands them to the stack bound to
// a view model, and keeps the user's choice per kind of asset (panels and
// rows switched off in the user settings, rows added in the custom panel
// file).

#include <signals.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

namespace LayoutManagement {
struct Origin;
}

class IViewModelHelper;
class PanelLayoutTemplate;
class StackClient;

class PanelLayoutTemplatesCollection : public std::enable_shared_from_this<PanelLayoutTemplatesCollection> {
public:
    using TemplatePtr = std::shared_ptr<PanelLayoutTemplate>;
    using Templates = std::vector<TemplatePtr>;

    explicit PanelLayoutTemplatesCollection(std::shared_ptr<StackClient> stackClient);
    // Registers a new stack client of that priority with the stack feature.
    explicit PanelLayoutTemplatesCollection(int priority);
    // Copies every template (with new descriptors); key and hash start empty.
    PanelLayoutTemplatesCollection(const PanelLayoutTemplatesCollection& other);
    PanelLayoutTemplatesCollection& operator=(const PanelLayoutTemplatesCollection& other);
    ~PanelLayoutTemplatesCollection();

    // Registers a shared panel of that tag when the stack has none yet.
    TemplatePtr addPanel(const std::string& name, const std::string& title, const std::string& afterTag);
    TemplatePtr addPanel(const std::string& name, const std::string& title, int afterSharedPanelId);
    TemplatePtr addPanel(const TemplatePtr& panel);
    TemplatePtr addPanel(int sharedPanelId);
    TemplatePtr getPanel(const std::string& name) const;
    void removePanel(const TemplatePtr& panel);
    void clearPanels();
    const Templates& panels() const { return m_panels; }

    const std::shared_ptr<StackClient>& stackClient() const { return m_stackClient; }
    const std::shared_ptr<const LayoutManagement::Origin>& origin() const { return m_origin; }
    void setOrigin(std::shared_ptr<const LayoutManagement::Origin> origin) { m_origin = std::move(origin); }
    const std::string& key() const { return m_key; }

    void showPanelsAsync(IViewModelHelper& helper, std::function<void()> shown);

    bool loadCustomConfig();
    void storeCustomConfig();
    void resetCustomConfig();

    bool loadSettings();
    void storeSettings();
    void resetSettings();

    // The stack's window and key notifications, relayed by the stack client
    // that shows this collection (never copied with it).
    signals::signal<void()> windowDeactivated;
    signals::signal<void()> windowClosing;
    signals::signal<void()> enterKeyReleased;
    signals::signal<void()> escapeKeyReleased;

private:
    std::shared_ptr<StackClient> m_stackClient;
    Templates m_panels;
    std::shared_ptr<const LayoutManagement::Origin> m_origin;
    std::string m_key;
    int m_loadedRootPathHash = 0;
};

} // namespace kvon
