#pragma once

// A JSON sub-object of a feature: an object, a record of typed values or a
// list of objects, with its definition (columns with a data type and a JSON
// class type, see JsonRegister), typed getters and setters by member name
// and its named sub-objects. A list is walked element by element: its
// getters and setters then work on the current element. Objects handed out
// by getObjectValue, createObject and getValueRecord belong to the object
// that handed them out.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kvon {

class DatabaseTable;
class DateTime;
class Dom;

class JsonBaseObject {
public:
    // The JSON data of the row's feature: each column of the extended
    // definition is a member, kept as JSON text in the row's string column of
    // that name (no column, no text or unreadable text: null).
    static std::unique_ptr<JsonBaseObject> ForFeature(const DatabaseTable& row, ClassType classType);
    // The members of a feature of the table: the class type's registered
    // extended definition, then the table's own JSON object columns
    // (JsonRegister::StoredClass).
    static fdo::TableDef ExtendedDefinition(const fdo::TableDef* table, ClassType classType);
    ~JsonBaseObject();
    JsonBaseObject(const JsonBaseObject&) = delete;
    JsonBaseObject& operator=(const JsonBaseObject&) = delete;

    // Of an object made by ForFeature: puts the members changed since into
    // the row's pending values as JSON text (null as NULL); false, with
    // nothing set, when a changed member has no column of the row to go to.
    bool storeInto(DatabaseTable& row) const;

    int getJsonClassType() const { return m_classType; }
    // The class's columns; for an object of no registered class, those of
    // its stored members (of all elements of a list).
    const fdo::TableDef& getExtendedDef() const;
    bool getIsCollection() const; // a record or a list
    bool isRecord() const;
    // A record's value record; null for other objects.
    JsonBaseObject* getValueRecord();
    // A list's elements; 0 for other objects.
    int count() const;
    // Before the first element; moveNext steps to the next one, false after the last.
    void rewind();
    bool moveNext();

    // A missing member counts as null.
    bool isNull(const std::wstring& key) const;
    bool getBooleanValue(const std::wstring& key) const;
    int32_t getInt32Value(const std::wstring& key) const;
    int64_t getInt64Value(const std::wstring& key) const;
    double getDoubleValue(const std::wstring& key) const;
    std::wstring getStringValue(const std::wstring& key) const;
    // ISO 8601 text; empty when null.
    std::wstring getDateTimeValue(const std::wstring& key) const;

    // False when there is no object to write into (a list before or after
    // its elements).
    bool setNull(const std::wstring& key);
    bool setValue(const std::wstring& key, bool value);
    bool setValue(const std::wstring& key, int32_t value);
    bool setValue(const std::wstring& key, int64_t value);
    bool setValue(const std::wstring& key, double value);
    bool setValue(const std::wstring& key, const std::wstring& value);
    bool setValue(const std::wstring& key, const DateTime& value);

    // Null when the member is null, missing or a plain value.
    JsonBaseObject* getObjectValue(const std::wstring& key);
    // An empty object (or list) of the member's class in place of what the
    // member held; null when the member is a plain value of the definition.
    JsonBaseObject* createObject(const std::wstring& key);

private:
    struct Root;
    enum class Shape { Object, Record, List };
    JsonBaseObject(std::shared_ptr<Root> root, Dom* node, int classType, Shape shape);

    Dom* current() const; // the node, or a list's current element
    bool write(const std::wstring& key, const Dom& value);
    int memberClass(const std::wstring& key) const;
    JsonBaseObject* child(const std::wstring& key, bool create);

    std::shared_ptr<Root> m_root;
    Dom* m_node;
    int m_classType;
    Shape m_shape;
    int m_current = -1;
    mutable std::unique_ptr<fdo::TableDef> m_def;
    std::unique_ptr<JsonBaseObject> m_record;
    std::map<std::pair<int, std::wstring>, std::unique_ptr<JsonBaseObject>> m_children;
};

} // namespace kvon
