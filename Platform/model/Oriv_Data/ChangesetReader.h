#pragma once

// The row changes of a changeset of SQLite's session extension, taken apart
// into Values. Internal to Oriv_Data (the journal and the proposals).

#include <Oriv_FeatureStore/Row.h>
#include <Oriv_FeatureStore/Value.h>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_changeset_iter;

namespace fdo {
class Database;
class TableDef;
} // namespace fdo

namespace kvon {

// One row change. Both lists hold a Value per column; a column the change
// does not carry (every old one of an insert, every new one of a delete, the
// columns an update left alone) is an empty Value.
struct ChangesetChange {
    std::wstring table;
    int op = 0; // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
    std::vector<fdo::Value> oldValues, newValues;

    bool isInsert() const;
    bool isDelete() const;
    // The row's key (column 0): the new one of an insert, else the old one;
    // an empty Value when the change carries none.
    const fdo::Value& key() const;
};

class ChangesetReader {
public:
    // Every change in order; none for an empty or unreadable changeset.
    static std::vector<ChangesetChange> Changes(const QByteArray& changeset);
    // The change an iterator stands on (as a conflict handler gets it);
    // false when SQLite cannot say what it is.
    static bool Current(sqlite3_changeset_iter* iter, ChangesetChange& change);
    // The row a change names (by its key) as the table holds it now, in the
    // columns' declared types; found false and an empty row when it is gone.
    static fdo::Row CurrentRow(const fdo::Database& connection, const std::shared_ptr<const fdo::TableDef>& def,
                               int64_t id, bool* found);
};

} // namespace kvon
