/*
 * Describes live widgets as elements and plays mouse, keyboard, geometry, property and function
 * actions back on them. A walk goes down the widget tree by way of the owner; a widget gets a
 * generated id, kept on the widget and in m_registry, and later actions find the object by that
 * id. Bounds count from the main window's origin, so actions convert them back to widget
 * coordinates. Events are sent synchronously and their handlers may destroy the widget, which is
 * why QPointer guards stand between the steps. The drag calls share m_lastDragPos and need the
 * order start, move, end.
 */
#include <UIPlatform/Automation/QWidgetDriver.h>

#include <UIPlatform/Automation/DomVariant.h>
#include <UIPlatform/Automation/QtDriver.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QUuid>
#include <QWidget>

#include <cmath>

namespace kvon::ui {

namespace {

// The item view, menu and web drivers read this property by the same literal, so a new name has to
// go there too.
const char* const kWidgetDriverIdProperty = "kvon_internal_id";

// The handlers have run when this returns, so the caller must take the widget as possibly deleted.
// pos is in widget coordinates.
void widgetDriverSendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                           Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void widgetDriverProcess()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

QWidgetDriver::QWidgetDriver(const QtDriver* owner) : m_owner(owner)
{
}

QWidgetDriver::~QWidgetDriver() = default;

// A walk of the whole UI is the owner's work; without an owner the result is null.
Dom QWidgetDriver::getUIElements(bool visibleOnly) const
{
    return m_owner ? m_owner->getUIElements(visibleOnly) : Dom();
}

std::string QWidgetDriver::getID() const
{
    return "QWidgetDriver";
}

// Used in two ways: as the class a widget must inherit and as the mark left in "_driver_data".
// Subclasses override it for both.
const char* QWidgetDriver::className() const
{
    return "QWidget";
}

// Wants the exact class name that the building driver wrote, whereas the widget test below also
// accepts derived classes: a QMenu passes that one for "QWidget".
bool QWidgetDriver::canHandle(ElementPtr element) const
{
    return element && element->getDriverData().isString() &&
           element->getDriverData().asString(std::string()) == className();
}

bool QWidgetDriver::canHandle(QWidget* widget) const
{
    return widget && widget->inherits(className());
}

// Null for an unknown id and also for an object destroyed since, because the stored QPointer
// clears itself.
QObject* QWidgetDriver::getObject(const QString& id) const
{
    auto it = m_registry.constFind(id);
    return it == m_registry.constEnd() ? nullptr : it.value().data();
}

// The id is made once and kept as a dynamic property, so repeated walks report the same id for a
// widget.
std::string QWidgetDriver::registerWidget(QWidget* widget) const
{
    QString id = widget->property(kWidgetDriverIdProperty).toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString();
        widget->setProperty(kWidgetDriverIdProperty, id);
        registerElement(id, QPointer<QObject>(widget));
    }
    return id.toStdString();
}

void QWidgetDriver::registerElement(const QString& id, const QPointer<QObject>& object) const
{
    // The first object under an id stays; later calls with that id change nothing.
    if (!m_registry.contains(id))
        m_registry.insert(id, object);
}

// Writes declared properties, then dynamic ones, then "functions", "name" and "type". Later keys
// replace earlier ones, so a property called "type" gives way to the class name.
void QWidgetDriver::setupMetaInformation(Dom& element, QObject* object) const
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        element[property.name()] = QVariantToDom(property.read(object));
    }
    for (const QByteArray& name : object->dynamicPropertyNames()) {
        // Left out because it is bookkeeping; it reaches the element as part of "_id".
        if (name == kWidgetDriverIdProperty)
            continue;
        element[name.toStdString()] = QVariantToDom(object->property(name.constData()));
    }
    Dom& functions = element["functions"];
    functions = Dom::Array();
    // The return types callFunction can convert; extend both together, or functions are listed
    // that cannot be called.
    static const int callable[] = {QMetaType::Bool,     QMetaType::Int,    QMetaType::UInt,    QMetaType::LongLong,
                                   QMetaType::ULongLong, QMetaType::Double, QMetaType::QString, QMetaType::Void};
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // callFunction passes no arguments, so methods that take some are not listed.
        if (!method.isValid() || method.access() != QMetaMethod::Public || method.parameterCount() != 0)
            continue;
        // Leaves out signals and constructors.
        if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
            continue;
        if (std::find(std::begin(callable), std::end(callable), method.returnType()) == std::end(callable))
            continue;
        functions.append(Dom(method.name().toStdString()));
    }
    element["name"] = object->objectName().toStdString();
    element["type"] = std::string(meta->className());
}

