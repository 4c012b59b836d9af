#pragma once

// Makes and owns the properties of a grid and answers their texts. A
// subclass keeps the values and implements the virtuals it needs.

#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QString>

class QtProperty;

class QtAbstractPropertyManager : public QObject {
    Q_OBJECT
public:
    explicit QtAbstractPropertyManager(QObject* parent = nullptr);
    // Deletes every property (uninitializeProperty runs for each).
    ~QtAbstractPropertyManager() override;

    // In the order they were made.
    QList<QtProperty*> properties() const { return m_properties; }
    // Deletes every property.
    void clear() const;
    QtProperty* addProperty(const QString& name = QString());

Q_SIGNALS:
    void propertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after);
    void propertyChanged(QtProperty* property);
    void propertyRemoved(QtProperty* property, QtProperty* parent);
    void propertyDestroyed(QtProperty* property);

protected:
    virtual bool hasValue(const QtProperty* property) const;
    virtual bool hasVariousValues(const QtProperty* property) const;
    virtual QIcon valueIcon(const QtProperty* property) const;
    virtual QString valueText(const QtProperty* property) const;
    virtual QString displayText(const QtProperty* property) const;
    virtual QLineEdit::EchoMode echoMode(const QtProperty* property) const;
    virtual void initializeProperty(QtProperty* property) = 0;
    virtual void uninitializeProperty(QtProperty* property);
    virtual QtProperty* createProperty();

private:
    friend class QtProperty;
    void forgetProperty(QtProperty* property);

    QList<QtProperty*> m_properties;
};
