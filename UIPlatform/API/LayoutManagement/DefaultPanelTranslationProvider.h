#pragma once

#include "IPanelTranslationProvider.h"

namespace kvon {

// Translates the schema's captions and tooltips through the loaded Qt
// translation files; the panel title stays as the schema names it.
class DefaultPanelTranslationProvider : public IPanelTranslationProvider {
public:
    explicit DefaultPanelTranslationProvider(std::string panelName) : m_panelName(std::move(panelName)) {}

    std::string translatedPanelName() override;
    std::string translatedRowName(const std::string& propertyName, const std::string* caption) override;
    std::string translatedRowTooltip(const std::string& propertyName, const std::string* tooltip) override;

private:
    std::string m_panelName;
};

} // namespace kvon
