/*
 * Routes every automation call to the first widget driver that accepts the widget or element. The
 * list runs from the latest registration to the earliest, with the constructor's own drivers as
 * its tail; m_ownDrivers holds the length of that tail so that the web driver can be slotted in
 * front of it later. Tree building selects by widget and actions select by element, and when no
 * driver accepts, the result is a null Dom or false.
 */
#include <UIPlatform/Automation/QtDriver.h>

#include <UIPlatform/Automation/QAbstractItemViewDriver.h>
#include <UIPlatform/Automation/QDateTimeEditDriver.h>
#include <UIPlatform/Automation/QMenuDriverBase.h>
#include <UIPlatform/Automation/QTabBarDriver.h>
#include <UIPlatform/Automation/QWidgetDriver.h>
#include <UIPlatform/API/WebEngineFactory.h>

#include <Oriv_Platform/Log.h>

#include <QApplication>
#include <QMainWindow>
#include <QMetaType>
#include <QWidget>

#include <algorithm>
#include <new>

namespace kvon::ui {

QtDriver::QtDriver()
{
    // Item views report their "SelectionBehavior" property under this name.
    const QByteArray name = QMetaObject::normalizedType("SelectionBehavior");
    // The type registry is global to the process, so a second QtDriver finds the name taken and
    // skips this.
    if (QMetaType::type(name.constData()) == QMetaType::UnknownType)
        QMetaType::registerNormalizedType(
            name, [](void*) {},
            [](void* where, const void* copy) -> void* {
                // Qt passes a null copy to default-construct, which gives 0. The size of 4 below
                // has to match this int, and the destructor above can be empty because an int
                // needs none.
                return new (where) int(copy ? *static_cast<const int*>(copy) : 0);
            },
            4,
            QMetaType::NeedsConstruction | QMetaType::NeedsDestruction | QMetaType::MovableType |
                QMetaType::IsEnumeration,
            nullptr);
    // Each call inserts at the front, so lookup runs in reverse of these lines:
    // QDateTimeEditDriver is asked first and QWidgetDriver, the base class of the others, last.
    // Put a more specific driver below this line, or the base is asked before it.
    registerWidgetDriver(std::make_shared<QWidgetDriver>(this));
    registerWidgetDriver(std::make_shared<QMenuDriver>(this));
    registerWidgetDriver(std::make_shared<QMenuBarDriver>(this));
    registerWidgetDriver(std::make_shared<QAbstractItemViewDriver>(this));
    registerWidgetDriver(std::make_shared<QTabBarDriver>(this));
    registerWidgetDriver(std::make_shared<QDateTimeEditDriver>(this));
    // Has to follow the last built-in registration; drivers registered later are not counted.
    m_ownDrivers = m_widgetDrivers.size();
}

QtDriver::~QtDriver() = default;

void QtDriver::registerWidgetDriver(const std::shared_ptr<QWidgetDriver>& driver)
{
    // Duplicates are found by pointer, so a repeated driver keeps its old place, while two
    // instances of one class both get in.
    if (!driver || std::find(m_widgetDrivers.begin(), m_widgetDrivers.end(), driver) != m_widgetDrivers.end())
        return;
    m_widgetDrivers.insert(m_widgetDrivers.begin(), driver);
}

Dom QtDriver::getUIElements(bool visibleOnly) const
{
    Dom result = Dom::Array();
    for (QWidget* widget : QApplication::allWidgets()) {
        // A widget with a parent belongs to its parent's subtree, so starting from it too would
        // list it twice.
        if (widget->parent())
            continue;
        Dom element = getUIElements(widget, visibleOnly);
        // Checked before the warning, so widgets that yield no element are dropped silently.
        if (element.isNull())
            continue;
        // Only a warning: the element is still appended, as for a dialog created without a parent.
        if (!qobject_cast<QMainWindow*>(widget))
            KVON_LOG(Log::Warning, "There is an orphan widget with object name: " << widget->objectName());
        result.append(std::move(element));
    }
    return result;
}

void QtDriver::addWebDriverIfLoaded() const
{
    // Until the web library is loaded, every lookup comes back here and tries again.
    if (m_webDriverAdded || !uiplatform::WebEngineFactory::IsLoaded())
        return;
    // Set before the factory is asked, so a null driver is not requested again and a lookup made
    // during creation does not enter twice.
    m_webDriverAdded = true;
    // In front of the driver's own, as if made with them: a driver registered
    // since is still asked first.
    if (auto driver = uiplatform::WebEngineFactory::Get()->createAutomationDriver(this)) {
        // With two drivers registered later and six of its own, the list has 8 entries and the
        // insertion point is 8 - 6 = index 2: behind the two, ahead of the six. The tail then
        // counts 7.
        m_widgetDrivers.insert(m_widgetDrivers.end() - std::ptrdiff_t(m_ownDrivers), std::move(driver));
        ++m_ownDrivers;
    }
}

Dom QtDriver::getUIElements(QWidget* widget, bool visibleOnly) const
{
    // Done before the loop because an insertion would invalidate the iterators in use.
    addWebDriverIfLoaded();
    for (const auto& driver : m_widgetDrivers)
        if (driver->canHandle(widget))
            return driver->getUIElements(widget, visibleOnly);
    return Dom();
}

// Returns a pointer that the list still owns; drivers are added to the list but not removed, so it
// stays valid as long as this object.
QWidgetDriver* QtDriver::driverFor(const ElementPtr& element) const
{
    addWebDriverIfLoaded();
    for (const auto& driver : m_widgetDrivers)
        if (driver->canHandle(element))
            return driver.get();
    return nullptr;
}

bool QtDriver::clickElement(ElementPtr element, bool left, const char* position) const
{
    QWidgetDriver* d = driverFor(element);
    // False can mean either that no driver took the element or that its driver reported failure;
    // the other forwarding methods work the same way.
    return d && d->clickElement(element, left, position);
}

bool QtDriver::doubleClickElement(ElementPtr element, const char* position) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->doubleClickElement(element, position);
}

