#include <Oriv_Data/ChangesetReader.h>

#include <Oriv_Data/SqliteSession.h>
#include <Oriv_Data/SqliteValue.h>
#include <Oriv_Data/StoredValue.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/Expression.h>

#include <QString>

#include <algorithm>

namespace kvon {

bool ChangesetChange::isInsert() const
{
    return op == SQLITE_INSERT;
}

bool ChangesetChange::isDelete() const
{
    return op == SQLITE_DELETE;
}

const fdo::Value& ChangesetChange::key() const
{
    static const fdo::Value none;
    const std::vector<fdo::Value>& values = isInsert() ? newValues : oldValues;
    return values.empty() ? none : values[0];
}

bool ChangesetReader::Current(sqlite3_changeset_iter* iter, ChangesetChange& change)
{
    const char* table = nullptr;
    int nCol = 0, op = 0, indirect = 0;
    if (sqlite3changeset_op(iter, &table, &nCol, &op, &indirect) != SQLITE_OK)
        return false;
    change.table = QString::fromUtf8(table ? table : "").toStdWString();
    change.op = op;
    change.oldValues.assign(static_cast<size_t>(nCol), fdo::Value());
    change.newValues.assign(static_cast<size_t>(nCol), fdo::Value());
    for (int i = 0; i < nCol; ++i) {
        sqlite3_value* v = nullptr;
        if (op != SQLITE_INSERT && sqlite3changeset_old(iter, i, &v) == SQLITE_OK && v)
            change.oldValues[static_cast<size_t>(i)] = SqliteValue::Read(v);
        v = nullptr;
        if (op != SQLITE_DELETE && sqlite3changeset_new(iter, i, &v) == SQLITE_OK && v)
            change.newValues[static_cast<size_t>(i)] = SqliteValue::Read(v);
    }
    return true;
}

std::vector<ChangesetChange> ChangesetReader::Changes(const QByteArray& changeset)
{
    std::vector<ChangesetChange> changes;
    sqlite3_changeset_iter* iter = nullptr;
    if (changeset.isEmpty()
        || sqlite3changeset_start(&iter, changeset.size(), const_cast<char*>(changeset.constData())) != SQLITE_OK)
        return changes;
    while (sqlite3changeset_next(iter) == SQLITE_ROW) {
        ChangesetChange change;
        if (Current(iter, change))
            changes.push_back(std::move(change));
    }
    sqlite3changeset_finalize(iter);
    return changes;
}

fdo::Row ChangesetReader::CurrentRow(const fdo::Database& connection, const std::shared_ptr<const fdo::TableDef>& def,
                                     int64_t id, bool* found)
{
    fdo::Row row(def);
    *found = false;
    fdo::Statement st =
        connection.Prepare("SELECT * FROM " + fdo::Expression::QuoteIdentifier(def->Name()) + " WHERE \"ID\" = ?");
    st.bind(1, fdo::Value(static_cast<long long>(id)));
    if (st.step()) {
        *found = true;
        const int n = std::min(st.columnCount(), def->ColumnCount());
        for (int i = 0; i < n; ++i)
            row.Set(i, StoredValueAs(st.value(i), (*def)[i].Type));
    }
    return row;
}

} // namespace kvon
