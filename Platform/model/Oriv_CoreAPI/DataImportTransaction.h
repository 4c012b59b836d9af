#pragma once

// The one transaction of an import on the model's writer connection: a
// savepoint inside a transaction that is already open, else a transaction
// of its own, so that a rolled-back import commits nothing at all (not even
// an empty transaction that would touch the database file). Rolls back
// unless committed. Hold the store lock for its whole life.

#include <optional>

namespace fdo {
class Database;
}

namespace kvon {
namespace api {

class DataImportTransaction {
public:
    explicit DataImportTransaction(const fdo::Database& writer);
    ~DataImportTransaction();
    DataImportTransaction(const DataImportTransaction&) = delete;
    DataImportTransaction& operator=(const DataImportTransaction&) = delete;

    bool begin();
    bool commit();
    void rollback();

private:
    void restoreCache();

    const fdo::Database& m_writer;
    std::optional<long long> m_cacheSize; // the connection's own, while the import runs
    bool m_open = false;
    bool m_nested = false;
};

} // namespace api
} // namespace kvon
