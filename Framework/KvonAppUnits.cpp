/*
 * Settles which units the application starts with and passes them to the UI platform. A readable
 * configuration file is used unless the user store still holds a valid legacy unit; then the file
 * is deleted, and the legacy values go to the units manager and leave the store. A single table of
 * keys and ranges serves the check, the lookup and the hand-over, so the three agree on what
 * counts as valid.
 */
#include "KvonAppUnits.h"

#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Units/UnitsManager.h>

#include <QFile>
#include <QSettings>

#include <map>

namespace kvon {

namespace {

// The default units that older versions kept in the user settings.
struct KvonAppLegacyUnit {
    UnitType type;
    // Points to a string literal, so getLegacyUnit can hand it out and nobody frees it.
    const char* key;
    // Both ends belong to the range.
    int first;
    int last;
};

// The numbers are cast straight to Unit, so they have to match that enumeration. Ranges may
// overlap: 5 is valid for length, width and stationing.
const KvonAppLegacyUnit kKvonAppLegacyUnits[] = {
    {UT_Length, "DefaultLengthUnit", 0, 12},       {UT_Width, "DefaultWidthUnit", 0, 12},
    {UT_Stationing, "DefaultStationingUnit", 3, 7}, {UT_Speed, "DefaultSpeedUnit", 13, 17},
    {UT_Area, "DefaultAreaUnit", 18, 26},           {UT_Volume, "DefaultVolumeUnit", 27, 35},
    {UT_Weight, "DefaultWeightUnit", 36, 38},       {UT_Stress, "DefaultStressUnit", 39, 40},
    {UT_Moment, "DefaultMomentUnit", 41, 42},       {UT_Slope, "DefaultSlopeUnit", 43, 45},
    {UT_Angle, "DefaultAngleUnit", 46, 47},
};

const KvonAppLegacyUnit* kvonAppLegacyUnitEntry(UnitType type)
{
    for (const KvonAppLegacyUnit& entry : kKvonAppLegacyUnits) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

// The stored legacy unit of the entry when it is valid for its type, else
// UOM_None.
Unit kvonAppLegacyValue(const QSettings* settings, const KvonAppLegacyUnit& entry)
{
    if (!settings)
        return UOM_None;
    const int value = settings->value(QLatin1String(entry.key), int(UOM_None)).toInt();
    // For example, a stored speed unit of 15 lies in 13 to 17 and is returned, while 20 gives
    // UOM_None.
    if (value == UOM_None || value < entry.first || value > entry.last)
        return UOM_None;
    return Unit(value);
}

} // namespace

void KvonAppUnits::setupUnits(const std::wstring& resourceFolder, const std::wstring& appDataFolder)
{
    UnitsManager::setDataPaths(resourceFolder, appDataFolder);

    // Legacy units in the user settings win over an existing configuration
    // file: the file goes and the legacy values are handed over instead.
    const QString configFile = QString::fromStdWString(UnitsManager::getConfigFilePath());
    bool configUsed = false;
    {
        QFile file(configFile);
        if (!configFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
            // Closed before the removal below, since Windows does not delete a file that is open.
            file.close();
            configUsed = true;
            if (checkForRegDefaultUnits()) {
                QFile::remove(configFile);
                configUsed = false;
            }
        }
    }

    UnitsManager::initialize(resourceFolder, appDataFolder);
    // Also runs when there was no file. The keys it takes are gone afterwards, so the next start
    // keeps its configuration file.
    if (!configUsed)
        updateUM_RemoveLegacySettings();

    std::map<UnitType, Unit> units;
    UnitsManager::getActiveUnits(units);
    for (const auto& entry : units)
        uiplatform::service::UIPlatform::SetUnit(entry.first, entry.second);
    uiplatform::service::UIPlatform::SetUnitCulture(UnitsManager::getUnitCulture());
}

bool KvonAppUnits::checkForRegDefaultUnits() const
{
    for (const KvonAppLegacyUnit& entry : kKvonAppLegacyUnits) {
        if (kvonAppLegacyValue(m_settings, entry) != UOM_None)
            return true;
    }
    return false;
}

// Sets `key` for a type in the table even when no valid unit is stored; for other types `key`
// stays as it was.
Unit KvonAppUnits::getLegacyUnit(UnitType type, const char*& key) const
{
    const KvonAppLegacyUnit* entry = kvonAppLegacyUnitEntry(type);
    if (!entry)
        return UOM_None;
    key = entry->key;
    return kvonAppLegacyValue(m_settings, *entry);
}

void KvonAppUnits::updateUM_RemoveLegacySettings()
{
    if (!m_settings)
        return;
    std::map<UnitType, Unit> units;
    for (const KvonAppLegacyUnit& entry : kKvonAppLegacyUnits) {
        const Unit unit = kvonAppLegacyValue(m_settings, entry);
        if (unit == UOM_None)
            continue;
        units[entry.type] = unit;
        m_settings->remove(QLatin1String(entry.key));
    }
    if (units.empty())
        return;

    const QString cultureKey = QStringLiteral("DefaultUnitCulture");
    const int storedCulture = m_settings->value(cultureKey, -1).toInt();
    UnitCulture culture = UC_Metric;
    // A missing or unknown culture stays metric and nothing is removed for it.
    if (storedCulture == UC_Metric || storedCulture == UC_Imperial) {
        m_settings->remove(cultureKey);
        culture = UnitCulture(storedCulture);
    }
    UnitsManager::updateDomWithSettings(units, culture);
}

} // namespace kvon
