#pragma once

#include <Framework/KvonModelSessionModule.h>
#include <Framework/Signals/signals.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class DesignView;
class DesignViewAttributes;
class DesignViewConfigModel;
class DesignViewIO;

namespace Platform::Properties {
class Property;
}

namespace uiplatform {
class DesignViewContext;
}

extern const char* VIEW_CONCEPTUAL;
extern const char* VIEW_ENGINEERING;
// The id of the default design view; the shell may point it elsewhere.
extern const char* VIEW_DEFAULT;

// The model-session module that owns the design views of an open model:
// the presets and custom views, their attribute registry, the view-settings
// model and the design-view files. One view is active while a model is open.
class DesignViewModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "DesignViewModule";

    enum SkeltWayPoint { ViewChanged = 0, ContoursChangedByView = 1, ContoursChangedByUI = 2, SessionEnd = 3 };

    // The session-module factory.
    static DesignViewModule* Create();
    // The loaded module of the current model session, or null.
    static DesignViewModule* Get();

    ~DesignViewModule() override;

    signals::signal<void(const DesignView* current, const DesignView* next)> designViewAboutToChange;
    signals::signal<void(const DesignView* previous, const DesignView* active)> designViewChanged;
    signals::signal<void(const DesignView* view)> customViewCreated;
    signals::signal<void(std::string id)> customViewRemoved;
    // The module is about to drop its views; nothing may point at them after.
    signals::signal<void()> unloading;

    bool activateDesignView(const std::string& id);
    DesignView* getActiveDesignView();
    DesignView* getDesignView(const std::string& id) const;
    const std::vector<std::unique_ptr<DesignView>>& getDesignViews() const { return m_views; }
    DesignViewAttributes* getAttributeRegistry() const { return m_registry.get(); }
    // The view settings of the session's view; lives as long as the module.
    DesignViewConfigModel* configModel() const;
    DesignViewIO* designViewIO() const { return m_io.get(); }
    std::string getViewDefaultName() const { return VIEW_DEFAULT; }

    DesignView* createCustomViewBase(DesignView* base, std::string name);
    bool removeCustomView(std::string id);
    bool renameCustomView(const std::string& id, const std::string& name);
    void trackUsage(SkeltWayPoint kind);

    // True while a custom view is active / while a preset is active.
    Platform::Properties::Property* viewRemovable() const { return m_viewRemovable.get(); }
    Platform::Properties::Property* viewResetable() const { return m_viewResetable.get(); }

    static QString tr(const char* text, const char* disambiguation = nullptr, int count = -1);
    static QString trUtf8(const char* text, const char* disambiguation = nullptr, int count = -1);

protected:
    DesignViewModule();

    void onLoad() override;
    void onUnload() override;

private:
    friend class DesignViewDropdown;
    friend class DesignViewModuleTestAccess;

    void activateDesignView(DesignView* view);
    void createCustomView(DesignView* base);
    bool resetDefaultView(DesignView* view);
    void showViewOptionsPanel();
    // The root context of the "ViewOptions" feature, or null.
    uiplatform::DesignViewContext* getViewOptionsPanelContext() const;
    std::string getDefaultNameForCustomView(std::string name) const;
    bool loadSettings();
    void storeSettings();

    std::unique_ptr<DesignViewAttributes> m_registry;
    std::vector<std::unique_ptr<DesignView>> m_views;
    DesignView* m_activeView = nullptr;
    std::unique_ptr<DesignViewConfigModel> m_configModel;
    std::unique_ptr<DesignViewIO> m_io;
    int m_numSwitches = 0;
    std::unique_ptr<Platform::Properties::Property> m_viewRemovable;
    std::unique_ptr<Platform::Properties::Property> m_viewResetable;
};

} // namespace kvon
