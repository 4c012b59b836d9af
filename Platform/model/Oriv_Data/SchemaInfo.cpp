#include <Oriv_Data/SchemaInfo.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <set>

namespace kvon {

SchemaInfo::SchemaInfo(const Database* db) : m_db(db) {}

const char* SchemaInfo::GetTranslationContext()
{
    return "Schema";
}

void SchemaInfo::load() const
{
    if (m_loaded || !m_db)
        return;
    m_loaded = true;
    fdo::DbHandle h = m_db->GetPooledConnection();
    if (!h)
        return;
    // Classes first: a class name wins over a column of that name.
    fdo::Statement st = h->Prepare(
        "SELECT name, display_name FROM kvon_class WHERE display_name IS NOT NULL AND display_name <> ''"
        " UNION ALL SELECT name, display_name FROM (SELECT name, display_name FROM kvon_column"
        " WHERE display_name IS NOT NULL AND display_name <> '' ORDER BY class_id, ordinal)");
    while (st.step())
        m_names.emplace(st.text(0), st.text(1)); // keeps the first

    bool stored = false;
    fdo::Statement info = h->Prepare("SELECT COUNT(*) FROM pragma_table_info('kvon_column')"
                                     " WHERE name IN ('category', 'priority', 'unit_type')");
    if (info.step())
        stored = info.int64(0) == 3;
    fdo::Statement cols = h->Prepare(stored ? "SELECT name, ordinal, category, priority, unit_type FROM kvon_column"
                                              " ORDER BY class_id, ordinal"
                                            : "SELECT name, ordinal FROM kvon_column ORDER BY class_id, ordinal");
    while (cols.step()) {
        const std::wstring name = cols.text(0);
        if (m_columns.count(name))
            continue; // the first class's
        const int ordinal = static_cast<int>(cols.int64(1));
        Column c{DefaultCategory(name), DefaultPriority(name, ordinal), DefaultUnitType(name)};
        if (stored && !cols.value(2).IsNull() && !cols.text(2).empty())
            c.category = cols.text(2);
        if (stored && !cols.value(3).IsNull())
            c.priority = cols.int64(3);
        if (stored && !cols.value(4).IsNull()) {
            const int64_t type = cols.int64(4);
            if (type >= UT_None && type < UT_Count)
                c.unitType = static_cast<UnitType>(type);
        }
        m_columns.emplace(name, c);
    }
}

std::wstring SchemaInfo::displayName(const std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    load();
    auto it = m_names.find(name);
    return it != m_names.end() ? it->second : name;
}

std::wstring SchemaInfo::category(const std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    load();
    auto it = m_columns.find(name);
    return it != m_columns.end() ? it->second.category : DefaultCategory(name);
}

int64_t SchemaInfo::priority(const std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    load();
    auto it = m_columns.find(name);
    return it != m_columns.end() ? it->second.priority : DefaultPriority(name, 0);
}

UnitType SchemaInfo::unitType(const std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    load();
    auto it = m_columns.find(name);
    return it != m_columns.end() ? it->second.unitType : DefaultUnitType(name);
}

UnitType SchemaInfo::DefaultUnitType(const std::wstring& name)
{
    // The data model keeps lengths in metres and speeds in km/h.
    static const std::set<std::wstring> lengths{L"Height", L"RoofHeight", L"Elevation", L"Length", L"OffsetX",
                                                L"OffsetY", L"OffsetZ", L"ElevationOffset",
                                                L"ElevationOffsetFrom", L"ElevationOffsetTo", L"ProximityDistance",
                                                L"Spacing", L"TransitionLengthStart", L"TransitionLengthEnd"};
    static const std::set<std::wstring> widths{L"Width", L"Diameter"};
    if (lengths.count(name))
        return UT_Length;
    if (widths.count(name))
        return UT_Width;
    if (name == L"MaxSpeed")
        return UT_Speed;
    return UT_None;
}

std::wstring SchemaInfo::DefaultCategory(const std::wstring& name)
{
    static const std::set<std::wstring> data{CityObject::_DataSourceID(), CityObject::_EditState(),
                                             CityObject::_CreationDate(), CityObject::_TerminationDate(),
                                             CityObject::_ExternalID(), L"Guid", CityObject::_Link(),
                                             CityObject::_ToolTip(), CityFeature::_ExtendedAttributes()};
    static const std::set<std::wstring> style{CityFeature::_ManualStyle(), CityFeature::_RuleStyle(),
                                              L"AssemblyStyle", L"BaseColor", L"RoofMaterial", L"Color"};
    if (data.count(name))
        return L"Data";
    if (style.count(name))
        return L"Style";
    if (DefaultUnitType(name) != UT_None)
        return L"Geometry";
    return L"General";
}

int64_t SchemaInfo::DefaultPriority(const std::wstring& name, int ordinal)
{
    // Categories in a fixed order, their attributes in column order.
    const std::wstring c = DefaultCategory(name);
    const int64_t rank = c == L"General" ? 0 : c == L"Style" ? 1 : c == L"Geometry" ? 2 : 3;
    return rank * 1000 + (name == CityObject::_Name() ? 0 : 1 + ordinal);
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
    m_columns.clear();
}

} // namespace kvon
