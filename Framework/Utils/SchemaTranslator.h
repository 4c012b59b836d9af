#pragma once

#include <QString>

namespace kvon {

// The display text of a name from the model schema (a feature class or a
// property), through Qt translation in the schema's translation context.
class SchemaTranslator {
public:
    // Empty for a null or empty name.
    static QString Translate(const wchar_t* name);

    SchemaTranslator() = delete;
};

} // namespace kvon
