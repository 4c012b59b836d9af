#include "DataTableModel.h"

#include <Framework/KvonApplication.h>
#include <Framework/Utils/FdoQtMapper.h>
#include <Framework/Utils/OverrideCursor.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Framework/Widgets/DataTable/CsvCopyVisitor.h>
#include <Framework/Widgets/DataTable/CsvExportVisitor.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Tasks.h>

#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QDate>
#include <QMessageBox>

#include <map>

namespace kvon {

namespace {

// The role under which a cell names its column.
constexpr int kDataTableColumnNameRole = Qt::UserRole + 1;

// The store keeps date-times as ISO 8601 text; the table shows the date part.
// A text that is no date is shown as stored rather than as nothing.
QVariant dataTableDisplayDate(const QVariant& stored, const QLocale& locale)
{
    const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
    return date.isValid() ? QVariant(locale.toString(date, KvonApplication::GetDateFormatW())) : stored;
}

} // namespace

DataTableModel::DataTableModel(KvonDocument* document, QObject* parent)
    : QAbstractTableModel(parent)
{
    initializeModel(document, QString(), QString());
}

DataTableModel::~DataTableModel()
{
    if (m_deleteCommit.valid())
        m_deleteCommit.wait();
}

void DataTableModel::initializeModel(KvonDocument* document, const QString& className, const QString& filter)
{
    resetModel();

    if (document != m_document) {
        // The database belongs to the document it came from.
        forgetDatabase();
        disconnect(m_documentGone);
        disconnect(m_documentClosing);
        if (document) {
            m_documentGone = connect(document, &QObject::destroyed, this, [this] {
                forgetDatabase();
                resetModel();
            });
            // The commit task of a deletion works on the document: it must be
            // done before the document goes.
            if (KvonApplication* app = KvonApplication::Instance())
                m_documentClosing = connect(app, &KvonApplication::DocumentClosing, this, [this](KvonDocument* doc) {
                    if (doc == m_document && m_deleteCommit.valid())
                        m_deleteCommit.wait();
                });
        }
    }
    m_featureClassName = className;
    m_filter = filter;
    m_document = document;

    if (m_document && !className.isEmpty()) {
        KvonModel* model = m_document->Model();
        m_database = model ? model->Db() : nullptr;
        m_table.reset();
    }

    Q_EMIT layoutAboutToBeChanged();
    queryRowIds();
    m_shownColumns.clear();
    if (m_tableDef) {
        for (int i = 0; i < m_tableDef->ColumnCount(); ++i) {
            const fdo::ColumnDef& column = (*m_tableDef)[i];
            // The geometry stands for a geometric property, which has no
            // scalar value to show; a JSON object (the further attributes)
            // has none either, and its text is not for editing by hand.
            if (column.Type != fdo::DataType_None && column.Name != DatabaseTable::_Geometry()
                && column.JsonClassType == 0)
                m_shownColumns.push_back(i);
        }
    }
    Q_EMIT layoutChanged();
}

void DataTableModel::forgetDatabase()
{
    m_table.reset();
    m_tableDef.reset();
    m_database = nullptr;
}

void DataTableModel::resetModel()
{
    Q_EMIT layoutAboutToBeChanged();
    beginResetModel();
    m_sortColumn.clear();
    m_sortOrder = Qt::AscendingOrder;
    clearCache();
    m_shownColumns.clear();
    m_featureIds.clear();
    m_tableDef.reset();
    m_displayName.clear();
    m_error.clear();
    endResetModel();
    Q_EMIT layoutChanged();
}

// A reset table stays empty until a class is set again, also when its
// class's features change.
void DataTableModel::updateModel()
{
    if (!m_tableDef)
        return;
    Q_EMIT layoutAboutToBeChanged();
    clearCache();
    queryRowIds();
    Q_EMIT layoutChanged();
}

void DataTableModel::clearCache()
{
    m_valueCache.clear();
    m_cacheOrder.clear();
}

void DataTableModel::queryRowIds()
{
    m_error.clear();
    if (!m_database)
        return;
    // Looked up anew: the schema may have changed since the last query.
    const std::wstring className = m_featureClassName.toStdWString();
    m_tableDef = m_database->GetTableDef(m_database->GetClassID(className));
    if (!m_tableDef) {
        m_table.reset();
        m_featureIds.clear();
        return;
    }
    if (!m_table || m_table->getTableDef() != m_tableDef.get())
        m_table = std::make_unique<DatabaseTable>(m_database, className);

    // The filter is parsed into an expression whose values are bound, never
    // pasted into SQL. A filter that cannot be used lists nothing (never
    // everything), and says so: an empty table must not pass for "no match".
    std::wstring parseError;
    const fdo::Expression filter =
        m_filter.isEmpty() ? fdo::Expression()
                           : fdo::Expression::FromFilterString(m_filter.toStdWString(), m_tableDef.get(), &parseError);
    std::vector<int64_t> ids;
    if (filter.IsValid())
        ids = m_table->queryIDs(filter, m_sortColumn, m_sortColumn.empty() || m_sortOrder == Qt::AscendingOrder);
    m_featureIds.assign(ids.begin(), ids.end());
    if (ids.empty()) {
        // The query answers a failure with no rows as well.
        const QString problem = filter.IsValid() ? filterProblem(filter) : QString::fromStdWString(parseError);
        if (!problem.isEmpty()) {
            m_error = tr("The filter cannot be used: %1").arg(problem);
            KVON_LOG(Log::Warning, "Attribute table of " << m_featureClassName << ": " << m_error);
        }
    }
}

// Why the filter gives no rows when it is not because none match: empty
// when the same condition runs.
QString DataTableModel::filterProblem(const fdo::Expression& filter) const
{
    std::string where;
    std::vector<fdo::Value> binds;
    std::wstring error;
    if (!filter.ToSql(m_tableDef.get(), where, binds, &error))
        return QString::fromStdWString(error);
    const fdo::DbHandle connection = m_database->GetPooledConnection();
    if (!connection)
        return tr("the model database cannot be read");
    fdo::Statement count = connection->Prepare("SELECT COUNT(*) FROM "
                                               + fdo::Expression::QuoteIdentifier(m_tableDef->Name()) + " WHERE "
                                               + where);
    if (!count.isValid() || !count.bindAll(binds) || !count.step())
        return QString::fromStdWString(connection->LastError());
    return QString();
}

int DataTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_featureIds.size());
}

int DataTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shownColumns.size());
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_tableDef || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const int column = m_shownColumns[static_cast<size_t>(index.column())];
    if (role == kDataTableColumnNameRole)
        return QString::fromStdWString((*m_tableDef)[column].Name);
    if (role != Qt::DisplayRole)
        return QVariant();

    auto cached = m_valueCache.constFind(index.row());
    if (cached == m_valueCache.constEnd()) {
        cached = m_valueCache.insert(index.row(), readRow(index.row()));
        m_cacheOrder.append(index.row());
        if (m_cacheOrder.size() > sm_maxCacheSize) {
            const int oldest = m_cacheOrder.takeFirst();
            m_valueCache.remove(oldest);
            cached = m_valueCache.constFind(index.row());
        }
    }
    return cached->value(index.column());
}

// A row that can no longer be read (deleted since the IDs were read) shows
// no values until the next query.
QVector<QVariant> DataTableModel::readRow(int row) const
{
    QVector<QVariant> values(static_cast<int>(m_shownColumns.size()));
    if (!m_table || !m_table->queryID(m_featureIds[static_cast<size_t>(row)]))
        return values;
    const fdo::Row stored = m_table->getRow();
    for (int i = 0; i < values.size(); ++i) {
        const int column = m_shownColumns[static_cast<size_t>(i)];
        QVariant value = FdoQtMapper::ValueToQVariant(stored.Get(column));
        if (value.isValid() && (*m_tableDef)[column].Type == fdo::DataType_DateTime)
            value = dataTableDisplayDate(value, m_locale);
        values[i] = value;
    }
    m_table->endQuery();
    return values;
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_database || !m_tableDef || section < 0
        || section >= columnCount())
        return QVariant();
    const std::wstring& name = (*m_tableDef)[m_shownColumns[static_cast<size_t>(section)]].Name;
    const SchemaInfo* schema = m_database->GetSchemaInfo();
    const std::wstring displayName = schema ? schema->displayName(name) : name;
    return SchemaTranslator::Translate(displayName.c_str());
}

void DataTableModel::sort(int column, Qt::SortOrder order)
{
    if (!m_tableDef)
        return;
    Q_EMIT layoutAboutToBeChanged();
    clearCache();
    m_sortOrder = order;
    // No column (a view's "unsorted") is the database order.
    m_sortColumn = m_tableDef && column >= 0 && column < columnCount()
        ? (*m_tableDef)[m_shownColumns[static_cast<size_t>(column)]].Name
        : std::wstring();
    queryRowIds();
    Q_EMIT layoutChanged();
}

std::vector<long long> DataTableModel::featureIdsOf(const QModelIndexList& indexes) const
{
    std::vector<long long> ids;
    const QString idColumn = QString::fromStdWString(DatabaseTable::_ID());
    for (const QModelIndex& index : indexes)
        if (data(index, kDataTableColumnNameRole).toString() == idColumn)
            ids.push_back(data(index, Qt::DisplayRole).toLongLong());
    return ids;
}

fdo::Expression DataTableModel::idFilter(const std::vector<long long>& ids) const
{
    if (ids.empty())
        return fdo::Expression();
    return fdo::Expression::CreateInFilter(DatabaseTable::_ID(), std::vector<int64_t>(ids.begin(), ids.end()));
}

