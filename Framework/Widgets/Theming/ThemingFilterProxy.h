#pragma once

// Between a theme model and its tree: themes ordered by priority (ties in
// model order), optionally only the enabled ones, optionally only those of
// some feature classes. Bucket rows are never filtered.

#include <QList>
#include <QSortFilterProxyModel>

#include <cstdint>

namespace kvon {

class ThemingFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ThemingFilterProxy(QObject* parent = nullptr);
    ~ThemingFilterProxy() override;

    void setEnabledOnly(bool enabledOnly);
    // Empty: every class.
    void setClassFilter(const QList<uint64_t>& classIds);
    // Only by priority, column 0 ascending; any other order is ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QList<uint64_t> m_classFilter;
    bool m_enabledOnly = false;
};

} // namespace kvon
