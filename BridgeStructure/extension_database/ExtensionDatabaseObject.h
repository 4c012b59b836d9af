#pragma once

// A row of one table of the bridge extension database, and a cursor over
// that table on one connection. Besides its plain columns a row holds JSON
// properties (volumes, dimensions), each kept as JSON text in a string
// column of the row: a column is parsed only when one of its properties is
// first touched after a row was read, and written back only when one of
// them changed, just before an insert or update.
//
// Every table starts with "ID" (the row identifier), "Guid" (the record
// GUID: one state of the structure's definition), "PARENT_GUID" (the
// structure) and "PROPOSAL_NAME".
//
// A copy is a second cursor on the same connection: it has the current row,
// the pending values and the JSON properties of its source (with their
// loaded and changed state), and no query of its own. A move takes the
// query too and leaves the source without properties.

#include <Oriv_Data/JsonPropertyDescriptor.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/Row.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fdo {
class CoordSys;
class Database;
class Statement;
} // namespace fdo

namespace kvon {

class DateTime;

// What a row class adds to its table: its own columns and its JSON properties.
struct ExtensionColumnSpec {
    std::wstring name;
    fdo::DataType type;
    bool lookup;
};
struct ExtensionPropertySpec {
    std::wstring name;
    int jsonClassType;
    std::wstring column;
    JsonPropertyDescriptor::Factory make;
};

class ExtensionDatabaseObject : public IJsonDirtyHandler {
public:
    ~ExtensionDatabaseObject() override;
    ExtensionDatabaseObject& operator=(const ExtensionDatabaseObject&) = delete;
    ExtensionDatabaseObject& operator=(ExtensionDatabaseObject&&) = delete;

    const fdo::TableDef& getTableDef() const { return *m_def; }
    // The JSON properties as the columns of a definition named after the
    // row class (schema "dynamic"), built once per row object.
    const fdo::TableDef* getExtendedDef() const;

    // ---- Cursor ----
    // Starts reading the rows that match `filter` (empty: all) in ID order;
    // false for an invalid filter or when the query cannot run.
    bool querySequential(const fdo::Expression& filter = {});
    // Next row of the query; false after the last one or on an error.
    bool readNext();
    bool queryID(int64_t id);
    void endQuery();

    // ---- Current row and pending values ----
    int64_t getID() const; // -1 without a current row
    std::wstring getGuid() const;
    void setGuid(const std::wstring& guid);
    // By name: a JSON property's (its own value, parsed from its column on
    // first use) or a column's. A property counts as null while it holds
    // nothing; an unknown column reads as null. A property that holds an
    // object has no plain value: its getters give the defaults.
    bool isNull(const std::wstring& name) const;
    fdo::Value getValue(const std::wstring& name) const; // empty: unknown name
    bool getBooleanValue(const std::wstring& name) const { return getValue(name).AsBool(); }
    int32_t getInt32Value(const std::wstring& name) const { return static_cast<int32_t>(getValue(name).AsInt64()); }
    int64_t getInt64Value(const std::wstring& name) const { return getValue(name).AsInt64(); }
    double getDoubleValue(const std::wstring& name) const { return getValue(name).AsReal(); }
    std::wstring getStringValue(const std::wstring& name) const { return getValue(name).AsString(); }
    std::wstring getDateTimeValue(const std::wstring& name) const { return getStringValue(name); }
    // A JSON property's name empties it; a column's sets it to NULL.
    void setNull(const std::wstring& name);
    // A JSON property takes the plain value in place of what it held (a
    // null value empties it); a column takes it as its pending value.
    void setValue(const std::wstring& name, const fdo::Value& value);
    // As its ISO 8601 text.
    void setValue(const std::wstring& name, const DateTime& value);

    // A new, empty object in place of the property's; null for a name that
    // is no JSON property.
    JsonClassObject* createObject(const std::wstring& property);
    // Null when the property holds no object or the name is none.
    JsonClassObject* getObjectValue(const std::wstring& property) const;

    // ---- Writing (the JSON content first) ----
    // The new row's identifier through `id` (may be null); false on failure.
    bool insert(int64_t* id = nullptr);
    // Writes the pending values into the row of that identifier; false on
    // failure or when there is no such row.
    bool update(int64_t id);
    // Writes the pending values into every row that matches; the number of
    // rows written, -1 on failure (an invalid filter writes nothing).
    int64_t update(const fdo::Expression& filter);
    // Deletes every row that matches (an invalid filter deletes nothing and fails).
    bool remove(const fdo::Expression& filter);

    // ---- Columns and filters ----
    static const std::wstring& _ParentGuid();
    static const std::wstring& _ProposalName();
    bool isParentGuidNull() const { return isNull(_ParentGuid()); }
    void setParentGuidNull() { setNull(_ParentGuid()); }
    void setParentGuid(const std::wstring& guid) { setValue(_ParentGuid(), guid); }
    std::wstring getParentGuid() const { return getStringValue(_ParentGuid()); }
    bool isProposalNameNull() const { return isNull(_ProposalName()); }
    void setProposalNameNull() { setNull(_ProposalName()); }
    void setProposalName(const std::wstring& name) { setValue(_ProposalName(), name); }
    std::wstring getProposalName() const { return getStringValue(_ProposalName()); }

