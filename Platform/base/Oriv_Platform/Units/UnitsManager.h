#pragma once

// The display units of the application: for each unit culture (metric,
// imperial) and each unit type, the active unit and a display precision
// (decimals) per unit; one culture is active. All functions are static and
// may be called from any thread.
//
// Before initialize the built-in defaults apply. The settings live in
// "<application data>/Units/DisplayUnitsSettings.json"; shipped defaults, when
// present, in "<resource data>/Units/Default/DisplayUnitsSettings.json". Every
// change made here is written back to the settings file at once (when the
// application data folder is known).

#include <Oriv_Platform/Units/UnitTypes.h>

#include <map>
#include <string>

namespace kvon {

class UnitsManager {
public:
    // Remembers the two folders; reads nothing.
    static void setDataPaths(const std::wstring& resourceDataPath, const std::wstring& appDataPath);

    // Remembers the folders, starts again from the defaults and reads the
    // settings file over them. False (logged) when an existing file could not
    // be read; the defaults then apply.
    static bool initialize(const std::wstring& resourceDataPath, const std::wstring& appDataPath);

    // The settings file; empty while the application data folder is unknown.
    static std::wstring getConfigFilePath();

    // The active unit of each unit type 2 to 12 of the active culture
    // (`units` is cleared first).
    static void getActiveUnits(std::map<UnitType, Unit>& units);

    // The active unit of the type in the active culture: UOM_Dimensionless
    // for UT_Dimensionless, UOM_None for UT_None and unknown types.
    static Unit getUnit(UnitType type);

    // Display decimals of the type's active unit. UT_None and unknown types
    // have those of UT_Dimensionless.
    static int getPrecision(UnitType type);

    static UnitCulture getUnitCulture();

    // Makes the culture active. False, and nothing changes, for a number
    // other than UC_Metric or UC_Imperial.
    static bool setUnitCulture(UnitCulture culture);

    // Makes `culture` active and sets, in that culture, the unit of each type
    // of the map. A unit that does not belong to its type is skipped with a
    // warning. False when something was skipped, the culture is unknown (then
    // nothing changes) or the file could not be written.
    static bool updateDomWithSettings(const std::map<UnitType, Unit>& units, UnitCulture culture);

    // Every culture's choices in the settings file's JSON form (UTF-8), as
    // they are now and as the defaults (built-in, then shipped) give them.
    static std::string settingsJson();
    static std::string defaultSettingsJson();
    // Reads such a document over the current choices (entries that name no
    // culture, type or unit of that type are skipped) and writes the file.
    // False when it is no such document (nothing changes) or the file could
    // not be written.
    static bool applySettingsJson(const std::string& json);
};

} // namespace kvon
