#pragma once

// The fields of a composite input shown at once (an angle and a radius):
// which one has the keyboard focus, Tab to the next, and the key hint in
// the notification area while any field is live.

#include <Framework/FeaturePropertySystem/UiComponentTabManager.h>

#include <Oriv_CoreAPI/UserNotification.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace Platform::Properties {
class Property;
class PropertyList;
} // namespace Platform::Properties

namespace DesignGeometry {

struct InputWidgetUiInformation {
    const Platform::Properties::Property* source = nullptr;
    std::shared_ptr<Platform::Properties::Property> property;

    // Both set and the UI property still bound to the core's property.
    bool isValid() const;
    bool isOnScreen() const { return isValid(); }
    // "_radius" 2, "_angle" 1, others 0: the radius field takes the focus.
    int focusRank() const;
};

class InputWidgetUiManager {
public:
    using Property = Platform::Properties::Property;

    InputWidgetUiManager();
    virtual ~InputWidgetUiManager();
    InputWidgetUiManager(const InputWidgetUiManager&) = delete;
    InputWidgetUiManager& operator=(const InputWidgetUiManager&) = delete;

    signals::signal<void(const InputWidgetUiInformation&)> deactivated;
    signals::signal<void(const InputWidgetUiInformation&)> activated;

    void add(const Property* source, const std::shared_ptr<Property>& property);
    void installEventFilter(QObject* object);
    void removeEventFilter(QObject* object);
    void clear();
    std::string currentName() const;
    void removeNames(const std::vector<std::string>& names);
    void removeMissing(const std::shared_ptr<Platform::Properties::PropertyList>& properties);

    UiComponentTabManager<InputWidgetUiInformation>& tabManager() { return m_tabManager; }

private:
    void refreshHint();

    UiComponentTabManager<InputWidgetUiInformation> m_tabManager;
    signals::connections m_connections;
    bool m_notificationShown = false;
    UserNotification m_hint;
};

} // namespace DesignGeometry
} // namespace kvon
