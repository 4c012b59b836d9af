#include <UIPlatform/Automation/Driver.h>

#include <UIPlatform/Qt/QtUtils.h>

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QMainWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace kvon::ui {

namespace {

std::mutex& driverListMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<Driver*>& driverList()
{
    static std::vector<Driver*> drivers;
    return drivers;
}

} // namespace

Driver::Driver()
{
    std::lock_guard<std::mutex> lock(driverListMutex());
    driverList().push_back(this);
}

Driver::Driver(const Driver&) {}

Driver::~Driver()
{
    std::lock_guard<std::mutex> lock(driverListMutex());
    auto& list = driverList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Driver*> Driver::getInstantiatedDrivers()
{
    std::lock_guard<std::mutex> lock(driverListMutex());
    return driverList();
}

bool Driver::dragStartElement(ElementPtr, const char*) const { return false; }
bool Driver::dragMoveElement(ElementPtr, const Vec<2, double>&) const { return false; }
bool Driver::dragEndElement(ElementPtr) const { return false; }
bool Driver::resizeElement(ElementPtr, int, int) const { return false; }
bool Driver::moveElement(ElementPtr, int, int) const { return false; }
bool Driver::callFunction(ElementPtr, const std::string&, Dom&) const { return false; }

void Driver::screenshotBBox(ElementPtr element, BBox<2, int>& box) const
{
    QMainWindow* mainWindow = QtUtils::GetMainWindow();
    if (!mainWindow || !element)
        return;
    std::shared_ptr<const UIElement::Bounds> highest;
    for (ElementPtr e = element; e; e = e->getParent()) {
        auto bounds = e->getBounds();
        if (!bounds)
            break;
        highest = bounds;
    }
    if (!highest)
        return;
    const QPoint g = mainWindow->mapToGlobal(QPoint(static_cast<int>(highest->x), static_cast<int>(highest->y)));
    box.min = Vec<2, int>(g.x(), g.y());
    box.max = Vec<2, int>(static_cast<int>(g.x() + highest->width), static_cast<int>(g.y() + highest->height));
}

Vec<2, double> Driver::GetTileCenter(const UIElement::Bounds& bounds, const char* position)
{
    double x = bounds.x;
    double y = bounds.y;
    double width = bounds.width;
    double height = bounds.height;
    uint32_t parts = 1;
    const char* p = position;
    while (p && *p) {
        const char op = *p;
        char* end = nullptr;
        const unsigned long number = std::strtoul(p + 1, &end, 10);
        // The steps count in 32 bits: a number that is 0 there (2^32) is 0.
        if (end == p + 1 || static_cast<uint32_t>(number) == 0) {
            KVON_LOG(Log::Warning, "UIManager.GetPosition: malformed index or subdivision");
            break;
        }
        const uint32_t n = static_cast<uint32_t>(number);
        if (op == 'x') {
            width = width / parts;
            x = x + ((n - 1u) % parts) * width;
        } else if (op == 'y') {
            height = height / parts;
            y = y + ((n - 1u) % parts) * height;
        } else if (op == '|') {
            parts = n;
        } else {
            KVON_LOG(Log::Warning, "UIManager.GetPosition: malformed operator");
        }
        p = end;
    }
    return Vec<2, double>(x + width * 0.5, y + height * 0.5);
}

void Driver::Sleep(unsigned long milliseconds)
{
    // Wall-clock time: a wait must not stretch while the process is idle.
    QElapsedTimer timer;
    timer.start();
    const qint64 wait = static_cast<qint64>(milliseconds);
    while (timer.elapsed() < wait) {
        const qint64 left = std::min<qint64>(wait - timer.elapsed(), 100);
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(std::max<qint64>(left, 0)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace kvon::ui
