#include <UIPlatform/Automation/UIManager.h>

#include <UIPlatform/Automation/DomHelper.h>
#include <UIPlatform/Automation/QtDriver.h>
#include <UIPlatform/Automation/ValidationHelper.h>
#include <UIPlatform/Qt/QtUtils.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace kvon::ui {

UIManager* UIManager::m_Instance = nullptr;
int UIManager::MouseActionLogLevel = 1;
bool UIManager::LogMouseActionWithScreenshot = true;

namespace {
std::atomic<UIManager*> uiManagerInstance{nullptr};
std::mutex uiManagerMutex;
} // namespace

UIManager::UIManager()
{
    m_drivers.push_back(std::make_shared<QtDriver>());
}

UIManager::~UIManager() = default;

UIManager& UIManager::Instance()
{
    UIManager* instance = uiManagerInstance.load(std::memory_order_acquire);
    if (!instance) {
        std::lock_guard<std::mutex> lock(uiManagerMutex);
        instance = uiManagerInstance.load(std::memory_order_relaxed);
        if (!instance) {
            // Lives as long as the process: drivers may be used until the end.
            instance = new UIManager();
            m_Instance = instance;
            uiManagerInstance.store(instance, std::memory_order_release);
        }
    }
    return *instance;
}

bool UIManager::IsMouseActionLogLevelSet(int bits)
{
    return (MouseActionLogLevel & bits) != 0;
}

void UIManager::registerDriver(std::shared_ptr<Driver> driver)
{
    m_drivers.push_back(std::move(driver));
}

bool UIManager::registerObserver(std::shared_ptr<IUIManagerObserver> observer)
{
    if (!observer)
        return false;
    for (const auto& o : m_observers)
        if (o == observer)
            return false;
    m_observers.push_back(std::move(observer));
    return true;
}

bool UIManager::deregisterObserver(IUIManagerObserver* observer)
{
    if (!observer)
        return false;
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
                           [observer](const std::shared_ptr<IUIManagerObserver>& o) { return o.get() == observer; });
    if (it == m_observers.end())
        return false;
    m_observers.erase(it);
    return true;
}

std::shared_ptr<const Snapshot> UIManager::snapshotOf(const std::vector<const Driver*>& drivers, bool visibleOnly) const
{
    const auto observers = m_observers;
    auto snapshot = std::make_shared<Snapshot>();
    std::shared_ptr<UIElement> root = snapshot->getRootElement();
    for (const Driver* driver : drivers) {
        if (!driver)
            continue;
        const Dom elements = driver->getUIElements(visibleOnly);
        if (elements.isNull())
            continue;
        for (const auto& element : DomHelper::FromDom(elements)) {
            element->setParent(root);
            root->getChildren().push_back(element);
        }
    }
    for (const auto& observer : observers)
        observer->onSnapshotTaken(snapshot);
    return snapshot;
}

std::shared_ptr<const Snapshot> UIManager::getSnapshot(bool visibleOnly) const
{
    std::vector<const Driver*> drivers;
    for (const auto& d : m_drivers)
        drivers.push_back(d.get());
    return snapshotOf(drivers, visibleOnly);
}

std::shared_ptr<const Snapshot> UIManager::getSnapshot(const Driver& driver, bool visibleOnly) const
{
    return snapshotOf({&driver}, visibleOnly);
}

std::shared_ptr<const Snapshot> UIManager::getSnapshot(const char* driverId, bool visibleOnly) const
{
    auto driver = getDriver(driverId ? std::string(driverId) : std::string());
    if (!driver)
        return nullptr;
    return snapshotOf({driver.get()}, visibleOnly);
}

std::shared_ptr<Driver> UIManager::getDriver(const std::string& id) const
{
    for (const auto& d : m_drivers)
        if (d && d->getID() == id)
            return d;
    return nullptr;
}

bool UIManager::clickElement(ElementPtr element, bool left, const char* position) const
{
    auto driver = element ? getDriver(element->getDriverID()) : nullptr;
    if (!driver)
        return false;
    logMouseAction(element, position, left, false, false);
    return driver->clickElement(element, left, position);
}

bool UIManager::doubleClickElement(ElementPtr element, const char* position) const
{
    auto driver = element ? getDriver(element->getDriverID()) : nullptr;
    if (!driver)
        return false;
    logMouseAction(element, position, true, true, false);
    return driver->doubleClickElement(element, position);
}

bool UIManager::mouseOverElement(ElementPtr element, const char* position) const
{
    auto driver = element ? getDriver(element->getDriverID()) : nullptr;
    if (!driver)
        return false;
    const bool done = driver->mouseOverElement(element, position);
    if (done)
        logMouseAction(element, position, false, false, true);
    return done;
}

bool UIManager::dragElement(ElementPtr element, const Vec<2, double>& offset, const char* position) const
{
    auto driver = element ? getDriver(element->getDriverID()) : nullptr;
    return driver && driver->dragStartElement(element, position) && driver->dragMoveElement(element, offset) &&
           driver->dragEndElement(element);
}

