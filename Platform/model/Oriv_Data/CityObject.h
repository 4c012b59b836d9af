#pragma once

// A feature table of a city object class: DatabaseTable plus the column
// names and filters common to city objects (data source, parent, link,
// tooltip, ...). A column that a class does not have reads as empty.

#include <Oriv_Data/DatabaseTable.h>

namespace kvon {

class GeometryBuffer;

class CityObject : public DatabaseTable {
public:
    using DatabaseTable::DatabaseTable;

    static const std::wstring& _DataSourceID();
    static const std::wstring& _ParentGuid();
    static const std::wstring& _ParentTable();
    static const std::wstring& _Uri();
    static const std::wstring& _Link();
    static const std::wstring& _ToolTip();
    static const std::wstring& _ExternalID();
    static const std::wstring& _EditState();
    static const std::wstring& _CreationDate();
    static const std::wstring& _TerminationDate();
    static const std::wstring& _Name();

    static fdo::Expression CreateFilterByDataSourceID(const std::wstring& dataSourceID);
    static fdo::Expression CreateNullFilterByDataSourceID();
    static fdo::Expression CreateFilterByParentGuid(const std::wstring& parentGuid);
    static fdo::Expression CreateFilterByParentTable(const std::wstring& parentTable);
    // The rows that exist at the time (ISO 8601 text): created then or
    // before, or never dated, and not terminated by then. Empty for an
    // empty or unreadable time. Stored dates are ISO text, so they compare
    // as text.
    static fdo::Expression CreateDateFilter(const std::wstring& time);
    // The rows whose geometry in `column` meets `geometry` in plan, for
    // spatial operation 4 (intersects; fdo::Expression::CreateSpatialFilter).
    static fdo::Expression CreateFilter(const std::wstring& column, const GeometryBuffer& geometry,
                                        int spatialOperation);

    std::wstring getParentGuid() const;
    void setParentGuid(const std::wstring& guid) { set(_ParentGuid(), guid); }
    std::wstring getToolTip() const;
    void setToolTip(const std::wstring& text) { set(_ToolTip(), text); }
    std::wstring getDataSourceID() const;
    std::wstring getUri() const;
    // Imported: the row came from a data source (DataSourceID not null).
    bool isImported() const;
};

} // namespace kvon
