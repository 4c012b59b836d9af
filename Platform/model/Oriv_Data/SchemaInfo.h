#pragma once

// Display names of a model's classes and columns, as the model stores them
// (kvon_class / kvon_column). A name without a stored display name shows as
// itself. Callers translate the result in GetTranslationContext().
// Columns also have a category, a priority (lower first) and a unit type:
// stored in kvon_column where the model keeps them (models made before
// these columns existed do not), else those the data model gives its own
// attributes by name.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {

class Database;

class SchemaInfo {
public:
    explicit SchemaInfo(const Database* db);

    // The translation context of schema names.
    static const char* GetTranslationContext();
    // Of a class name or a column name (columns: the first class that
    // stores one for that name).
    std::wstring displayName(const std::wstring& name) const;
    // After Database::SetDisplayName.
    void clearCache();

    // Of a column name, for the first class that stores one for it; the
    // category untranslated ("General", "Style", "Geometry", "Data").
    std::wstring category(const std::wstring& name) const;
    int64_t priority(const std::wstring& name) const;
    UnitType unitType(const std::wstring& name) const;

    // What the data model gives an attribute of `name` at `ordinal` in its
    // class, when the model stores nothing for it.
    static std::wstring DefaultCategory(const std::wstring& name);
    static int64_t DefaultPriority(const std::wstring& name, int ordinal);
    static UnitType DefaultUnitType(const std::wstring& name);

    struct ChildRelationship {
        std::wstring className;
        uint32_t flags = 0; // the data model's relationship bits
    };
    // The classes declared children of the classes of `parentType`
    // (Database::AddChildRelationship), by class name; none when the model
    // declares none.
    std::vector<ChildRelationship> childRelationships(ClassType parentType) const;

private:
    struct Column {
        std::wstring category;
        int64_t priority = 0;
        UnitType unitType = UT_None;
    };
    void load() const; // under m_mutex
    const Database* m_db;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    mutable std::map<std::wstring, std::wstring> m_names;
    mutable std::map<std::wstring, Column> m_columns;
};

} // namespace kvon