QMainWindow* QWidgetDriver::mainWindow() const
{
    // The driver may be made before the window (a plug-in asking early), and
    // the window may be replaced: look again whenever none is held.
    if (!m_mainWindow)
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<QMainWindow*>(widget)) {
                // The first main window among the top-level widgets is taken as the origin for
                // coordinates.
                m_mainWindow = window;
                break;
            }
    return m_mainWindow;
}

// Corner of the window's client area on the screen, without title bar and border. With no main
// window it is (0,0), and bounds are then plain screen coordinates.
QPoint QWidgetDriver::mainWindowOrigin() const
{
    QMainWindow* window = mainWindow();
    return window ? window->geometry().topLeft() : QPoint();
}

QRect QWidgetDriver::globalGeometry(QWidget* widget) const
{
    if (!widget)
        return QRect();
    const QRect frame = widget->frameGeometry();
    // The frame's corner is in parent coordinates, so it goes through widget coordinates to the
    // screen. For a main window with its frame at (100,50) and client area at (108,80), o is
    // (-8,-30), the screen point is (100,50), and the result is (-8,-30) again.
    const QPoint o = widget->mapFromParent(frame.topLeft());
    const QPoint t = widget->mapToGlobal(o) - mainWindowOrigin();
    return QRect(t, frame.size());
}

// Widget coordinates to element coordinates; localPos is the exact reverse.
QPoint QWidgetDriver::globalPos(QWidget* widget, const QPoint& local) const
{
    return widget->mapToGlobal(local) - mainWindowOrigin();
}

QPoint QWidgetDriver::localPos(QWidget* widget, const QPoint& point) const
{
    return widget->mapFromGlobal(point + mainWindowOrigin());
}

Dom QWidgetDriver::getUIElements(QWidget* widget, bool visibleOnly) const
{
    // A null result makes the caller leave out the widget with everything below it.
    if (!widget || (visibleOnly && !widget->isVisible()))
        return Dom();
    Dom element = Dom::Object();
    // Runs first so that the driver's own keys below win over properties of the same name.
    setupMetaInformation(element, widget);
    element["_id"] = registerWidget(widget);
    element["_driver_id"] = m_owner ? m_owner->getID() : std::string();
    element["_driver_data"] = std::string(className());
    const QRect r = globalGeometry(widget);
    element["bounds_x"] = r.x();
    element["bounds_y"] = r.y();
    element["bounds_width"] = r.width();
    element["bounds_height"] = r.height();
    Dom& children = element["children"];
    children = Dom::Array();
    if (m_owner)
        for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Asks the owner instead of recursing here, so that the owner decides how a child is
            // described.
            Dom built = m_owner->getUIElements(child, visibleOnly);
            if (!built.isNull())
                children.append(std::move(built));
        }
    return element;
}

// Works from the bounds stored in the element. Just the offset inside them is used, so the point
// still fits when the widget has moved since the walk.
QWidget* QWidgetDriver::getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const
{
    if (!element)
        return nullptr;
    QObject* object = getObject(QString::fromStdString(element->getID()));
    if (!object)
        return nullptr;
    auto bounds = element->getBounds();
    if (!bounds)
        return nullptr;
    const Vec<2, double> c = GetTileCenter(*bounds, position);
    // With x 30 and width 101 the centre is 80.5, the offset 50.5, and the pixel 50.
    pos = QPoint(static_cast<int>(std::trunc(c.x - bounds->x)), static_cast<int>(std::trunc(c.y - bounds->y)));
    // A registered object that is no widget, such as an action, ends up as null here.
    return qobject_cast<QWidget*>(object);
}

