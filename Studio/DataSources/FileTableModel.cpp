#include "FileTableModel.h"

#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Platform/Files/File.h>

#include <QCoreApplication>
#include <QIcon>

#include <set>

namespace kvon {

FileTableModel::FileTableModel(const DsConfigList* configs, QObject* parent)
    : QAbstractItemModel(parent)
{
    std::set<std::wstring> paths;
    if (configs)
        for (const std::shared_ptr<api::DataImportConfig>& config : *configs)
            for (const std::wstring& path : config->sourceFiles())
                paths.insert(path);
    for (const std::wstring& path : paths)
        m_rows.emplace_back(path, File::IsFile(path) ? path : std::wstring());
}

FileTableModel::~FileTableModel() = default;

QModelIndex FileTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column > 1)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex FileTableModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int FileTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FileTableModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const auto& row = m_rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdWString(index.column() == 0 ? row.first : row.second);
    if (role != Qt::DecorationRole)
        return QVariant();
    if (index.column() == 0)
        return QIcon(File::IsFile(row.first) ? QStringLiteral(":/Icons/Import/check.png")
                                             : QStringLiteral(":/Icons/Common/Cancel_16.png"));
    if (row.second.empty())
        return QVariant();
    if (!File::IsFile(row.second))
        return QIcon(QStringLiteral(":/Icons/Common/Cancel_16.png"));
    return QIcon(File::FileName(row.second) != File::FileName(row.first) ? QStringLiteral(":/Icons/Import/missing.png")
                                                                        : QStringLiteral(":/Icons/Import/check.png"));
}

bool FileTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 1 || index.parent().isValid())
        return false;
    const std::wstring chosen = value.toString().toStdWString();
    auto& edited = m_rows[static_cast<size_t>(index.row())];
    edited.second = chosen;
    if (chosen.empty()) {
        Q_EMIT dataChanged(index, index);
        return true;
    }
    const std::wstring oldFolder = File::PathName(edited.first);
    const std::wstring newFolder = File::PathName(chosen);
    for (auto& row : m_rows) {
        if (!row.second.empty() || File::PathName(row.first) != oldFolder)
            continue;
        const std::wstring candidate = File::ConcatPaths(newFolder, File::FileName(row.first));
        if (File::IsFile(candidate))
            row.second = candidate;
    }
    Q_EMIT dataChanged(this->index(0, 0), this->index(rowCount() - 1, 1));
    return true;
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return QCoreApplication::translate("kvon::FileTableModel", "Original");
    if (section == 1)
        return QCoreApplication::translate("kvon::FileTableModel", "New");
    return QVariant();
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (index.isValid() && index.column() == 1 && !index.parent().isValid())
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace kvon