#define UIMANAGER_ROUTE(call)                                                   \
    auto driver = element ? getDriver(element->getDriverID()) : nullptr;        \
    return driver && driver->call

bool UIManager::dragStartElement(ElementPtr element, const char* position) const
{
    UIMANAGER_ROUTE(dragStartElement(element, position));
}

bool UIManager::dragMoveElement(ElementPtr element, const Vec<2, double>& offset) const
{
    UIMANAGER_ROUTE(dragMoveElement(element, offset));
}

bool UIManager::dragEndElement(ElementPtr element) const
{
    UIMANAGER_ROUTE(dragEndElement(element));
}

bool UIManager::moveElement(ElementPtr element, int x, int y) const
{
    UIMANAGER_ROUTE(moveElement(element, x, y));
}

bool UIManager::resizeElement(ElementPtr element, int width, int height) const
{
    UIMANAGER_ROUTE(resizeElement(element, width, height));
}

bool UIManager::inputText(ElementPtr element, const std::string& text) const
{
    UIMANAGER_ROUTE(inputText(element, text));
}

bool UIManager::callFunction(ElementPtr element, const std::string& name, Dom& result) const
{
    UIMANAGER_ROUTE(callFunction(element, name, result));
}

bool UIManager::setProperty(ElementPtr element, const std::string& name, const Dom& value) const
{
    UIMANAGER_ROUTE(setProperty(element, name, value));
}

#undef UIMANAGER_ROUTE

void UIManager::setMouseLoggingCallback(const MouseLoggingCallback& callback)
{
    m_mouseLogging = callback;
}

void UIManager::logMouseAction(const ElementPtr& element, const char* position, bool left, bool doubleClick,
                               bool hover) const
{
    // Bit 1 stops all logging, whatever else is set.
    if (!m_mouseLogging || IsMouseActionLogLevelSet(1))
        return;
    int code = 0;
    if (hover) {
        if (!IsMouseActionLogLevelSet(8 | 64))
            return;
        code = 8;
        if (LogMouseActionWithScreenshot) {
            // Let the hover's effects (tooltips, highlights) show first.
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                                static_cast<int>(std::min<qint64>(100, 500 - timer.elapsed())));
        }
    } else if (left) {
        if (IsMouseActionLogLevelSet(2 | 64))
            code = doubleClick ? 16 : 2;
        else if (IsMouseActionLogLevelSet(16) && doubleClick)
            code = 16;
        else
            return;
    } else {
        if (IsMouseActionLogLevelSet(4 | 64))
            code = doubleClick ? 32 : 4;
        else if (IsMouseActionLogLevelSet(32) && doubleClick)
            code = 32;
        else
            return;
    }
    QMainWindow* mainWindow = QtUtils::GetMainWindow();
    if (!mainWindow)
        return;
    int ex = -1, ey = -1, ew = -1, eh = -1, cx = 0, cy = 0;
    if (auto bounds = element->getBounds()) {
        const QPoint e = mainWindow->mapToGlobal(QPoint(static_cast<int>(bounds->x), static_cast<int>(bounds->y)));
        ex = e.x();
        ey = e.y();
        ew = static_cast<int>(bounds->width);
        eh = static_cast<int>(bounds->height);
        const Vec<2, double> c = Driver::GetTileCenter(*bounds, position);
        const QPoint g = mainWindow->mapToGlobal(QPoint(static_cast<int>(c.x), static_cast<int>(c.y)));
        cx = g.x();
        cy = g.y();
    }
    BBox<2, int> box;
    if (auto driver = getDriver(element->getDriverID()))
        driver->screenshotBBox(element, box);
    std::shared_ptr<IImage> screenshot;
    // An empty box (an element without bounds) gives no screenshot.
    if (LogMouseActionWithScreenshot && !box.isEmpty())
        screenshot = ValidationHelper::GetScreenshotWithUI(box.min.x, box.min.y, box.max.x - box.min.x,
                                                           box.max.y - box.min.y, cx, cy, code, ex, ey, ew, eh);
    m_mouseLogging(screenshot, QString::fromUtf8(element->getType().c_str()), ex, ey, ew, eh, cx, cy, code);
}

bool UIManager::setMousePosition(int x, int y) const
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget)) {
            x += window->geometry().x();
            y += window->geometry().y();
            break;
        }
    QCursor::setPos(x, y);
    return true;
}

bool UIManager::setMousePosition(ElementPtr element, const QString& position) const
{
    auto bounds = element ? element->getBounds() : nullptr;
    if (!bounds)
        return false; // nothing to point at
    const QByteArray text = position.toLatin1();
    const Vec<2, double> c = Driver::GetTileCenter(*bounds, position.isNull() ? nullptr : text.constData());
    return setMousePosition(static_cast<int>(c.x), static_cast<int>(c.y));
}

} // namespace kvon::ui