void QWidgetDriver::mouseOver(QWidget* widget, const QPoint& pos) const
{
    QPointer<QWidget> guard(widget);
    // Starts from a point outside the widget, so the next move comes in as a real change of
    // position.
    widgetDriverSendMouse(widget, QEvent::MouseMove, QPoint(-1, -1), Qt::NoButton, Qt::NoButton);
    if (!guard)
        return;
    widgetDriverSendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    if (!guard)
        return;
    widgetDriverSendMouse(widget, QEvent::Enter, pos, Qt::NoButton, Qt::NoButton);
    if (!guard)
        return;
    widgetDriverSendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    widgetDriverProcess();
    // Remembered so that mouseOverElement can leave this widget before it enters another; null if
    // the widget died meanwhile.
    m_hovered = guard;
}

// The reverse of mouseOver: a move to a point outside, then Leave. Afterwards no widget counts as
// hovered.
void QWidgetDriver::mouseOut(QWidget* widget) const
{
    QPointer<QWidget> guard(widget);
    widgetDriverSendMouse(widget, QEvent::MouseMove, QPoint(-1, -1), Qt::NoButton, Qt::NoButton);
    if (guard)
        widgetDriverSendMouse(widget, QEvent::Leave, QPoint(-1, -1), Qt::NoButton, Qt::NoButton);
    widgetDriverProcess();
    m_hovered.clear();
}

void QWidgetDriver::click(QWidget* widget, const QPoint& pos, bool left) const
{
    QPointer<QWidget> guard(widget);
    const Qt::MouseButton button = left ? Qt::LeftButton : Qt::RightButton;
    widgetDriverSendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
    if (guard)
        widgetDriverSendMouse(widget, QEvent::MouseButtonRelease, pos, button, button);
    // Queued work may also close the widget, so the guard is tested again after it.
    widgetDriverProcess();
    if (!left && guard) {
        // Qt makes context menu events from window system input, not from mouse events sent by
        // hand, so a right click has to send its own.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
        QCoreApplication::sendEvent(widget, &event);
        widgetDriverProcess();
    }
}

void QWidgetDriver::dragStart(QWidget* widget, const QPoint& pos) const
{
    widgetDriverSendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    // Waits for the drag delay of the application, so that widgets which go by press time take the
    // next move as a drag.
    Sleep(static_cast<unsigned long>(QApplication::startDragTime()));
    m_lastDragPos = pos;
}

void QWidgetDriver::dragMove(QWidget* widget, const QPoint& pos) const
{
    widgetDriverSendMouse(widget, QEvent::MouseMove, pos, Qt::LeftButton, Qt::LeftButton);
    widgetDriverProcess();
    m_lastDragPos = pos;
}

void QWidgetDriver::dragEnd(QWidget* widget) const
{
    // Releases where the last dragStart or dragMove left the pointer, in coordinates of that
    // widget.
    widgetDriverSendMouse(widget, QEvent::MouseButtonRelease, m_lastDragPos, Qt::LeftButton, Qt::NoButton);
    widgetDriverProcess();
}

// Sends a press and a release for each character and stops as soon as a handler destroys the
// widget. The character travels as the event's text; a key code is set just for the control
// characters below.
void QWidgetDriver::inputText(QWidget* widget, const QString& text) const
{
    QPointer<QWidget> guard(widget);
    for (int i = 0; i < text.size() && guard; ++i) {
        const QChar c = text.at(i);
        int key = 0;
        switch (c.unicode()) {
        case 0x08: key = Qt::Key_Backspace; break;
        case 0x09: key = Qt::Key_Tab; break;
        case 0x0A:
        case 0x0D: {
            key = Qt::Key_Enter;
            // A line end written as two characters is one Enter.
            const ushort other = c.unicode() == 0x0A ? 0x0D : 0x0A;
            // Takes the pair in either order: "a\r\nb" sends a, one Enter and b, while "\n\n"
            // sends two Enters.
            if (i + 1 < text.size() && text.at(i + 1).unicode() == other) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c), false, 1);
                QCoreApplication::sendEvent(widget, &press);
                if (guard) {
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c), false, 1);
                    QCoreApplication::sendEvent(widget, &release);
                }
                // Steps onto the second character of the pair; the loop's own increment then
                // passes it.
                ++i;
                continue;
            }
            break;
        }
        case 0x1B: key = Qt::Key_Escape; break;
        case 0x7F: key = Qt::Key_Delete; break;
        default: break;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c), false, 1);
        QCoreApplication::sendEvent(widget, &press);
        if (!guard)
            break;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c), false, 1);
        QCoreApplication::sendEvent(widget, &release);
    }
    widgetDriverProcess();
}

