#include "CSPickerModel.h"

#include <Oriv_Platform/Geo/SRSUtils.h>

#include <QCoreApplication>
#include <QSet>

namespace kvon {

namespace {
constexpr quintptr kCsCategoryId = quintptr(-1);
}

CSPickerModel::CSPickerModel(QObject* parent, CatalogueSource source)
    : QAbstractItemModel(parent)
    , m_source(std::move(source))
{
    rebuild(QString(), Qt::CaseSensitive, true, true);
    m_total = m_entries.isEmpty() ? 0 : m_entries.front().size();
}

CSPickerModel::Catalogue CSPickerModel::PlatformCatalogue()
{
    Catalogue result;
    SRSUtils::GetCategories([&result](const wchar_t* name) {
        result.categories.append(name ? QString::fromWCharArray(name) : QString());
        return true;
    });
    for (const auto& entry : SRSUtils::GetCoordinateSystemList()) {
        const SRSUtils::CoordSysInfo& info = entry.second;
        result.records.emplace(QString::fromStdWString(entry.first),
                               Record{QString::fromStdWString(info.code), QString::fromStdWString(info.description),
                                      info.arbitrary, info.geographic});
    }
    return result;
}

// Read once: the platform's catalogue does not change while the application runs.
const CSPickerModel::Catalogue& CSPickerModel::catalogue()
{
    if (!m_loaded) {
        m_catalogue = m_source ? m_source() : PlatformCatalogue();
        m_loaded = true;
    }
    return m_catalogue;
}

void CSPickerModel::rebuild(const QString& filter, Qt::CaseSensitivity sensitivity, bool showGeographic,
                            bool showArbitrary)
{
    beginResetModel();
    m_categories.clear();
    m_entries.clear();
    const Catalogue& cat = catalogue();
    QSet<QString> listed;
    QVector<QPair<QString, QString>> all;
    for (const QString& name : cat.categories) {
        QVector<QPair<QString, QString>> list;
        const auto range = cat.records.equal_range(name);
        for (auto it = range.first; it != range.second; ++it) {
            const Record& r = it->second;
            if ((r.geographic && !showGeographic) || (r.arbitrary && !showArbitrary))
                continue;
            if (!filter.isEmpty() && !r.code.contains(filter, sensitivity) && !r.description.contains(filter, sensitivity))
                continue;
            list.append(qMakePair(r.code, r.description));
            if (!listed.contains(r.code)) {
                listed.insert(r.code);
                all.append(qMakePair(r.code, r.description));
            }
        }
        if (!list.isEmpty()) {
            m_entries.append(list);
            m_categories.append(name);
        }
    }
    m_entries.prepend(all);
    m_categories.prepend(QCoreApplication::translate("kvon::CSPickerModel", "All"));
    endResetModel();
}

unsigned int CSPickerModel::totalCount(const QModelIndex& index) const
{
    if (!index.isValid())
        return unsigned(m_catalogue.categories.size() + 1);
    if (index.internalId() != kCsCategoryId)
        return 0;
    if (index.row() == 0)
        return unsigned(m_total);
    return unsigned(m_catalogue.records.count(m_categories.value(index.row())));
}

QModelIndex CSPickerModel::findCode(const QString& code, const QModelIndex& category) const
{
    if (!category.isValid() || category.internalId() != kCsCategoryId || category.row() >= m_entries.size())
        return QModelIndex();
    const auto& list = m_entries[category.row()];
    for (int i = 0; i < list.size(); ++i)
        if (list[i].first == code)
            return index(i, 0, category);
    return QModelIndex();
}

const CSPickerModel::Record* CSPickerModel::findRecord(const QString& code) const
{
    QString key = code.trimmed();
    if (key.isEmpty())
        return nullptr;
    bool number = false;
    key.toULongLong(&number);
    if (number)
        key.prepend(QLatin1String("EPSG:"));
    for (const auto& entry : m_catalogue.records)
        if (entry.second.code.compare(key, Qt::CaseInsensitive) == 0)
            return &entry.second;
    return nullptr;
}

QModelIndex CSPickerModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column > 1)
        return QModelIndex();
    if (parent.isValid()) {
        if (parent.internalId() != kCsCategoryId || parent.row() >= m_entries.size())
            return QModelIndex();
        if (row < m_entries[parent.row()].size())
            return createIndex(row, column, quintptr(parent.row()));
        return QModelIndex();
    }
    if (column == 0 && row < m_categories.size())
        return createIndex(row, 0, kCsCategoryId);
    return QModelIndex();
}

QModelIndex CSPickerModel::parent(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kCsCategoryId)
        return QModelIndex();
    return createIndex(int(index.internalId()), 0, kCsCategoryId);
}

int CSPickerModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_categories.size();
    if (parent.internalId() == kCsCategoryId && parent.column() == 0 && parent.row() < m_entries.size())
        return m_entries[parent.row()].size();
    return 0;
}

int CSPickerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 2 : 1;
}

QVariant CSPickerModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    if (index.internalId() == kCsCategoryId)
        return m_categories.value(index.row());
    const int cat = int(index.internalId());
    if (cat >= m_entries.size() || index.row() >= m_entries[cat].size())
        return QVariant();
    const auto& entry = m_entries[cat][index.row()];
    return index.column() == 0 ? entry.first : entry.second;
}

QVariant CSPickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    if (section == 0)
        return QCoreApplication::translate("kvon::CSPickerModel", "Code");
    if (section == 1)
        return QCoreApplication::translate("kvon::CSPickerModel", "Description");
    return QVariant();
}

} // namespace kvon
