#pragma once

#include <Oriv_Platform/CleanupGuard.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <signals.h>

#include <functional>
#include <memory>
#include <string>

class QSettings;

namespace kvon {
namespace uiplatform {
namespace widget {
class UIObject;
}

namespace service {

class Command;
class IUIState;
class IUIStateChangeResponder;
class UIApplication;
class UIPlatformFeature;

// The process-wide service of the UI component library: registered UI
// features and their commands, the UI state and its responders, user
// settings, a private temporary folder, and the display units. Made by
// Initialize, destroyed by Shutdown; used on the GUI thread. The display
// units are static: they work with or without an instance.
class UIPlatform {
public:
    using StatePtr = std::shared_ptr<IUIState>;
    using LifeSignal = signals::signal<void(UIPlatform*)>;

    ~UIPlatform();
    UIPlatform(const UIPlatform&) = delete;
    UIPlatform& operator=(const UIPlatform&) = delete;

    // Makes the instance. An instance that exists already is shut down
    // first (ShuttingDown, then its destruction), so the process-wide
    // filters and the stack it installed never outlive it. Then emits
    // Initialized and registers the features queued by RegisterFeatureOnInit.
    // applicationExists false: the service makes its own QApplication;
    // enableScripting: it makes a script engine.
    static void Initialize(const std::wstring& resourceDataPath, QSettings* settings, bool applicationExists,
                           bool enableScripting);
    // Initialize, and a guard that calls Shutdown when it is destroyed.
    static kvon::cleanup_guard InitializeReturnGuard(const std::wstring& resourceDataPath, QSettings* settings,
                                                     bool applicationExists, bool enableScripting);
    // Emits ShuttingDown (with null when there is no instance), then
    // destroys the instance; IsInitialized is false while it goes.
    static void Shutdown();
    static bool IsInitialized();
    // Only while IsInitialized() is true.
    static UIPlatform& Instance();

    static LifeSignal Initialized;
    static LifeSignal ShuttingDown;

    // Registers the feature now when there is an instance (nothing when its
    // name is taken), else queues it for the next Initialize.
    static void RegisterFeatureOnInit(std::shared_ptr<UIPlatformFeature> feature);

    // Display unit of a unit type: the stored one for types 2 to 12, always
    // UOM_Dimensionless for UT_Dimensionless, UOM_None for every other type.
    static kvon::Unit GetUnit(kvon::UnitType type);
    // Stores the unit for types 2 to 12; other types are ignored.
    static void SetUnit(kvon::UnitType type, kvon::Unit unit);
    static kvon::UnitCulture GetUnitCulture();
    static void SetUnitCulture(kvon::UnitCulture culture);
    // The translated name of a unit ("kvon::UnitConverter" context): the
    // abbreviation or the full name; empty when the unit has none.
    static std::string GetTrUnitString(kvon::Unit unit, bool abbreviated);

    // The settings given to Initialize; null without an instance, when none
    // were given or once they are destroyed. The service never owns them.
    static QSettings* UserSettings();
    // False without an instance, else tryUserSettings.
    static bool TryUserSettings(std::function<void(QSettings&)> function);

    QSettings* userSettings() const;
    // Calls the function with the settings when they exist; true when they
    // existed and still exist after the call.
    bool tryUserSettings(const std::function<void(QSettings&)>& function) const;

    const std::wstring& getResourceDataPath() const;
    // The resource data path joined with "ui/styles".
    std::wstring getStyleSheetsPath() const;
    // A folder only this user can enter, removed with the service; empty
    // when it could not be made.
    const std::wstring& getTempDirectoryPath() const;
    UIApplication* getApplication() const;

    // False for a null or invalid feature and for a taken name. Otherwise
    // emits featureRegistered, then calls the feature's onLoaded.
    bool registerFeature(const std::shared_ptr<UIPlatformFeature>& feature);
    // onUnloading, removal, featureUnregistered, onUnloaded; returns the
    // removed feature, or empty for an empty or unknown name.
    std::shared_ptr<UIPlatformFeature> unregisterFeature(const std::string& name);
    // Unloads every feature, in name order, as the service's destruction does.
    void unregisterAll();
    std::shared_ptr<UIPlatformFeature> getFeature(const std::string& name) const;
    bool isRegistered(const std::string& name) const;
    // Whether this very object is registered under its name.
    bool isRegistered(const UIPlatformFeature* feature) const;
    bool isRegistered(std::shared_ptr<UIPlatformFeature> feature) const;
    // The first feature's command of that name, features in name order.
    std::shared_ptr<Command> findCommand(const std::string& name) const;
    // The UI object at a "gui://feature/..." address, found by its feature.
    std::shared_ptr<widget::UIObject> findObject(const std::string& uri) const;

    StatePtr getUIState() const;
    // Switches to another state. Refused (false) for null and for an
    // UndefinedUIState; true without any notification for an equal state.
    // Otherwise the old state, the new state and every responder may refuse
    // (any refusal vetoes); then the states and responders are told.
    bool setUIState(StatePtr state);

    signals::signal<void(std::shared_ptr<UIPlatformFeature>)> featureRegistered;
    signals::signal<void(const std::string&)> featureUnregistered;
    // A handler vetoes a change by setting the flag; it never clears it.
    signals::signal<void(const StatePtr&, bool*)> stateLeaving;
    signals::signal<void(const StatePtr&, bool*)> stateEntering;
    signals::signal<void(const StatePtr&, const StatePtr&, bool*)> stateTransitioning;
    signals::signal<void(const StatePtr&)> stateLeft;
    signals::signal<void(const StatePtr&)> stateEntered;
    signals::signal<void(const StatePtr&, const StatePtr&)> stateTransitioned;

protected:
    friend class IUIStateChangeResponder;

    void registerUIStateResponder(IUIStateChangeResponder* responder);
    // Waits for calls into the responder that are running; false when it
    // was not registered.
    bool unregisterUIStateResponder(IUIStateChangeResponder* responder);

private:
    UIPlatform(const std::wstring& resourceDataPath, QSettings* settings, bool applicationExists,
               bool enableScripting);

    void forceUnregisterAll();
    static void DestroyAtExit();

    struct Private;
    std::unique_ptr<Private> d;

    static std::unique_ptr<UIPlatform> s_instance;
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