bool QWidgetDriver::clickElement(ElementPtr element, bool left, const char* position) const
{
    QPoint pos;
    QWidget* widget = getWidgetAndPos(element, pos, position);
    if (!widget)
        return false;
    QPointer<QWidget> guard(widget);
    // Hovers first, as a real pointer would; if that destroys the widget there is nothing left to
    // click.
    mouseOver(widget, pos);
    if (!guard)
        return false;
    click(widget, pos, left);
    return true;
}

// Sends a full single click and then the double-click event, since widgets see the first click
// before the second one.
bool QWidgetDriver::doubleClickElement(ElementPtr element, const char* position) const
{
    QPoint pos;
    QWidget* widget = getWidgetAndPos(element, pos, position);
    if (!widget)
        return false;
    // The first click may close the widget, for example a popup, and the double click is then not
    // sent.
    QPointer<QWidget> guard(widget);
    if (!clickElement(element, true, position) || !guard)
        return false;
    widgetDriverSendMouse(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::NoButton);
    widgetDriverProcess();
    return true;
}

bool QWidgetDriver::mouseOverElement(ElementPtr element, const char* position) const
{
    QPoint pos;
    QWidget* widget = getWidgetAndPos(element, pos, position);
    if (!widget)
        return false;
    QPointer<QWidget> guard(widget);
    // Leaves the widget hovered before. Its handlers may destroy the new target, hence the test
    // that follows.
    if (m_hovered)
        mouseOut(m_hovered.data());
    if (!guard)
        return false;
    mouseOver(widget, pos);
    return true;
}

bool QWidgetDriver::mouseOutElement(ElementPtr element) const
{
    QPoint pos;
    QWidget* widget = getWidgetAndPos(element, pos, nullptr);
    if (!widget)
        return false;
    mouseOut(widget);
    return true;
}

// Begins a drag that later dragMoveElement calls continue from this point.
bool QWidgetDriver::dragStartElement(ElementPtr element, const char* position) const
{
    QPoint pos;
    QWidget* widget = getWidgetAndPos(element, pos, position);
    if (!widget)
        return false;
    dragStart(widget, pos);
    return true;
}

bool QWidgetDriver::dragMoveElement(ElementPtr element, const Vec<2, double>& delta) const
{
    QPoint ignored;
    // Looked up for the widget alone; the point moved to comes from the last drag position.
    QWidget* widget = getWidgetAndPos(element, ignored, nullptr);
    if (!widget)
        return false;
    // delta counts from the last position, not from the start: (10,20) with (2.7,-5.5) gives
    // (12,14), and the next delta counts from there.
    const QPoint pos(static_cast<int>(std::trunc(m_lastDragPos.x() + delta.x)),
                     static_cast<int>(std::trunc(m_lastDragPos.y() + delta.y)));
    dragMove(widget, pos);
    return true;
}

bool QWidgetDriver::dragEndElement(ElementPtr element) const
{
    // The element just picks the widget; the release point is the stored one.
    QPoint ignored;
    QWidget* widget = getWidgetAndPos(element, ignored, nullptr);
    if (!widget)
        return false;
    dragEnd(widget);
    return true;
}

bool QWidgetDriver::resizeElement(ElementPtr element, int width, int height) const
{
    if (!element)
        return false;
    auto* widget = qobject_cast<QWidget*>(getObject(QString::fromStdString(element->getID())));
    if (!widget)
        return false;
    const QRect frame = widget->frameGeometry();
    // The wanted size includes the window frame, but resize() does not. With a frame width of 216
    // around a widget 200 wide, asking for 416 resizes to 416 + 200 - 216 = 400.
    widget->resize(width + widget->width() - frame.width(), height + widget->height() - frame.height());
    return true;
}

bool QWidgetDriver::moveElement(ElementPtr element, int x, int y) const
{
    if (!element)
        return false;
    auto* widget = qobject_cast<QWidget*>(getObject(QString::fromStdString(element->getID())));
    // Fails without a main window, because x and y count from its origin.
    QMainWindow* window = mainWindow();
    if (!widget || !window)
        return false;
    const QRect main = window->geometry();
    widget->move(x + main.x(), y + main.y());
    return true;
}

