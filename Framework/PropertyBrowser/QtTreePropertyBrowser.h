#pragma once

// The property grid: a two-column tree (name, value) over properties and
// their sub-properties. Values are shown through the properties' managers;
// a value cell opens the editor of the factory registered for its manager.
// The browser shows properties, it does not own them.

#include <Framework/PropertyBrowser/QtAbstractEditorFactory.h>

#include <QHash>
#include <QWidget>

#include <memory>

class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QtAbstractPropertyManager;
class QtProperty;

class QtTreePropertyBrowser : public QWidget {
    Q_OBJECT
public:
    enum ResizeMode { Interactive, Stretch, Fixed, ResizeToContents };

    explicit QtTreePropertyBrowser(QWidget* parent = nullptr);
    ~QtTreePropertyBrowser() override;

    template <class PropertyManager>
    void setFactoryForManager(PropertyManager* manager, QtAbstractEditorFactory<PropertyManager>* factory)
    {
        factory->addPropertyManager(manager);
        registerFactory(manager, factory);
    }

    void addProperty(QtProperty* property);
    void removeProperty(QtProperty* property);
    QList<QtProperty*> properties() const { return m_topLevel; }
    // Removes every row; the properties stay with their managers.
    void clear();

    QtProperty* currentProperty() const;
    void setCurrentProperty(QtProperty* property);
    // Opens the value editor of a shown, enabled property; false otherwise.
    bool editProperty(QtProperty* property);
    // The open editor of a property, if any.
    QWidget* editorOf(QtProperty* property) const;

    void setResizeMode(ResizeMode mode);
    ResizeMode resizeMode() const { return m_resizeMode; }
    // Rows without a value (group rows) get a shaded background.
    void setPropertiesWithoutValueMarked(bool mark);
    void setRootIsDecorated(bool show);

    QTreeView* treeView() const { return m_view; }

    // For the delegate.
    QtProperty* propertyAt(const QModelIndex& index) const;
    QWidget* createEditorFor(QtProperty* property, QWidget* parent);

Q_SIGNALS:
    void currentPropertyChanged(QtProperty* property);

private:
    void registerFactory(QtAbstractPropertyManager* manager, QtAbstractEditorFactoryBase* factory);
    void watchManager(QtAbstractPropertyManager* manager);
    QList<QStandardItem*> makeRow(QtProperty* property);
    void insertRows(QStandardItem* parentItem, int row, QtProperty* property);
    void refresh(QtProperty* property);
    void removeItemsOf(QtProperty* property, QtProperty* parent);
    void forgetItems(QStandardItem* item);
    void onPropertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after);

    QTreeView* m_view;
    QStandardItemModel* m_model;
    ResizeMode m_resizeMode = Interactive;
    bool m_markWithoutValue = false;
    QList<QtProperty*> m_topLevel;
    QMultiHash<QtProperty*, QStandardItem*> m_items; // name-column items
    QHash<QtAbstractPropertyManager*, QtAbstractEditorFactoryBase*> m_factories;
    QList<QtAbstractPropertyManager*> m_watched;
};