bool QtDriver::mouseOverElement(ElementPtr element, const char* position) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->mouseOverElement(element, position);
}

bool QtDriver::mouseOutElement(ElementPtr element) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->mouseOutElement(element);
}

// Each drag step looks up its driver afresh, while the drag position is kept inside the widget
// driver. Start, move and end must therefore resolve to the same driver, which registering another
// one in mid-drag can change.
bool QtDriver::dragStartElement(ElementPtr element, const char* position) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->dragStartElement(element, position);
}

bool QtDriver::dragMoveElement(ElementPtr element, const Vec<2, double>& delta) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->dragMoveElement(element, delta);
}

bool QtDriver::dragEndElement(ElementPtr element) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->dragEndElement(element);
}

bool QtDriver::resizeElement(ElementPtr element, int width, int height) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->resizeElement(element, width, height);
}

bool QtDriver::moveElement(ElementPtr element, int x, int y) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->moveElement(element, x, y);
}

bool QtDriver::inputText(ElementPtr element, const std::string& text) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->inputText(element, text);
}

bool QtDriver::callFunction(ElementPtr element, const std::string& name, Dom& result) const
{
    QWidgetDriver* d = driverFor(element);
    // When no driver takes the element, result is left as the caller passed it.
    return d && d->callFunction(element, name, result);
}

bool QtDriver::setProperty(ElementPtr element, const std::string& name, const Dom& value) const
{
    QWidgetDriver* d = driverFor(element);
    return d && d->setProperty(element, name, value);
}

std::string QtDriver::getID() const
{
    return "QtDriver";
}

std::string QtDriver::getID(QWidget* widget)
{
    if (!widget)
        return std::string();
    // An unset property yields an invalid QVariant, whose string is empty, so asking does not
    // assign an identifier.
    return widget->property("kvon_internal_id").toString().toStdString();
}

} // namespace kvon::ui
