#include "DataImportTransaction.h"

#include <Oriv_FeatureStore/Connection.h>

#include <sqlite3.h>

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
    return m_open;
}

bool DataImportTransaction::commit()
{
    if (m_open && m_writer.Exec(m_nested ? "RELEASE kvon_data_import" : "COMMIT"))
        m_open = false;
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
}

} // namespace api
} // namespace kvon
