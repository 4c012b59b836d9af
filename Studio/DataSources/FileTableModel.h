#pragma once

// The rows of the reconnection dialog: each source file once (original,
// new path), sorted by the original path. Fixing one file of a folder also
// fixes the others of that folder found under their names in the new one.

#include <QAbstractItemModel>

#include "DsCfgWidget.h"

#include <string>
#include <utility>
#include <vector>

namespace kvon {

class FileTableModel : public QAbstractItemModel {
public:
    FileTableModel(const DsConfigList* configs, QObject* parent);
    ~FileTableModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const std::vector<std::pair<std::wstring, std::wstring>>& rows() const { return m_rows; }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_rows; // original, new
};

} // namespace kvon
