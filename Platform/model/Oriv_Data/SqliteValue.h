#pragma once

// One SQLite value (of a changeset or an SQL function's argument) as a
// Value: integers as int64, reals as double, text as a wide string, blobs as
// bytes, NULL as Null. Internal to Oriv_Data.

#include <Oriv_FeatureStore/Value.h>

struct sqlite3_value;

namespace kvon {

class SqliteValue {
public:
    // An empty Value for a null pointer (a column the changeset leaves out).
    static fdo::Value Read(sqlite3_value* value);
};

} // namespace kvon