void DataTableModel::selectItems(const QModelIndexList& indexes) const
{
    if (!m_database || !m_document)
        return;
    const std::vector<long long> ids = featureIdsOf(indexes);
    const std::shared_ptr<SelectionSet> selection = m_document->GetSelectionSet();
    if (!selection || !selection->getDatabase())
        return;
    const ClassID classID = selection->getDatabase()->GetClassID(m_featureClassName.toStdWString());
    if (classID < 0 || !selection->isSelectableClassID(classID))
        return;
    std::vector<ClassFeatureID> features;
    features.reserve(ids.size());
    for (long long id : ids)
        features.emplace_back(classID, id);
    selection->combineFeatures(api::SelectionSet::Replace, features);
}

void DataTableModel::createSubset(const QModelIndexList& indexes) const
{
    ModelExplorer* explorer = ModelExplorer::Get();
    ModelExplorerModel* items = explorer ? explorer->model() : nullptr;
    if (!items)
        return;
    const QList<QModelIndex> active = items->activeItems();
    // The view offers this only while it lists the single active item.
    if (active.isEmpty())
        return;
    const fdo::Expression filter = idFilter(featureIdsOf(indexes));
    QModelIndex newIndex;
    items->newSubset(newIndex, active.first(), QString::fromStdWString(filter.ToString()),
                     QCoreApplication::translate("ModelExplorerModel", "Subset"), true, {}, true);
}

bool DataTableModel::deleteData(const QModelIndexList& indexes)
{
    // Without ID cells the filter would be empty, which means every feature
    // of the class: nothing is asked and nothing deleted.
    const std::vector<long long> ids = featureIdsOf(indexes);
    if (ids.empty() || !m_database || !m_document || !m_document->Model())
        return false;
    const ClassID classID = m_database->GetClassID(m_featureClassName.toStdWString());
    if (classID < 0)
        return false;

    KvonApplication* app = KvonApplication::Instance();
    const QMessageBox::StandardButton answer =
        QMessageBox::question(app ? app->MainWindow() : nullptr, tr("Delete Features"),
                              tr("Delete all selected features?"), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;

    const OverrideCursor waitCursor;
    // Undo steps keep the order of the deletions.
    if (m_deleteCommit.valid())
        m_deleteCommit.wait();

    Database* db = m_database;
    const fdo::Expression filter = idFilter(ids);
    api::InternalSelectionSet toDelete(db);
    toDelete.combineFilter(api::SelectionSet::Add, classID, filter);
    api::MarkupSelector(db).GetSelectionSetForDelete(toDelete);

    std::vector<short> deletedClassIDs;
    std::vector<ClassFeatureID> deletedFeatures;
    std::map<short, std::vector<BBox2d>> regions;
    KvonModel* model = m_document->Model();
    model->updateWithProgress(
        [&] { KvonDocument::DeleteObjects(db, &toDelete, deletedClassIDs, deletedFeatures, regions); });

    KvonDocument* doc = m_document;
    m_deleteCommit = Tasks::Run(L"commit deleted feature(s)", [doc, deletedClassIDs] {
        doc->UndoCheckpoint(QStringLiteral("Delete feature(s)"), UndoType_Default);
        // Listeners are widgets: they hear of the classes on the document's
        // thread (and not at all should the document be gone by then).
        QMetaObject::invokeMethod(
            doc,
            [doc, deletedClassIDs] {
                for (short changed : deletedClassIDs)
                    doc->SignalFeaturesChanged(changed);
            },
            Qt::QueuedConnection);
    });

    if (!regions.empty())
        model->Generate(&regions, false, false, false, false);

    // By ID: the rows are gone, so the filter would match nothing now.
    if (const std::shared_ptr<SelectionSet> selection = m_document->GetSelectionSet()) {
        std::vector<ClassFeatureID> deselect;
        deselect.reserve(ids.size());
        for (long long id : ids)
            deselect.emplace_back(classID, id);
        selection->combineFeatures(api::SelectionSet::Remove, deselect);
    }
    return true;
}

bool DataTableModel::csvCopy(const QModelIndexList& indexes, const QString& separator) const
{
    CsvCopyVisitor visitor(this, separator);
    return visitRows(indexes, visitor);
}

bool DataTableModel::csvCopy(const QString& separator) const
{
    CsvCopyVisitor visitor(this, separator);
    return visitRows(visitor);
}

bool DataTableModel::csvExport(const QModelIndexList& indexes, const QString& filePath,
                               const QString& separator) const
{
    CsvExportVisitor visitor(this, filePath, separator);
    return visitRows(indexes, visitor);
}

bool DataTableModel::csvExport(const QString& filePath, const QString& separator) const
{
    CsvExportVisitor visitor(this, filePath, separator);
    return visitRows(visitor);
}

bool DataTableModel::visitRows(IRowVisitor& visitor) const
{
    if (!visitor.startVisit())
        return false;
    for (int row = 0; row < rowCount(); ++row)
        if (!visitor.visitRow(index(row, 0)))
            return false;
    return visitor.endVisit();
}

bool DataTableModel::visitRows(const QModelIndexList& indexes, IRowVisitor& visitor) const
{
    if (!visitor.startVisit())
        return false;
    for (const QModelIndex& index : indexes)
        if (!visitor.visitRow(index))
            return false;
    return visitor.endVisit();
}

} // namespace kvon
