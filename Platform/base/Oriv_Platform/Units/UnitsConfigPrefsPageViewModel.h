#pragma once

// The choices of the unit configuration page: per culture, domain and unit
// type the units offered, the active one and each unit's decimals. It edits
// a copy of the units manager's choices; saveSettings hands the copy back.
// Names are the settings file's English names (UTF-8).

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class UnitsConfigPrefsPageViewModel {
public:
    struct UnitTypeInfo {
        std::string name;
        std::string suffix; // of the active unit
        int precision = 0;  // of the active unit
    };
    struct UomInfo {
        std::string suffix;
        std::string unit;
        int precision = 0;
        bool active = false;
    };

    UnitsConfigPrefsPageViewModel();
    ~UnitsConfigPrefsPageViewModel();

    void getUnitCultures(std::vector<std::pair<std::string, bool>>& cultures) const;
    void getDomainsInUnitCulture(const std::string& culture, std::vector<std::string>& domains) const;
    void getUnitTypesInfoForDomainAndUnitCulture(const std::string& domain, const std::string& culture,
                                                 std::vector<UnitTypeInfo>& types) const;
    void getUOMForUnitType(const std::string& culture, const std::string& domain, const std::string& unitType,
                           std::vector<UomInfo>& units) const;

    void setUnitCultureActive(const std::string& culture);
    void setUOMForUnitType(const std::string& culture, const std::string& domain, const std::string& unitType,
                           const std::string& unit);
    void setUOMPrecisionForUnitType(const std::string& culture, const std::string& domain,
                                    const std::string& unitType, const std::string& unit, int precision);

    // Back to the defaults; stored only by saveSettings.
    void restoreDefaults();
    // Hands every choice to the units manager, which writes its file.
    bool saveSettings();

    // The name to show for a unit-type name (before translation).
    static std::string getDisplayStringForUnitString(const std::string& unitType);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
