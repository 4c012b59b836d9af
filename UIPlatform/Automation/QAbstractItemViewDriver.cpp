/*
 * Adds an element for the items of an item view's model to the view's own widget element, and
 * later turns such an element back into a model index. The build goes through the model depth
 * first from the view's root index and writes row, column and, for visible items, bounds into the
 * elements. Mouse actions read the bounds back, while writes of "current" and "selected" follow
 * the rows and columns up the parent elements. Both directions find the view by its
 * kvon_internal_id, which QWidgetDriver assigns when it builds the view's element.
 */
#include <UIPlatform/Automation/QAbstractItemViewDriver.h>

#include <UIPlatform/Automation/DomVariant.h>
#include <UIPlatform/Automation/QtDriver.h>

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <cmath>
#include <map>

namespace kvon::ui {

namespace {

// Item data roles copied into an element, with the property name each one gets there.
const std::map<int, const char*>& itemViewRoles()
{
    static const std::map<int, const char*> roles{
        {Qt::DisplayRole, "DisplayRole"}, {Qt::EditRole, "EditRole"}, {Qt::CheckStateRole, "CheckStateRole"}};
    return roles;
}

// Cuts an item id down to the id of its view: "{v}@42" gives "{v}". An id without '@' comes back
// whole.
QString itemViewPrefix(const std::string& id)
{
    const QString text = QString::fromStdString(id);
    const int at = text.indexOf(QLatin1Char('@'));
    return at < 0 ? text : text.left(at);
}

} // namespace

QAbstractItemViewDriver::QAbstractItemViewDriver(const QtDriver* owner) : QWidgetDriver(owner) {}

const char* QAbstractItemViewDriver::className() const
{
    return "QAbstractItemView";
}

Dom QAbstractItemViewDriver::getUIElements(QWidget* widget, bool visibleOnly) const
{
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view)
        return Dom();
    // Comes before the items because it gives the view its kvon_internal_id, the first half of the
    // item ids.
    Dom element = QWidgetDriver::getUIElements(widget, visibleOnly);
    if (element.isNull() || !view->model())
        return element;
    addModelItems(element["children"], view, view->rootIndex(), visibleOnly);
    return element;
}

// Recurses through addModelItem, which calls back here with the item as the new parent.
void QAbstractItemViewDriver::addModelItems(Dom& target, QAbstractItemView* view, const QModelIndex& parent,
                                            bool visibleOnly) const
{
    QAbstractItemModel* model = view->model();
    // The model vouches that nothing lies below this item, so its row count is not asked for.
    if (model->flags(parent) & Qt::ItemNeverHasChildren)
        return;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const int columns = model->columnCount(parent);
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model->index(r, c, parent);
            if (index.isValid())
                addModelItem(target, view, index, visibleOnly);
        }
    }
}

void QAbstractItemViewDriver::addModelItem(Dom& target, QAbstractItemView* view, const QModelIndex& index,
                                           bool visibleOnly) const
{
    // Built before the item itself, because whether any children were kept decides below if a
    // hidden item stays.
    Dom children = Dom::Array();
    addModelItems(children, view, index, visibleOnly);
    const QRect rect = view->visualRect(index);
    // Both rectangles are in viewport coordinates, so an item scrolled out of view does not
    // intersect.
    const bool visible = rect.intersects(view->viewport()->rect());
    // A hidden item with kept children stays even when visibleOnly is set: modelIndex needs the
    // whole chain of parents to find a child.
    if (visibleOnly && !visible && children.size() == 0)
        return;
    Dom& item = target.append(Dom::Object());
    item["children"] = std::move(children);
    // Only the part before '@' is read back, by itemView.
    item["_id"] = QStringLiteral("%1@%2")
                      .arg(view->property("kvon_internal_id").toString())
                      .arg(index.internalId())
                      .toStdString();
    item["type"] = "ModelItem";
    item["visible"] = visible;
    item["_driver_id"] = owner() ? owner()->getID() : std::string();
    item["_driver_data"] = std::string(className());
    for (const auto& role : itemViewRoles()) {
        Dom value = QVariantToDom(index.data(role.first));
        if (!value.isNull())
            item[role.second] = std::move(value);
    }
    // Items out of view get no bounds, and getWidgetAndPos refuses them.
    if (visible) {
        const QPoint p = globalPos(view->viewport(), rect.topLeft());
        item["bounds_x"] = p.x();
        item["bounds_y"] = p.y();
        item["bounds_width"] = rect.width();
        item["bounds_height"] = rect.height();
    }
    // Row and column are what modelIndex reads back, so they must stay under these names.
    item["row"] = index.row();
    item["column"] = index.column();
    item["current"] = index == view->currentIndex();
    item["selected"] = view->selectionModel() && view->selectionModel()->selectedIndexes().contains(index);
}

// Null when the id is not registered, the view has been destroyed, or the object is no item view.
QAbstractItemView* QAbstractItemViewDriver::itemView(const ElementPtr& element) const
{
    return element ? qobject_cast<QAbstractItemView*>(getObject(itemViewPrefix(element->getID()))) : nullptr;
}

QModelIndex QAbstractItemViewDriver::modelIndex(const ElementPtr& element, QAbstractItemView* view) const
{
    // Resolved through the row and column path: models may share internal
    // ids between siblings, so "_id" cannot name an item.
    std::vector<std::pair<int, int>> path;
    // Collects from the item upwards and stops at the first element that is not an item, normally
    // the view's.
    for (ElementPtr e = element; e && e->getType() == "ModelItem"; e = e->getParent()) {
        const Dom& p = e->getProperties();
        path.emplace_back(static_cast<int>(p["row"].asInt(0)), static_cast<int>(p["column"].asInt(0)));
    }
    QModelIndex index = view->rootIndex();
    if (!view->model())
        return index;
    // Walked backwards, from the top item down: for row 2 below row 5 the path is (2,0), (5,0),
    // and index(5,0) becomes the parent for index(2,0).
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        index = view->model()->index(it->first, it->second, index);
    return index;
}

// Answers with the viewport for items, as that is the widget whose coordinates the item rectangles
// use.
QWidget* QAbstractItemViewDriver::getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const
{
    if (!element || element->getType() != "ModelItem")
        return QWidgetDriver::getWidgetAndPos(element, pos, position);
    QAbstractItemView* view = itemView(element);
    if (!view || !element->getVisible())
        return nullptr;
    auto bounds = element->getBounds();
    if (!bounds)
        return nullptr;
    const Vec<2, double> c = GetTileCenter(*bounds, position);
    pos = localPos(view->viewport(), QPoint(static_cast<int>(std::trunc(c.x)), static_cast<int>(std::trunc(c.y))));
    return view->viewport();
}

bool QAbstractItemViewDriver::setProperty(ElementPtr element, const std::string& name, const Dom& value) const
{
    if (!element || element->getType() != "ModelItem")
        return QWidgetDriver::setProperty(element, name, value);
    QAbstractItemView* view = itemView(element);
    if (!view)
        return false;
    // A value that is not a bool counts as false, so it deselects under "selected" and is refused
    // under "current".
    const bool on = value.isBool() && value.asBool(false);
    if (name == "current" && on) {
        view->setCurrentIndex(modelIndex(element, view));
        return true;
    }
    if (name == "selected" && view->selectionModel()) {
        // Without a Clear flag the rest of the selection stays as it is.
        view->selectionModel()->select(modelIndex(element, view),
                                       on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        return true;
    }
    return false;
}

} // namespace kvon::ui
