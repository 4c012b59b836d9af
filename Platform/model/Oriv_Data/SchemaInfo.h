#pragma once

// Display names of a model's classes and columns, as the model stores them
// (kvon_class / kvon_column). A name without a stored display name shows as
// itself. Callers translate the result in GetTranslationContext().

#include <Oriv_Data/ClassTypes.h>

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

    struct ChildRelationship {
        std::wstring className;
        uint32_t flags = 0; // the data model's relationship bits
    };
    // The classes declared children of the classes of `parentType`
    // (Database::AddChildRelationship), by class name; none when the model
    // declares none.
    std::vector<ChildRelationship> childRelationships(ClassType parentType) const;

private:
    const Database* m_db;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    mutable std::map<std::wstring, std::wstring> m_names;
};

} // namespace kvon
