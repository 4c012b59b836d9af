#pragma once

// The JSON classes of the data model: what the JSON sub-objects of a
// feature hold. A JSON class (numbered above 0) is an object, a record of
// typed values or a list of objects, each with its columns; a feature class
// type may have an extended definition, one column per member of its JSON
// data. A column's JsonClassType names the class of its value: 0 a plain
// value, -1 a marker (an object the feature's paths name on their own),
// StoredClass an object or list described by its stored members, any other
// number a registered class. The libraries that define such classes
// register them as they load.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <vector>

namespace kvon {

class JsonRegister {
public:
    enum Kind : int { Object = 0, Record = 1, List = 2 };
    // Also a text column of a feature class holding JSON object text, and
    // a source file's object-valued field (GdalFeatureFileReader).
    static constexpr int StoredClass = -2;

    // Replaces an earlier definition of the same number; numbers below 1
    // are refused.
    static bool RegisterClass(int jsonClassType, Kind kind, const std::vector<fdo::ColumnDef>& columns);
    static void RemoveClass(int jsonClassType);
    static void RegisterExtendedClass(ClassType classType, const std::vector<fdo::ColumnDef>& columns);
    static void RemoveExtendedClass(ClassType classType);

    // Empty definitions for unknown numbers. A record's or list's class has
    // no members of its own: its registered columns are those of its value
    // record or elements (ExpandMemberDefinition).
    static fdo::TableDef ExpandClassDefinition(int jsonClassType);
    static fdo::TableDef ExpandMemberDefinition(int jsonClassType);
    static fdo::TableDef ExpandExtendedClassDefinition(ClassType classType);
    static bool IsRegistered(int jsonClassType);
    static Kind KindOf(int jsonClassType); // Object when unknown

    JsonRegister() = delete;
};

} // namespace kvon
