#include "InputWidgetUiManager.h"

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <algorithm>

namespace kvon {
namespace DesignGeometry {

bool InputWidgetUiInformation::isValid() const
{
    if (!source || !property)
        return false;
    const auto bound = property->getBindingProperties();
    return std::find(bound.begin(), bound.end(), source) != bound.end();
}

int InputWidgetUiInformation::focusRank() const
{
    const std::string name = source ? source->getName() : std::string();
    return name == "_radius" ? 2 : name == "_angle" ? 1 : 0;
}

InputWidgetUiManager::InputWidgetUiManager() : m_tabManager(true)
{
    m_tabManager.setFocusRank([](const InputWidgetUiInformation& info) { return info.focusRank(); });
    m_connections += m_tabManager.deactivated.connect(
        [this](const InputWidgetUiInformation& info) { deactivated.emit(true, info); });
    m_connections += m_tabManager.activated.connect(
        [this](const InputWidgetUiInformation& info) { activated.emit(true, info); });
}

InputWidgetUiManager::~InputWidgetUiManager()
{
    signals::disconnect_all(m_connections, true);
    if (m_notificationShown)
        UserNotificationDispatcher::Instance().hideNotification(m_hint);
}

void InputWidgetUiManager::add(const Property* source, const std::shared_ptr<Property>& property)
{
    m_tabManager.add(InputWidgetUiInformation{source, property});
    refreshHint();
}

void InputWidgetUiManager::installEventFilter(QObject* object)
{
    if (object)
        object->installEventFilter(&m_tabManager);
}

void InputWidgetUiManager::removeEventFilter(QObject* object)
{
    if (object)
        object->removeEventFilter(&m_tabManager);
}

void InputWidgetUiManager::clear()
{
    m_tabManager.clear();
    refreshHint();
}

std::string InputWidgetUiManager::currentName() const
{
    if (!m_tabManager.hasCurrent())
        return std::string();
    return m_tabManager.entries()[m_tabManager.currentIndex()].property->getName();
}

void InputWidgetUiManager::removeNames(const std::vector<std::string>& names)
{
    m_tabManager.removeIf([&names](const InputWidgetUiInformation& info) {
        return info.property && std::find(names.begin(), names.end(), info.property->getName()) != names.end();
    });
    refreshHint();
}

void InputWidgetUiManager::removeMissing(const std::shared_ptr<Platform::Properties::PropertyList>& properties)
{
    m_tabManager.removeIf([&properties](const InputWidgetUiInformation& info) {
        return !info.property || !properties || !properties->getProperty(info.property->getName());
    });
    refreshHint();
}

void InputWidgetUiManager::refreshHint()
{
    const auto& entries = m_tabManager.entries();
    const auto valid = std::count_if(entries.begin(), entries.end(),
                                     [](const InputWidgetUiInformation& info) { return info.isValid(); });
    UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
    if (valid == 0) {
        if (m_notificationShown)
            dispatcher.hideNotification(m_hint);
        m_notificationShown = false;
        return;
    }
    const UserNotification hint(2, "CDG",
                                valid == 1 ? "Press Ctrl+L to lock/unlock the value."
                                           : "Press TAB to switch between inputs or Ctrl+L to lock/unlock the value.");
    // One hint on screen: a changed text replaces the earlier one.
    if (m_notificationShown && !(hint == m_hint))
        dispatcher.hideNotification(m_hint);
    m_hint = hint;
    dispatcher.showNotification(hint);
    m_notificationShown = true;
}

} // namespace DesignGeometry
} // namespace kvon
