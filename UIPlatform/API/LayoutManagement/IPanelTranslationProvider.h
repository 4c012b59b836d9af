#pragma once

#include <string>

namespace kvon {

// Translates the texts of one panel of a panel schema. Results are UTF-8.
class IPanelTranslationProvider {
public:
    virtual ~IPanelTranslationProvider() = default;
    virtual std::string translatedPanelName() = 0;
    // caption / tooltip: the schema's text, null when the schema has none.
    virtual std::string translatedRowName(const std::string& propertyName, const std::string* caption) = 0;
    virtual std::string translatedRowTooltip(const std::string& propertyName, const std::string* tooltip) = 0;

protected:
    IPanelTranslationProvider() = default;
};

} // namespace kvon
