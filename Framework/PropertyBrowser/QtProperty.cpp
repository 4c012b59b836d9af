#include "QtProperty.h"

#include "QtAbstractPropertyManager.h"

QtProperty::QtProperty(QtAbstractPropertyManager* manager)
    : m_manager(manager)
{
}

QtProperty::~QtProperty()
{
    for (QtProperty* parent : QList<QtProperty*>(m_parents))
        parent->removeSubProperty(this);
    for (QtProperty* child : QList<QtProperty*>(m_children))
        child->m_parents.removeAll(this);
    m_children.clear();
    if (m_manager)
        m_manager->forgetProperty(this);
}

void QtProperty::setPropertyName(const QString& text)
{
    if (m_name == text)
        return;
    m_name = text;
    propertyChanged();
}

void QtProperty::setToolTip(const QString& text)
{
    if (m_toolTip == text)
        return;
    m_toolTip = text;
    propertyChanged();
}

void QtProperty::setEnabled(bool enable)
{
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    propertyChanged();
}

bool QtProperty::hasValue() const
{
    return m_manager && m_manager->hasValue(this);
}

bool QtProperty::hasVariousValues() const
{
    return m_manager && m_manager->hasVariousValues(this);
}

QIcon QtProperty::valueIcon() const
{
    return m_manager ? m_manager->valueIcon(this) : QIcon();
}

QString QtProperty::valueText() const
{
    return m_manager ? m_manager->valueText(this) : QString();
}

QString QtProperty::displayText() const
{
    return m_manager ? m_manager->displayText(this) : QString();
}

void QtProperty::addSubProperty(QtProperty* property)
{
    insertSubProperty(property, m_children.isEmpty() ? nullptr : m_children.last());
}

void QtProperty::insertSubProperty(QtProperty* property, QtProperty* afterProperty)
{
    if (!property || property == this || m_children.contains(property))
        return;
    // No cycles: this property must not lie below the one inserted.
    QList<QtProperty*> pending = property->m_children;
    while (!pending.isEmpty()) {
        QtProperty* p = pending.takeFirst();
        if (p == this)
            return;
        pending += p->m_children;
    }
    const int at = afterProperty ? m_children.indexOf(afterProperty) + 1 : 0;
    m_children.insert(at, property);
    property->m_parents.append(this);
    if (m_manager)
        Q_EMIT m_manager->propertyInserted(property, this, at > 0 ? m_children.at(at - 1) : nullptr);
}

void QtProperty::removeSubProperty(QtProperty* property)
{
    if (!m_children.removeOne(property))
        return;
    property->m_parents.removeAll(this);
    if (m_manager)
        Q_EMIT m_manager->propertyRemoved(property, this);
}

void QtProperty::propertyChanged()
{
    if (m_manager)
        Q_EMIT m_manager->propertyChanged(this);
}
