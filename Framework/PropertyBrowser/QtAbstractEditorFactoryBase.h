#pragma once

// Builds the in-place editors of a grid's properties; the browser asks the
// factory registered for a property's manager.

#include <QObject>

class QWidget;
class QtAbstractPropertyManager;
class QtProperty;

class QtAbstractEditorFactoryBase : public QObject {
    Q_OBJECT
public:
    // Null when the property's manager is not registered here.
    virtual QWidget* createEditor(QtProperty* property, QWidget* parent) = 0;

protected:
    explicit QtAbstractEditorFactoryBase(QObject* parent = nullptr) : QObject(parent) {}
    virtual void breakConnection(QtAbstractPropertyManager* manager) = 0;

protected Q_SLOTS:
    virtual void managerDestroyed(QObject* manager) = 0;
};
