#pragma once

// Names of the display-units settings: the settings file under its two
// folders, the file's member names, and the unit types, cultures and domains
// it holds. Each including source file holds its own copy.

#include <string>

namespace kvon {
namespace DisplayUnits {

static const std::wstring UserSettingsPath = L"Units/DisplayUnitsSettings.json";
static const std::wstring DefaultSettingsPath = L"Default/DisplayUnitsSettings.json";
static const std::wstring UnitsFolder = L"Units";

static const std::string Key_Version = "Version";
static const std::string Key_UnitCulture = "UnitCulture";
static const std::string Key_Name = "Name";
static const std::string Key_Domain = "Domain";
static const std::string Key_Units = "Units";
static const std::string Key_UnitType = "UnitType";
static const std::string Key_Unit = "Unit";
static const std::string Key_Suffix = "Suffix";
static const std::string Key_Precision = "Precision";
static const std::string Key_Active = "Active";

static const std::string UnitType_LengthDistance = "Length / Distance";
static const std::string UnitType_WidthDiameter = "Width / Diameter";
static const std::string UnitType_Stationing = "Stationing";
static const std::string UnitType_Speed = "Speed";
static const std::string UnitType_Area = "Area";
static const std::string UnitType_Volume = "Volume";
static const std::string UnitType_Weight = "Weight";
static const std::string UnitType_Stress = "Stress";
static const std::string UnitType_Moment = "Moment";
static const std::string UnitType_Slope = "Slope";
static const std::string UnitType_Angle = "Angle";
static const std::string UnitType_Dimensionless = "Dimensionless";

static const std::string Culture_Metric = "Metric";
static const std::string Culture_Imperial = "Imperial";

static const std::string Domain_Basic = "Basic";
static const std::string Domain_Transportation = "Transportation";
static const std::string Domain_Structure = "Structure";

static const std::string Station = "Station";

} // namespace DisplayUnits
} // namespace kvon
