#pragma once

// One row of a property grid: a name, a tooltip, an enabled state and
// sub-properties. Its value lives in the manager that made it; the row asks
// the manager for its texts.

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>

class QtAbstractPropertyManager;

class QtProperty {
public:
    // Leaves every parent and lets the manager and browsers forget it.
    virtual ~QtProperty();
    QtProperty(const QtProperty&) = delete;
    QtProperty& operator=(const QtProperty&) = delete;

    QList<QtProperty*> subProperties() const { return m_children; }
    QtAbstractPropertyManager* propertyManager() const { return m_manager; }

    QString propertyName() const { return m_name; }
    void setPropertyName(const QString& text);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& text);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enable);

    bool hasValue() const;
    // The shown features disagree on the value.
    bool hasVariousValues() const;
    QIcon valueIcon() const;
    QString valueText() const;
    QString displayText() const;

    // Appends; a property already below this one, or this one itself, is refused.
    void addSubProperty(QtProperty* property);
    void insertSubProperty(QtProperty* property, QtProperty* afterProperty);
    void removeSubProperty(QtProperty* property);

protected:
    explicit QtProperty(QtAbstractPropertyManager* manager);
    void propertyChanged();

private:
    friend class QtAbstractPropertyManager;

    QtAbstractPropertyManager* m_manager;
    QString m_name;
    QString m_toolTip;
    bool m_enabled = true;
    QList<QtProperty*> m_children;
    QList<QtProperty*> m_parents;
};

Q_DECLARE_METATYPE(QtProperty*)
