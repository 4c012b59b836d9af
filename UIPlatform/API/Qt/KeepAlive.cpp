/*
 * Watches one QObject at a time and takes it out from under its parent while that parent is being
 * destroyed. An event filter on the object notices a widget moving to a new parent, and a
 * connection to the current parent's destroyed signal does the detaching. watch() sets both up and
 * reset() takes both down, so m_obj, the filter and the connection have to change together.
 */
#include <UIPlatform/API/Qt/KeepAlive.h>

#include <QEvent>
#include <QWidget>

#include <utility>

namespace kvon {
namespace uiplatform {
namespace qt {

KeepAlive::KeepAlive() = default;

KeepAlive::KeepAlive(QObject* object)
{
    watch(object);
}

KeepAlive::KeepAlive(KeepAlive&& other)
    : QObject()
{
    // The pointer is read before the source is reset, because reset() clears it along with the
    // filter and connection.
    QObject* object = other.obj();
    other.reset();
    watch(object);
}

KeepAlive& KeepAlive::operator=(KeepAlive&& other)
{
    if (this != &other) {
        reset();
        QObject* object = other.obj();
        other.reset();
        watch(object);
    }
    return *this;
}

KeepAlive::~KeepAlive()
{
    reset();
}

QObject* KeepAlive::obj() const
{
    return m_obj.data();
}

void KeepAlive::reset(QObject* object)
{
    reset();
    watch(object);
}

void KeepAlive::reset()
{
    dropConnection();
    if (m_obj)
        m_obj->removeEventFilter(this);
    m_obj = nullptr;
}

void KeepAlive::swap(KeepAlive& other)
{
    if (this == &other)
        return;
    dropConnection();
    other.dropConnection();
    std::swap(m_obj, other.m_obj);
    for (KeepAlive* side : {this, &other}) {
        KeepAlive* otherSide = side == this ? &other : this;
        if (!side->m_obj)
            continue;
        // After the exchange the filters still belong to the former keepers, so they are moved;
        // the parent connection is made anew because its lambda captures one particular keeper.
        side->m_obj->removeEventFilter(otherSide);
        side->m_obj->installEventFilter(side);
        side->initObjParentDestroyed();
    }
}

void KeepAlive::watch(QObject* object)
{
    m_obj = object;
    if (!object)
        return;
    object->installEventFilter(this);
    initObjParentDestroyed();
}

void KeepAlive::initObjParentDestroyed()
{
    dropConnection();
    if (!m_obj)
        return;
    if (QObject* parent = m_obj->parent()) {
        // QObject emits destroyed before it deletes its children, so a direct call can still take
        // the object out in time; a queued call would run after the child was gone.
        m_parentConnection = connect(
            parent, &QObject::destroyed, parent,
            [this, parent] {
                // Only widgets announce a new parent; a plain object may have
                // moved on to a parent that is not going away.
                if (m_obj && m_obj->parent() == parent)
                    detachFromParent();
                else
                    dropConnection();
            },
            Qt::DirectConnection);
    }
}

void KeepAlive::dropConnection()
{
    if (m_parentConnection)
        disconnect(m_parentConnection);
    m_parentConnection = QMetaObject::Connection();
}

void KeepAlive::detachFromParent()
{
    if (m_obj) {
        if (m_obj->isWidgetType())
            static_cast<QWidget*>(m_obj.data())->setParent(nullptr);
        else
            m_obj->setParent(nullptr);
    }
    dropConnection();
}

bool KeepAlive::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_obj && event->type() == QEvent::ParentChange)
        initObjParentDestroyed();
    return false;
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
