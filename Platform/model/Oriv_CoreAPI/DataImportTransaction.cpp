#include "DataImportTransaction.h"

#include <Oriv_FeatureStore/Connection.h>

#include <sqlite3.h>

#include <string>

namespace kvon {
namespace api {

DataImportTransaction::DataImportTransaction(const fdo::Database& writer)
    : m_writer(writer)
{
}

DataImportTransaction::~DataImportTransaction()
{
    rollback();
}

bool DataImportTransaction::begin()
{
    m_nested = sqlite3_get_autocommit(m_writer.Handle()) == 0;
    m_open = m_writer.Exec(m_nested ? "SAVEPOINT kvon_data_import" : "BEGIN IMMEDIATE");
    if (m_open) {
        // With SQLite's small default cache a large import spills its pages
        // to the log again and again before the commit (340 MB of log for
        // 100,000 roads); the cache takes only what the import touches, up
        // to this bound.
        fdo::Statement st = m_writer.Prepare("PRAGMA cache_size");
        if (st.step()) {
            m_cacheSize = st.int64(0);
            m_writer.Exec("PRAGMA cache_size = -131072");
        }
    }
    return m_open;
}

bool DataImportTransaction::commit()
{
    if (m_open && m_writer.Exec(m_nested ? "RELEASE kvon_data_import" : "COMMIT")) {
        m_open = false;
        restoreCache();
    }
    return !m_open;
}

void DataImportTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_nested) {
        m_writer.Exec("ROLLBACK TO kvon_data_import");
        m_writer.Exec("RELEASE kvon_data_import");
    } else {
        m_writer.Exec("ROLLBACK");
    }
    restoreCache();
}

void DataImportTransaction::restoreCache()
{
    if (m_cacheSize)
        m_writer.Exec("PRAGMA cache_size = " + std::to_string(*m_cacheSize));
    m_cacheSize.reset();
}

} // namespace api
} // namespace kvon
