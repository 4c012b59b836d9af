/*
 * Replaces a data-source id with a readable name while the value travels from the model to its
 * row, by looking the id up in the data-source table; the stored id is not touched here.
 */
#include "DataSourceTranslator.h"

#include <Framework/Utils/SchemaTranslator.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QString>

namespace kvon {

namespace {

// The table of the model's data sources.
const wchar_t* const kDataSourceTable = L"DataSource";

} // namespace

DataSourceTranslator::DataSourceTranslator(const Database* database)
    : m_database(database)
{
}

// Only the database pointer is taken over; the handler base starts fresh.
DataSourceTranslator::DataSourceTranslator(const DataSourceTranslator& other)
    : IPropertyBindingHandler()
    , m_database(other.m_database)
{
}

DataSourceTranslator::DataSourceTranslator(DataSourceTranslator&& other) noexcept
    : IPropertyBindingHandler()
    , m_database(other.m_database)
{
}

DataSourceTranslator::~DataSourceTranslator() = default;

void DataSourceTranslator::changing(const Platform::Properties::Property&, const Platform::Properties::Property&,
                                    const Dom& value, bool*, const Dom*& newValue,
                                    std::unique_ptr<IContext>& context)
{
    if (!m_database || value.isArray())
        return;
    const std::string id = value.asString();
    std::unique_ptr<DomContext> shown;
    if (id.empty()) {
        shown = std::make_unique<DomContext>(Dom(SchemaTranslator::Translate(L"Sketched Feature(s)").toStdString()));
    } else {
        CityObject sources(m_database, kDataSourceTable);
        // Leaving early keeps newValue as it came in, so the row shows the raw id.
        if (!sources.isValid()
            || !sources.querySequential(DatabaseTable::CreateFilterByGuid(QString::fromStdString(id).toStdWString()))
            || !sources.readNext())
            return;
        shown = std::make_unique<DomContext>(
            Dom(QString::fromStdWString(sources.get(CityObject::_Name()).AsString()).toStdString()));
        // The query ends only after the name has been read from its current row.
        sources.endQuery();
    }
    // The pointer refers into the heap object that the context takes over next, so it stays valid
    // after this function returns, as long as the caller keeps the context.
    newValue = &shown->value;
    context = std::move(shown);
}

} // namespace kvon
