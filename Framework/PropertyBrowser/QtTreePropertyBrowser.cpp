#include "QtTreePropertyBrowser.h"

#include "QtAbstractPropertyManager.h"
#include "QtProperty.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kGridPropertyRole = Qt::UserRole + 1;

// Editors come from the factories; they write into their managers
// themselves, so the model is never written through the delegate.
class GridValueDelegate : public QStyledItemDelegate {
public:
    GridValueDelegate(QtTreePropertyBrowser* browser) : QStyledItemDelegate(browser), m_browser(browser) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QtProperty* property = index.column() == 1 ? m_browser->propertyAt(index) : nullptr;
        if (!property || !property->isEnabled())
            return nullptr;
        QWidget* editor = m_browser->createEditorFor(property, parent);
        if (editor)
            editor->setAutoFillBackground(true);
        return editor;
    }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    QtTreePropertyBrowser* m_browser;
};

} // namespace

QtTreePropertyBrowser::QtTreePropertyBrowser(QWidget* parent)
    : QWidget(parent)
    , m_view(new QTreeView(this))
    , m_model(new QStandardItemModel(0, 2, this))
{
    m_model->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    m_view->setObjectName(QStringLiteral("propertyBrowserTree"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridValueDelegate(this));
    m_view->setAlternatingRowColors(true);
    m_view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // A click on a name edits its value.
    connect(m_view, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const QModelIndex value = index.sibling(index.row(), 1);
        if (index.column() == 0 && propertyAt(index)) {
            m_view->setCurrentIndex(value);
            if (!m_view->indexWidget(value))
                m_view->edit(value);
        }
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { Q_EMIT currentPropertyChanged(propertyAt(index)); });
}

QtTreePropertyBrowser::~QtTreePropertyBrowser()
{
    for (QtAbstractPropertyManager* manager : m_watched)
        disconnect(manager, nullptr, this, nullptr);
}

void QtTreePropertyBrowser::registerFactory(QtAbstractPropertyManager* manager, QtAbstractEditorFactoryBase* factory)
{
    m_factories.insert(manager, factory);
    connect(factory, &QObject::destroyed, this, [this, manager] { m_factories.remove(manager); });
    watchManager(manager);
}

void QtTreePropertyBrowser::watchManager(QtAbstractPropertyManager* manager)
{
    if (m_watched.contains(manager))
        return;
    m_watched.append(manager);
    connect(manager, &QtAbstractPropertyManager::propertyChanged, this, &QtTreePropertyBrowser::refresh);
    connect(manager, &QtAbstractPropertyManager::propertyInserted, this, &QtTreePropertyBrowser::onPropertyInserted);
    connect(manager, &QtAbstractPropertyManager::propertyRemoved, this, &QtTreePropertyBrowser::removeItemsOf);
    connect(manager, &QtAbstractPropertyManager::propertyDestroyed, this, [this](QtProperty* property) {
        m_topLevel.removeAll(property);
        removeItemsOf(property, nullptr);
    });
    connect(manager, &QObject::destroyed, this, [this, manager] {
        m_watched.removeAll(manager);
        m_factories.remove(manager);
    });
}

QList<QStandardItem*> QtTreePropertyBrowser::makeRow(QtProperty* property)
{
    auto* name = new QStandardItem;
    auto* value = new QStandardItem;
    name->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(property)), kGridPropertyRole);
    value->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(property)), kGridPropertyRole);
    name->setEditable(false);
    m_items.insert(property, name);
    return {name, value};
}

void QtTreePropertyBrowser::insertRows(QStandardItem* parentItem, int row, QtProperty* property)
{
    watchManager(property->propertyManager()); // sub-properties may come from other managers
    QList<QStandardItem*> items = makeRow(property);
    parentItem->insertRow(row, items);
    refresh(property);
    int childRow = 0;
    for (QtProperty* child : property->subProperties())
        insertRows(items.first(), childRow++, child);
    m_view->expand(items.first()->index());
}

void QtTreePropertyBrowser::addProperty(QtProperty* property)
{
    if (!property || m_topLevel.contains(property))
        return;
    m_topLevel.append(property);
    insertRows(m_model->invisibleRootItem(), m_model->rowCount(), property);
    if (m_resizeMode == ResizeToContents)
        m_view->resizeColumnToContents(0);
}

void QtTreePropertyBrowser::removeProperty(QtProperty* property)
{
    if (!m_topLevel.removeOne(property))
        return;
    for (int row = m_model->rowCount() - 1; row >= 0; --row) {
        if (propertyAt(m_model->index(row, 0)) == property) {
            forgetItems(m_model->item(row, 0));
            m_model->removeRow(row);
        }
    }
}

void QtTreePropertyBrowser::clear()
{
    m_topLevel.clear();
    m_items.clear();
    m_model->removeRows(0, m_model->rowCount());
}