bool QWidgetDriver::inputText(ElementPtr element, const std::string& text) const
{
    if (!element)
        return false;
    QObject* object = getObject(QString::fromStdString(element->getID()));
    if (!object)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        QPointer<QWidget> guard(widget);
        // Window and focus come before the keys, as a widget gets keyboard focus only in an active
        // window. Both calls run handlers, so the guard is tested before typing.
        widget->activateWindow();
        widget->setFocus();
        if (guard)
            inputText(widget, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    return true;
}

// Takes the first method of that name in the meta-object's order, inherited ones first, and calls
// it without arguments. The return type picks the branch, and result is left untouched when the
// call fails, except for void methods.
bool QWidgetDriver::callFunction(ElementPtr element, const std::string& name, Dom& result) const
{
    if (!element)
        return false;
    QObject* object = getObject(QString::fromStdString(element->getID()));
    if (!object)
        return false;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name().toStdString() != name)
            continue;
        switch (method.returnType()) {
        case QMetaType::Bool: {
            bool value = false;
            if (!method.invoke(object, Qt::AutoConnection, Q_RETURN_ARG(bool, value)))
                return false;
            result = Dom(value);
            return true;
        }
        case QMetaType::Int: {
            int value = 0;
            if (!method.invoke(object, Qt::AutoConnection, Q_RETURN_ARG(int, value)))
                return false;
            result = Dom(value);
            return true;
        }
        case QMetaType::UInt: {
            unsigned int value = 0;
            // The type name given here must match the method's return type, or invoke() refuses
            // the call.
            if (!method.invoke(object, Qt::AutoConnection, QReturnArgument<unsigned int>("unsigned int", value)))
                return false;
            result = Dom(value);
            return true;
        }
        case QMetaType::LongLong: {
            qlonglong value = 0;
            if (!method.invoke(object, Qt::AutoConnection, QReturnArgument<qlonglong>("long long", value)))
                return false;
            result = Dom(static_cast<long long>(value));
            return true;
        }
        case QMetaType::ULongLong: {
            qulonglong value = 0;
            if (!method.invoke(object, Qt::AutoConnection, QReturnArgument<qulonglong>("unsigned long long", value)))
                return false;
            result = Dom(static_cast<unsigned long long>(value));
            return true;
        }
        case QMetaType::Double: {
            double value = 0;
            if (!method.invoke(object, Qt::AutoConnection, Q_RETURN_ARG(double, value)))
                return false;
            result = Dom(value);
            return true;
        }
        case QMetaType::QString: {
            QString value;
            if (!method.invoke(object, Qt::AutoConnection, Q_RETURN_ARG(QString, value)))
                return false;
            result = Dom(value.toStdString());
            return true;
        }
        case QMetaType::Void:
            // A void method reports null, so success shows in the return value alone.
            result = Dom();
            return method.invoke(object, Qt::AutoConnection);
        default:
            // Return types outside this list have no conversion here, and the method is not
            // called.
            return false;
        }
    }
    return false;
}

bool QWidgetDriver::setProperty(ElementPtr element, const std::string& name, const Dom& value) const
{
    if (!element)
        return false;
    QObject* object = getObject(QString::fromStdString(element->getID()));
    if (!object)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        // The bounds are no Qt properties, so they are turned into moves and resizes. The current
        // geometry supplies the other value: setting "bounds_x" keeps y, setting "bounds_width"
        // keeps the height.
        const QRect r = globalGeometry(widget);
        const int v = static_cast<int>(value.asInt(0));
        if (name == "bounds_x") {
            moveElement(element, v, r.y());
            return true;
        }
        if (name == "bounds_y") {
            moveElement(element, r.x(), v);
            return true;
        }
        if (name == "bounds_height") {
            resizeElement(element, r.width(), v);
            return true;
        }
        if (name == "bounds_width") {
            resizeElement(element, v, r.height());
            return true;
        }
    }
    // Qt returns false for a name the class does not declare, yet stores the value as a dynamic
    // property, which the next walk then lists.
    return object->setProperty(name.c_str(), DomToQVariant(value));
}

} // namespace kvon::ui
