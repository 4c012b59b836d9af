/*
 * Copies a text or number member into a field only if it has the expected type, so a missing or
 * mistyped member leaves the field's earlier value in place.
 */
#pragma once

// Reading helpers shared by the generation records.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon::GenerationInfoJson {

inline void readText(const Dom& value, const char* key, std::string& field)
{
    if (value[key].isString())
        field = value[key].asString();
}

void readWide(const Dom& value, const char* key, std::wstring& field);

inline void readNumber(const Dom& value, const char* key, double& field)
{
    if (value[key].isNumber())
        field = value[key].asDouble(field);
}

} // namespace kvon::GenerationInfoJson