void QtTreePropertyBrowser::onPropertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after)
{
    if (!parent)
        return;
    for (QStandardItem* parentItem : m_items.values(parent)) {
        int row = 0;
        if (after) {
            for (int r = 0; r < parentItem->rowCount(); ++r)
                if (propertyAt(parentItem->child(r, 0)->index()) == after)
                    row = r + 1;
        }
        insertRows(parentItem, row, property);
    }
    if (m_resizeMode == ResizeToContents)
        m_view->resizeColumnToContents(0);
}

void QtTreePropertyBrowser::forgetItems(QStandardItem* item)
{
    for (int r = 0; r < item->rowCount(); ++r)
        forgetItems(item->child(r, 0));
    m_items.remove(propertyAt(item->index()), item);
}

void QtTreePropertyBrowser::removeItemsOf(QtProperty* property, QtProperty* parent)
{
    for (QStandardItem* item : m_items.values(property)) {
        QStandardItem* parentItem = item->parent() ? item->parent() : m_model->invisibleRootItem();
        if (parent && propertyAt(parentItem->index()) != parent)
            continue;
        const int row = item->row();
        forgetItems(item);
        parentItem->removeRow(row);
    }
}

void QtTreePropertyBrowser::refresh(QtProperty* property)
{
    const QPalette palette = m_view->palette();
    for (QStandardItem* name : m_items.values(property)) {
        QStandardItem* parentItem = name->parent() ? name->parent() : m_model->invisibleRootItem();
        QStandardItem* value = parentItem->child(name->row(), 1);
        name->setText(property->propertyName());
        name->setToolTip(property->toolTip());
        const bool hasValue = property->hasValue();
        QFont font = name->font();
        font.setBold(!hasValue);
        name->setFont(font);
        Qt::ItemFlags flags = Qt::ItemIsSelectable;
        if (property->isEnabled())
            flags |= Qt::ItemIsEnabled;
        name->setFlags(flags);
        if (value) {
            value->setText(hasValue ? property->valueText() : QString());
            value->setIcon(hasValue ? property->valueIcon() : QIcon());
            value->setToolTip(hasValue ? property->valueText() : QString());
            QFont valueFont = value->font();
            valueFont.setItalic(hasValue && property->hasVariousValues());
            value->setFont(valueFont);
            value->setFlags(hasValue && property->isEnabled() ? flags | Qt::ItemIsEditable : flags);
        }
        const QBrush shade = m_markWithoutValue && !hasValue ? palette.brush(QPalette::Dark) : QBrush();
        name->setBackground(shade);
        if (value)
            value->setBackground(shade);
    }
}

QtProperty* QtTreePropertyBrowser::propertyAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return reinterpret_cast<QtProperty*>(index.data(kGridPropertyRole).value<quintptr>());
}

QWidget* QtTreePropertyBrowser::createEditorFor(QtProperty* property, QWidget* parent)
{
    QtAbstractEditorFactoryBase* factory = m_factories.value(property->propertyManager());
    return factory ? factory->createEditor(property, parent) : nullptr;
}

QtProperty* QtTreePropertyBrowser::currentProperty() const
{
    return propertyAt(m_view->currentIndex());
}

void QtTreePropertyBrowser::setCurrentProperty(QtProperty* property)
{
    const auto items = m_items.values(property);
    if (items.isEmpty())
        m_view->setCurrentIndex(QModelIndex());
    else
        m_view->selectionModel()->setCurrentIndex(items.first()->index(), QItemSelectionModel::ClearAndSelect
                                                                               | QItemSelectionModel::Rows);
}

bool QtTreePropertyBrowser::editProperty(QtProperty* property)
{
    const auto items = m_items.values(property);
    if (items.isEmpty() || !property->isEnabled() || !property->hasValue())
        return false;
    // The value cell is current, so that moving on closes its editor.
    const QModelIndex index = items.first()->index();
    const QModelIndex value = index.sibling(index.row(), 1);
    m_view->setCurrentIndex(value); // opens the editor: the current cell is edited
    if (!m_view->indexWidget(value))
        m_view->edit(value);
    return editorOf(property) != nullptr;
}

QWidget* QtTreePropertyBrowser::editorOf(QtProperty* property) const
{
    const auto items = m_items.values(property);
    if (items.isEmpty())
        return nullptr;
    const QModelIndex index = items.first()->index();
    return m_view->indexWidget(index.sibling(index.row(), 1));
}

void QtTreePropertyBrowser::setResizeMode(ResizeMode mode)
{
    m_resizeMode = mode;
    QHeaderView::ResizeMode headerMode = QHeaderView::Interactive;
    switch (mode) {
    case Stretch:
        headerMode = QHeaderView::Stretch;
        break;
    case Fixed:
        headerMode = QHeaderView::Fixed;
        break;
    case ResizeToContents:
        headerMode = QHeaderView::ResizeToContents;
        break;
    case Interactive:
        break;
    }
    m_view->header()->setSectionResizeMode(0, headerMode);
}

void QtTreePropertyBrowser::setPropertiesWithoutValueMarked(bool mark)
{
    m_markWithoutValue = mark;
    for (QtProperty* property : m_items.uniqueKeys())
        refresh(property);
}

void QtTreePropertyBrowser::setRootIsDecorated(bool show)
{
    m_view->setRootIsDecorated(show);
}
