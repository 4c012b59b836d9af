/*
 * Filters and orders top-level rows by roles read from the source model; changing a filter
 * refilters and then asks for the priority order again. Child rows are left to the base class's
 * filter.
 */
#include "ThemingFilterProxy.h"

#include "AThemingModel.h"

namespace kvon {

ThemingFilterProxy::ThemingFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

ThemingFilterProxy::~ThemingFilterProxy() = default;

void ThemingFilterProxy::setEnabledOnly(bool enabledOnly)
{
    m_enabledOnly = enabledOnly;
    invalidateFilter();
    sort(0, Qt::AscendingOrder);
}

void ThemingFilterProxy::setClassFilter(const QList<uint64_t>& classIds)
{
    m_classFilter = classIds;
    invalidateFilter();
    sort(0, Qt::AscendingOrder);
}

void ThemingFilterProxy::sort(int column, Qt::SortOrder order)
{
    // Other requests are dropped silently, so the present order stays.
    if (column == 0 && order == Qt::AscendingOrder)
        QSortFilterProxyModel::sort(column, order);
}

bool ThemingFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (sourceParent.isValid() || !sourceModel())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // Missing check data reads as 0, which is Unchecked, so such a theme is hidden as well.
    if (m_enabledOnly && index.data(Qt::CheckStateRole).toInt() == Qt::Unchecked)
        return false;
    if (!m_classFilter.isEmpty())
        return m_classFilter.contains(index.data(ThemingRole_ClassId).toULongLong());
    return true;
}

bool ThemingFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const uint32_t a = left.data(ThemingRole_Priority).toUInt();
    const uint32_t b = right.data(ThemingRole_Priority).toUInt();
    if (a != b)
        return a < b;
    // Priorities 2, 5, 2 in rows 0, 1, 2 come out as rows 0, 2, 1.
    return left.row() < right.row();
}

} // namespace kvon