    static fdo::Expression CreateFilterByGuid(const std::wstring& guid);
    // The three forms every column's filters take: compared with an operand
    // expression (a value or another column: fdo::Expression::Literal,
    // Identifier), compared with a value, and null.
    static fdo::Expression CreateExpressionFilterForProp(const std::wstring& column, const fdo::Expression& operand,
                                                         fdo::Expression::ComparisonOp op);
    static fdo::Expression CreateValueFilterForProp(const std::wstring& column, const fdo::Value& value,
                                                    fdo::Expression::ComparisonOp op);
    static fdo::Expression CreateNullFilterForProp(const std::wstring& column);
    static fdo::Expression CreateFilterByParentGuid(const fdo::Expression& operand,
                                                    fdo::Expression::ComparisonOp op = fdo::Expression::Op_Equal)
    {
        return CreateExpressionFilterForProp(_ParentGuid(), operand, op);
    }
    static fdo::Expression CreateFilterByProposalName(const fdo::Expression& operand,
                                                      fdo::Expression::ComparisonOp op = fdo::Expression::Op_Equal)
    {
        return CreateExpressionFilterForProp(_ProposalName(), operand, op);
    }
    static fdo::Expression CreateFilterByParentGuid(const std::wstring& guid,
                                                    fdo::Expression::ComparisonOp op = fdo::Expression::Op_Equal);
    static fdo::Expression CreateFilterByProposalName(const std::wstring& name,
                                                      fdo::Expression::ComparisonOp op = fdo::Expression::Op_Equal);
    static fdo::Expression CreateNullFilterByParentGuid();
    static fdo::Expression CreateNullFilterByProposalName();

protected:
    // `def` is the table's definition (its class's CreateClassDefinition).
    ExtensionDatabaseObject(fdo::Database* db, std::shared_ptr<const fdo::TableDef> def);
    ExtensionDatabaseObject(const ExtensionDatabaseObject& other);
    ExtensionDatabaseObject(ExtensionDatabaseObject&& other) noexcept;

    // Adds the columns every extension table starts with, once per
    // definition (`expanded` holds the class names already added).
    static void ExpandClassDefinition(fdo::TableDef* def, std::set<std::wstring>& expanded,
                                      const fdo::CoordSys* cs, int flags);
    // Appends a column: a look-up column gets an index.
    static void AddColumn(fdo::TableDef* def, const std::wstring& name, fdo::DataType type, bool lookup = false);
    // The base columns, then `columns`, once per class name.
    static void ExpandOwnColumns(fdo::TableDef* def, std::set<std::wstring>& expanded, const std::wstring& className,
                                 const std::vector<ExtensionColumnSpec>& columns, const fdo::CoordSys* cs, int flags);
    // The JSON properties as columns of an object definition named `className`.
    static void ExpandJsonProperties(fdo::TableDef* def, const std::wstring& className,
                                     const std::vector<ExtensionPropertySpec>& properties);
    // The row class's ExpandJsonTableDefinition, for getExtendedDef.
    virtual void expandExtendedDef(fdo::TableDef* def) const = 0;

    // The definition of a row class, built once by its CreateClassDefinition.
    template <class Row>
    static std::shared_ptr<const fdo::TableDef> DefinitionOf()
    {
        static const std::shared_ptr<const fdo::TableDef> def = [] {
            auto made = std::make_shared<fdo::TableDef>();
            Row::CreateClassDefinition(made.get(), Row::DbTableName().c_str(), nullptr, 0);
            return made;
        }();
        return def;
    }

    // A JSON property kept in `column`.
    void defineProperty(const std::wstring& name, int jsonClassType, const std::wstring& column,
                        JsonPropertyDescriptor::Factory make);

    // The property after loading its column; null for any other name.
    JsonPropertyDescriptor* getJsonValue(const std::wstring& name) const;
    void setDirty(int16_t storingColumn) override;
    void loadJsonContent(int16_t storingColumn) const;
    void resetJsonContent();
    void updateJsonContent();

private:
    struct JsonColumnState {
        std::wstring columnName;
        uint16_t flags = 0;
    };
    static constexpr uint16_t Loaded = 0x0001;
    static constexpr uint16_t Changed = 0x0020;

    JsonPropertyDescriptor* findJsonProperty(const std::wstring& name);
    const JsonPropertyDescriptor* findJsonProperty(const std::wstring& name) const;
    bool readCurrent();
    // UPDATE of the pending values where `where` holds; rows written, -1 on failure.
    int64_t writePending(const std::string& where, const std::vector<fdo::Value>& whereBinds);
    void adoptProperties();
    std::string selectSql() const;

    fdo::Database* m_db;
    std::shared_ptr<const fdo::TableDef> m_def;
    std::unique_ptr<fdo::Statement> m_query;
    std::unique_ptr<fdo::Row> m_current;
    std::vector<std::pair<int, fdo::Value>> m_pending; // column index -> value, in order set
    // Mutable: reading a property loads its column, also through const readers.
    mutable std::vector<JsonColumnState> m_jsonColumns;
    mutable std::vector<JsonPropertyDescriptor> m_properties;
    mutable std::unique_ptr<fdo::TableDef> m_extendedDef;
};

} // namespace kvon
