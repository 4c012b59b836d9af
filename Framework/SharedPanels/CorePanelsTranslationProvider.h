#pragma once

#include <UIPlatform/API/LayoutManagement/IPanelTranslationProvider.h>

#include <string>

namespace kvon {

class Database;

// Captions of one data-driven panel: the panel's display name, and for each
// row, named after a database column, the column's translated display name.
class CorePanelsTranslationProvider : public IPanelTranslationProvider {
public:
    CorePanelsTranslationProvider(std::string&& panelDisplayName, const Database* database);
    ~CorePanelsTranslationProvider() override;

    std::string translatedPanelName() override;
    std::string translatedRowName(const std::string& rowName, const std::string* defaultName) override;
    std::string translatedRowTooltip(const std::string& rowName, const std::string* tooltip) override;

protected:
    const Database* database() const { return m_database; }

private:
    std::string m_panelDisplayName;
    const Database* m_database;
};

} // namespace kvon
