#include <UIPlatform/API/Qt/SearchItemViewModel.h>

#include <QCoreApplication>

namespace kvon::uiplatform {

namespace {

QString searchItemViewModelGroupTitle(int group)
{
    return group == 1 ? QCoreApplication::translate("kvon::uiplatform::SearchItemViewModel", "Available")
                      : QCoreApplication::translate("kvon::uiplatform::SearchItemViewModel", "Selected");
}

} // namespace

SearchItemViewModel::SearchItemViewModel(QObject* parent) : QStandardItemModel(0, 1, parent)
{
    setObjectName(QStringLiteral("SearchComboBox.List.Model"));
    connect(this, &QStandardItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) { onDataChanged(topLeft, bottomRight); });
}

SearchItemViewModel::~SearchItemViewModel()
{
    itemCheckChanged.disconnect_all(false);
}

void SearchItemViewModel::setItems(const kvon::Dom& items)
{
    removeRows(0, rowCount());
    if (!items.isArray())
        return;
    for (size_t i = 0; i < items.size(); ++i)
        addItem(items[i]);
}

void SearchItemViewModel::addItem(const kvon::Dom& entry)
{
    const bool enabled = entry["enabled"].asBool(false);
    const bool checked = entry["checked"].asBool(false);
    auto* row = new QStandardItem(QString::fromStdString(entry["displayName"].asString()));
    row->setData(QString::fromStdString(entry["id"].asString()), IdRole);
    row->setData(2, RowKindRole);
    row->setFlags(Qt::ItemIsUserCheckable | (enabled ? Qt::ItemIsEnabled : Qt::NoItemFlags));
    row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);

    const int group = !checked ? 1 : (enabled ? 2 : 3);
    QStandardItem* groupRow = nullptr;
    for (int r = 0; r < rowCount() && !groupRow; ++r) {
        if (item(r)->data(GroupTypeRole).toInt() == group)
            groupRow = QStandardItemModel::item(r);
    }
    if (!groupRow) {
        groupRow = new QStandardItem(searchItemViewModelGroupTitle(group));
        groupRow->setData(group, GroupTypeRole);
        groupRow->setData(1, RowKindRole);
        groupRow->setFlags(Qt::ItemIsEnabled);
        appendRow(groupRow);
    }
    groupRow->appendRow(row);
}

kvon::Dom SearchItemViewModel::getItems() const
{
    kvon::Dom result = kvon::Dom::Array();
    for (int group = 1; group <= 3; ++group) {
        for (int r = 0; r < rowCount(); ++r) {
            const QStandardItem* groupRow = item(r);
            if (groupRow->data(GroupTypeRole).toInt() != group)
                continue;
            for (int c = 0; c < groupRow->rowCount(); ++c) {
                const QStandardItem* row = groupRow->child(c);
                kvon::Dom entry = kvon::Dom::Object();
                entry["id"] = row->data(IdRole).toString().toStdString();
                entry["displayName"] = row->text().toStdString();
                entry["enabled"] = row->isEnabled();
                entry["checked"] = row->checkState() != Qt::Unchecked;
                result.append(std::move(entry));
            }
        }
    }
    return result;
}

QStandardItem* SearchItemViewModel::findItem(const std::string& id) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const QStandardItem* groupRow = item(r);
        for (int c = 0; c < groupRow->rowCount(); ++c) {
            QStandardItem* row = groupRow->child(c);
            if (row->data(IdRole).toString().toStdString() == id)
                return row;
        }
    }
    return nullptr;
}

void SearchItemViewModel::removeItem(const std::string& id)
{
    QStandardItem* row = findItem(id);
    if (!row)
        return;
    QStandardItem* groupRow = row->parent();
    groupRow->removeRow(row->row());
    if (groupRow->rowCount() == 0)
        removeRow(groupRow->row());
}

void SearchItemViewModel::setItemChecked(const std::string& id, bool checked)
{
    if (QStandardItem* row = findItem(id))
        row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void SearchItemViewModel::setItemText(const std::string& id, const std::string& text)
{
    if (QStandardItem* row = findItem(id))
        row->setText(QString::fromStdString(text));
}

void SearchItemViewModel::setItemEnabled(const std::string& id, bool enabled)
{
    if (QStandardItem* row = findItem(id))
        row->setEnabled(enabled);
}

void SearchItemViewModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!topLeft.isValid() || topLeft != bottomRight || !topLeft.parent().isValid())
        return;
    const std::string id = topLeft.data(IdRole).toString().toStdString();
    const bool checked = topLeft.data(Qt::CheckStateRole).toInt() != Qt::Unchecked;
    itemCheckChanged.emit(true, id.c_str(), checked);
}

} // namespace kvon::uiplatform
