/*
 * Adds an element for each tab to a tab bar's widget element and maps such an element back to bar
 * and tab. Tabs are not objects of their own, so nothing is registered for them: the id is the
 * bar's id, '@' and the tab's index, and the "index" property names the tab. That index is the
 * position at the time of the walk, so an element taken before tabs were moved or removed may name
 * another tab.
 */
#include <UIPlatform/Automation/QTabBarDriver.h>

#include <UIPlatform/Automation/QtDriver.h>

#include <QRegion>
#include <QTabBar>

#include <cmath>

namespace kvon::ui {

QTabBarDriver::QTabBarDriver(const QtDriver* owner) : QWidgetDriver(owner) {}

const char* QTabBarDriver::className() const
{
    return "QTabBar";
}

Dom QTabBarDriver::getUIElements(QWidget* widget, bool visibleOnly) const
{
    auto* bar = qobject_cast<QTabBar*>(widget);
    if (!bar)
        return Dom();
    Dom element = QWidgetDriver::getUIElements(widget, visibleOnly);
    if (element.isNull())
        return element;
    const std::string barId = element["_id"].asString(std::string());
    for (int i = 0; i < bar->count(); ++i) {
        Dom tab = Dom::Object();
        tabElement(tab, i, barId, bar);
        // Tested after the build, because tabElement is what works out "visible".
        if (!visibleOnly || tab["visible"].asBool(false))
            element["children"].append(std::move(tab));
    }
    return element;
}

void QTabBarDriver::tabElement(Dom& element, int index, const std::string& barId, QTabBar* bar) const
{
    const QRect rect = bar->tabRect(index);
    // Takes away the area under child widgets, such as scroll buttons, so a tab fully behind them
    // counts as hidden.
    const QRegion free = bar->visibleRegion() - bar->childrenRegion();
    element["_id"] = barId + "@" + std::to_string(index);
    // Both texts go in at once, so a "%1" inside a tab's text stays as it is. A tab "Files" is
    // named "QTabBarHandle__Files", with two underscores.
    element["name"] = QStringLiteral("%1_%2").arg(QStringLiteral("QTabBarHandle_"), bar->tabText(index)).toStdString();
    element["type"] = "QTabBarHandle";
    element["_driver_id"] = owner() ? owner()->getID() : std::string();
    element["_driver_data"] = std::string(className());
    element["visible"] = free.intersects(rect);
    const QPoint p = globalPos(bar, rect.topLeft());
    element["bounds_x"] = p.x();
    element["bounds_y"] = p.y();
    element["bounds_width"] = rect.width();
    element["bounds_height"] = rect.height();
    element["tooltip"] = bar->tabToolTip(index).toStdString();
    element["text"] = bar->tabText(index).toStdString();
    element["active"] = index == bar->currentIndex();
    element["index"] = index;
}

// Cuts the id at '@' to get the bar: "{b}@3" looks up "{b}". Null if the bar is gone.
QTabBar* QTabBarDriver::tabBar(const ElementPtr& element) const
{
    if (!element)
        return nullptr;
    const QString id = QString::fromStdString(element->getID());
    const int at = id.indexOf(QLatin1Char('@'));
    return qobject_cast<QTabBar*>(getObject(at < 0 ? id : id.left(at)));
}

QWidget* QTabBarDriver::getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const
{
    if (!element || element->getType() != "QTabBarHandle")
        return QWidgetDriver::getWidgetAndPos(element, pos, position);
    // A hidden tab takes no mouse input, since its centre may lie under another widget or outside
    // the bar.
    if (!element->getVisible())
        return nullptr;
    QTabBar* bar = tabBar(element);
    auto bounds = element->getBounds();
    if (!bar || !bounds)
        return nullptr;
    const Vec<2, double> c = GetTileCenter(*bounds, position);
    // Bounds count from the main window's origin; the event needs bar coordinates in whole pixels.
    pos = localPos(bar, QPoint(static_cast<int>(std::trunc(c.x)), static_cast<int>(std::trunc(c.y))));
    return bar;
}

bool QTabBarDriver::setProperty(ElementPtr element, const std::string& name, const Dom& value) const
{
    if (!element || element->getType() != "QTabBarHandle")
        return QWidgetDriver::setProperty(element, name, value);
    // The other properties of a tab are read-only here.
    if (name != "active")
        return false;
    QTabBar* bar = tabBar(element);
    if (!bar)
        return false;
    bar->setCurrentIndex(static_cast<int>(element->getProperties()["index"].asInt(0)));
    return true;
}

} // namespace kvon::ui
