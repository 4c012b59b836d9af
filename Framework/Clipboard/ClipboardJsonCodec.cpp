/*
 * Converts cells, rows and column definitions between the feature store and JSON. A row is written
 * as a bare array, so it can be read back only against a definition with its columns in the same
 * order; that definition also supplies the type each cell conversion needs. Nulls, booleans and
 * numbers keep their own JSON kinds, while blobs and text both become strings.
 */
#include "ClipboardJsonCodec.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace kvon {
namespace ClipboardJsonCodec {

using nlohmann::ordered_json;

ordered_json valueToJson(const fdo::Value& value, fdo::DataType type)
{
    if (value.IsNull())
        return nullptr;
    // The value's own kind is asked before the column's type, so an integer held in a text column
    // is still written as a JSON number.
    switch (value.GetKind()) {
    case fdo::Value::Kind_Bool:
        return value.AsBool();
    case fdo::Value::Kind_Int64:
        return value.AsInt64();
    case fdo::Value::Kind_Double:
        return value.AsReal();
    case fdo::Value::Kind_Blob:
        return value.AsBlob().toBase64().toStdString();
    default:
        break;
    }
    if (type == fdo::DataType_BLOB)
        return value.AsBlob().toBase64().toStdString();
    return value.AsUtf8();
}

fdo::Value valueFromJson(const ordered_json& json, fdo::DataType type)
{
    if (json.is_null())
        return fdo::Value::Null();
    if (json.is_boolean())
        return fdo::Value(json.get<bool>());
    // Tested before numbers in general, because is_number accepts integers too: 5 comes back as a
    // 64-bit integer, 5.0 as a double.
    if (json.is_number_integer())
        return fdo::Value(static_cast<long long>(json.get<int64_t>()));
    if (json.is_number())
        return fdo::Value(json.get<double>());
    // An array or object becomes a null cell rather than a failure, so rowFromJson still returns
    // true for a row that holds one.
    if (!json.is_string())
        return fdo::Value::Null();
    const std::string& text = json.get_ref<const std::string&>();
    if (type == fdo::DataType_BLOB)
        return fdo::Value(QByteArray::fromBase64(QByteArray::fromStdString(text)));
    return fdo::Value::FromUtf8(text);
}

ordered_json tableToJson(const fdo::TableDef& table)
{
    ordered_json columns = ordered_json::array();
    for (const fdo::ColumnDef& column : table.Columns())
        columns.push_back(ordered_json::array({QString::fromStdWString(column.Name).toStdString(),
                                               static_cast<int>(column.Type)}));
    ordered_json out = ordered_json::object();
    out["columns"] = std::move(columns);
    return out;
}

std::shared_ptr<const fdo::TableDef> tableFromJson(const std::wstring& name, const ordered_json& json)
{
    if (!json.is_object() || !json.contains("columns") || !json["columns"].is_array())
        return nullptr;
    auto table = std::make_shared<fdo::TableDef>(name);
    for (const ordered_json& column : json["columns"]) {
        if (!column.is_array() || column.size() != 2 || !column[0].is_string() || !column[1].is_number_integer())
            return nullptr;
        const int type = column[1].get<int>();
        // Checked before the cast, so that a number outside the enum's range rejects the whole
        // table.
        if (type < fdo::DataType_None || type > fdo::DataType_CLOB)
            return nullptr;
        table->AddColumn(fdo::ColumnDef(QString::fromStdString(column[0].get<std::string>()).toStdWString(),
                                        static_cast<fdo::DataType>(type)));
    }
    return table;
}

ordered_json rowToJson(const fdo::Row& row)
{
    ordered_json out = ordered_json::array();
    const fdo::TableDef& def = row.Def();
    for (int column = 0; column < def.ColumnCount(); ++column)
        out.push_back(valueToJson(row.Get(column), def[column].Type));
    return out;
}

bool rowFromJson(const ordered_json& json, fdo::Row& row)
{
    const fdo::TableDef& def = row.Def();
    // A wrong length returns before the first cell is set, leaving the row as it was.
    if (!json.is_array() || json.size() != static_cast<size_t>(def.ColumnCount()))
        return false;
    for (int column = 0; column < def.ColumnCount(); ++column)
        row.Set(column, valueFromJson(json[static_cast<size_t>(column)], def[column].Type));
    return true;
}

} // namespace ClipboardJsonCodec
} // namespace kvon
