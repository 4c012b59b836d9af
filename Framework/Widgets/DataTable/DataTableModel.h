#pragma once

// The attribute table: the features of one feature class of the open model,
// optionally restricted by a filter text (a model-explorer subset), one row
// per feature and one column per attribute of the class.
//
// Listing a class reads only the feature IDs; a row's values are read by ID
// when the view first asks for them and kept in a first-in-first-out cache of
// sm_maxCacheSize rows. Sorting is done by the database query. The row
// operations (select, delete, subset, CSV) take the indexes a view hands
// them; only cells of the ID column name features.
//
// Main thread only. The model forgets its document's database when the
// document goes.

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QMetaObject>
#include <QModelIndexList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace fdo {
class Expression;
class TableDef;
} // namespace fdo

namespace kvon {

class Database;
class DatabaseTable;
class KvonDocument;

class DataTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Rows whose values stay in the cache.
    static constexpr int sm_maxCacheSize = 1000;

    // Visits rows of a model (visitRows): startVisit, visitRow for each row,
    // endVisit; a false result ends the visit with false.
    class IRowVisitor {
    public:
        explicit IRowVisitor(const DataTableModel* model) : m_model(model) {}
        virtual ~IRowVisitor() = default;
        IRowVisitor(const IRowVisitor&) = delete;
        IRowVisitor& operator=(const IRowVisitor&) = delete;

        virtual bool startVisit() { return true; }
        virtual bool visitRow(const QModelIndex& index) = 0;
        virtual bool endVisit() { return true; }

        const DataTableModel* model() const { return m_model; }

    private:
        const DataTableModel* m_model;
    };

    explicit DataTableModel(KvonDocument* document, QObject* parent = nullptr);
    ~DataTableModel() override;

    // Lists the features of the class in the document's model that match
    // the filter text (empty: all). An empty class name only remembers the
    // document. A class without a table gives an empty table.
    void initializeModel(KvonDocument* document, const QString& className, const QString& filter);
    // Empties the table; the class, the filter and the database are kept.
    void resetModel();
    // Reads the row IDs again (same class, filter and order).
    void updateModel();

    QString featureClassName() const { return m_featureClassName; }
    // Why the table lists nothing although it shows a class: its filter does
    // not parse or the database cannot run it. Empty when the rows listed
    // are the filter's answer, none included. Set by every query of the rows.
    QString errorString() const { return m_error; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display role: the cell's value (dates as "dd-MMM-yyyy" in the default
    // locale); Qt::UserRole + 1: the name of the cell's column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Replaces the document's selection by the features of the ID cells.
    void selectItems(const QModelIndexList& indexes) const;
    // A model-explorer subset of the features of the ID cells.
    void createSubset(const QModelIndexList& indexes) const;
    // Deletes the features of the ID cells once the user confirmed; false
    // when declined or when the cells name no feature.
    bool deleteData(const QModelIndexList& indexes);

    // CSV text (header line, then one line per row) to the clipboard or to
    // a file; all rows, or the rows of the given indexes in list order.
    bool csvCopy(const QModelIndexList& indexes, const QString& separator) const;
    bool csvCopy(const QString& separator) const;
    bool csvExport(const QModelIndexList& indexes, const QString& filePath, const QString& separator) const;
    bool csvExport(const QString& filePath, const QString& separator) const;

    bool visitRows(IRowVisitor& visitor) const;
    bool visitRows(const QModelIndexList& indexes, IRowVisitor& visitor) const;

private:
    void queryRowIds();
    QString filterProblem(const fdo::Expression& filter) const;
    void clearCache();
    void forgetDatabase();
    std::vector<long long> featureIdsOf(const QModelIndexList& indexes) const;
    fdo::Expression idFilter(const std::vector<long long>& ids) const;
    QVector<QVariant> readRow(int row) const;

    QPointer<KvonDocument> m_document;
    QMetaObject::Connection m_documentGone;
    QMetaObject::Connection m_documentClosing;
    Database* m_database = nullptr; // the document model's; null until a class is set
    // The class's table object; reads through a pooled connection of its own.
    std::unique_ptr<DatabaseTable> m_table;
    std::vector<int> m_shownColumns; // indexes into the table definition
    std::shared_ptr<const fdo::TableDef> m_tableDef;
    QString m_featureClassName;
    QString m_displayName;
    QString m_filter;
    QString m_error; // see errorString
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::wstring m_sortColumn; // empty: database order
    mutable QMap<int, QVector<QVariant>> m_valueCache;
    mutable QList<int> m_cacheOrder;
    std::vector<long long> m_featureIds;
    QLocale m_locale;
    // The undo step and notifications of the last deletion.
    std::future<void> m_deleteCommit;
};

} // namespace kvon
