#pragma once

// The editor factory of one kind of manager; it keeps the registered
// managers and forgets one that is destroyed.

#include <Framework/PropertyBrowser/QtAbstractEditorFactoryBase.h>
#include <Framework/PropertyBrowser/QtProperty.h>

#include <QHash>
#include <QSet>

template <class PropertyManager>
class QtAbstractEditorFactory : public QtAbstractEditorFactoryBase {
public:
    explicit QtAbstractEditorFactory(QObject* parent) : QtAbstractEditorFactoryBase(parent) {}

    QWidget* createEditor(QtProperty* property, QWidget* parent) override
    {
        for (PropertyManager* manager : m_managers)
            if (manager == property->propertyManager())
                return createEditor(manager, property, parent);
        return nullptr;
    }

    void addPropertyManager(PropertyManager* manager)
    {
        if (!manager || m_managers.contains(manager))
            return;
        m_managers.insert(manager);
        m_objects.insert(manager, manager);
        connectPropertyManager(manager);
        connect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
    }

    void removePropertyManager(PropertyManager* manager)
    {
        if (!m_managers.remove(manager))
            return;
        m_objects.remove(manager);
        disconnect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
        disconnectPropertyManager(manager);
    }

    QSet<PropertyManager*> propertyManagers() const { return m_managers; }

    PropertyManager* propertyManager(QtProperty* property) const
    {
        for (PropertyManager* manager : m_managers)
            if (manager == property->propertyManager())
                return manager;
        return nullptr;
    }

protected:
    virtual void connectPropertyManager(PropertyManager* manager) = 0;
    virtual QWidget* createEditor(PropertyManager* manager, QtProperty* property, QWidget* parent) = 0;
    virtual void disconnectPropertyManager(PropertyManager* manager) = 0;

    void managerDestroyed(QObject* manager) override
    {
        // The manager is half destroyed: find it by the address taken while it lived.
        PropertyManager* m = m_objects.take(manager);
        if (m)
            m_managers.remove(m);
    }

private:
    void breakConnection(QtAbstractPropertyManager* manager) override
    {
        for (PropertyManager* m : m_managers) {
            if (static_cast<QtAbstractPropertyManager*>(m) == manager) {
                removePropertyManager(m);
                return;
            }
        }
    }

    QSet<PropertyManager*> m_managers;
    QHash<const QObject*, PropertyManager*> m_objects;
};
