#pragma once

// Filter and order of the search drop-down: item rows whose text contains
// the filter text, groups with at least one such row; groups by type,
// items by text ignoring case.

#include <QSortFilterProxyModel>

#include <string>

namespace kvon::uiplatform {

class SearchItemViewProxyModel : public QSortFilterProxyModel {
public:
    explicit SearchItemViewProxyModel(QObject* parent = nullptr);
    ~SearchItemViewProxyModel() override;

    void setFilterText(const std::string& text);
    const std::string& filterText() const { return m_filterText; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool itemAccepted(const QModelIndex& index) const;

    std::string m_filterText;
};

} // namespace kvon::uiplatform
