/*
 * Adds an element for each action of a menu or menu bar to the container's element, and aims mouse
 * actions on it at the container. An action is no widget, so its rectangle comes from the subclass
 * through actionGeometry, and the widget to act on comes from the parent element. The build
 * registers the actions, which is how the property and function calls of QWidgetDriver reach them
 * later.
 */
#include <UIPlatform/Automation/QMenuDriverBase.h>

#include <UIPlatform/Automation/QtDriver.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUuid>

#include <cmath>

namespace kvon::ui {

QMenuDriverBase::QMenuDriverBase(const QtDriver* owner) : QWidgetDriver(owner) {}

Dom QMenuDriverBase::getUIElements(QWidget* widget, bool visibleOnly) const
{
    Dom element = QWidgetDriver::getUIElements(widget, visibleOnly);
    if (element.isNull())
        return element;
    const QString widgetId = widget->property("kvon_internal_id").toString();
    for (QAction* action : widget->actions()) {
        Dom& item = element["children"].append(Dom::Object());
        // Goes first because it copies all properties of the action; the keys set below then win
        // over equal names. It also sets the "type" that getWidgetAndPos tests.
        setupMetaInformation(item, action);
        QString actionId = action->property("kvon_internal_id").toString();
        // The id is stored on the action, so another walk finds the same one.
        if (actionId.isEmpty()) {
            actionId = QUuid::createUuid().toString();
            action->setProperty("kvon_internal_id", actionId);
        }
        // Joined with the container's id, so an action shown in two menus makes two distinct
        // elements.
        const QString id = widgetId + actionId;
        registerElement(id, QPointer<QObject>(action));
        item["_id"] = id.toStdString();
        item["_driver_id"] = owner() ? owner()->getID() : std::string();
        item["_driver_data"] = std::string(className());
        const QRect r = actionGeometry(widget, action);
        const QPoint p = globalPos(widget, r.topLeft());
        item["bounds_x"] = p.x();
        item["bounds_y"] = p.y();
        item["bounds_height"] = r.height();
        item["bounds_width"] = r.width();
    }
    return element;
}

QWidget* QMenuDriverBase::getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const
{
    if (!element || element->getType() != "QAction")
        return QWidgetDriver::getWidgetAndPos(element, pos, position);
    ElementPtr parent = element->getParent();
    if (!parent)
        return nullptr;
    // Looked up through the parent, since the element's own id leads to the action.
    auto* container = qobject_cast<QWidget*>(getObject(QString::fromStdString(parent->getID())));
    auto bounds = element->getBounds();
    if (!container || !bounds)
        return nullptr;
    const Vec<2, double> c = GetTileCenter(*bounds, position);
    pos = localPos(container, QPoint(static_cast<int>(std::trunc(c.x)), static_cast<int>(std::trunc(c.y))));
    return container;
}

QMenuDriver::QMenuDriver(const QtDriver* owner) : QMenuDriverBase(owner) {}

const char* QMenuDriver::className() const
{
    return "QMenu";
}

QRect QMenuDriver::actionGeometry(QObject* container, QAction* action) const
{
    auto* menu = qobject_cast<QMenu*>(container);
    // A container of another class gives an empty rectangle.
    return menu ? menu->actionGeometry(action) : QRect();
}

QMenuBarDriver::QMenuBarDriver(const QtDriver* owner) : QMenuDriverBase(owner) {}

const char* QMenuBarDriver::className() const
{
    return "QMenuBar";
}

QRect QMenuBarDriver::actionGeometry(QObject* container, QAction* action) const
{
    auto* bar = qobject_cast<QMenuBar*>(container);
    return bar ? bar->actionGeometry(action) : QRect();
}

} // namespace kvon::ui
