#pragma once

// The members an extension row class has per own column and per JSON
// property, written once here: the column's name and type, its four
// accessors and its filters (by an operand expression, by a value, by
// null); the property's name, types and its four accessors. Used inside the
// row classes' declarations only.

#include <Oriv_FeatureStore/DataType.h>
#include <Oriv_FeatureStore/Expression.h>

#include <string>

#define KVON_EXTENSION_COLUMN_NAME(Accessor, ColumnName, DataTypeValue)                                                \
    static const std::wstring& _##Accessor()                                                                           \
    {                                                                                                                  \
        static const std::wstring name(ColumnName);                                                                    \
        return name;                                                                                                   \
    }                                                                                                                  \
    static fdo::DataType _##Accessor##Type() { return DataTypeValue; }                                                 \
    bool is##Accessor##Null() const { return this->isNull(_##Accessor()); }                                            \
    void set##Accessor##Null() { this->setNull(_##Accessor()); }                                                       \
    static fdo::Expression CreateNullFilterBy##Accessor()                                                              \
    {                                                                                                                  \
        return ExtensionDatabaseObject::CreateNullFilterForProp(_##Accessor());                                        \
    }                                                                                                                  \
    static fdo::Expression CreateFilterBy##Accessor(const fdo::Expression& operand,                                    \
                                                    fdo::Expression::ComparisonOp op = fdo::Expression::Op_Equal)      \
    {                                                                                                                  \
        return ExtensionDatabaseObject::CreateExpressionFilterForProp(_##Accessor(), operand, op);                     \
    }

#define KVON_EXTENSION_COLUMN(Accessor, ColumnName, DataTypeValue, ValueType, ResultType, Getter)                      \
    KVON_EXTENSION_COLUMN_NAME(Accessor, ColumnName, DataTypeValue)                                                    \
    void set##Accessor(ValueType value) { this->setValue(_##Accessor(), fdo::Value(value)); }                          \
    ResultType get##Accessor() const { return this->Getter(_##Accessor()); }                                           \
    static fdo::Expression CreateFilterBy##Accessor(ValueType value,                                                   \
                                                    fdo::Expression::ComparisonOp op = fdo::Expression::Op_Equal)      \
    {                                                                                                                  \
        return ExtensionDatabaseObject::CreateValueFilterForProp(_##Accessor(), fdo::Value(value), op);                \
    }

#define KVON_EXTENSION_TEXT_COLUMN(Accessor, ColumnName)                                                               \
    KVON_EXTENSION_COLUMN(Accessor, ColumnName, fdo::DataType_String, const std::wstring&, std::wstring,               \
                          getStringValue)
#define KVON_EXTENSION_INT64_COLUMN(Accessor, ColumnName)                                                              \
    KVON_EXTENSION_COLUMN(Accessor, ColumnName, fdo::DataType_Int64, long long, int64_t, getInt64Value)
#define KVON_EXTENSION_DOUBLE_COLUMN(Accessor, ColumnName)                                                             \
    KVON_EXTENSION_COLUMN(Accessor, ColumnName, fdo::DataType_Double, double, double, getDoubleValue)

// A JSON property: its column type is the large-object code (10) and its
// JSON class type says what it holds.
#define KVON_EXTENSION_PROPERTY(Accessor, PropertyName, ObjectClass)                                                   \
    static const std::wstring& _##Accessor()                                                                           \
    {                                                                                                                  \
        static const std::wstring name(PropertyName);                                                                  \
        return name;                                                                                                   \
    }                                                                                                                  \
    static fdo::DataType _##Accessor##Type() { return fdo::DataType_BLOB; }                                            \
    static int _##Accessor##JsonType() { return ObjectClass::JsonClassTypeNumber; }                                    \
    bool is##Accessor##Null() const { return this->isNull(_##Accessor()); }                                            \
    void set##Accessor##Null() { this->setNull(_##Accessor()); }                                                       \
    ObjectClass* create##Accessor() { return static_cast<ObjectClass*>(this->createObject(_##Accessor())); }           \
    ObjectClass* get##Accessor() const { return static_cast<ObjectClass*>(this->getObjectValue(_##Accessor())); }
