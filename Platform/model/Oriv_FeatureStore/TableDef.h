#pragma once

// The definition of one table: its name and its columns in order. Column
// lookups are exact (case-sensitive), as SQLite's quoted identifiers are.

#include <Oriv_FeatureStore/ColumnDef.h>

#include <string>
#include <vector>

namespace fdo {

class TableDef {
public:
    TableDef() = default;
    explicit TableDef(std::wstring name) : m_name(std::move(name)) {}

    const std::wstring& Name() const { return m_name; }
    std::string NameUTF8() const;
    void SetName(const std::wstring& name) { m_name = name; }
    // The schema the definition belongs to; empty for the store's tables.
    const std::wstring& SchemaName() const { return m_schemaName; }
    void SetSchemaName(const std::wstring& name) { m_schemaName = name; }

    int IndexOf(const std::wstring& column) const; // -1 none
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const ColumnDef& operator[](int i) const { return m_columns[static_cast<size_t>(i)]; }
    const std::vector<ColumnDef>& Columns() const { return m_columns; }
    void AddColumn(ColumnDef column);
    void CopyFrom(const TableDef& other) { *this = other; }

    // The R*Tree table (columns id, minx, maxx, miny, maxy, id being the
    // table's first column) that indexes the 2-D boxes of a geometry
    // column; spatial filters on that column go through it.
    void SetSpatialIndex(const std::wstring& geometryColumn, const std::wstring& indexTable)
    {
        m_geometryColumn = geometryColumn;
        m_spatialIndex = indexTable;
    }
    // Empty: the column has no index.
    std::wstring SpatialIndex(const std::wstring& geometryColumn) const
    {
        return geometryColumn == m_geometryColumn ? m_spatialIndex : std::wstring();
    }

    // The integer row identifier of the table (Database::SetSchema makes it
    // the primary key); empty: none.
    void SetIdentityColumn(const std::wstring& column) { m_identity = column; }
    const std::wstring& IdentityColumn() const { return m_identity; }

private:
    std::wstring m_name;
    std::wstring m_schemaName;
    std::wstring m_identity;
    std::vector<ColumnDef> m_columns;
    std::wstring m_geometryColumn;
    std::wstring m_spatialIndex;
};

} // namespace fdo
