#pragma once

// Cell values and table definitions of the clipboard document as JSON.
// Included only by the clipboard's own sources.

#include <Oriv_FeatureStore/Row.h>

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace kvon {
namespace ClipboardJsonCodec {

// Blobs travel as Base64 text; the column's type tells them from text.
nlohmann::ordered_json valueToJson(const fdo::Value& value, fdo::DataType type);
fdo::Value valueFromJson(const nlohmann::ordered_json& json, fdo::DataType type);

// {"columns": [[name, type], ...]}
nlohmann::ordered_json tableToJson(const fdo::TableDef& table);
// Null when the JSON is not such a definition.
std::shared_ptr<const fdo::TableDef> tableFromJson(const std::wstring& name, const nlohmann::ordered_json& json);

// The row as an array of its values in column order.
nlohmann::ordered_json rowToJson(const fdo::Row& row);
// False when the JSON is not an array of the definition's length.
bool rowFromJson(const nlohmann::ordered_json& json, fdo::Row& row);

} // namespace ClipboardJsonCodec
} // namespace kvon
