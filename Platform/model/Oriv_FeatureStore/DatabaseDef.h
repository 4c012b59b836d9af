#pragma once

// The table definitions of one database, by name.

#include <Oriv_FeatureStore/TableDef.h>

#include <memory>
#include <string>
#include <vector>

namespace fdo {

class DatabaseDef {
public:
    const TableDef* Find(const std::wstring& table) const; // null none
    std::shared_ptr<const TableDef> FindShared(const std::wstring& table) const;
    int Count() const { return static_cast<int>(m_tables.size()); }
    const TableDef& operator[](int i) const { return *m_tables[static_cast<size_t>(i)]; }
    // Replaces a table of the same name.
    void Add(std::shared_ptr<const TableDef> table);

private:
    std::vector<std::shared_ptr<const TableDef>> m_tables;
};

} // namespace fdo
