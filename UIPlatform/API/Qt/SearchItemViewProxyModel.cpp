#include <UIPlatform/API/Qt/SearchItemViewProxyModel.h>

#include <UIPlatform/API/Qt/SearchItemViewModel.h>

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::uiplatform {

SearchItemViewProxyModel::SearchItemViewProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::DisplayRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

SearchItemViewProxyModel::~SearchItemViewProxyModel() = default;

void SearchItemViewProxyModel::setFilterText(const std::string& text)
{
    m_filterText = text;
    invalidateFilter();
}

bool SearchItemViewProxyModel::itemAccepted(const QModelIndex& index) const
{
    return kvon::StringUtils::Contains(index.data(Qt::DisplayRole).toString().toStdString(), m_filterText, false);
}

bool SearchItemViewProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_filterText.empty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (index.data(SearchItemViewModel::RowKindRole).toInt() != 1)
        return itemAccepted(index);
    const int children = sourceModel()->rowCount(index);
    for (int r = 0; r < children; ++r) {
        if (itemAccepted(sourceModel()->index(r, 0, index)))
            return true;
    }
    return false;
}

bool SearchItemViewProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!left.parent().isValid() && !right.parent().isValid()) {
        return left.data(SearchItemViewModel::GroupTypeRole).toString() <
               right.data(SearchItemViewModel::GroupTypeRole).toString();
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace kvon::uiplatform
