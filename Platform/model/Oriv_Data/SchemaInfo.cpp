#include <Oriv_Data/SchemaInfo.h>

#include <Oriv_Data/Database.h>

namespace kvon {

SchemaInfo::SchemaInfo(const Database* db) : m_db(db) {}

const char* SchemaInfo::GetTranslationContext()
{
    return "Schema";
}

std::wstring SchemaInfo::displayName(const std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_loaded && m_db) {
        m_loaded = true;
        fdo::DbHandle h = m_db->GetPooledConnection();
        if (h) {
            // Classes first: a class name wins over a column of that name.
            fdo::Statement st = h->Prepare(
                "SELECT name, display_name FROM kvon_class WHERE display_name IS NOT NULL AND display_name <> ''"
                " UNION ALL SELECT name, display_name FROM (SELECT name, display_name FROM kvon_column"
                " WHERE display_name IS NOT NULL AND display_name <> '' ORDER BY class_id, ordinal)");
            while (st.step())
                m_names.emplace(st.text(0), st.text(1)); // keeps the first
        }
    }
    auto it = m_names.find(name);
    return it != m_names.end() ? it->second : name;
}

std::vector<SchemaInfo::ChildRelationship> SchemaInfo::childRelationships(ClassType parentType) const
{
    std::vector<ChildRelationship> out;
    fdo::DbHandle h = m_db ? m_db->GetPooledConnection() : fdo::DbHandle();
    if (!h || !h->HasTable(L"kvon_relationship"))
        return out;
    fdo::Statement st =
        h->Prepare("SELECT child_class, flags FROM kvon_relationship WHERE parent_type = ? ORDER BY child_class");
    if (!st.bind(1, fdo::Value(static_cast<int>(parentType))))
        return out;
    while (st.step())
        out.push_back({st.text(0), static_cast<uint32_t>(st.int64(1))});
    return out;
}

void SchemaInfo::clearCache()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loaded = false;
    m_names.clear();
}

} // namespace kvon
