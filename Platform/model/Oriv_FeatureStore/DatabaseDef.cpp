#include <Oriv_FeatureStore/DatabaseDef.h>

namespace fdo {

const TableDef* DatabaseDef::Find(const std::wstring& table) const
{
    for (const auto& t : m_tables)
        if (t->Name() == table)
            return t.get();
    return nullptr;
}

std::shared_ptr<const TableDef> DatabaseDef::FindShared(const std::wstring& table) const
{
    for (const auto& t : m_tables)
        if (t->Name() == table)
            return t;
    return nullptr;
}

void DatabaseDef::Add(std::shared_ptr<const TableDef> table)
{
    if (!table)
        return;
    for (auto& t : m_tables)
        if (t->Name() == table->Name()) {
            t = std::move(table);
            return;
        }
    m_tables.push_back(std::move(table));
}

} // namespace fdo
