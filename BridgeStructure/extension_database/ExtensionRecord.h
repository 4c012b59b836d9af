#pragma once

// What every extension row class has, written once: its table's name, the
// definition of the table and of its JSON properties, and the properties
// themselves. `Derived` lists its own columns (OwnColumns) and properties
// (JsonProperties); `Names` gives the table's name (TableName) and the
// class's (ClassName).

#include "ExtensionColumns.h"
#include "ExtensionDatabaseObject.h"

namespace kvon {

template <class Derived, class Names>
class ExtensionRecord : public ExtensionDatabaseObject {
public:
    static const std::wstring& DbTableName()
    {
        static const std::wstring name(Names::TableName);
        return name;
    }
    static const std::wstring& BaseClassName() { return DbTableName(); }

    // Fills an empty definition with the table's columns, named `name`.
    static void CreateClassDefinition(fdo::TableDef* def, const wchar_t* name, const fdo::CoordSys* cs, int flags)
    {
        if (!def)
            return;
        std::set<std::wstring> expanded;
        def->SetName(name ? std::wstring(name) : DbTableName());
        ExpandClassDefinition(def, expanded, cs, flags);
    }
    static void ExpandJsonTableDefinition(fdo::TableDef* def)
    {
        ExpandJsonProperties(def, Names::ClassName, Derived::JsonProperties());
    }

protected:
    explicit ExtensionRecord(fdo::Database* db)
        : ExtensionDatabaseObject(db, DefinitionOf<Derived>())
    {
        DefineProperties();
    }

    // Once, from the constructor from a database; copies take the
    // properties of their source.
    void DefineProperties()
    {
        for (const ExtensionPropertySpec& property : Derived::JsonProperties())
            defineProperty(property.name, property.jsonClassType, property.column, property.make);
    }

    static void ExpandClassDefinition(fdo::TableDef* def, std::set<std::wstring>& expanded, const fdo::CoordSys* cs,
                                      int flags)
    {
        ExpandOwnColumns(def, expanded, Names::ClassName, Derived::OwnColumns(), cs, flags);
    }

    void expandExtendedDef(fdo::TableDef* def) const override { ExpandJsonTableDefinition(def); }

    template <class Object>
    static ExtensionPropertySpec Property(const std::wstring& name, const std::wstring& column)
    {
        return {name, Object::JsonClassTypeNumber, column, [] { return std::make_unique<Object>(); }};
    }
};

} // namespace kvon
