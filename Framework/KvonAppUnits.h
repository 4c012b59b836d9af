#pragma once

// The units at start-up: the units manager reads its configuration, and the
// default units that older versions kept in the user settings are handed to
// it once and removed from there. The application's unit-migration
// operations delegate here.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

class QSettings;

namespace kvon {

class KvonAppUnits {
public:
    // The user store the legacy units are read from and removed from; null
    // reads none.
    void setSettings(QSettings* settings) { m_settings = settings; }

    void setupUnits(const std::wstring& resourceFolder, const std::wstring& appDataFolder);
    bool checkForRegDefaultUnits() const;
    Unit getLegacyUnit(UnitType type, const char*& key) const;
    void updateUM_RemoveLegacySettings();

private:
    QSettings* m_settings = nullptr;
};

} // namespace kvon
